#!/usr/bin/env python3
"""Checks the layers of src/: no file includes a folder above its own.

Layers, bottom to top:
  support            Qt Core helpers
  site_data          site files, settings, the open session
  ordering           order numbers
  generation, publishing   side by side: neither includes the other
  editor             what the editor does to data (its non-GUI files)
  gui_support        helpers that need widgets
  GUI files          *_dialog, *_window, *_widget files of any folder, settings_dialogs/
  app                entry points

A file counts as a GUI file when one word of its name (split at "_") is "dialog",
"window" or "widget", or when its folder holds GUI files only. GUI files may include one
another across folders. The check also reads the CMakeLists.txt files: a GUI file must be
compiled into zembra_gui and every other file into the core.

Usage: check_layering.py [SRC_DIR]     (default: src/ beside this script's folder)
       check_layering.py --self-test
"""

import os
import re
import sys
import tempfile

FOLDER_RANKS = {
    "support": 0,
    "site_data": 1,
    "ordering": 2,
    "generation": 3,
    "publishing": 3,
    "editor": 4,
    "gui_support": 5,
    "settings_dialogs": 6,
    "app": 7,
}
GUI_ONLY_FOLDERS = {"gui_support", "settings_dialogs"}
GUI_WORDS = {"dialog", "window", "widget"}
GUI_FILE_RANK = 6
GUI_HELPER_RANK = FOLDER_RANKS["gui_support"]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/([^"]+)"')
GUI_SOURCES = re.compile(r"zembra_gui_sources\s*\(([^)]*)\)", re.S)
CORE_SOURCES = re.compile(r"target_sources\s*\(\s*zembra_core\s+PRIVATE([^)]*)\)", re.S)


def is_gui_name(file_name):
    stem = file_name.split(".")[0]
    return any(word in GUI_WORDS for word in stem.split("_"))


def layer_of(folder, file_name):
    """The rank of a file, or None when its folder is not a layer."""
    if folder not in FOLDER_RANKS:
        return None
    rank = FOLDER_RANKS[folder]
    if rank < GUI_HELPER_RANK and is_gui_name(file_name):
        return GUI_FILE_RANK
    return rank


def include_allowed(source_folder, source_rank, target_folder, target_rank):
    if target_rank < source_rank:
        return True
    if source_folder == target_folder:
        return target_rank <= source_rank
    # GUI files of different folders may use one another; no other sideways edge.
    return source_rank == target_rank == GUI_FILE_RANK


def check_includes(src_dir):
    problems = []
    for folder in sorted(os.listdir(src_dir)):
        folder_path = os.path.join(src_dir, folder)
        if not os.path.isdir(folder_path) or folder not in FOLDER_RANKS:
            continue
        for file_name in sorted(os.listdir(folder_path)):
            if not file_name.endswith((".h", ".cpp")):
                continue
            source_rank = layer_of(folder, file_name)
            path = os.path.join(folder_path, file_name)
            with open(path, encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    target_folder, target_file = match.group(1), os.path.basename(match.group(2))
                    target_rank = layer_of(target_folder, target_file)
                    if target_rank is None:
                        problems.append(f"{folder}/{file_name}:{number}: includes {target_folder}/, "
                                        "a folder that is not a layer")
                    elif not include_allowed(folder, source_rank, target_folder, target_rank):
                        problems.append(f"{folder}/{file_name}:{number}: includes "
                                        f"{target_folder}/{match.group(2)}, which is not below it")
    return problems


def listed_files(text, pattern):
    files = []
    for block in pattern.findall(text):
        block = re.sub(r"#[^\n]*", "", block)
        files += [word for word in block.split() if word.endswith((".h", ".cpp", ".ui"))]
    return files


def check_targets(src_dir):
    problems = []
    for folder in sorted(FOLDER_RANKS):
        lists = os.path.join(src_dir, folder, "CMakeLists.txt")
        if not os.path.isfile(lists):
            continue
        with open(lists, encoding="utf-8") as cmake:
            text = cmake.read()
        for file_name in listed_files(text, GUI_SOURCES):
            rank = layer_of(folder, file_name)
            if folder != "app" and rank < GUI_HELPER_RANK:
                problems.append(f"{folder}/CMakeLists.txt: {file_name} is compiled into zembra_gui "
                                "but its name and folder do not say it is a GUI file")
        for file_name in listed_files(text, CORE_SOURCES):
            if layer_of(folder, file_name) >= GUI_HELPER_RANK:
                problems.append(f"{folder}/CMakeLists.txt: {file_name} is a GUI file compiled into zembra_core")
    return problems


def check(src_dir):
    return check_includes(src_dir) + check_targets(src_dir)


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as out:
            out.write(text)


def self_test():
    cases = [
        ("downward include", {"generation/a.cpp": '#include "site_data/b.h"\n'}, 0),
        ("GUI file uses core of its folder", {"site_data/start_dialog.cpp": '#include "site_data/x.h"\n'}, 0),
        ("GUI files across folders", {"editor/main_window.cpp": '#include "settings_dialogs/links.h"\n'}, 0),
        ("upward include", {"support/text.cpp": '#include "site_data/settings.h"\n'}, 1),
        ("side by side", {"publishing/p.cpp": '#include "generation/site_build.h"\n'}, 1),
        ("core file uses a GUI file", {"site_data/s.cpp": '#include "site_data/start_dialog.h"\n'}, 1),
        ("GUI helper uses a window", {"gui_support/h.cpp": '#include "editor/main_window.h"\n'}, 1),
        ("unknown folder", {"ordering/o.cpp": '#include "nowhere/x.h"\n'}, 1),
        ("GUI file in the core", {"editor/CMakeLists.txt": "target_sources(zembra_core PRIVATE\n    a_window.cpp)\n"},
         1),
        ("core file in the GUI", {"editor/CMakeLists.txt": "zembra_gui_sources(\n    document.cpp)\n"}, 1),
    ]
    failed = 0
    for name, files, expected in cases:
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, files)
            found = len(check(root))
        if found != expected:
            print(f"FAIL {name}: {found} problems, expected {expected}")
            failed += 1
    print(f"{len(cases) - failed} of {len(cases)} cases passed")
    return 1 if failed else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    src_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "src")
    problems = check(src_dir)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) or source list(s) break the layers")
        return 1
    print("layers hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())

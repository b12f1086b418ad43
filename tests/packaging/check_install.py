#!/usr/bin/python3
"""Installs the build into a temporary root and checks what a user of the package gets:
the tree, the shipped files, the desktop entry, the software-centre description and the
file type; then builds the tutorial site with the installed zembra-cli from the installed,
read-only program files and checks that nothing in the installed tree changed."""

import hashlib
import os
import shutil
import sqlite3
import stat
import subprocess
import sys
import tempfile

APP_ID = "app.zembra.Zembra"


def run(command, **options):
    result = subprocess.run(command, capture_output=True, text=True, **options)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed ({result.returncode}):\n{result.stdout}{result.stderr}")
    return result.stdout


def snapshot(root):
    """Every path under root with its kind, mode, size and content hash."""
    entries = {}
    for folder, names, files in os.walk(root):
        for name in names + files:
            path = os.path.join(folder, name)
            info = os.lstat(path)
            digest = ""
            if stat.S_ISREG(info.st_mode):
                with open(path, "rb") as handle:
                    digest = hashlib.sha256(handle.read()).hexdigest()
            entries[os.path.relpath(path, root)] = (stat.S_IFMT(info.st_mode), info.st_mode & 0o7777,
                                                    info.st_size, info.st_mtime_ns, digest)
    return entries


def check(condition, message):
    if not condition:
        sys.exit(message)


def main():
    build_dir, gui = sys.argv[1], sys.argv[2] == "ON"
    with tempfile.TemporaryDirectory() as temp:
        root = os.path.join(temp, "root")
        run(["cmake", "--install", build_dir, "--prefix", "/usr"], env={**os.environ, "DESTDIR": root})
        usr = os.path.join(root, "usr")
        share = os.path.join(usr, "share", "zembra")
        expected = ["bin/zembra-cli", "share/zembra/Blnk_Ste.zbs", "share/zembra/Demo.zbs", "share/zembra/ZBR_Help.zbs",
                    "share/zembra/ZBR.CFN", "share/zembra/std_bnnr.gif", "share/zembra/zbr_logo.gif"]
        if gui:
            expected += ["bin/zembra", f"share/applications/{APP_ID}.desktop",
                         f"share/metainfo/{APP_ID}.metainfo.xml", f"share/mime/packages/{APP_ID}.xml",
                         f"share/icons/hicolor/scalable/apps/{APP_ID}.svg"]
        for path in expected:
            check(os.path.isfile(os.path.join(usr, path)), f"not installed: usr/{path}")

        # The shipped ZBR.CFN carries no recent site of whoever built the package.
        config = sqlite3.connect(os.path.join(share, "ZBR.CFN"))
        check(config.execute("select count(*) from Recent_Sites").fetchone()[0] == 0,
              "the shipped ZBR.CFN lists recent sites")
        config.close()

        if gui:
            desktop = os.path.join(usr, "share", "applications", f"{APP_ID}.desktop")
            run(["desktop-file-validate", desktop])
            run(["appstreamcli", "validate", "--no-net", "--pedantic",
                 os.path.join(usr, "share", "metainfo", f"{APP_ID}.metainfo.xml")])
            mime = os.path.join(temp, "mime")
            shutil.copytree(os.path.join(usr, "share", "mime"), mime)
            run(["update-mime-database", mime])
            check(os.path.isfile(os.path.join(mime, "application", "x-zembra-site.xml")),
                  "the .zbs file type is not in the MIME database")
            with open(os.path.join(mime, "globs2")) as globs:
                check("application/x-zembra-site:*.zbs" in globs.read(), "no *.zbs glob")
            for option, text in (("--version", "Zembra 4.00"), ("--help", "usage: zembra")):
                output = run([os.path.join(usr, "bin", "zembra"), option])
                check(text in output, f"zembra {option} said: {output}")

        # Read only, as a package leaves it; then the installed tools work from it.
        for folder, _, files in os.walk(usr):
            for name in files:
                path = os.path.join(folder, name)
                os.chmod(path, os.stat(path).st_mode & ~0o222)
        before = snapshot(usr)
        home = os.path.join(temp, "home")
        os.makedirs(home)
        site = os.path.join(temp, "tutorial.zbs")
        shutil.copy(os.path.join(share, "Demo.zbs"), site)
        os.chmod(site, 0o644)
        output = os.path.join(temp, "site")
        cli = os.path.join(usr, "bin", "zembra-cli")
        check("Zembra 4.00" in run([cli, "--version"]), "zembra-cli --version")
        environment = {**os.environ, "HOME": home, "XDG_DATA_HOME": ""}
        run([cli, "build", site, "--output", output], env=environment)
        check(os.path.isfile(os.path.join(output, "index.htm")) or os.path.isfile(os.path.join(output, "Index.htm")),
              "the installed zembra-cli built no home page")
        check(os.path.isfile(os.path.join(output, "images", "std_bnnr.gif")),
              "the banner did not come from the installed program files")
        after = snapshot(usr)
        changed = sorted(path for path in set(before) | set(after) if before.get(path) != after.get(path))
        check(not changed, f"the installed tree changed while the installed program ran: {changed}")
    print("install tree, desktop entry, metainfo, file type and installed zembra-cli: ok")


if __name__ == "__main__":
    main()

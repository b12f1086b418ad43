#!/usr/bin/python3
"""Kills zembra-cli (and a program writing to a site) with SIGKILL at random moments, then
does what Zembra advises and checks that no site was damaged or lost.

Each round copies a prepared site, starts one operation on it (build, renumber, the
conversion of an older site, or another program changing its pages), kills it after a random
delay, and then follows the program's advice: `info`, then `build`, and `build --upgrade`
when the program asks for it. The site must then pass SQLite's integrity check, hold the
same pages as before (a hash of every page column but the order numbers; after the writer,
either those or its committed change), and build; a backup kept by a conversion must hold
the pages as they were before it.

    scripts/crash_campaign.py --cli build/bin/zembra-cli [--kills 200] [--seed 1]

Prints one line per round that went wrong and the figures at the end; exits 1 when any site
was corrupt, lost or could not be built afterwards.
"""

import argparse
import hashlib
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

OPERATIONS = ("build", "renumber", "upgrade", "writer")
ORDER_COLUMNS = {"catorder", "secorder", "artorder", "pageorder"}
WRITER = """
import sqlite3, sys
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute('pragma cache_size=1')
c.execute('pragma synchronous=off')
c.execute('begin')
c.execute("update Articles set Body = Body || ' changed'")
c.execute('commit')
"""


def page_hash(path):
    """A hash of every page column but the order numbers, pages by ArtID."""
    connection = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        columns = [row[1] for row in connection.execute("pragma table_info(Articles)")
                   if row[1].lower() not in ORDER_COLUMNS]
        digest = hashlib.sha256()
        query = "select %s from Articles order by ArtID" % ", ".join('"%s"' % c for c in columns)
        for row in connection.execute(query):
            digest.update(repr(row).encode())
        return digest.hexdigest()
    finally:
        connection.close()


def integrity(path):
    connection = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
    try:
        return connection.execute("pragma integrity_check").fetchone()[0]
    finally:
        connection.close()


def copy_program(cli, folder):
    """The cli with the program files beside it, so that the program's own folder (and its
    list of recent sites) is never written to."""
    program = os.path.join(folder, "program")
    os.mkdir(program)
    source = os.path.dirname(cli)
    for name in os.listdir(source):
        if name in (os.path.basename(cli), "Demo.zbs", "Blnk_Ste.zbs", "ZBR.CFN") or \
                name.lower().endswith((".gif", ".jpg")):
            shutil.copy(os.path.join(source, name), program)
    return os.path.join(program, os.path.basename(cli))


def prepare(demo, folder, pages):
    """The tutorial site grown to the given number of pages, at the current format."""
    path = os.path.join(folder, "prepared.zbs")
    shutil.copy(demo, path)
    os.chmod(path, 0o600)
    connection = sqlite3.connect(path)
    body = "<P>" + "Walking by the river and up the hill. " * 60 + "</P>"
    connection.executemany(
        "insert into Articles (Title, Category, Section, Para, Body, Show_Page, AutoIntro) "
        "values (?, ?, ?, ?, ?, -1, -1)",
        [("Walk %d" % i, "Topic %d" % (i % 40), "Subject %d" % (i % 7), "<P>Intro %d</P>" % i, body)
         for i in range(pages)])
    connection.commit()
    connection.close()
    return path


def site_for(operation, prepared, folder):
    path = os.path.join(folder, "site.zbs")
    shutil.copy(prepared, path)
    connection = sqlite3.connect(path)
    if operation == "renumber":
        connection.execute("update Articles set CatOrder = null, SecOrder = null, ArtOrder = null, "
                           "PageOrder = null")
    elif operation == "upgrade":
        connection.execute("update Version set VersionNo = '3.50'")
    connection.commit()
    connection.close()
    return path


def command_for(operation, cli, site, output):
    if operation == "build":
        return [cli, "build", site, "--output", output]
    if operation == "renumber":
        return [cli, "renumber", site]
    if operation == "upgrade":
        return [cli, "build", site, "--upgrade", "--output", output]
    return ["/usr/bin/python3", "-c", WRITER, site]


def run(command, environment):
    result = subprocess.run(command, env=environment, stdin=subprocess.DEVNULL,
                            capture_output=True, text=True, timeout=300)
    return result.returncode, result.stdout + result.stderr


def follow_advice(cli, site, output, environment):
    """Does what the program says until it builds the site or gives no more advice."""
    said = []
    code, text = run([cli, "info", site], environment)
    said.append(text)
    code, text = run([cli, "build", site, "--output", output], environment)
    said.append(text)
    if code != 0 and "--upgrade" in text:
        code, text = run([cli, "build", site, "--upgrade", "--output", output], environment)
        said.append(text)
    return code, "\n".join(said)


def measure(operation, cli, prepared, folder, environment):
    """How long the operation takes, and the page hashes it may leave: the pages as they
    were, or (for the writer, whose change may be committed before the kill) as it changes
    them."""
    site = site_for(operation, prepared, folder)
    before = page_hash(site)
    started = time.monotonic()
    run(command_for(operation, cli, site, os.path.join(folder, "out")), environment)
    duration = time.monotonic() - started
    return duration, {before, page_hash(site)} if operation == "writer" else {before}


def one_round(operation, delay, cli, prepared, folder, environment, allowed):
    """Gives a list of faults found (empty when the site came through)."""
    for name in os.listdir(folder):
        if name.startswith("site"):
            target = os.path.join(folder, name)
            shutil.rmtree(target) if os.path.isdir(target) else os.remove(target)
    site = site_for(operation, prepared, folder)
    before = page_hash(site)
    allowed = allowed | {before}
    output = os.path.join(folder, "out")
    process = subprocess.Popen(command_for(operation, cli, site, output), env=environment,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    time.sleep(delay)
    process.send_signal(signal.SIGKILL)
    process.wait()

    code, said = follow_advice(cli, site, output, environment)
    faults = []
    if not os.path.isfile(site):
        return ["lost: the site file is gone"]
    verdict = integrity(site)
    if verdict != "ok":
        faults.append("corrupt: %s" % verdict)
    elif page_hash(site) not in allowed:
        faults.append("lost: the pages changed")
    if code != 0:
        faults.append("no build: %s" % said.strip().splitlines()[-1:])
    for name in os.listdir(folder):
        if name.startswith("site_") and name.endswith(".zbs"):
            backup = os.path.join(folder, name)
            if integrity(backup) != "ok" or page_hash(backup) != before:
                faults.append("bad backup: %s" % name)
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--cli", required=True, help="the zembra-cli to try")
    parser.add_argument("--demo", help="the tutorial site (default: Demo.zbs beside the cli)")
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--pages", type=int, default=2000, help="pages added to the tutorial site")
    parser.add_argument("--seed", type=int, default=1)
    arguments = parser.parse_args()
    cli = os.path.abspath(arguments.cli)
    demo = arguments.demo or os.path.join(os.path.dirname(cli), "Demo.zbs")
    generator = random.Random(arguments.seed)

    with tempfile.TemporaryDirectory(prefix="zembra-crash-") as folder:
        environment = dict(os.environ, HOME=os.path.join(folder, "home"))
        cli = copy_program(cli, folder)
        prepared = prepare(demo, folder, arguments.pages)
        measured = {operation: measure(operation, cli, prepared, folder, environment)
                    for operation in OPERATIONS}
        durations = {operation: duration for operation, (duration, _) in measured.items()}
        print("operation times: " + ", ".join("%s %.2f s" % item for item in durations.items()))
        counts = {"corrupt": 0, "lost": 0, "no build": 0, "bad backup": 0}
        started = time.monotonic()
        for kill in range(arguments.kills):
            operation = OPERATIONS[kill % len(OPERATIONS)]
            delay = generator.uniform(0, durations[operation] * 1.2)
            faults = one_round(operation, delay, cli, prepared, folder, environment, measured[operation][1])
            for fault in faults:
                counts[fault.split(":")[0]] += 1
                print("kill %d (%s after %.3f s): %s" % (kill + 1, operation, delay, fault), flush=True)
        print("%d kills in %.0f s (%s): %d corrupt, %d lost, %d not built afterwards, %d bad backups"
              % (arguments.kills, time.monotonic() - started, ", ".join(OPERATIONS),
                 counts["corrupt"], counts["lost"], counts["no build"], counts["bad backup"]))
        return 1 if any(counts.values()) else 0


if __name__ == "__main__":
    sys.exit(main())

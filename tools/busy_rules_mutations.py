#!/usr/bin/env python3
"""Changes each cell of frmMain::BusyRules to each other refusal, one at a
time, builds the main-window tests and runs the command-by-state test; every
change must make it fail. The header is put back after every change, also
when the run is interrupted.

Only frmMain_PlayFlow.cpp reads the table, so only it is rebuilt: the header
keeps its time stamp and the source file is touched instead.

    python3 tools/busy_rules_mutations.py [--build build-test] [--filter GTEST_FILTER]

Prints one line per change and a summary; exits 1 if a change that some
state could tell apart survived.
Needs a configured build folder (see the README).
"""
import argparse
import os
import re
import signal
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
HEADER = os.path.join(ROOT, "mainwindow", "frmMain.h")
READER = os.path.join(ROOT, "mainwindow", "frmMain_PlayFlow.cpp")
RULE = re.compile(r"^(\s*\{Command::(\w+), )Refusal::(\w+), Refusal::(\w+)(\},.*)$")
REFUSALS = ("None", "Silent", "Beep")
# Changes no state the game reaches can tell apart: hovering is refused in a
# search anyway (it thinks), and during a human's move nothing is on offer and
# the pointer already shows the default that a hover would give it.
EQUIVALENT = {"BoardHover.whileBoardBusy None -> Silent"}


def mutants(lines):
    """(line index, description, new line) for every single-cell change."""
    for i, line in enumerate(lines):
        m = RULE.match(line)
        if not m:
            continue
        head, command, thinking, busy, tail = m.groups()
        for column, value in (("whileThinking", thinking), ("whileBoardBusy", busy)):
            for other in REFUSALS:
                if other == value:
                    continue
                cells = (other, busy) if column == "whileThinking" else (thinking, other)
                new = f"{head}Refusal::{cells[0]}, Refusal::{cells[1]}{tail}"
                yield i, f"{command}.{column} {value} -> {other}", new


def write_header(text, stamp):
    """Writes the header under its old time stamp and marks the reader changed."""
    with open(HEADER, "w", encoding="utf-8") as f:
        f.write(text)
    os.utime(HEADER, ns=stamp)
    os.utime(READER)


def build(folder):
    return subprocess.run(["cmake", "--build", folder, "-j8", "--target", "mainwindow_tests"],
                          capture_output=True, text=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build-test"))
    parser.add_argument("--filter", default="BusyCommandsTest.*")
    args = parser.parse_args()

    with open(HEADER, encoding="utf-8") as f:
        original = f.read()
    status = os.stat(HEADER)
    stamp = (status.st_atime_ns, status.st_mtime_ns)
    # A termination ends the run through the finally below.
    signal.signal(signal.SIGTERM, signal.default_int_handler)
    lines = original.split("\n")
    binary = os.path.join(args.build, "tests", "mainwindow", "mainwindow_tests")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", SDL_AUDIODRIVER="dummy")
    survived, total = [], 0
    try:
        for index, description, new in mutants(lines):
            total += 1
            write_header("\n".join(lines[:index] + [new] + lines[index + 1:]), stamp)
            built = build(args.build)
            if built.returncode != 0:
                print(f"build failed: {description}\n{built.stdout[-2000:]}", flush=True)
                survived.append(description)
                continue
            run = subprocess.run([binary, f"--gtest_filter={args.filter}"], env=env,
                                 capture_output=True, text=True, timeout=180)
            caught = run.returncode != 0
            if caught:
                print(f"caught     {description}", flush=True)
            elif description in EQUIVALENT:
                print(f"equivalent {description}", flush=True)
            else:
                print(f"SURVIVED   {description}", flush=True)
                survived.append(description)
    finally:
        write_header(original, stamp)
        build(args.build)
    print(f"{total} changes, {len(survived)} survived (equivalent ones not counted)")
    return 1 if survived or total == 0 else 0


if __name__ == "__main__":
    sys.exit(main())

"""Regenerates the resources into a temporary folder and compares them with
the committed ones byte for byte: every generated file must be committed as
generated, and every committed resource must come from the generator.

    python3 generated_match.py SOURCE_ROOT
"""

import os
import subprocess
import sys
import tempfile

# Committed beside the generated files, written by hand.
HAND_WRITTEN = {"CMakeLists.txt"}


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main():
    source = sys.argv[1]
    committed = os.path.join(source, "resources")
    with tempfile.TemporaryDirectory() as fresh:
        subprocess.run([sys.executable, os.path.join(source, "tools", "gen_resources.py"),
                        "--output", fresh], check=True, stdout=subprocess.DEVNULL)
        generated = files_under(fresh)
        kept = files_under(committed) - HAND_WRITTEN
        problems = ["not committed: " + f for f in sorted(generated - kept)]
        problems += ["committed but not generated: " + f for f in sorted(kept - generated)]
        problems += ["differs from the generator's output: " + f
                     for f in sorted(generated & kept)
                     if read(os.path.join(fresh, f)) != read(os.path.join(committed, f))]
    if not generated:
        problems.append("the generator wrote nothing")
    for p in problems:
        print(p)
    if problems:
        print("regenerate with: python3 tools/gen_resources.py")
        return 1
    print("%d generated files match the committed ones" % len(generated))
    return 0


if __name__ == "__main__":
    sys.exit(main())

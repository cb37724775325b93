#!/usr/bin/env python3
"""Installs the build into scratch prefixes and checks the result.

Usage: check_install.py CMAKE BUILD_DIR SCRATCH DESKTOP_FILE_VALIDATE PROGRAM ICON_DIR

Two installs: one into a prefix whose path holds a space (as a per-user
install under a folder like "My Games" would), one staged with DESTDIR for
the prefix /usr (as a package build does). Each must put the program in bin/,
the menu entry in share/applications/ and the 16, 32 and 48 pixel icons in
the hicolor theme; the entry must pass desktop-file-validate and start the
installed program; install_manifest.txt must list exactly what was installed.
"""
import filecmp
import os
import shutil
import struct
import subprocess
import sys

APP_NAME = "Vornelle Reversi"
PROGRAM = "vornelle-reversi"
ICON_SIZES = (16, 32, 48)

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
    return condition


def read_entry(path):
    """The [Desktop Entry] group of a desktop file as a dict."""
    entry, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines():
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                group = line.strip("[]")
            elif group == "Desktop Entry" and "=" in line:
                key, value = line.split("=", 1)
                entry[key.strip()] = value.strip()
    return entry


def unescape_string(value):
    """The string escapes of a desktop entry value (\\s \\n \\t \\r \\\\)."""
    out, i = [], 0
    singles = {"s": " ", "n": "\n", "t": "\t", "r": "\r", "\\": "\\"}
    while i < len(value):
        if value[i] == "\\" and i + 1 < len(value) and value[i + 1] in singles:
            out.append(singles[value[i + 1]])
            i += 2
        else:
            out.append(value[i])
            i += 1
    return "".join(out)


def exec_arguments(value):
    """Splits an Exec value into arguments the way a desktop launches it: the
    string escapes, then the field codes (only %% occurs here), then quotes."""
    value = unescape_string(value).replace("%%", "%")
    args, current, quoted, started, i = [], [], False, False, 0
    while i < len(value):
        c = value[i]
        if quoted:
            if c == "\\" and i + 1 < len(value) and value[i + 1] in '"`$\\':
                current.append(value[i + 1])
                i += 1
            elif c == '"':
                quoted = False
            else:
                current.append(c)
        elif c == '"':
            quoted, started = True, True
        elif c == " ":
            if started or current:
                args.append("".join(current))
            current, started = [], False
        else:
            current.append(c)
        i += 1
    if started or current:
        args.append("".join(current))
    return args


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def installed_files(root):
    found = set()
    for folder, _, files in os.walk(root):
        for name in files:
            found.add(os.path.join(folder, name))
    return found


def check_install(label, root, prefix, cmake, build_dir, validator, program, icon_dir):
    """root: where the files land; prefix: where they will run from."""
    files_root = root + prefix if root else prefix
    bindir = os.path.join(files_root, "bin")
    exe = os.path.join(bindir, PROGRAM)
    check(os.path.isfile(exe) and os.access(exe, os.X_OK), f"{label}: {exe} is not an executable")
    if os.path.isfile(exe):
        check(filecmp.cmp(exe, program, shallow=False), f"{label}: {exe} is not the built program")

    apps = os.path.join(files_root, "share", "applications")
    desktop = os.path.join(apps, PROGRAM + ".desktop")
    if not check(os.path.isfile(desktop), f"{label}: no {desktop}"):
        return
    result = subprocess.run([validator, desktop], capture_output=True, text=True)
    check(result.returncode == 0 and not result.stdout.strip() and not result.stderr.strip(),
          f"{label}: desktop-file-validate: {result.returncode} {result.stdout}{result.stderr}")

    entry = read_entry(desktop)
    check(entry.get("Type") == "Application", f"{label}: Type is {entry.get('Type')!r}")
    check(entry.get("Name") == APP_NAME, f"{label}: Name is {entry.get('Name')!r}")
    check(entry.get("Categories") == "Game;BoardGame;",
          f"{label}: Categories is {entry.get('Categories')!r}")
    args = exec_arguments(entry.get("Exec", ""))
    check(args == [os.path.join(prefix, "bin", PROGRAM)],
          f"{label}: Exec {entry.get('Exec')!r} starts {args}, not the installed program")

    icon = entry.get("Icon", "")
    check(icon == PROGRAM, f"{label}: Icon is {icon!r}")
    for size in ICON_SIZES:
        path = os.path.join(files_root, "share", "icons", "hicolor", f"{size}x{size}", "apps",
                            icon + ".png")
        if check(os.path.isfile(path), f"{label}: no icon {path}"):
            check(png_size(path) == (size, size), f"{label}: {path} is not {size} x {size}")
            check(filecmp.cmp(path, os.path.join(icon_dir, f"app{size}.png"), shallow=False),
                  f"{label}: {path} is not app{size}.png")

    manifest = os.path.join(build_dir, "install_manifest.txt")
    with open(manifest, encoding="utf-8") as f:
        listed = {root + line if root else line for line in f.read().splitlines() if line}
    check(listed == installed_files(files_root),
          f"{label}: install_manifest.txt lists {sorted(listed)}, "
          f"installed {sorted(installed_files(files_root))}")


def main():
    cmake, build_dir, scratch, validator, program, icon_dir = sys.argv[1:7]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)

    prefix = os.path.join(scratch, "My Games")
    subprocess.run([cmake, "--install", build_dir, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)
    check_install("prefix with a space", "", prefix, cmake, build_dir, validator, program,
                  icon_dir)

    stage = os.path.join(scratch, "stage")
    env = dict(os.environ, DESTDIR=stage)
    subprocess.run([cmake, "--install", build_dir, "--prefix", "/usr"], check=True, env=env,
                   stdout=subprocess.DEVNULL)
    check_install("DESTDIR staging", stage, "/usr", cmake, build_dir, validator, program,
                  icon_dir)

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

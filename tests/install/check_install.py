#!/usr/bin/env python3
"""Installs the build into scratch prefixes and checks the result.

Usage: check_install.py CMAKE BUILD_DIR SCRATCH DESKTOP_FILE_VALIDATE PROGRAM ICON_DIR
                        RSVG_CONVERT

Two installs: one into a prefix whose path holds a space (as a per-user
install under a folder like "My Games" would), one staged with DESTDIR for
the prefix /usr (as a package build does). Each must put the program in bin/,
the menu entry in share/applications/, the icons of 16 to 256 pixels and the
scalable one in the hicolor theme; the entry must pass desktop-file-validate
and start the installed program; the scalable icon, drawn by librsvg at 256
pixels, must look like the 256-pixel one; install_manifest.txt must list
exactly what was installed.
"""
import filecmp
import os
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ElementTree
import zlib

APP_NAME = "Vornelle Reversi"
PROGRAM = "vornelle-reversi"
ICON_SIZES = (16, 32, 48, 64, 128, 256)
# How far the scalable icon drawn at 256 pixels may stray from the 256-pixel
# one: the mean and the largest share of pixels off by more than FAR, in
# 0..255 steps of premultiplied colour and alpha.
SVG_MEAN_DIFFERENCE = 2.0
SVG_FAR, SVG_FAR_SHARE = 32, 0.01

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


def read_png(path):
    """(width, height, pixels) of an 8-bit RGB or RGBA PNG without
    interlacing, pixels as premultiplied (r, g, b, a) tuples row by row."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    pos, idat, header = 8, b"", None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", data[pos + 8:pos + 21])
        elif kind == b"IDAT":
            idat += data[pos + 8:pos + 8 + length]
        pos += 12 + length
    width, height, depth, colour_type, _, _, interlace = header
    if depth != 8 or colour_type not in (2, 6) or interlace != 0:
        return None
    n = 4 if colour_type == 6 else 3
    raw, stride = zlib.decompress(idat), width * n
    pixels, above = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - n] if i >= n else 0
            b = above[i]
            c = above[i - n] if i >= n else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        for x in range(width):
            px = line[x * n:(x + 1) * n]
            alpha = px[3] if n == 4 else 255
            pixels.append(tuple(v * alpha / 255 for v in px[:3]) + (alpha,))
        above = line
    return width, height, pixels


def check_scalable_icon(label, path, png_path, rsvg, scratch):
    """The SVG is one square drawing that librsvg draws as the PNG shows."""
    try:
        root = ElementTree.parse(path).getroot()
    except ElementTree.ParseError as e:
        check(False, f"{label}: {path} is not XML: {e}")
        return
    view = root.get("viewBox", "").split()
    check(root.tag == "{http://www.w3.org/2000/svg}svg" and len(view) == 4
          and view[2] == view[3], f"{label}: {path} is no square SVG drawing")
    drawn = os.path.join(scratch, "scalable-at-256.png")
    result = subprocess.run([rsvg, "-w", "256", "-h", "256", path, "-o", drawn],
                            capture_output=True, text=True)
    if not check(result.returncode == 0 and not result.stderr.strip(),
                 f"{label}: rsvg-convert {path}: {result.returncode} {result.stderr}"):
        return
    image, expected = read_png(drawn), read_png(png_path)
    if not check(image is not None and image[:2] == (256, 256),
                 f"{label}: {path} is not drawn at 256 x 256"):
        return
    differences = [max(abs(a - b) for a, b in zip(p, q)) for p, q in zip(image[2], expected[2])]
    mean = sum(differences) / len(differences)
    far = sum(d > SVG_FAR for d in differences) / len(differences)
    check(mean <= SVG_MEAN_DIFFERENCE and far <= SVG_FAR_SHARE,
          f"{label}: {path} drawn at 256 pixels differs from the 256-pixel icon: "
          f"mean {mean:.2f}, {far:.1%} of the pixels off by more than {SVG_FAR}")


def installed_files(root):
    found = set()
    for folder, _, files in os.walk(root):
        for name in files:
            found.add(os.path.join(folder, name))
    return found


def check_install(label, root, prefix, cmake, build_dir, validator, program, icon_dir, rsvg,
                  scratch):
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
    hicolor = os.path.join(files_root, "share", "icons", "hicolor")
    svg = os.path.join(hicolor, "scalable", "apps", icon + ".svg")
    if check(os.path.isfile(svg), f"{label}: no icon {svg}"):
        check(filecmp.cmp(svg, os.path.join(icon_dir, "app.svg"), shallow=False),
              f"{label}: {svg} is not app.svg")
        check_scalable_icon(label, svg, os.path.join(hicolor, "256x256", "apps", icon + ".png"),
                            rsvg, scratch)

    manifest = os.path.join(build_dir, "install_manifest.txt")
    with open(manifest, encoding="utf-8") as f:
        listed = {root + line if root else line for line in f.read().splitlines() if line}
    check(listed == installed_files(files_root),
          f"{label}: install_manifest.txt lists {sorted(listed)}, "
          f"installed {sorted(installed_files(files_root))}")


def main():
    cmake, build_dir, scratch, validator, program, icon_dir, rsvg = sys.argv[1:8]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)

    prefix = os.path.join(scratch, "My Games")
    subprocess.run([cmake, "--install", build_dir, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)
    check_install("prefix with a space", "", prefix, cmake, build_dir, validator, program,
                  icon_dir, rsvg, scratch)

    stage = os.path.join(scratch, "stage")
    env = dict(os.environ, DESTDIR=stage)
    subprocess.run([cmake, "--install", build_dir, "--prefix", "/usr"], check=True, env=env,
                   stdout=subprocess.DEVNULL)
    check_install("DESTDIR staging", stage, "/usr", cmake, build_dir, validator, program,
                  icon_dir, rsvg, scratch)

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

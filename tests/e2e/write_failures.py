#!/usr/bin/env python3
"""Writes that fail, as a desktop makes them fail, never end the built
program, and no ending leaves a half-written file:

- stdout and stderr a pipe whose reader has gone (`vornelle-reversi 2>&1 |
  true`) while the background is a damaged picture, which Qt warns about at
  every start: the game runs, and a SIGTERM writes the settings;
- a file-size limit (prlimit): a save through the real dialog is reported in
  a message box and leaves nothing, Qt's own writes of the dialog's state
  fail quietly, and with no room at all cancelling the open dialog and the
  ending's settings write leave the earlier settings file as it was;
- a save slowed in fsync (the preloaded library): of a game, of the settings
  at the close box and of the settings at a first signal: a second signal
  ends the program and removes the file it was writing.

usage: write_failures.py <path of vornelle-reversi>
"""

import os
import shutil
import signal
import struct
import sys
import zlib

from play_and_settings import (DEFAULT_SETTINGS, SANITIZER_MARKS, SETTINGS_FILE, TIMEOUT,
                               WINDOW_NAME, Session, check, program_environment, read_settings)
from window_view import BTN_SOUND
from xsession import Program, TestFailure, XServer, main_of_test, wait_for

SAVE = (20, 156)
LOAD = (20, 124)
# Sound off: the runs switch it on, so that a write that got through would
# change the file.
EARLIER_SETTINGS = b"[Main]\nWhite=Human\nSound=False\nSkin=1\nBlack=Human\n"
SOUND_ON = (BTN_SOUND[0] + 12, BTN_SOUND[1] + 12)


def damaged_png(path):
    """The first half of a 64x64 PNG."""
    rows = b"".join(b"\0" + b"".join(bytes((x * 4, y * 4, 128)) for x in range(64))
                    for y in range(64))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    whole = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 64, 64, 8, 2, 0, 0, 0))
             + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(whole[:len(whole) // 2])


def fresh(folder, display, settings=None):
    """The program's environment with empty folders, the settings file
    holding settings when given."""
    for name in ("config", "runtime", "games"):
        shutil.rmtree(os.path.join(folder, name), ignore_errors=True)
    os.makedirs(os.path.join(folder, "games"))
    env = program_environment(display, folder)
    os.makedirs(env["XDG_CONFIG_HOME"])
    if settings is not None:
        with open(settings_path(env), "wb") as f:
            f.write(settings)
    return env


def settings_path(env):
    return os.path.join(env["XDG_CONFIG_HOME"], SETTINGS_FILE)


def listing(path):
    return sorted(os.listdir(path))


def config_listing(path):
    """The configuration folder less the store's lock file, which is empty and stays."""
    return [name for name in listing(path) if name != SETTINGS_FILE + ".lock"]


def visible(app, name):
    result = app.xdotool("search", "--onlyvisible", "--name", "^%s$" % name, check=False)
    return result.stdout.split() if result.returncode == 0 else []


def await_windows(app, name, count, what):
    def shown():
        if not app.running():
            raise TestFailure("the program ended (status %s) waiting for %s"
                              % (app.wait_exit(0), what))
        return len(visible(app, name)) == count

    wait_for(shown, TIMEOUT, what)


def press_until_closed(app, window, name, key, what):
    """Sends key to window until one window fewer of that name shows. A key
    that arrives before Qt has made the window its active one, or that the
    file dialog's completer pops up in time to take, is lost; so it is sent
    again, up to three times."""
    shown = len(visible(app, name))
    for _ in range(3):
        app.xdotool("windowfocus", "--sync", window)
        app.xdotool("key", key)
        try:
            wait_for(lambda: len(visible(app, name)) < shown or not app.running(), 5, what)
            return
        except TestFailure:
            pass
    raise TestFailure("%s did not come after three tries" % what)


def save_as(app, path):
    """Save Game, then the name typed into the real dialog."""
    app.click(*SAVE)
    await_windows(app, "Select Game to Save", 1, "the save dialog")
    dialog = visible(app, "Select Game to Save")[0]
    app.xdotool("windowfocus", "--sync", dialog)
    app.xdotool("type", "--delay", "2", path)
    press_until_closed(app, dialog, "Select Game to Save", "Return", "the save dialog to close")


def end_with_sigterm(app, what):
    app.send_signal(signal.SIGTERM)
    status = app.wait_exit(TIMEOUT, after="SIGTERM")
    check(status == 0, "%s: the program ended with status %s" % (what, status))


def closed_pipe(program, folder, display):
    picture = os.path.join(folder, "damaged.png")
    damaged_png(picture)
    settings = ("[Main]\nSkin=99\nFileName=%s\n" % picture).encode()
    # First with a reader: the start does write to the pipe, and the settings
    # stored are those to expect.
    stored = {}
    for reader in (True, False):
        env = fresh(folder, display, settings)
        read_end, write_end = os.pipe()
        if not reader:
            os.close(read_end)
        try:
            with Program(program, env, os.path.join(folder, "program.log"),
                         output=write_end) as app:
                os.close(write_end)
                write_end = None
                app.find_window(WINDOW_NAME, TIMEOUT)
                end_with_sigterm(app, "output to a pipe")
        finally:
            if write_end is not None:
                os.close(write_end)
        if reader:
            with os.fdopen(read_end, "rb") as pipe:
                said = pipe.read().decode(errors="replace")
            check("libpng" in said, "the damaged picture gave no warning: %r" % said)
        stored[reader] = read_settings(env)
    check(stored[False] == stored[True], "without a reader the settings stored are %s, with one %s"
          % (stored[False], stored[True]))
    print("output to a pipe whose reader has gone: the game ran, SIGTERM stored the settings")


def file_size_limit(program, folder, display):
    # Room for the settings file but not for a game of four records nor for
    # the dialog's state.
    env = fresh(folder, display)
    games = os.path.join(folder, "games")
    with Program(program, env, os.path.join(folder, "program.log"),
                 front=["prlimit", "--fsize=100"]) as app:
        s = Session(app)
        for square in ((3, 4), (3, 5), (3, 6)):
            s.click(square[0] * 52 - 26, square[1] * 52 - 26)
            await_windows(app, WINDOW_NAME, 1, "the move")
        save_as(app, os.path.join(games, "g.sav"))
        await_windows(app, WINDOW_NAME, 2, "the message that the game could not be saved")
        message = [w for w in visible(app, WINDOW_NAME) if int(w) != app.window][0]
        press_until_closed(app, message, WINDOW_NAME, "Return", "the message to close")
        check(listing(games) == [], "a failed save left %s" % listing(games))
        end_with_sigterm(app, "under a file-size limit")
    check(read_settings(env) == DEFAULT_SETTINGS,
          "under a file-size limit the settings stored are %s" % read_settings(env))
    print("under a file-size limit: the failed save was reported and left nothing")

    # No room at all: cancelling the open dialog writes its state.
    env = fresh(folder, display, EARLIER_SETTINGS)
    with Program(program, env, os.path.join(folder, "program.log"),
                 front=["prlimit", "--fsize=0"]) as app:
        Session(app).click(*SOUND_ON)
        app.click(*LOAD)
        await_windows(app, "Select Saved Game to Open", 1, "the open dialog")
        press_until_closed(app, visible(app, "Select Saved Game to Open")[0],
                           "Select Saved Game to Open", "Escape", "the open dialog to close")
        end_with_sigterm(app, "with no room for any file")
    with open(settings_path(env), "rb") as f:
        check(f.read() == EARLIER_SETTINGS, "with no room the settings file changed")
    # Neither the settings' new file nor Qt's own file or its lock stays.
    left = config_listing(env["XDG_CONFIG_HOME"])
    check(left == [SETTINGS_FILE], "with no room the writes left %s" % left)
    print("with no room for any file: the dialog's cancel and the ending changed nothing")


def slowed(folder, display, settings, stalled_path):
    """The environment of a run whose fsync of the files whose path holds
    stalled_path waits until the program ends, and the file that tells it
    has begun to wait."""
    env = fresh(folder, display, settings)
    marker = os.path.join(folder, "stalled")
    if os.path.exists(marker):
        os.remove(marker)
    env.update(LD_PRELOAD=os.environ["VR_CALL_FAULTS"], VR_FAULT_CALL="fsync",
               VR_FAULT_PATH=stalled_path, VR_FAULT_STALL=marker)
    # The library is loaded ahead of the sanitizers' run-time.
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0"
    return env, marker


def pending(pid, number):
    """Whether the signal still waits to be taken by the process."""
    with open("/proc/%d/status" % pid) as f:
        fields = dict(line.split(":", 1) for line in f if ":" in line)
    bit = 1 << (number - 1)
    return any(int(fields[k], 16) & bit for k in ("ShdPnd", "SigPnd"))


def take_signal(app, what):
    """Sends SIGTERM and waits until the program has taken it."""
    app.send_signal(signal.SIGTERM)
    wait_for(lambda: not pending(app.pid, signal.SIGTERM), TIMEOUT, "the signal taken")
    check(app.running(), "%s: the first signal ended the program" % what)


def start_save(app, path):
    Session(app)
    save_as(app, path)


def close_box(app):
    Session(app).click(*SOUND_ON)
    app.close()


def first_signal(app):
    Session(app).click(*SOUND_ON)
    take_signal(app, "the ending's settings write")


def second_signal_during_slow_save(program, folder, display):
    games = os.path.join(folder, "games")
    config = os.path.join(folder, "config")
    settings = os.path.join(config, SETTINGS_FILE)
    # (what, how the save starts, the files it writes, what else signals first)
    cases = [("a game's save", lambda app: start_save(app, os.path.join(games, "g.sav")),
              games + "/", take_signal),
             ("the settings' save at the close box", close_box, settings + ".", take_signal),
             ("the settings' save at a first signal", first_signal, settings + ".", None)]
    for what, start, written, before in cases:
        env, marker = slowed(folder, display, EARLIER_SETTINGS, written)
        with Program(program, env, os.path.join(folder, "program.log")) as app:
            start(app)
            wait_for(lambda: os.path.exists(marker), TIMEOUT, "%s to reach fsync" % what)
            if before:
                before(app, what)
            app.send_signal(signal.SIGTERM)
            status = app.wait_exit(TIMEOUT, after="the second SIGTERM")
        check(status == -signal.SIGTERM, "%s: the second signal gave status %s" % (what, status))
        check(listing(games) == [], "%s left %s" % (what, listing(games)))
        # Beside the dialog's own file (Qt's), which its close has written.
        ours = [n for n in config_listing(config) if n != "QtProject.conf"]
        check(ours == [SETTINGS_FILE], "%s left %s" % (what, ours))
        with open(settings, "rb") as f:
            check(f.read() == EARLIER_SETTINGS, "%s changed the settings file" % what)
        print("a second signal during %s: nothing left but the earlier settings file" % what)


def run(program, folder):
    with XServer(os.path.join(folder, "xvfb.log")) as x:
        closed_pipe(program, folder, x.display)
        file_size_limit(program, folder, x.display)
        second_signal_during_slow_save(program, folder, x.display)
    log = os.path.join(folder, "program.log")
    output = open(log, errors="replace").read() if os.path.exists(log) else ""
    for mark in SANITIZER_MARKS:
        check(mark not in output, "the program reported %r:\n%s" % (mark, output))


if __name__ == "__main__":
    sys.exit(main_of_test(__doc__, run))

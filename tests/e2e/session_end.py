#!/usr/bin/env python3
"""The session ends from outside the window: SIGTERM (logging out, shutting
down), SIGINT (Ctrl+C in a terminal) or SIGHUP (the terminal goes away) ends
the built program as its close box does, whatever it is doing: the settings
are written and the exit status is 0. One start per case, each with its own
settings folder:

- idle after "Disable Sound" was clicked, once for each signal: the file then
  says Sound=False;
- a computer-against-computer game at "Expert" in full swing, its sound
  switched off while it plays;
- the background chooser open;
- the game-over window open.

usage: session_end.py <path of vornelle-reversi>
"""

import os
import shutil
import signal
import sys

import reversi
from play_and_settings import (DEFAULT_SETTINGS, SANITIZER_MARKS, SETTINGS_FILE, TIMEOUT,
                               Session, check, program_environment, read_settings)
from window_view import BTN_NO_SOUND, BTN_SOUND, region
from xsession import Program, XServer, main_of_test, wait_for

NEW_GAME = (20, 44)
BACKGROUND = (20, 268)
EXPERT = (546, 396)  # the "Expert" option of the skill frame
BOTH_COMPUTERS = {"White": "Computer", "Black": "Computer"}


def write_settings(env, values):
    os.makedirs(env["XDG_CONFIG_HOME"], exist_ok=True)
    with open(os.path.join(env["XDG_CONFIG_HOME"], SETTINGS_FILE), "w") as f:
        f.write("[Main]\n" + "".join("%s=%s\n" % item for item in values.items()))


def await_window(app, name):
    def shown():
        result = app.xdotool("search", "--onlyvisible", "--name", "^%s$" % name, check=False)
        return result.returncode == 0 and result.stdout.split()

    wait_for(shown, TIMEOUT, "the window %r" % name)


def sound_off(s):
    """Clicks "Disable Sound" and waits until both sound buttons show it."""
    before = s.app.screenshot()
    s.click(BTN_NO_SOUND[0] + 12, BTN_NO_SOUND[1] + 12)

    def switched():
        img = s.app.screenshot()
        return all(region(img, r) != region(before, r) for r in (BTN_SOUND, BTN_NO_SOUND))

    wait_for(switched, TIMEOUT, "both sound buttons to change their look")


def idle_with_sound_off(s):
    sound_off(s)


def computer_game_playing(s):
    s.click(*EXPERT)
    s.click(*NEW_GAME)

    def discs(cells):
        return sum(c in (reversi.WHITE, reversi.BLACK) for c in cells.values())

    s.await_view(lambda cells, rings, crosses: discs(cells) >= 6,
                 "the computers' first moves")
    sound_off(s)
    cells = s.reader.cells(s.app.screenshot())
    empty = sum(c == reversi.EMPTY for c in cells.values())
    check(empty >= 10, "the game is nearly over already (%d empty squares):\n%s"
          % (empty, reversi.picture(cells)))


def chooser_open(s):
    s.click(*BACKGROUND)
    await_window(s.app, "Select Background")


def game_over_shown(s):
    s.click(*NEW_GAME)
    await_window(s.app, "Game Over")


# (name, signal, settings before the start, what the run does, settings after)
CASES = [
    ("idle, sound off", signal.SIGTERM, {}, idle_with_sound_off,
     dict(DEFAULT_SETTINGS, Sound="False")),
    ("idle, sound off", signal.SIGINT, {}, idle_with_sound_off,
     dict(DEFAULT_SETTINGS, Sound="False")),
    ("idle, sound off", signal.SIGHUP, {}, idle_with_sound_off,
     dict(DEFAULT_SETTINGS, Sound="False")),
    ("computer against computer playing", signal.SIGTERM, BOTH_COMPUTERS, computer_game_playing,
     dict(DEFAULT_SETTINGS, Sound="False", **BOTH_COMPUTERS)),
    ("background chooser open", signal.SIGINT, {"Sound": "False"}, chooser_open,
     dict(DEFAULT_SETTINGS, Sound="False")),
    ("game-over window open", signal.SIGHUP, dict(BOTH_COMPUTERS, Sound="False"),
     game_over_shown, dict(DEFAULT_SETTINGS, Sound="False", **BOTH_COMPUTERS)),
]


def run_case(program, folder, display, case):
    name, number, before, act, expected = case
    what = "%s, %s" % (name, signal.Signals(number).name)
    shutil.rmtree(os.path.join(folder, "config"), ignore_errors=True)
    shutil.rmtree(os.path.join(folder, "runtime"), ignore_errors=True)
    env = program_environment(display, folder)
    if before:
        write_settings(env, before)
    with Program(program, env, os.path.join(folder, "program.log")) as app:
        act(Session(app))
        app.send_signal(number)
        status = app.wait_exit(TIMEOUT, after=signal.Signals(number).name)
    check(status == 0, "%s: the program ended with status %s" % (what, status))
    settings = read_settings(env)
    check(settings == expected, "%s: stored %s, expected %s" % (what, settings, expected))
    print("%s: status 0, settings stored" % what)


def run(program, folder):
    log = os.path.join(folder, "program.log")
    with XServer(os.path.join(folder, "xvfb.log")) as x:
        for case in CASES:
            run_case(program, folder, x.display, case)
    output = open(log, errors="replace").read() if os.path.exists(log) else ""
    for mark in SANITIZER_MARKS:
        check(mark not in output, "the program reported %r:\n%s" % (mark, output))


if __name__ == "__main__":
    sys.exit(main_of_test(__doc__, run))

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

And the session manager (a small one of the tests' own): its request to save
before a shutdown has the settings written while the program runs on; its
Die then ends the program with status 0.

usage: session_end.py <path of vornelle-reversi>
"""

import os
import select
import shutil
import signal
import subprocess
import sys
import time

import reversi
from play_and_settings import (DEFAULT_SETTINGS, SANITIZER_MARKS, SETTINGS_FILE, TIMEOUT,
                               Session, check, program_environment, read_settings)
from window_view import BTN_NO_SOUND, BTN_SOUND, region
from xsession import Program, TestFailure, XServer, main_of_test, wait_for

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


def fresh_environment(folder, display, settings):
    shutil.rmtree(os.path.join(folder, "config"), ignore_errors=True)
    shutil.rmtree(os.path.join(folder, "runtime"), ignore_errors=True)
    env = program_environment(display, folder)
    if settings:
        write_settings(env, settings)
    return env


def run_case(program, folder, display, case):
    name, number, before, act, expected = case
    what = "%s, %s" % (name, signal.Signals(number).name)
    env = fresh_environment(folder, display, before)
    with Program(program, env, os.path.join(folder, "program.log")) as app:
        act(Session(app))
        app.send_signal(number)
        status = app.wait_exit(TIMEOUT, after=signal.Signals(number).name)
    check(status == 0, "%s: the program ended with status %s" % (what, status))
    settings = read_settings(env)
    check(settings == expected, "%s: stored %s, expected %s" % (what, settings, expected))
    print("%s: status 0, settings stored" % what)


class SessionManager:
    """The tests' session manager, for a with-block: its address, its
    commands and the events it reports (see session_manager.cpp)."""

    def __init__(self, path):
        self.path = path

    def __enter__(self):
        self._proc = subprocess.Popen([self.path], stdin=subprocess.PIPE,
                                      stdout=subprocess.PIPE, text=True, bufsize=1)
        self.address = self.expect("SESSION_MANAGER=")[len("SESSION_MANAGER="):]
        return self

    def __exit__(self, *exc):
        self._proc.stdin.close()
        try:
            self._proc.wait(10)
        except subprocess.TimeoutExpired:
            self._proc.kill()
            self._proc.wait()
        return False

    def send(self, command):
        self._proc.stdin.write(command + "\n")
        self._proc.stdin.flush()

    def expect(self, start):
        """The next line that begins with start, within TIMEOUT seconds."""
        deadline = time.monotonic() + TIMEOUT
        while True:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._proc.stdout], [], [], left)[0]:
                raise TestFailure("the session manager did not report %r" % start)
            line = self._proc.stdout.readline()
            if not line:
                raise TestFailure("the session manager ended before %r" % start)
            if line.startswith(start):
                return line.rstrip("\n")


def session_manager_case(program, folder, display):
    env = fresh_environment(folder, display, {})
    with SessionManager(os.environ["VR_TEST_SESSION_MANAGER"]) as manager:
        env.update(SESSION_MANAGER=manager.address,
                   ICEAUTHORITY=os.path.join(folder, "no-iceauthority"))
        with Program(program, env, os.path.join(folder, "program.log")) as app:
            s = Session(app)
            manager.expect("registered")
            sound_off(s)
            manager.send("save")
            manager.expect("save-done")
            check(app.running(), "the program ended at the session manager's save request")
            expected = dict(DEFAULT_SETTINGS, Sound="False")
            settings = read_settings(env)
            check(settings == expected, "the save request stored %s, expected %s"
                  % (settings, expected))
            manager.send("die")
            status = app.wait_exit(TIMEOUT, after="the session manager's Die")
    check(status == 0, "after Die the program ended with status %s" % status)
    check(read_settings(env) == expected, "after Die the settings are %s" % read_settings(env))
    print("session manager: settings stored at its save request, status 0 after Die")


def run(program, folder):
    log = os.path.join(folder, "program.log")
    with XServer(os.path.join(folder, "xvfb.log")) as x:
        for case in CASES:
            run_case(program, folder, x.display, case)
        session_manager_case(program, folder, x.display)
    output = open(log, errors="replace").read() if os.path.exists(log) else ""
    for mark in SANITIZER_MARKS:
        check(mark not in output, "the program reported %r:\n%s" % (mark, output))


if __name__ == "__main__":
    sys.exit(main_of_test(__doc__, run))

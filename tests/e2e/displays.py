#!/usr/bin/env python3
"""The display the built program opens, with no display at all or only some:

- a display that cannot be opened (an X display number with no server, a
  Wayland socket that is not there, a platform the user named that cannot
  start): exit status 1 and one line on stderr naming what was tried, never
  an abort;
- a headless Wayland compositor (weston) and a private X server (Xvfb): with
  only WAYLAND_DISPLAY set, or a dead X display besides, the game starts on
  Wayland; with both displays on X, unless QT_QPA_PLATFORM names Wayland.
  Each time a SIGTERM writes the settings and ends it with status 0.

usage: displays.py <path of vornelle-reversi>
"""

import os
import shutil
import signal
import subprocess
import sys

from play_and_settings import (DEFAULT_SETTINGS, SANITIZER_MARKS, TIMEOUT, check,
                               read_settings)
from xsession import Program, TestFailure, XServer, main_of_test, require_tools, wait_for

APP = "Vornelle Reversi"
NO_SOCKET = "vr-no-compositor"
SOCKET = "vr-test-wayland"


def free_x_display():
    """An X display number no server holds."""
    for number in range(199, 1000):
        if not any(os.path.exists(p % number) for p in ("/tmp/.X11-unix/X%d", "/tmp/.X%d-lock")):
            return ":%d" % number
    raise TestFailure("no free X display number")


def bare_environment(folder):
    """The caller's environment without any display, with a private runtime
    folder and settings folder."""
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SESSION_MANAGER",
                 "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_SOCKET"):
        env.pop(name, None)
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    env.update(XDG_RUNTIME_DIR=runtime, XDG_CONFIG_HOME=os.path.join(folder, "config"),
               SDL_AUDIODRIVER="dummy")
    return env


def dead_display_cases(dead_x):
    prefix = APP + ": cannot "
    return [
        ({"DISPLAY": dead_x}, prefix + "open the X display %s." % dead_x),
        ({"WAYLAND_DISPLAY": NO_SOCKET}, prefix + "open the Wayland display %s." % NO_SOCKET),
        ({"DISPLAY": dead_x, "WAYLAND_DISPLAY": NO_SOCKET},
         prefix + "open the X display %s or the Wayland display %s." % (dead_x, NO_SOCKET)),
        ({"DISPLAY": dead_x, "QT_QPA_PLATFORM": "xcb"},
         prefix + 'start the Qt platform "xcb" that QT_QPA_PLATFORM names.'),
        ({}, APP + ": needs a graphical desktop: neither DISPLAY nor WAYLAND_DISPLAY is set."),
    ]


def check_dead_displays(program, folder):
    for extra, line in dead_display_cases(free_x_display()):
        env = dict(bare_environment(folder), **extra)
        try:
            run = subprocess.run([program], env=env, stdin=subprocess.DEVNULL,
                                 capture_output=True, text=True, timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            raise TestFailure("with %s the program did not end within %d s" % (extra, TIMEOUT))
        check(run.returncode == 1, "with %s the status is %s, expected 1; stderr:\n%s"
              % (extra, run.returncode, run.stderr))
        check(run.stderr == line + "\n" and run.stdout == "",
              "with %s the program printed\n%r\n%r\nexpected only the line %r"
              % (extra, run.stdout, run.stderr, line))
        print("%s: status 1, %r" % (extra, line))


class Compositor:
    """weston on its headless back end, for a with-block."""

    def __init__(self, runtime, log_path):
        self.runtime = runtime
        self.log_path = log_path

    def __enter__(self):
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        log = open(self.log_path, "wb")
        self._proc = subprocess.Popen(
            ["weston", "--no-config", "--backend=headless-backend.so", "--socket=" + SOCKET,
             "--idle-time=0"], env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=log,
            start_new_session=True)
        log.close()

        def listening():
            if self._proc.poll() is not None:
                raise TestFailure("weston ended (status %s):\n%s"
                                  % (self._proc.returncode, open(self.log_path).read()))
            return os.path.exists(os.path.join(self.runtime, SOCKET))

        wait_for(listening, TIMEOUT, "weston's socket")
        return self

    def __exit__(self, *exc):
        # weston and the clients it started (its shell, its keyboard).
        try:
            os.killpg(self._proc.pid, signal.SIGTERM)
            self._proc.wait(10)
        except subprocess.TimeoutExpired:
            os.killpg(self._proc.pid, signal.SIGKILL)
            self._proc.wait()
        except ProcessLookupError:
            pass
        return False


def started_on_wayland(app):
    """Whether the window is up on the Wayland display: the client's requests
    are logged, and the window's title and its first picture show it."""
    if not app.running():
        raise TestFailure("the program ended (status %s):\n%s" % (app.wait_exit(0), app.log()))
    text = app.log().split("---- start ----")[-1]
    title = text.find('set_title("%s")' % APP)
    return title >= 0 and text.find(".attach(", title) >= 0


def check_live_displays(program, folder):
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    log_path = os.path.join(folder, "program.log")
    with Compositor(runtime, os.path.join(folder, "weston.log")), \
            XServer(os.path.join(folder, "xvfb.log")) as x:
        # (the environment besides WAYLAND_DISPLAY, whether the game is to be on X)
        cases = [({}, False), ({"DISPLAY": free_x_display()}, False),
                 ({"DISPLAY": x.display}, True),
                 ({"DISPLAY": x.display, "QT_QPA_PLATFORM": "wayland"}, False)]
        for extra, on_x in cases:
            where = "X" if on_x else "Wayland"
            config = os.path.join(folder, "config")
            shutil.rmtree(config, ignore_errors=True)
            env = dict(bare_environment(folder), WAYLAND_DISPLAY=SOCKET, WAYLAND_DEBUG="client",
                       **extra)
            with Program(program, env, log_path) as app:
                if on_x:
                    app.find_window(APP, TIMEOUT)
                    check(not started_on_wayland(app), "with %s the game is on Wayland" % extra)
                else:
                    wait_for(lambda: started_on_wayland(app), TIMEOUT,
                             "the window on the Wayland display with %s" % extra)
                app.send_signal(signal.SIGTERM)
                status = app.wait_exit(TIMEOUT, after="SIGTERM")
            check(status == 0, "on %s with %s the program ended with status %s"
                  % (where, extra, status))
            settings = read_settings(env)
            check(settings == DEFAULT_SETTINGS, "on %s the settings stored are %s"
                  % (where, settings))
            print("WAYLAND_DISPLAY and %s: the game started on %s; SIGTERM stored the settings, "
                  "status 0" % (extra, where))
    output = open(log_path, errors="replace").read()
    for mark in SANITIZER_MARKS:
        check(mark not in output, "the program reported %r:\n%s" % (mark, output))


def run(program, folder):
    require_tools("weston")
    check_dead_displays(program, folder)
    check_live_displays(program, folder)


if __name__ == "__main__":
    sys.exit(main_of_test(__doc__, run))

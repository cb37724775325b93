#!/usr/bin/env python3
"""The built program as a person uses it: started in a private X server,
looked at through window dumps, worked with the mouse, closed with the close
box. Three runs share one settings folder:

1. first start: the defaults and the starting position; C4 is played and the
   computer answers; closing ends the program and stores the defaults;
2. second start reads them back (sound on); "Disable Sound" is clicked and
   the close stores Sound=False;
3. third start keeps the sound off: "Enable Sound" is the enabled button.

usage: play_and_settings.py <path of vornelle-reversi>
"""

import configparser
import os
import sys

import reversi
from reversi import BLACK, WHITE
from window_view import (BLACK_BODY, BLACK_COUNT, BTN_NO_SOUND, BTN_SOUND, CLIENT_SIZE,
                         FACE_POINT, GREEN, STATUS_LINE, WHITE_BODY, WHITE_COUNT,
                         BoardReader, centre, close, disc_colour, ink, region)
from xsession import Program, TestFailure, XServer, main_of_test, wait_for

TIMEOUT = 30  # seconds for any one thing to show; generous for slow machines
WINDOW_NAME = "Vornelle Reversi"
SETTINGS_FILE = "Vornelle Reversi.ini"
DEFAULT_SETTINGS = {"Sound": "True", "Skin": "1", "Black": "Computer", "White": "Human"}
START_OFFERS = {(3, 4), (4, 3), (5, 6), (6, 5)}  # C4, D3, E6, F5
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")


def check(condition, message):
    if not condition:
        raise TestFailure(message)


def program_environment(display, folder):
    env = dict(os.environ)
    for name in ("WAYLAND_DISPLAY", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
                 "QT_FONT_DPI", "QT_STYLE_OVERRIDE", "QT_QPA_PLATFORMTHEME",
                 # Not the caller's desktop session: its session manager and bus.
                 "SESSION_MANAGER", "DBUS_SESSION_BUS_ADDRESS"):
        env.pop(name, None)
    runtime = os.path.join(folder, "runtime")
    os.makedirs(runtime, mode=0o700)
    env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", SDL_AUDIODRIVER="dummy",
               XDG_CONFIG_HOME=os.path.join(folder, "config"), XDG_RUNTIME_DIR=runtime)
    return env


def read_settings(env):
    path = os.path.join(env["XDG_CONFIG_HOME"], SETTINGS_FILE)
    check(os.path.isfile(path), "no settings file %r at the end of the run" % path)
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    parser.read(path, encoding="utf-8")
    check(parser.has_section("Main"), "settings file has no [Main] section:\n" + open(path).read())
    return dict(parser["Main"])


class Session:
    """One run of the program: its window, its colours and its board reader."""

    def __init__(self, app):
        self.app = app
        app.find_window(WINDOW_NAME, TIMEOUT)
        width, height = app.geometry()[2:]
        check((width, height) == CLIENT_SIZE,
              "window is %dx%d, expected %dx%d" % (width, height, *CLIENT_SIZE))
        self.start = wait_for(self._painted_start, TIMEOUT, "the starting position on the board")
        face = self.start.pixel(*FACE_POINT)
        self.reader = BoardReader(white=disc_colour(self.start, (5, 4)),
                                  black=disc_colour(self.start, (4, 4)),
                                  board=disc_colour(self.start, (1, 1)), ring=face)
        self.face = face

    def _painted_start(self):
        """A dump once the four discs and the green board are on the screen
        and the picture has settled (the same as the dump before)."""
        img = self.app.screenshot()
        previous, self._previous = getattr(self, "_previous", None), img
        if img.width != CLIENT_SIZE[0] or img.height != CLIENT_SIZE[1] or img != previous:
            return None
        discs = {(4, 4): BLACK_BODY, (5, 5): BLACK_BODY, (5, 4): WHITE_BODY, (4, 5): WHITE_BODY}
        if not all(close(disc_colour(img, sq), c, 24) for sq, c in discs.items()):
            return None
        return img if close(disc_colour(img, (1, 1)), GREEN, 8) else None

    def await_view(self, accept, what):
        """Polls dumps until accept(cells, rings, crosses) returns a true value."""
        last = {}

        def seen():
            img = self.app.screenshot()
            cells, rings, crosses = self.reader.view(img)
            last.update(cells=cells, rings=rings, crosses=crosses)
            verdict = accept(cells, rings, crosses)
            return (img, verdict) if verdict else None

        try:
            return wait_for(seen, TIMEOUT, what)
        except TestFailure as failure:
            raise TestFailure("%s; the board showed\n%s\nrings %s, cross %s" % (
                failure, reversi.picture(last["cells"]),
                sorted(map(reversi.name, last["rings"])),
                sorted(map(reversi.name, last["crosses"])))) from None

    def check_start_view(self):
        cells, rings, crosses = self.reader.view(self.start)
        check(cells == reversi.start_position(),
              "start position wrong:\n" + reversi.picture(cells))
        check(rings == START_OFFERS, "rings at start on %s, expected C4, D3, E6, F5"
              % sorted(map(reversi.name, rings)))
        check(not crosses, "a last-move cross shows at the start")
        check(not close(self.face, GREEN, 40), "the ring colour is not told apart from green")

    def click(self, x, y):
        self.app.click(x, y)

    def close(self):
        self.app.close()
        status = self.app.wait_exit(TIMEOUT)
        check(status == 0, "the program ended with status %s after the close" % status)


def check_status_line(img, face):
    """A bordered line with some text in it."""
    x, y, w, h = STATUS_LINE
    check(any(not close(img.pixel(i, y), face, 16) for i in range(x, x + w)),
          "the status line has no top border")
    text = [img.pixel(i, j) for i in range(x + 2, x + w - 2) for j in range(y + 2, y + h - 2)]
    check(sum(not close(p, face, 60) for p in text) > 20, "the status line shows no text")


def first_run(app):
    """Defaults, a move on C4 and the computer's answer, then the close."""
    s = Session(app)
    s.check_start_view()
    check_status_line(s.start, s.face)

    c4 = (3, 4)
    after_c4 = reversi.play(reversi.start_position(), c4, WHITE)
    answers = {m: reversi.play(after_c4, m, BLACK) for m in reversi.legal_moves(after_c4, BLACK)}

    def answered(cells, rings, crosses):
        for move, position in answers.items():
            if cells == position and crosses == {move} and \
                    rings == reversi.legal_moves(position, WHITE):
                return move
        return None

    s.click(*centre(c4))
    _, move = s.await_view(answered, "White's C4 and the computer's answer, "
                           "with White's moves ringed")
    print("computer answered C4 with %s" % reversi.name(move))

    def labels_updated():
        img = app.screenshot()
        return (region(img, STATUS_LINE) == region(s.start, STATUS_LINE) and
                region(img, WHITE_COUNT) != region(s.start, WHITE_COUNT) and
                region(img, BLACK_COUNT) != region(s.start, BLACK_COUNT))

    wait_for(labels_updated, TIMEOUT, "the status line to read as at the start "
             "(White to Move) and both disc counts to change")
    s.close()
    return s


def second_run(app, first):
    """Settings read back; the sound is switched off before the close."""
    s = Session(app)
    s.check_start_view()
    for rect, label in ((BTN_SOUND, "Enable Sound"), (BTN_NO_SOUND, "Disable Sound"),
                        (WHITE_COUNT, "White's count"), (STATUS_LINE, "status line")):
        check(region(s.start, rect) == region(first.start, rect),
              "%s looks different from the first start" % label)

    before = s.start
    s.click(BTN_NO_SOUND[0] + 12, BTN_NO_SOUND[1] + 12)

    def switched():
        img = app.screenshot()
        changed = all(region(img, r) != region(before, r) for r in (BTN_SOUND, BTN_NO_SOUND))
        return img if changed else None

    after = wait_for(switched, TIMEOUT, "both sound buttons to change their look")
    check(ink(after, BTN_NO_SOUND, s.face) < ink(before, BTN_NO_SOUND, s.face),
          "'Disable Sound' does not look greyed after its click")
    check(ink(after, BTN_SOUND, s.face) > ink(before, BTN_SOUND, s.face),
          "'Enable Sound' still looks greyed after 'Disable Sound'")
    s.close()
    return before, after


def third_run(app, sound_on_look, sound_off_look):
    s = Session(app)
    s.check_start_view()
    for rect, label in ((BTN_SOUND, "Enable Sound"), (BTN_NO_SOUND, "Disable Sound")):
        check(region(s.start, rect) == region(sound_off_look, rect),
              "%s does not look as after 'Disable Sound' in the run before" % label)
        check(region(s.start, rect) != region(sound_on_look, rect),
              "%s looks as with sound on" % label)
    s.close()


def run(program, folder):
    with XServer(os.path.join(folder, "xvfb.log")) as x:
        env = program_environment(x.display, folder)
        log = os.path.join(folder, "program.log")
        try:
            with Program(program, env, log) as app:
                first = first_run(app)
            settings = read_settings(env)
            check(settings == DEFAULT_SETTINGS, "first close stored %s, expected %s"
                  % (settings, DEFAULT_SETTINGS))

            with Program(program, env, log) as app:
                sound_on_look, sound_off_look = second_run(app, first)
            settings = read_settings(env)
            check(settings == dict(DEFAULT_SETTINGS, Sound="False"),
                  "second close stored %s, expected Sound=False" % settings)

            with Program(program, env, log) as app:
                third_run(app, sound_on_look, sound_off_look)
            check(read_settings(env) == settings, "third close changed the settings to %s"
                  % read_settings(env))
        finally:
            output = open(log, errors="replace").read() if os.path.exists(log) else ""
        for mark in SANITIZER_MARKS:
            check(mark not in output, "the program reported %r:\n%s" % (mark, output))
        return output


if __name__ == "__main__":
    sys.exit(main_of_test(__doc__, run))

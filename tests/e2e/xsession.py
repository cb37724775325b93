"""A private X server (Xvfb), the program under test inside it, and the few
things a person does with a window: find it, look at it, click it, close it.

No window manager runs, so a top-level window's client area is the window
itself and client coordinates are window coordinates.
"""

import ctypes
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

from xwd import parse as parse_xwd

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 1024


def _default_signals():
    """In the program's process before it starts: the termination signals as
    a desktop gives them, even when this test was started with them ignored
    (a background job of a shell ignores SIGINT, nohup SIGHUP)."""
    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, signal.SIG_DFL)


class TestFailure(Exception):
    pass


def require_tools(*names):
    missing = [n for n in names if shutil.which(n) is None]
    if missing:
        raise TestFailure("missing tools %s: run scripts/install-deps.sh --tests" % ", ".join(missing))


def main_of_test(usage, run):
    """Runs run(program, folder) for the program named on the command line, in
    a fresh temporary folder; on a failure prints it with the program's and
    the X server's logs. The exit status for the test driver."""
    if len(sys.argv) != 2:
        print(usage)
        return 2
    with tempfile.TemporaryDirectory(prefix="vr-e2e-") as folder:
        try:
            require_tools("Xvfb", "xdotool", "xwd")
            run(os.path.abspath(sys.argv[1]), folder)
        except TestFailure as failure:
            print("FAIL: %s" % failure)
            for name in ("program.log", "xvfb.log"):
                path = os.path.join(folder, name)
                if os.path.exists(path):
                    print("---- %s ----\n%s" % (name, open(path, errors="replace").read()))
            return 1
    print("PASS")
    return 0


def wait_for(condition, timeout, what):
    """Polls condition() until it returns a true value, which is returned;
    raises TestFailure naming `what` after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > deadline:
            raise TestFailure("timed out after %.0f s waiting for %s" % (timeout, what))
        time.sleep(0.05)


class XServer:
    """Xvfb on a display number it picks itself (-displayfd), for a with-block."""

    def __init__(self, log_path):
        self.log_path = log_path
        self.display = None
        self._proc = None

    def __enter__(self):
        read_end, write_end = os.pipe()
        log = open(self.log_path, "wb")
        self._proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             "%dx%dx24" % (SCREEN_WIDTH, SCREEN_HEIGHT), "-dpi", "96", "-nolisten", "tcp",
             "-noreset"],
            stdin=subprocess.DEVNULL, stdout=log, stderr=log, pass_fds=(write_end,))
        os.close(write_end)
        log.close()
        try:
            number = self._read_display_number(read_end)
        finally:
            os.close(read_end)
        self.display = ":%s" % number
        return self

    def _read_display_number(self, fd):
        text = b""
        deadline = time.monotonic() + 30
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            ready, _, _ = select.select([fd], [], [], max(left, 0))
            if not ready:
                self._stop()
                raise TestFailure("Xvfb did not report its display within 30 s")
            chunk = os.read(fd, 64)
            if not chunk:
                self._stop()
                raise TestFailure("Xvfb ended before reporting its display:\n" + self.log())
            text += chunk
        return int(text.strip())

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def _stop(self):
        if self._proc and self._proc.poll() is None:
            self._proc.terminate()
            try:
                self._proc.wait(10)
            except subprocess.TimeoutExpired:
                self._proc.kill()
                self._proc.wait()

    def __exit__(self, *exc):
        self._stop()
        return False


class Program:
    """The program under test, started on the X server, for a with-block.
    Leaving the block kills it if it is still running. A command in front
    (prlimit) runs the program in its own process; output, a descriptor,
    takes the program's stdout and stderr instead of the log."""

    def __init__(self, path, env, log_path, front=(), output=None):
        self.path = path
        self.env = env
        self.log_path = log_path
        self.front = list(front)
        self.output = output
        self._proc = None
        self.window = None

    def __enter__(self):
        log = open(self.log_path, "ab")
        log.write(b"---- start ----\n")
        log.flush()
        out = log if self.output is None else self.output
        self._proc = subprocess.Popen(self.front + [self.path], env=self.env,
                                      stdin=subprocess.DEVNULL, stdout=out, stderr=out,
                                      preexec_fn=_default_signals)
        log.close()
        return self

    @property
    def pid(self):
        return self._proc.pid

    def __exit__(self, *exc):
        if self._proc.poll() is None:
            self._proc.kill()
            self._proc.wait()
        return False

    def log(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def running(self):
        return self._proc.poll() is None

    def xdotool(self, *args, check=True):
        try:
            result = subprocess.run(["xdotool", *map(str, args)], env=self.env,
                                    capture_output=True, text=True, timeout=30)
        except subprocess.TimeoutExpired:
            raise TestFailure("xdotool %s hung" % " ".join(map(str, args))) from None
        if check and result.returncode != 0:
            raise TestFailure("xdotool %s failed: %s" % (" ".join(map(str, args)),
                                                         result.stderr.strip()))
        return result

    def find_window(self, name, timeout):
        """The one visible top-level window with exactly this name."""
        pattern = "^%s$" % name

        def found():
            if not self.running():
                raise TestFailure("the program ended (status %s) before showing its window:\n%s"
                                  % (self._proc.returncode, self.log()))
            result = self.xdotool("search", "--onlyvisible", "--name", pattern, check=False)
            ids = result.stdout.split()
            return ids if result.returncode == 0 and ids else None

        ids = wait_for(found, timeout, "the window %r" % name)
        if len(ids) != 1:
            raise TestFailure("expected one window named %r, found %d" % (name, len(ids)))
        self.window = int(ids[0])
        return self.window

    def geometry(self):
        """(x, y, width, height) of the window on the screen."""
        out = self.xdotool("getwindowgeometry", "--shell", self.window).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def screenshot(self):
        try:
            result = subprocess.run(["xwd", "-id", str(self.window), "-silent"], env=self.env,
                                    capture_output=True, timeout=30)
        except subprocess.TimeoutExpired:
            raise TestFailure("xwd hung") from None
        if result.returncode != 0:
            raise TestFailure("xwd failed: %s" % result.stderr.decode(errors="replace"))
        return parse_xwd(result.stdout)

    def click(self, x, y):
        """A left click at client (x, y); the pointer then leaves the window so
        that no hover look or tool tip stays on the picture."""
        self.xdotool("mousemove", "--sync", "--window", self.window, x, y,
                     "click", "1", "mousemove", "--sync", SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1)

    def close(self):
        """Asks the window to close as the close box does (WM_DELETE_WINDOW)."""
        send_delete_window(self.env["DISPLAY"], self.window)

    def send_signal(self, number):
        self._proc.send_signal(number)

    def wait_exit(self, timeout, after="the close"):
        """The exit status; a negative one names the signal that ended it."""
        try:
            return self._proc.wait(timeout)
        except subprocess.TimeoutExpired:
            raise TestFailure("the program did not end within %.0f s of %s" % (timeout, after))


# ---- WM_DELETE_WINDOW through Xlib ------------------------------------------------
# xdotool's windowclose destroys the window outright, which no program expects;
# a window manager's close box sends this client message instead.

_CLIENT_MESSAGE = 33


class _XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessageEvent), ("pad", ctypes.c_long * 24)]


def _xlib():
    lib = ctypes.CDLL("libX11.so.6")
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    lib.XInternAtom.restype = ctypes.c_ulong
    lib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    lib.XSendEvent.restype = ctypes.c_int
    lib.XFlush.argtypes = [ctypes.c_void_p]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    return lib


def send_delete_window(display_name, window):
    lib = _xlib()
    display = lib.XOpenDisplay(display_name.encode())
    if not display:
        raise TestFailure("cannot open display %s" % display_name)
    try:
        event = _XEvent()
        event.xclient.type = _CLIENT_MESSAGE
        event.xclient.window = window
        event.xclient.message_type = lib.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = lib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        if not lib.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
            raise TestFailure("XSendEvent of WM_DELETE_WINDOW failed")
        lib.XFlush(display)
    finally:
        lib.XCloseDisplay(display)

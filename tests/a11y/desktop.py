"""The program as a screen reader sees it: started on the desktop that
with-desktop.sh made, found on the AT-SPI bus, driven with xdotool.

Every wait is for a condition, with one generous limit (TIMEOUT seconds)."""

import os
import subprocess
import time

import pyatspi
from gi.repository import GLib

TIMEOUT = 60
TITLE = "Справочник улиц г. Сольвитинска"
FIND_TITLE = "Поиск по справочнику"
JOURNEY_TITLE = "Как доехать"


def wait_for(condition, what, timeout=TIMEOUT):
    """Runs the AT-SPI event loop until condition() is true; returns its value."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + timeout
    while True:
        while context.pending():
            context.iteration(False)
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("waited %d s for %s" % (timeout, what))
        time.sleep(0.02)


class Program:
    """The directory, started with Qt's accessibility bridge on."""

    def __init__(self, path):
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = subprocess.Popen([path], env=env)
        desktop = pyatspi.Registry.getDesktop(0)

        def registered():
            if self.process.poll() is not None:
                raise AssertionError("the program ended: %s" % self.process.returncode)
            desktop.clearCache()  # the desktop's list of programs is cached
            return next((a for a in desktop if a is not None and a.name == "Справочник улиц"),
                        None)
        self.app = wait_for(registered, "the program on the accessibility bus")
        self.window_id = subprocess.check_output(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", TITLE],
            text=True, timeout=TIMEOUT).split()[0]
        self.focus_main_window()
        self.window = wait_for(lambda: self.find(pyatspi.ROLE_FRAME, TITLE), "the window")

    def focus_main_window(self):
        """Gives the main window the keyboard (there is no window manager)."""
        subprocess.check_call(["xdotool", "windowfocus", "--sync", self.window_id],
                              timeout=TIMEOUT)

    def close_find_window(self):
        """Closes the find window with Escape if it is open."""
        self.close_window(FIND_TITLE)

    def close_window(self, title):
        """Closes the program's window of that title with Escape if it is open."""
        shown = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
                               capture_output=True, text=True, timeout=TIMEOUT).stdout.split()
        for window_id in shown:
            subprocess.check_call(["xdotool", "windowfocus", "--sync", window_id, "key", "Escape"],
                                  timeout=TIMEOUT)
        wait_for(lambda: not subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^%s$" % title],
            capture_output=True, timeout=TIMEOUT).stdout, "the window %s closed" % title)

    def find(self, role, name=None, within=None, name_start=None):
        """The first object below `within` (the program) with this role and
        name (or a name beginning with `name_start`); a table's cells are not
        searched (there are thousands)."""
        for child in (within or self.app):
            if child is None:
                continue
            if (child.getRole() == role and (name is None or child.name == name)
                    and (name_start is None or (child.name or "").startswith(name_start))):
                return child
            if child.getRole() != pyatspi.ROLE_TABLE:
                found = self.find(role, name, child, name_start)
                if found is not None:
                    return found
        return None

    def header(self):
        """The header's name label and counter: its labels that are no caption
        (a caption's text begins with a space)."""
        labels = []

        def collect(obj):
            for child in obj:
                if child is None or child.getRole() == pyatspi.ROLE_TABLE:
                    continue
                if child.getRole() == pyatspi.ROLE_LABEL and not child.name.startswith(" "):
                    labels.append(child)
                collect(child)
        collect(self.window)
        counter = next(label for label in labels if label.name.startswith("Запись "))
        name = next(label for label in labels if label is not counter)
        return name, counter

    def key(self, *keys):
        subprocess.check_call(["xdotool", "key", *keys], timeout=TIMEOUT)

    def type(self, text):
        subprocess.check_call(["xdotool", "type", "--delay", "50", text], timeout=TIMEOUT)

    def click(self, obj):
        """Clicks the middle of `obj` with the mouse."""
        box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        subprocess.check_call(["xdotool", "mousemove", "--sync", str(box.x + box.width // 2),
                               str(box.y + box.height // 2), "click", "1"], timeout=TIMEOUT)

    def stop(self):
        end(self.process)


def end(process):
    """Asks a process to end; kills it if it has not within ten seconds."""
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def text_of(obj):
    """The whole text of an object with the text interface."""
    return obj.queryText().getText(0, -1)

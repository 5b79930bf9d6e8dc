"""Orca as a test's listener: started with its debug log on a terminal of
its own, so that every line arrives as Orca writes it (Orca buffers a debug
file that is a plain file until it exits)."""

import os
import pty
import re
import subprocess
import threading
import time

from desktop import TIMEOUT, end


class Orca:
    # "SPEECH OUTPUT: 'text'" and then the voice: " voice=name", "{...}" or
    # " {...}" (after a key's name).
    SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)? ?(?:\{[^']*(?:'[^']*'[^']*)*\}|None)?$")

    def __init__(self, log_path, timeout=TIMEOUT):
        master, slave = pty.openpty()
        self._lines = []
        self._lock = threading.Lock()
        self._log = open(log_path, "w", encoding="utf-8")
        # The terminal stays open on this side too: with no one holding it,
        # reading it would fail before Orca has opened it.
        self._slave = slave
        self._master = master
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self._process = None
        try:
            self._start(timeout)
        except BaseException:
            self.stop()
            raise

    def _start(self, timeout):
        """Starts Orca and waits until it says it is on. (Orca quits at start
        while another Orca of the same user runs that it can see: the test
        desktop runs in a process namespace of its own, where it sees none.)"""
        env = dict(os.environ)
        # No speech server: Orca logs what it would say all the same, and
        # does not try to start speech-dispatcher.
        env["SPEECHD_CMD"] = "/bin/false"
        mark = self.mark()
        self._process = subprocess.Popen(
            ["orca", "--debug-file", os.ttyname(self._slave)],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self.wait_until(lambda said: any("Screen reader on." in u for u in said),
                        timeout, mark, "Orca's start")

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = os.read(self._master, 65536)
            except OSError:
                break
            if not chunk:
                break
            pending += chunk
            *complete, pending = pending.split(b"\n")
            for raw in complete:
                line = raw.decode("utf-8", "replace").rstrip("\r")
                self._log.write(line + "\n")
                self._log.flush()
                with self._lock:
                    self._lines.append(line)

    def mark(self):
        """The position in the log from which later waits look."""
        with self._lock:
            return len(self._lines)

    def spoken(self, since=0):
        """What Orca said from `since` on, one utterance a string."""
        with self._lock:
            lines = self._lines[since:]
        return [m.group(1) for m in map(self.SPEECH.search, lines) if m]

    def wait_until(self, condition, timeout, since=0, what=""):
        """Waits until condition(utterances since `since`) holds; returns them."""
        deadline = time.monotonic() + timeout
        while True:
            said = self.spoken(since)
            if condition(said):
                return said
            if self._process.poll() is not None:
                raise AssertionError("Orca ended (%s) waiting for %s; it said %r"
                                     % (self._process.returncode, what, said))
            if time.monotonic() > deadline:
                raise AssertionError("no %s within %d s; Orca said %r" % (what, timeout, said))
            time.sleep(0.05)

    def stop(self):
        if self._process:
            end(self._process)
        os.close(self._slave)
        os.close(self._master)
        self._reader.join(5)
        self._log.close()

"""Checks that a test server lives exactly as long as the run that started it: it serves after
the command that started it has ended while the run lives, ends as soon as the run ends, ends
by itself after its lifetime even while the run lives on, and refuses to start for a run
already gone. Both servers share that life (loopback_server), so one of them stands for both.

    python3 tools/loopback_server_test.py

Nothing here waits for a time to pass: each check waits on the event (a process's end), with a
generous bound only against a hang.
"""
import os
import select
import socket
import subprocess
import sys
import tempfile
import unittest
import urllib.request

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "test_http_server.py")
HANG = 120  # seconds: only a hung server takes this long


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def ends(pid):
    """Whether the process `pid` (not our child) ends within HANG seconds."""
    try:
        handle = os.pidfd_open(pid)
    except ProcessLookupError:
        return True
    try:
        return bool(select.select([handle], [], [], HANG)[0])
    finally:
        os.close(handle)


class ServerLife(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)
        with open(os.path.join(self.folder.name, "hello.txt"), "w") as f:
            f.write("hello\n")
        self.port = free_port()
        self.pidfile = os.path.join(self.folder.name, "server.pid")
        # The run: a process that lives until the test ends it, as ctest lives until the last
        # entry is done.
        self.run_process = subprocess.Popen([sys.executable, "-c", "import sys; sys.stdin.read()"],
                                            stdin=subprocess.PIPE)
        self.addCleanup(self.end_run)

    def end_run(self):
        if self.run_process.poll() is None:
            self.run_process.stdin.close()
            self.run_process.wait()

    def start(self, *extra):
        """The start command, as a fixture runs it; its exit code."""
        return subprocess.run([sys.executable, SERVER, "start", "--port", str(self.port),
                               "--root", self.folder.name, "--pidfile", self.pidfile,
                               "--run", str(self.run_process.pid), *extra]).returncode

    def server_pid(self):
        with open(self.pidfile) as f:
            pid = int(f.read())
        self.addCleanup(subprocess.run, [sys.executable, SERVER, "stop", "--pidfile", self.pidfile])
        return pid

    def fetch(self):
        url = f"http://127.0.0.1:{self.port}/hello.txt"
        with urllib.request.urlopen(url, timeout=HANG) as answer:
            return answer.read()

    def test_serves_while_the_run_lives_and_ends_with_it(self):
        self.assertEqual(self.start(), 0)
        server = self.server_pid()
        # The start command has ended; the run has not: the server is the run's, not the
        # command's, and it answers.
        self.assertEqual(self.fetch(), b"hello\n")
        self.assertEqual(self.fetch(), b"hello\n")
        self.end_run()
        self.assertTrue(ends(server), "the server outlived its run")
        with self.assertRaises(OSError):
            socket.create_connection(("127.0.0.1", self.port), HANG).close()

    def test_ends_after_its_lifetime_while_the_run_lives_on(self):
        # In the foreground: a server that failed to start ends too, but not with success.
        server = subprocess.run([sys.executable, SERVER, "serve", "--port", str(self.port),
                                 "--root", self.folder.name, "--run", str(self.run_process.pid),
                                 "--lifetime", "1"], timeout=HANG)
        self.assertEqual(server.returncode, 0)
        self.assertIsNone(self.run_process.poll())

    def test_refuses_a_run_already_gone(self):
        self.end_run()
        self.assertNotEqual(self.start(), 0)
        self.assertTrue(ends(self.server_pid()))


if __name__ == "__main__":
    unittest.main()

"""How the tools' tests tell a hang from a slow start (process_watch.py) and
how many processes at once a run starts (art/kit/cpus.py): by what a
process is doing and by the CPUs the run may use, never by a few seconds
of the clock or by the machine's count. Run by CTest as Tools.ProcessWatch."""
import os
import signal
import subprocess
import sys
import tempfile
import unittest

from art.kit.cpus import usable_cpus
from process_watch import Hung, alive, ending, finish, left_running, run_watched, stat_fields, wait_until


def pid_in(path: str) -> int:
    wait_until(lambda: os.path.exists(path) and os.path.getsize(path) > 0)
    with open(path) as f:
        return int(f.read())


class Finish(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.pipe = os.path.join(self.dir.name, "pipe")
        os.mkfifo(self.pipe)
        self.pid = os.path.join(self.dir.name, "pid")

    def start(self, script: str) -> subprocess.Popen:
        """`sh -c script` with the pipe as $1 and the file for a process id as $2."""
        return subprocess.Popen(["sh", "-c", script, "sh", self.pipe, self.pid], stdin=subprocess.DEVNULL,
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def test_a_run_blocked_opening_a_named_pipe_hangs(self):
        cases = [
            # what, the run
            ("reading a pipe no one writes", 'cat "$1"'),
            ("writing a pipe no one reads", 'echo x > "$1"'),
            ("a process the run started, reading it", 'sh -c \'echo $$ > "$1"; exec cat "$2"\' sh "$2" "$1"; true'),
        ]
        for what, script in cases:
            with self.subTest(what):
                p = self.start(script)
                with self.assertRaisesRegex(Hung, "blocked opening a named pipe that nothing else opens"):
                    finish(p)
                self.assertFalse(alive(p.pid))
                if os.path.exists(self.pid):   # the process it started has ended with it, its end of the pipe shut
                    self.assertFalse(alive(pid_in(self.pid)))
                    os.remove(self.pid)

    def test_a_pipe_whose_other_end_is_open_is_no_hang(self):
        reader = os.open(self.pipe, os.O_RDONLY | os.O_NONBLOCK)
        self.addCleanup(os.close, reader)
        p = self.start('echo streamed > "$1"')
        self.assertEqual(finish(p), (b"", b""))
        self.assertEqual(p.returncode, 0)
        self.assertEqual(os.read(reader, 100), b"streamed\n")

    def test_a_run_past_its_bound_is_killed_with_what_it_started(self):
        p = self.start('sleep 600 & echo $! > "$2"; wait')
        started = pid_in(self.pid)
        with self.assertRaisesRegex(Hung, r"^still running after 1 s: sh -c"):
            finish(p, bound=1)
        self.assertFalse(alive(p.pid))
        self.assertEqual(left_running([started]), [])

    def test_an_ended_run_whose_output_is_held_open_names_who_holds_it(self):
        p = self.start('sleep 600 & echo $! > "$2"; exit 3')
        started = pid_in(self.pid)
        self.addCleanup(lambda: alive(started) and os.kill(started, signal.SIGKILL))
        with self.assertRaisesRegex(Hung, r"^ended with 3, but its output was still held open 1 s on, by sleep 600"):
            finish(p, bound=1)


class Ending(unittest.TestCase):
    """A process a stop should have ended, told from one on its way out by
    its state. Each stand-in is stopped (SIGSTOP) before the signal is sent,
    so that the signal stays pending as a busy machine may leave it."""

    def stand_in(self, code: str) -> subprocess.Popen:
        p = subprocess.Popen([sys.executable, "-c", "import signal, sys, time\n" + code +
                              "\nprint('ready', flush=True)\ntime.sleep(600)"], stdout=subprocess.PIPE)
        self.addCleanup(lambda: (p.kill(), p.wait(), p.stdout.close()))
        self.assertEqual(p.stdout.readline(), b"ready\n")
        return p

    def stopped_with(self, p: subprocess.Popen, sig: int | None) -> None:
        os.kill(p.pid, signal.SIGSTOP)
        self.assertTrue(wait_until(lambda: stat_fields(p.pid)[0] == "T"))
        if sig is not None:
            os.kill(p.pid, sig)

    def test_a_process_is_ending_when_a_signal_it_heeds_ends_it(self):
        cases = [
            # what, the stand-in's own code, the signal sent, ending
            ("running, no signal", "", None, False),
            ("SIGTERM, which it does not catch", "", signal.SIGTERM, True),
            ("SIGKILL", "signal.signal(signal.SIGTERM, lambda *a: None)", signal.SIGKILL, True),
            ("SIGTERM, which it catches", "signal.signal(signal.SIGTERM, lambda *a: None)", signal.SIGTERM, False),
            ("SIGTERM, which it blocks", "signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM})",
             signal.SIGTERM, False),
            ("SIGCHLD, whose default is to do nothing", "", signal.SIGCHLD, False),
        ]
        for what, code, sig, want in cases:
            with self.subTest(what):
                p = self.stand_in(code)
                self.stopped_with(p, sig)
                self.assertEqual(ending(p.pid), want)
                self.assertEqual(left_running([p.pid]), [] if want else [p.pid])

    def test_an_ended_process_is_ending(self):
        p = self.stand_in("")
        p.kill()
        self.assertTrue(wait_until(lambda: not alive(p.pid)))
        self.assertTrue(ending(p.pid))   # a zombie: ended, not yet reaped
        p.wait()
        self.assertTrue(ending(p.pid))   # gone


class UsableCpus(unittest.TestCase):
    def test_the_count_is_of_the_cpus_the_run_may_use(self):
        self.assertEqual(usable_cpus(), len(os.sched_getaffinity(0)))
        one = min(os.sched_getaffinity(0))
        run = run_watched([sys.executable, "-c", "from art.kit.cpus import usable_cpus; print(usable_cpus())"],
                          cwd=os.path.dirname(os.path.abspath(__file__)), capture_output=True, text=True,
                          preexec_fn=lambda: os.sched_setaffinity(0, {one}))
        self.assertEqual((run.returncode, run.stdout, run.stderr), (0, "1\n", ""))


if __name__ == "__main__":
    unittest.main()

"""tools/build-bench.sh on a small clone with stand-ins for cmake and ctest:
its options, its output, and that a stopped bench stops the build step it
is running and removes its scratch clone. Run by CTest as Tools.BuildBench."""
import os
import shutil
import signal
import subprocess
import tempfile
import unittest

from process_watch import alive, finish, left_running, run_watched, wait_until

TOOLS = os.path.dirname(os.path.abspath(__file__))

# cmake and ctest as the bench calls them: each notes its process id; the
# build step fails, or starts a child and waits on it until stopped, as
# FAKE_BUILD says.
FAKE_CMAKE = """#!/bin/sh
echo $$ >> "$BENCH_PIDS"
case "$*" in *--build*)
    case "$FAKE_BUILD" in
        fail) echo "a compiler error"; exit 1 ;;
        hang) sleep 300 & echo $! >> "$BENCH_PIDS"; touch "$BENCH_READY"; wait; exit 1 ;;
    esac ;;
esac
exit 0
"""


class BuildBench(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)
        repo = os.path.join(self.dir, "repo")
        os.makedirs(os.path.join(repo, "tools"))
        self.bench = os.path.join(repo, "tools", "build-bench.sh")
        for script in ("build-bench.sh", "std-streams.sh"):
            shutil.copy(os.path.join(TOOLS, script), os.path.join(repo, "tools", script))
        git = ["git", "-C", repo, "-c", "user.name=bench", "-c", "user.email=bench@localhost"]
        for args in (["init", "-q"], ["add", "."], ["commit", "-qm", "the bench"]):
            subprocess.run(git + args, check=True, capture_output=True)
        fake = os.path.join(self.dir, "fake")
        os.mkdir(fake)
        for name, text in (("cmake", FAKE_CMAKE), ("ctest", "#!/bin/sh\nexit 0\n")):
            with open(os.path.join(fake, name), "w") as f:
                f.write(text)
            os.chmod(os.path.join(fake, name), 0o755)
        self.scratch = os.path.join(self.dir, "scratch")
        os.mkdir(self.scratch)
        self.pids = os.path.join(self.dir, "pids")
        self.ready = os.path.join(self.dir, "ready")
        self.env = {**os.environ, "PATH": fake + os.pathsep + os.environ["PATH"], "TMPDIR": self.scratch,
                    "BENCH_PIDS": self.pids, "BENCH_READY": self.ready}
        self.cpu = str(min(os.sched_getaffinity(0)))

    def start(self, args, build="ok", stdout=subprocess.PIPE, closed=()):
        def child():
            for s in (signal.SIGINT, signal.SIGHUP, signal.SIGQUIT):
                signal.signal(s, signal.SIG_DFL)
            for fd in closed:
                os.close(fd)
        return subprocess.Popen([self.bench, "--cpus", self.cpu, *args], stdout=stdout, stderr=subprocess.PIPE,
                                text=True, env={**self.env, "FAKE_BUILD": build}, preexec_fn=child)

    def test_bad_options_are_one_line(self):
        cases = [
            (["--cpus", ""], "--cpus needs a list"),
            (["--cpus"], "--cpus needs a list"),
            (["--cpus", "x"], "no such CPUs: x"),
            (["--cpus", "99999"], "no such CPUs: 99999"),
            (["--jobs", ""], "--jobs needs a number"),
            (["--jobs", "0"], "from 1 to 9999, not 0"),
            (["--jobs", "abc"], "not abc"),
            (["--jobs", "-3"], "not -3"),
            (["--jobs", "99999999999999999999"], "not 99999999999999999999"),
            (["--bogus"], "unknown option --bogus"),
            # an option where a value belongs is no value
            (["--cpus", "--jobs", "2"], "--cpus needs a list"),
            (["--jobs", "--keep"], "--jobs needs a number"),
            (["--jobs", "--cpus", "0"], "--jobs needs a number"),
            (["--cpus", "--help"], "--cpus needs a list"),
        ]
        for args, says in cases:
            with self.subTest(args=args):
                run = run_watched([self.bench, *args], capture_output=True, text=True, env=self.env)
                self.assertEqual(run.returncode, 2)
                self.assertEqual(run.stdout, "")
                self.assertTrue(run.stderr.startswith("build-bench: ") and run.stderr.count("\n") == 1, run.stderr)
                self.assertIn(says, run.stderr)
                self.assertEqual(os.listdir(self.scratch), [])

    def test_a_run_tells_its_end_truly(self):
        cases = [
            # what, the build step, standard output, exit status, last line of stderr, clone kept
            ("a run that succeeds", "ok", subprocess.PIPE, 0, "build-bench: sanitize-test...", False),
            ("its figures to a full disk", "ok", "/dev/full", 1, "build-bench: cannot write standard output", False),
            ("its figures to a closed stream", "ok", "closed", 1,
             "build-bench: cannot write standard output: it is closed", False),
            ("a step that fails", "fail", subprocess.PIPE, 1, "build-bench: host-build failed (log: ", True),
        ]
        for what, build, out, status, says, kept in cases:
            with self.subTest(what):
                closed = out == "closed"
                with open(out, "w") if out not in (subprocess.PIPE, "closed") else open(os.devnull) as f:
                    with self.start([], build, f if out != subprocess.PIPE else out, closed=[1] if closed else []) as p:
                        stdout, err = finish(p)
                self.assertEqual(p.returncode, status, err)
                self.assertTrue(err.splitlines()[-1].startswith(says), err)
                if out == subprocess.PIPE:
                    self.assertEqual(stdout.startswith("# Build speed"), status == 0, stdout)
                self.assertEqual(len(os.listdir(self.scratch)), 1 if kept else 0)
                shutil.rmtree(self.scratch)
                os.mkdir(self.scratch)

    def test_a_stopped_bench_stops_its_build_step(self):
        cases = [
            (signal.SIGINT, [], 130, False),
            (signal.SIGTERM, [], 143, False),
            (signal.SIGTERM, ["--keep"], 143, True),
            (signal.SIGHUP, [], 129, False),
            (signal.SIGQUIT, [], 131, False),
        ]
        for signum, args, status, kept in cases:
            with self.subTest(signal=signal.Signals(signum).name, args=args):
                for path in (self.pids, self.ready):
                    if os.path.exists(path):
                        os.remove(path)
                p = self.start(args, "hang")
                self.addCleanup(p.kill)
                wait_until(lambda: os.path.exists(self.ready) or p.poll() is not None)
                self.assertTrue(os.path.exists(self.ready), "the build step never started")
                with open(self.pids) as f:
                    pids = f.read().split()
                self.addCleanup(lambda started=pids: [os.kill(int(pid), signal.SIGKILL)
                                                      for pid in started if alive(pid)])
                p.send_signal(signum)
                stdout, err = finish(p)
                self.assertEqual(p.returncode, status, err)
                self.assertEqual(err.splitlines()[-1], f"build-bench: stopped by {signal.Signals(signum).name}")
                self.assertEqual(stdout, "")
                with open(self.pids) as f:
                    pids = f.read().split()
                self.assertEqual(left_running(pids), [], "a step's process outlived the bench")
                self.assertEqual(len(os.listdir(self.scratch)), 1 if kept else 0)
                shutil.rmtree(self.scratch)
                os.mkdir(self.scratch)

    def test_help_that_cannot_be_printed_fails(self):
        for what, closed, out, says in (("a full disk", [], "/dev/full", "build-bench: cannot write standard output\n"),
                                        ("a closed stream", [1], os.devnull,
                                         "build-bench: cannot write standard output: it is closed\n")):
            with self.subTest(what), open(out, "w") as f:
                run = run_watched([self.bench, "--help"], stdout=f, stderr=subprocess.PIPE, text=True, env=self.env,
                                  preexec_fn=lambda: [os.close(fd) for fd in closed])
                self.assertEqual(run.returncode, 1)
                self.assertEqual(run.stderr, says)


if __name__ == "__main__":
    unittest.main()

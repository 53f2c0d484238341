"""`make rom-bench` and `make build-bench` keep what the bench prints in
docs/ through tools/keep-output.sh: the kept file is replaced only by a
whole new one, never emptied or cut short by a failed run. Run by CTest as
Tools.KeepOutput, with a stand-in for each bench."""
import contextlib
import os
import signal
import socket
import stat
import subprocess
import tempfile
import unittest

from disk_fixture import fill, small_disk
from process_watch import alive, finish, left_running, run_watched, wait_until

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
KEEP = os.path.join(TOOLS, "keep-output.sh")
KEPT = "earlier figures\n"

# Stand-ins for a bench: what they print, and how they end.
SUCCEEDS = '#!/bin/sh\necho "# Speed"\necho "args: $*"\n'
FAILS_MIDWAY = '#!/bin/sh\necho "# Speed"\necho "half a tab"\nexit 3\n'
OUTRUNS_THE_DISK = '#!/bin/sh\nyes "| a row of figures |" | head -n 20000\n'


def stand_in(folder: str, text: str) -> str:
    path = os.path.join(folder, "bench")
    with open(path, "w") as f:
        f.write(text)
    os.chmod(path, 0o755)
    return path


class MakeTargets(unittest.TestCase):
    def test_a_failed_bench_leaves_the_kept_file_as_it_was(self):
        targets = [
            # target, the variable naming its bench, the kept file, the prerequisite not to make
            ("rom-bench", "ROM_BENCH", "console-speed.md", "build"),
            ("build-bench", "BUILD_BENCH", "build-speed.md", "deps"),
        ]
        cases = [
            # what, stand-in, on a full disk, replaced
            ("the bench succeeds", SUCCEEDS, False, True),
            ("the bench fails after printing half", FAILS_MIDWAY, False, False),
            ("the disk fills up", OUTRUNS_THE_DISK, True, False),
        ]
        for target, variable, name, skip in targets:
            for what, script, full, replaced in cases:
                with self.subTest(target=target, case=what), contextlib.ExitStack() as stack:
                    docs = stack.enter_context(small_disk() if full else tempfile.TemporaryDirectory())
                    bench = stand_in(stack.enter_context(tempfile.TemporaryDirectory()), script)
                    kept = os.path.join(docs, name)
                    with open(kept, "w") as f:
                        f.write(KEPT)
                    os.chmod(kept, 0o640)
                    if full:
                        fill(docs)
                    before = sorted(os.listdir(docs))
                    run = run_watched(["make", "-s", "-C", ROOT, "-o", skip, target, f"{variable}={bench}",
                                          f"DOCS={docs}", "BENCH_ARGS=--cpus 0"],
                                      capture_output=True, text=True)
                    self.assertEqual(sorted(os.listdir(docs)), before, "a file left beside the kept one")
                    with open(kept) as f:
                        now = f.read()
                    if replaced:
                        self.assertEqual(run.returncode, 0, run.stderr)
                        self.assertTrue(now.startswith("# Speed\nargs: "), now)
                        self.assertIn("--cpus 0" if target == "build-bench" else "--commit", now)
                        self.assertEqual(run.stdout, now, "the new figures are printed")
                        self.assertEqual(stat.S_IMODE(os.stat(kept).st_mode), 0o640)
                    else:
                        self.assertNotEqual(run.returncode, 0)
                        self.assertEqual(now, KEPT)
                        self.assertIn(f"{kept} is left as it was", run.stderr)


class KeepOutput(unittest.TestCase):
    def test_the_script_on_its_own(self):
        def plain(d):
            with open(os.path.join(d, "kept.md"), "w") as f:
                f.write(KEPT)
            return "kept.md"

        def link(d):
            plain(d)
            os.symlink("kept.md", os.path.join(d, "link.md"))
            return "link.md"

        cases = [
            # what, the kept file, the command, exit status, what stderr says
            ("a new kept file", lambda d: "new.md", ["echo", "new"], 0, ""),
            ("a link stays a link", link, ["echo", "new"], 0, ""),
            ("a command that is not there", plain, ["/nonexistent/bench"], 1,
             "cannot run /nonexistent/bench: there is no such program;"),
            ("a command that fails", plain, ["sh", "-c", "exit 3"], 3, "sh failed (exit status 3)"),
            ("no command", plain, [], 2, "usage: tools/keep-output.sh FILE COMMAND"),
            ("a folder that is not there", lambda d: "gone/kept.md", ["echo", "new"], 1, "its folder does not exist"),
            ("a folder in the kept file's place", lambda d: os.mkdir(os.path.join(d, "f")) or "f", ["echo", "new"],
             1, "is a folder"),
        ]
        for what, make, command, status, says in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as d:
                name = make(d)
                before = sorted(os.listdir(d))
                run = run_watched([KEEP, os.path.join(d, name), *command], capture_output=True, text=True)
                self.assertEqual(run.returncode, status, run.stderr)
                self.assertIn(says, run.stderr.splitlines()[-1] if says else "")
                self.assertEqual(run.stderr == "", not says, run.stderr)
                if status == 0:
                    with open(os.path.join(d, name)) as f:
                        self.assertEqual(f.read(), "new\n")
                    mask = os.umask(0)
                    os.umask(mask)
                    self.assertEqual(stat.S_IMODE(os.stat(os.path.join(d, name)).st_mode), 0o666 & ~mask)
                    self.assertEqual(os.path.islink(os.path.join(d, name)), name == "link.md")
                    self.assertEqual(sorted(os.listdir(d)), sorted(set(before) | {name}))
                else:
                    self.assertEqual(sorted(os.listdir(d)), before)
                    if name == "kept.md":
                        with open(os.path.join(d, name)) as f:
                            self.assertEqual(f.read(), KEPT)


def device_in(folder: str) -> str:
    """A device that a faulty script could only replace in the test's
    folder: a null device made there, or /dev/null where devices cannot be
    made and the test cannot replace it (not root)."""
    path = os.path.join(folder, "null")
    try:
        os.mknod(path, stat.S_IFCHR | 0o666, os.makedev(1, 3))
        return path
    except OSError:
        if os.geteuid() == 0:
            raise unittest.SkipTest("cannot make a device, and /dev/null is not to be put at risk as root")
        return "/dev/null"


# A bench that prints half its figures, starts a process of its own, notes
# both process ids and waits to be stopped.
HANGS = '''#!/bin/sh
echo "# Speed"
sleep 300 &
echo $$ $! > "$1.pids"
mv "$1.pids" "$1"
wait
'''

# A bench that tells where its standard streams lead.
SHOWS_STREAMS = '''#!/bin/sh
for fd in 0 1 2; do
    echo "$fd $(readlink /proc/$$/fd/$fd || echo closed)"
done
'''


class Contract(unittest.TestCase):
    """What every tool promises (docs/tools.md), held for keep-output.sh."""

    def test_only_a_regular_file_is_replaced(self):
        with tempfile.TemporaryDirectory() as d:
            kept = os.path.join(d, "kept.md")
            with open(kept, "w") as f:
                f.write(KEPT)
            # standard output and a descriptor of its own lead to the kept file, opened for appending
            out = open(kept, "a")
            self.addCleanup(out.close)
            fd = out.fileno()
            os.mkfifo(os.path.join(d, "pipe"))
            os.symlink("pipe", os.path.join(d, "to-pipe"))
            sock = socket.socket(socket.AF_UNIX)
            self.addCleanup(sock.close)
            sock.bind(os.path.join(d, "socket"))
            device = device_in(d)
            os.symlink(f"/dev/fd/{fd}", os.path.join(d, "to-descriptor"))
            ran = os.path.join(d, "ran")
            cases = [
                # FILE, what the one line says
                (os.path.join(d, "pipe"), "is a named pipe, not a regular file"),
                (os.path.join(d, "to-pipe"), "is a named pipe, not a regular file"),
                (os.path.join(d, "socket"), "is a socket, not a regular file"),
                (device, "is a device, not a regular file"),
                ("/dev/stdout", "names a descriptor a process holds open, not a regular file"),
                (f"/dev/fd/{fd}", "names a descriptor a process holds open, not a regular file"),
                (f"/proc/self/fd/{fd}", "names a descriptor a process holds open, not a regular file"),
                (os.path.join(d, "to-descriptor"), "names a descriptor a process holds open, not a regular file"),
            ]
            def listing():
                return {n: (st.st_ino, st.st_mode, st.st_size, st.st_mtime_ns)
                        for n in os.listdir(d) for st in [os.lstat(os.path.join(d, n))]}

            before = listing()
            for file, says in cases:
                with self.subTest(file):
                    run = run_watched([KEEP, file, "touch", ran], stdout=out, stderr=subprocess.PIPE, text=True,
                                      pass_fds=[fd])
                    self.assertEqual(run.returncode, 1, run.stderr)
                    self.assertEqual(run.stderr, f"keep-output: {file} {says}; it is not replaced\n")
                    self.assertFalse(os.path.exists(ran), "the command ran")
                    self.assertEqual(listing(), before)
                    with open(kept) as f:
                        self.assertEqual(f.read(), KEPT)

    def test_names_of_255_bytes_are_kept(self):
        for name in ("a" * 252 + ".md", "\u00e9" * 126 + ".md", "\u20ac" * 85):
            with self.subTest(bytes=len(os.fsencode(name))), tempfile.TemporaryDirectory() as d:
                self.assertEqual(len(os.fsencode(name)), 255)
                kept = os.path.join(d, name)
                with open(kept, "w") as f:
                    f.write(KEPT)
                run = run_watched([KEEP, kept, "echo", "new"], capture_output=True, text=True)
                self.assertEqual(run.returncode, 0, run.stderr)
                with open(kept) as f:
                    self.assertEqual(f.read(), "new\n")
                self.assertEqual(os.listdir(d), [name])

    def test_a_stop_stops_the_command_and_keeps_the_file(self):
        for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal.Signals(signum).name), tempfile.TemporaryDirectory() as d:
                kept, pids = os.path.join(d, "kept.md"), os.path.join(d, "pids")
                with open(kept, "w") as f:
                    f.write(KEPT)
                bench = stand_in(d, HANGS)
                p = subprocess.Popen([KEEP, kept, bench, pids], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     text=True, preexec_fn=lambda: signal.signal(signal.SIGINT, signal.SIG_DFL))
                self.addCleanup(p.kill)
                wait_until(lambda: os.path.exists(pids) or p.poll() is not None)
                with open(pids) as f:
                    started = [int(pid) for pid in f.read().split()]
                self.addCleanup(lambda started=started: [os.kill(pid, signal.SIGKILL) for pid in started if alive(pid)])
                p.send_signal(signum)
                stdout, err = finish(p)
                self.assertEqual(p.returncode, 128 + signum, err)
                self.assertEqual(err, f"keep-output: stopped by {signal.Signals(signum).name}; {kept} is left as "
                                      "it was\n")
                self.assertEqual(left_running(started), [], "the bench outlived the stop")
                with open(kept) as f:
                    self.assertEqual(f.read(), KEPT)
                self.assertEqual(sorted(os.listdir(d)), ["bench", "kept.md", "pids"])

    def test_a_closed_stream_takes_no_file(self):
        cases = [
            # what, descriptors closed, where the bench's 0 and 2 lead, exit status
            ("standard input", [0], ("/dev/null", None), 0),
            ("standard output", [1], (None, None), 0),
            ("standard error", [2], (None, "/dev/full"), 0),
            ("all three", [0, 1, 2], ("/dev/null", "/dev/full"), 0),
        ]
        for what, closed, (fd0, fd2), status in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as d:
                kept = os.path.join(d, "kept.md")
                bench = stand_in(d, SHOWS_STREAMS)
                run = run_watched([KEEP, kept, bench], capture_output=True, text=True,
                                  preexec_fn=lambda: [os.close(fd) for fd in closed])
                self.assertEqual(run.returncode, status, run.stderr)
                with open(kept) as f:
                    streams = dict(line.split(" ", 1) for line in f.read().splitlines())
                self.assertNotIn("closed", streams.values())
                self.assertTrue(streams["1"].startswith(d + "/.kept.md."), streams)
                for fd, where in (("0", fd0), ("2", fd2)):
                    if where:
                        self.assertEqual(streams[fd], where)
                    self.assertNotIn(d, streams[fd], "a file of the run took a standard descriptor")
                self.assertEqual(sorted(os.listdir(d)), ["bench", "kept.md"])


if __name__ == "__main__":
    unittest.main()

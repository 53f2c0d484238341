"""`make rom-bench` and `make build-bench` keep what the bench prints in
docs/ through tools/keep-output.sh: the kept file is replaced only by a
whole new one, never emptied or cut short by a failed run. Run by CTest as
Tools.KeepOutput, with a stand-in for each bench."""
import contextlib
import os
import stat
import subprocess
import tempfile
import unittest

from disk_fixture import fill, small_disk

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
                    run = subprocess.run(["make", "-s", "-C", ROOT, "-o", skip, target, f"{variable}={bench}",
                                          f"DOCS={docs}", "BENCH_ARGS=--cpus 0"],
                                         capture_output=True, text=True, timeout=120)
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
            ("a command that is not there", plain, ["/nonexistent/bench"], 127, "left as it was"),
            ("no command", plain, [], 2, "usage: tools/keep-output.sh FILE COMMAND"),
            ("a folder that is not there", lambda d: "gone/kept.md", ["echo", "new"], 1, "its folder does not exist"),
            ("a folder in the kept file's place", lambda d: os.mkdir(os.path.join(d, "f")) or "f", ["echo", "new"],
             1, "is a folder"),
        ]
        for what, make, command, status, says in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as d:
                name = make(d)
                before = sorted(os.listdir(d))
                run = subprocess.run([KEEP, os.path.join(d, name), *command], capture_output=True, text=True,
                                     timeout=60)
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


if __name__ == "__main__":
    unittest.main()

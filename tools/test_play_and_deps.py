"""tools/play.sh and tools/install-deps.sh answer bad input with one line
and an exit status that says so. Run by CTest as Tools.PlayAndDeps."""
import os
import shutil
import subprocess
import tempfile
import unittest

TOOLS = os.path.dirname(os.path.abspath(__file__))
PLAY = os.path.join(TOOLS, "play.sh")
DEPS = os.path.join(TOOLS, "install-deps.sh")


def one_line(test: unittest.TestCase, run, status: int, says: str, stream: str = "stderr"):
    text = getattr(run, stream)
    test.assertEqual(run.returncode, status, run.stderr)
    test.assertEqual(text.count("\n"), 1, text)
    test.assertIn(says, text)


class Play(unittest.TestCase):
    def test_bad_input_is_one_line(self):
        with tempfile.TemporaryDirectory() as d:
            rom = os.path.join(d, "game.gba")
            with open(rom, "w") as f:
                f.write("rom")
            emulator = os.path.join(d, "mgba")
            with open(emulator, "w") as f:
                f.write("#!/bin/sh\necho started\n")
            os.chmod(emulator, 0o755)
            cases = [
                # what, arguments, the emulator, exit status, what it says
                ("no ROM", [], emulator, 2, "usage: tools/play.sh ROM"),
                ("an empty ROM path", [""], emulator, 2, "usage: tools/play.sh ROM"),
                ("two ROMs", [rom, rom], emulator, 2, "usage: tools/play.sh ROM"),
                ("a ROM that was not built", [os.path.join(d, "none.gba")], emulator, 1, "was built"),
                ("a ROM that is a folder", [d], emulator, 1, f"{d} is a folder"),
                ("an emulator that is a folder", [rom], d, 1, f"the emulator {d} is missing"),
            ]
            for what, args, mgba, status, says in cases:
                with self.subTest(what):
                    run = subprocess.run([PLAY, *args], capture_output=True, text=True, timeout=60,
                                         env={**os.environ, "MGBA": mgba, "DISPLAY": ":9"})
                    one_line(self, run, status, says)
                    self.assertEqual(run.stdout, "", "the emulator was started")


class InstallDeps(unittest.TestCase):
    def test_bad_input_is_one_line(self):
        cases = [
            (["bogus"], 2, "usage: ", "stderr"),
            (["--bogus"], 2, "usage: ", "stderr"),
            (["host", "extra"], 2, "usage: ", "stderr"),
            (["--help"], 0, "usage: ", "stdout"),
        ]
        for args, status, says, stream in cases:
            with self.subTest(args=args):
                run = subprocess.run([DEPS, *args], capture_output=True, text=True, timeout=60)
                one_line(self, run, status, says, stream)

    def test_without_root_or_sudo_it_says_so(self):
        # A system where nothing is installed yet, seen by a user who is not
        # root, with no sudo on the PATH.
        with tempfile.TemporaryDirectory() as d:
            for name, text in (("id", "#!/bin/sh\necho 1000\n"), ("dpkg-query", "#!/bin/sh\nexit 1\n")):
                with open(os.path.join(d, name), "w") as f:
                    f.write(text)
                os.chmod(os.path.join(d, name), 0o755)
            for name in ("bash", "grep"):
                os.symlink(shutil.which(name), os.path.join(d, name))
            run = subprocess.run([DEPS, "host"], capture_output=True, text=True, timeout=60, env={"PATH": d})
            one_line(self, run, 1, "needs root, and there is no sudo")
            self.assertEqual(run.stdout, "")


if __name__ == "__main__":
    unittest.main()

"""tools/play.sh and tools/install-deps.sh answer bad input with one line
and an exit status that says so. Run by CTest as Tools.PlayAndDeps."""
import contextlib
import os
import shutil
import socket
import subprocess
import tempfile
import unittest

from process_watch import run_watched

TOOLS = os.path.dirname(os.path.abspath(__file__))
PLAY = os.path.join(TOOLS, "play.sh")
DEPS = os.path.join(TOOLS, "install-deps.sh")


def one_line(test: unittest.TestCase, run, status: int, says: str, stream: str = "stderr"):
    text = getattr(run, stream)
    test.assertEqual(run.returncode, status, run.stderr)
    test.assertEqual(text.count("\n"), 1, text)
    test.assertIn(says, text)


class PlayCommandLine(unittest.TestCase):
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
                ("an emulator that is a folder", [rom], d, 1, f"the emulator {d} (MGBA) is missing"),
            ]
            for what, args, mgba, status, says in cases:
                with self.subTest(what):
                    run = run_watched([PLAY, *args], capture_output=True, text=True,
                                      env={**os.environ, "MGBA": mgba, "DISPLAY": ":9"})
                    one_line(self, run, status, says)
                    self.assertEqual(run.stdout, "", "the emulator was started")
            env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
            run = run_watched([PLAY, rom], capture_output=True, text=True, env={**env, "MGBA": emulator})
            one_line(self, run, 1, f"there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so mGBA cannot "
                                   f"open its window; the ROM is built: {rom}")
            self.assertEqual(run.stdout, "", "the emulator was started")


def emulator_in(folder: str) -> str:
    """A stand-in for mGBA: says it started, with its arguments, the audio
    driver SDL is given, and where its standard streams lead, on standard
    error."""
    path = os.path.join(folder, "mgba")
    with open(path, "w") as f:
        f.write('#!/bin/sh\necho "started: $*" >&2\necho "audio ${SDL_AUDIODRIVER:-}" >&2\n'
                'for fd in 0 1 2; do echo "$fd $(readlink /proc/$$/fd/$fd || echo closed)" >&2; done\n')
    os.chmod(path, 0o755)
    return path


def own_display(stack, listening: str | None = None) -> int:
    """A display number this test holds while `stack` lasts: its X socket
    and its TCP port are bound here, so that no other run on the machine (a
    second test suite) takes the number meanwhile. Neither takes connections
    but the way in `listening` names ("x" or "tcp"): a bound socket that
    does not listen refuses them."""
    for n in range(4242, 4342):
        if os.path.exists(f"/tmp/.X11-unix/X{n}"):
            continue
        ways = {"x": socket.socket(socket.AF_UNIX, socket.SOCK_STREAM),
                "tcp": socket.socket(socket.AF_INET, socket.SOCK_STREAM)}
        try:
            ways["x"].bind(f"\0/tmp/.X11-unix/X{n}")
            ways["tcp"].bind(("127.0.0.1", 6000 + n))
        except OSError:   # another's
            for s in ways.values():
                s.close()
            continue
        for way, s in ways.items():
            stack.enter_context(s)
            if way == listening:
                s.listen(64)
        return n
    raise unittest.SkipTest("no free display number")


def listener(stack, family, address):
    """A socket that takes connections at `address` while `stack` lasts."""
    s = stack.enter_context(socket.socket(family, socket.SOCK_STREAM))
    s.bind(address)
    s.listen(64)


class Display(unittest.TestCase):
    """The display must answer before the emulator starts: a stale forwarded
    DISPLAY is one line, not a window that never opens."""

    def test_a_display_that_does_not_answer_is_one_line(self):
        cases = [
            # what, environment, what listens, exit status
            ("nothing at :N", {"DISPLAY": ":{n}"}, None, 1),
            ("nothing at unix:N.0", {"DISPLAY": "unix:{n}.0"}, None, 1),
            ("nothing at HOST:N", {"DISPLAY": "127.0.0.1:{n}"}, None, 1),
            ("no Wayland socket", {"WAYLAND_DISPLAY": "wayland-test"}, None, 1),
            ("a Wayland socket and no runtime folder", {"WAYLAND_DISPLAY": "wayland-test", "XDG_RUNTIME_DIR": None},
             None, 1),
            ("an X server at :N", {"DISPLAY": ":{n}"}, "x", 0),
            ("an X server at HOST:N", {"DISPLAY": "127.0.0.1:{n}"}, "tcp", 0),
            ("a Wayland compositor", {"WAYLAND_DISPLAY": "wayland-test"}, "wayland", 0),
            ("a stale DISPLAY beside a Wayland compositor", {"DISPLAY": ":{n}", "WAYLAND_DISPLAY": "wayland-test"},
             "wayland", 0),
        ]
        for what, variables, listening, status in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as d, contextlib.ExitStack() as stack:
                n = own_display(stack, listening)
                variables = {k: v if v is None else v.format(n=n) for k, v in variables.items()}
                rom = os.path.join(d, "game.gba")
                with open(rom, "w") as f:
                    f.write("rom")
                env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
                env.update(MGBA=emulator_in(d), XDG_RUNTIME_DIR=d)
                for k, v in variables.items():
                    if v is None:
                        env.pop(k, None)
                    else:
                        env[k] = v
                if listening == "wayland":
                    listener(stack, socket.AF_UNIX, os.path.join(d, "wayland-test"))
                run = run_watched([PLAY, rom], capture_output=True, text=True, env=env)
                self.assertEqual(run.returncode, status, run.stderr)
                if status:
                    shown = " and ".join(f"{k}={v}" for k, v in variables.items() if k.endswith("DISPLAY"))
                    self.assertEqual(run.stderr, f"make play: the display does not answer ({shown}), so mGBA would "
                                                 "open no window\n")
                else:
                    self.assertEqual(run.stderr.splitlines()[0], f"started: {rom}")


class Play(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)
        stack = contextlib.ExitStack()
        self.addCleanup(stack.close)
        self.n = own_display(stack, "x")
        # SDL's dummy audio driver, whatever is set: mGBA would wait on a sound device
        self.env = {**os.environ, "MGBA": emulator_in(self.dir), "DISPLAY": f":{self.n}", "SDL_AUDIODRIVER": "pulse"}
        self.env.pop("WAYLAND_DISPLAY", None)

    def test_a_rom_reaches_the_emulator_as_a_file_name(self):
        cases = [
            # the ROM as given, in the emulator's arguments
            ("--version", "./--version"),
            ("-b", "./-b"),
            ("game.gba", "game.gba"),
            (os.path.join(self.dir, "--version"), os.path.join(self.dir, "--version")),
        ]
        for given, passed in cases:
            with self.subTest(given):
                with open(os.path.join(self.dir, os.path.basename(given)), "w") as f:
                    f.write("rom")
                run = run_watched([PLAY, given], cwd=self.dir, capture_output=True, text=True,
                                  env=self.env)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stderr.splitlines()[:2], [f"started: {passed}", "audio dummy"])

    def test_a_closed_stream_is_held_for_the_emulator(self):
        rom = os.path.join(self.dir, "game.gba")
        with open(rom, "w") as f:
            f.write("rom")
        report = os.path.join(self.dir, "report")
        for closed in ([0], [1], [0, 1]):
            with self.subTest(closed=closed), open(report, "w") as err:
                run = run_watched([PLAY, rom], stdout=subprocess.PIPE, stderr=err, text=True,
                                  env=self.env, preexec_fn=lambda: [os.close(fd) for fd in closed])
                self.assertEqual(run.returncode, 0)
                with open(report) as f:
                    lines = f.read().splitlines()
                self.assertEqual(lines[0], f"started: {rom}")
                streams = dict(line.split(" ", 1) for line in lines[1:])
                self.assertEqual(streams["0"], "/dev/null" if 0 in closed else streams["0"])
                self.assertEqual(streams["1"], "/dev/full" if 1 in closed else streams["1"])
                self.assertNotIn("closed", streams.values())


class InstallDeps(unittest.TestCase):
    def test_bad_input_is_one_line(self):
        cases = [
            (["bogus"], 2, 'no set of packages named "bogus" (host, rom, fuzz or all)'),
            ([""], 2, 'no set of packages named ""'),
            (["--bogus"], 2, "unknown option --bogus; usage: "),
            (["host", "extra"], 2, "one set of packages at most; usage: "),
            (["host", "host"], 2, "one set of packages at most; usage: "),
        ]
        for args, status, says in cases:
            with self.subTest(args=args):
                run = run_watched([DEPS, *args], capture_output=True, text=True)
                one_line(self, run, status, says)
                self.assertEqual(run.stdout, "")
        run = run_watched([DEPS, "--help"], capture_output=True, text=True)
        self.assertEqual((run.returncode, run.stderr), (0, ""))
        self.assertTrue(run.stdout.startswith("usage: tools/install-deps.sh [host|rom|fuzz|all]\n\n"), run.stdout)
        self.assertIn("  fuzz  the fuzz build", run.stdout)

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
            run = run_watched([DEPS, "host"], capture_output=True, text=True, env={"PATH": d})
            one_line(self, run, 1, "needs root, and there is no sudo")
            self.assertEqual(run.stdout, "")

    def test_what_cannot_be_printed_fails_the_run(self):
        # root, with nothing installed: it would say what it installs, then
        # run apt-get (a stand-in that notes it ran)
        with tempfile.TemporaryDirectory() as d:
            ran = os.path.join(d, "apt-get ran")
            for name, text in (("id", "#!/bin/sh\necho 0\n"), ("dpkg-query", "#!/bin/sh\nexit 1\n"),
                               ("apt-get", f"#!/bin/sh\ntouch '{ran}'\n")):
                with open(os.path.join(d, name), "w") as f:
                    f.write(text)
                os.chmod(os.path.join(d, name), 0o755)
            for name in ("bash", "grep", "touch"):
                os.symlink(shutil.which(name), os.path.join(d, name))
            cases = [
                # what, arguments, standard output, what the one line says
                ("the help to a full disk", ["--help"], "/dev/full", "install-deps: cannot write standard output\n"),
                ("the help to a closed stream", ["--help"], "closed",
                 "install-deps: cannot write standard output: it is closed\n"),
                ("what it installs to a closed stream", ["host"], "closed",
                 "install-deps: cannot write standard output: it is closed\n"),
            ]
            for what, args, out, says in cases:
                with self.subTest(what), open(out if out != "closed" else os.devnull, "w") as f:
                    run = run_watched([DEPS, *args], stdout=f, stderr=subprocess.PIPE, text=True,
                                      env={"PATH": d}, preexec_fn=lambda: os.close(1) if out == "closed" else None)
                    self.assertEqual(run.returncode, 1, run.stderr)
                    self.assertEqual(run.stderr, says)
                    self.assertFalse(os.path.exists(ran), "it installed what it could not say")


if __name__ == "__main__":
    unittest.main()

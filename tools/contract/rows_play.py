"""The contract's rows for tools/play.sh."""
from __future__ import annotations

from .harness import *  # noqa: F401,F403  the rows' kit


# -- tools/play.sh ------------------------------------------------------------------------------

PLAY = os.path.join(TOOLS, "play.sh")
FAKE_MGBA = """#!/bin/sh
# Stands in for the emulator: notes its arguments and what its standard output is.
where=$(readlink /proc/$$/fd/1)
printf '%s\\n' "$@" > "$MGBA_ARGS"
printf '%s\\n' "$where" > "$MGBA_ARGS.stdout"
[ -z "$MGBA_SLEEP" ] || exec sleep "$MGBA_SLEEP"
"""


class Display:
    """An X display of the row's own that answers (a listening socket)."""

    def __init__(self, d: str):
        self.sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(4)
        self.port = self.sock.getsockname()[1]
        self.name = f"127.0.0.1:{self.port - 6000}" if self.port >= 6000 else None

    def close(self):
        self.sock.close()


def play_env(d: str, display: str | None = None, **extra) -> dict:
    fake = os.path.join(d, "mgba")
    if not os.path.exists(fake):
        with open(fake, "w") as f:
            f.write(FAKE_MGBA)
        os.chmod(fake, 0o755)
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(MGBA=fake, MGBA_ARGS=os.path.join(d, "args"), **extra)
    if display:
        env["DISPLAY"] = display
    return env


def with_display(check: Callable[[str, str], str]) -> Callable[[str], str]:
    def wrapped(d):
        display = Display(d)
        try:
            if display.name is None:
                return "skipped: no port above 6000"
            return check(d, display.name)
        finally:
            display.close()
    return wrapped


def emulator_args(d: str) -> list:
    with open(os.path.join(d, "args")) as f:
        return f.read().splitlines()


@row("play.sh", "closed stdout", "the emulator is given a stand-in, not a file of the script's")
@with_display
def _(d, display):
    small_rom(os.path.join(d, "rom.gba"))
    r = run([PLAY, "rom.gba"], cwd=d, close=(1,), env=play_env(d, display))
    expect(r.code == 0, "a play with standard output closed failed", r)
    with open(os.path.join(d, "args.stdout")) as f:
        where = f.read().strip()
    expect(where in ("/dev/full", "/dev/null"), f"the emulator's standard output is {where}")
    return "0, a stand-in"


@row("play.sh", "closed stderr", "a ROM that is missing")
def _(d):
    r = run([PLAY, "missing.gba"], cwd=d, close=(2,), env=play_env(d, ":0"))
    expect(r.code != 0 and not os.path.exists(os.path.join(d, "args")), "it went on without its ROM", r)
    return f"{r.code}, no emulator"


@row("play.sh", "closed stdin", "a normal start")
@with_display
def _(d, display):
    small_rom(os.path.join(d, "rom.gba"))
    r = run([PLAY, "rom.gba"], cwd=d, close=(0,), env=play_env(d, display))
    expect(r.code == 0 and emulator_args(d)[-1].endswith("rom.gba"), "the emulator was not started", r)
    return "0"


not_applicable("play.sh", "full stdout", "it prints nothing on standard output; the emulator's own "
               "output is the emulator's")
not_applicable("play.sh", "output not a file", "it writes no file")
not_applicable("play.sh", "output is an input", "it writes no file")
not_applicable("play.sh", "memory", "it reads nothing; the emulator reads the ROM")
not_applicable("play.sh", "long name", "it writes no file")
for case in BAD_INPUTS:
    @row("play.sh", "input not a file", f"ROM: {case}")
    def _(d, case=case):
        path = os.path.join(d, "rom.gba")
        BAD_INPUTS[case](path)
        r = run([PLAY, path], cwd=d, env=play_env(d, ":0"), timeout=15)
        one_line(r, 1, os.path.basename(path))
        expect(not os.path.exists(os.path.join(d, "args")), "the emulator was started")
        return "1, one line"


@row("play.sh", "missing value", "a ROM named --version reaches the emulator as a file")
@with_display
def _(d, display):
    small_rom(os.path.join(d, "--version"))
    r = run([PLAY, "--version"], cwd=d, env=play_env(d, display))
    expect(r.code == 0, "a ROM named --version was not played", r)
    args = emulator_args(d)
    expect(args[-1] in ("./--version", os.path.join(d, "--version")) or args[-2:] == ["--", "--version"],
           f"the emulator was given {args}")
    return "0, as ./--version"


@row("play.sh", "display", "DISPLAY names a display that does not answer")
def _(d):
    small_rom(os.path.join(d, "rom.gba"))
    dead = socket.socket()
    dead.bind(("127.0.0.1", 0))
    port = dead.getsockname()[1]
    dead.close()
    for display in (":99" if not os.path.exists("/tmp/.X11-unix/X99") else ":98", f"127.0.0.1:{port - 6000}"):
        r = run([PLAY, "rom.gba"], cwd=d, env=play_env(d, display), timeout=20)
        one_line(r, 1, display)
        expect(not os.path.exists(os.path.join(d, "args")), "the emulator was started")
    return "1, one line"


@row("play.sh", "display", "a display that answers")
@with_display
def _(d, display):
    small_rom(os.path.join(d, "rom.gba"))
    r = run([PLAY, "rom.gba"], cwd=d, env=play_env(d, display))
    expect(r.code == 0 and os.path.exists(os.path.join(d, "args")), "the emulator was not started", r)
    return "0, started"


for sig in STOPS:
    @row("play.sh", "stop", signal.Signals(sig).name)
    @with_display
    def _(d, display, sig=sig):
        small_rom(os.path.join(d, "rom.gba"))
        stopped([PLAY, "rom.gba"], sig, cwd=d, env=play_env(d, display, MGBA_SLEEP="60"),
                ready=lambda: os.path.exists(os.path.join(d, "args")), marker=os.path.join(d, "args"))
        return "by the signal"

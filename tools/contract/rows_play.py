"""The contract's rows for tools/play.sh."""
from __future__ import annotations

from .harness import *  # noqa: F401,F403  the rows' kit


# -- tools/play.sh ------------------------------------------------------------------------------

PLAY = os.path.join(TOOLS, "play.sh")
FAKE_MGBA = """#!/bin/sh
# Stands in for the emulator: notes its process, its arguments and what its standard output is.
where=$(readlink /proc/$$/fd/1)
echo $$ > "$MGBA_ARGS.pid"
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


not_applicable("play.sh", "output not a file", "it writes no file")
not_applicable("play.sh", "output is an input", "it writes no file")
not_applicable("play.sh", "memory", "it reads nothing; the emulator reads the ROM")
not_applicable("play.sh", "long name", "it writes no file")
for case in BAD_INPUTS:
    @row("play.sh", "input not a file", f"ROM: {case}")
    def _(d, case=case):
        path = os.path.join(d, "rom.gba")
        BAD_INPUTS[case](path)
        r = run([PLAY, path], cwd=d, env=play_env(d, ":0"))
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
        r = run([PLAY, "rom.gba"], cwd=d, env=play_env(d, display))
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
                ready=lambda: os.path.exists(os.path.join(d, "args")),
                started=lambda: pids_in(os.path.join(d, "args.pid")))
        return "by the signal"


# -- the rules of the last round ---------------------------------------------------------------------

from .rows_keep_output import BAD_LOCALE, FAILS, no_locale_warning, not_utf8, stand_ins  # noqa: E402


def not_started(d: str) -> None:
    expect(not os.path.exists(os.path.join(d, "args")), "the emulator was started")


@row("play.sh", "help", "--help, and a ROM named --help given as ./--help")
@with_display
def _(d, display):
    r = run([PLAY, "--help"], cwd=d, env=play_env(d, display))
    expect(r.code == 0 and r.err == "" and r.out.startswith("usage: tools/play.sh ROM\n"), "no usage on stdout", r)
    expect("DISPLAY" in r.out and "MGBA" in r.out, "the usage does not name the settings", r)
    not_started(d)
    small_rom(os.path.join(d, "--help"))
    r = run([PLAY, "./--help"], cwd=d, env=play_env(d, display))
    expect(r.code == 0 and emulator_args(d)[-1] == "./--help", "the ROM ./--help was not played", r)
    return "0, usage on stdout"


@row("play.sh", "full stdout", "--help to /dev/full")
def _(d):
    with open("/dev/full", "w") as full:
        return one_line(run([PLAY, "--help"], cwd=d, stdout=full, env=play_env(d)), 1, "cannot write standard output")


@row("play.sh", "closed stdout", "--help, with nowhere to print it")
def _(d):
    return one_line(run([PLAY, "--help"], cwd=d, close=(1,), env=play_env(d)), 1, "standard output: it is closed")


not_applicable("play.sh", "option twice", "it takes no option but --help; a second ROM is refused as one too many")


@row("play.sh", "missing file", "a ROM that does not exist")
def _(d):
    one_line(run([PLAY, "none.gba"], cwd=d, env=play_env(d, ":0")), 1, "none.gba")
    not_started(d)
    return "1, one line, no emulator"


not_applicable("play.sh", "unknown name", "it names nothing but a ROM, which is a file (missing file)")

# A display number in digits that are not ASCII would be taken for a number
# by a check that reads Unicode digits.
for display in (":\uff11", "127.0.0.1:\u0663", ":1a", ":", "nohost", ":0.", ":0.1.2", "a b:0", "h\u00f6st:0"):
    @row("play.sh", "settings", f"DISPLAY={display}")
    def _(d, display=display):
        r = run([PLAY, "none.gba"], cwd=d, env=play_env(d, display))
        one_line(r, 2, f"DISPLAY={display}")
        not_started(d)
        return "2, one line, before the ROM is looked at"


for mgba, needle in (("-x", "MGBA=-x is an option"), ("mgba -3", "MGBA=mgba -3 is no program"),
                     ("mgba\n", "MGBA holds a line break")):
    @row("play.sh", "settings", f"MGBA={mgba!r}")
    def _(d, mgba=mgba, needle=needle):
        small_rom(os.path.join(d, "rom.gba"))
        r = run([PLAY, "rom.gba"], cwd=d, env=dict(play_env(d, ":0"), MGBA=mgba))
        one_line(r, 2, needle)
        return "2, one line"


@row("play.sh", "settings", "MGBA names a command on the PATH")
@with_display
def _(d, display):
    small_rom(os.path.join(d, "rom.gba"))
    env = play_env(d, display)
    os.mkdir(os.path.join(d, "bin"))
    os.rename(env["MGBA"], os.path.join(d, "bin", "emulator"))
    env.update(MGBA="emulator", PATH=os.path.join(d, "bin") + os.pathsep + env["PATH"])
    r = run([PLAY, "rom.gba"], cwd=d, env=env)
    expect(r.code == 0 and emulator_args(d) == ["rom.gba"], "the emulator on the PATH was not started", r)
    return "0, started"


@row("play.sh", "dependency fails", "an emulator that is not there")
@with_display
def _(d, display):
    small_rom(os.path.join(d, "rom.gba"))
    env = dict(play_env(d, display), MGBA=os.path.join(d, "no-mgba"))
    return one_line(run([PLAY, "rom.gba"], cwd=d, env=env), 1, "make play: the emulator", "no-mgba (MGBA) is missing")


@row("play.sh", "dependency fails", "a python3 that fails, checking the display")
@with_display
def _(d, display):
    small_rom(os.path.join(d, "rom.gba"))
    env = play_env(d, display)
    env["PATH"] = stand_ins(d, {"python3": FAILS})
    r = run([PLAY, "rom.gba"], cwd=d, env=env)
    one_line(r, 1, "make play: cannot tell whether the display answers: python3 failed (exit status 1)")
    not_started(d)
    return "1, one line, no emulator"


@row("play.sh", "dependency fails", f"LC_ALL={BAD_LOCALE}, a locale that is not installed")
@with_display
def _(d, display):
    small_rom(os.path.join(d, "rom.gba"))
    r = run([PLAY, "rom.gba"], cwd=d, env=dict(play_env(d, display), LC_ALL=BAD_LOCALE))
    expect(r.code == 0 and r.err == "" and emulator_args(d) == ["rom.gba"], "the emulator was not started quietly", r)
    no_locale_warning(r)
    return "0, no warning"


not_applicable("play.sh", "two runs at once", "it writes no file")


@row("play.sh", "name not UTF-8", "a ROM with a byte 0xff in its name: missing, then played")
@with_display
def _(d, display):
    rom = not_utf8("rom.gba")
    one_line(run([PLAY, rom], cwd=d, env=play_env(d, display)), 1, "no rom\ufffd.gba was built")
    small_rom(os.path.join(d, rom))
    r = run([PLAY, rom], cwd=d, env=play_env(d, display))
    expect(r.code == 0, "the ROM was not played", r)
    with open(os.path.join(d, "args"), "rb") as f:
        expect(f.read() == os.fsencode(rom) + b"\n", "the emulator was not given the name as it is")
    return "0, the name as it is"


for encoding in ("utf-8", "ascii"):
    @row("play.sh", "name not UTF-8", f"a Wayland display with a byte 0xff that does not answer, "
                                      f"PYTHONIOENCODING={encoding}")
    def _(d, encoding=encoding):
        small_rom(os.path.join(d, "rom.gba"))
        name = os.fsdecode(b"wayland-\xff")
        env = dict(play_env(d), WAYLAND_DISPLAY=name, XDG_RUNTIME_DIR=d, PYTHONIOENCODING=encoding)
        one_line(run([PLAY, "rom.gba"], cwd=d, env=env), 1, "the display does not answer (WAYLAND_DISPLAY=wayland-\ufffd)")
        not_started(d)
        return "1, the name as it is"

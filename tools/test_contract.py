"""The tools' contract (docs/tools.md) as one table: every command-line entry
point under every condition that applies to it, one row a tool, a condition
and a case, each run as a process of its own, the rows in parallel.

    cd tools && /usr/bin/python3 -m unittest test_contract    (CTest Tools.Contract)
    cd tools && /usr/bin/python3 test_contract.py --grid      the grid, tools x conditions

The C++ tools are taken from ELFSHORE_BUILD_DIR (default build/); a tool that
was not built (the ROM's header tool and bench need the ROM toolchain) has its
rows skipped. Rows that would need another user than root, or a real package
install, are not in the table; each condition a tool has no part in is named
in NOT_APPLICABLE with the reason.
"""
from __future__ import annotations

import concurrent.futures
import os
import re
import resource
import shutil
import signal
import socket
import stat
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from typing import Callable, NamedTuple

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
BUILD = os.environ.get("ELFSHORE_BUILD_DIR", os.path.join(ROOT, "build"))
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
KEYS = os.path.join(ROOT, "tests", "keys", "talk.keys")
PNG_MAGIC = b"\x89PNG\r\n\x1a\n"
STOPS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT)
LONG_ASCII = "n" * 251 + ".png"                 # 255 bytes
LONG_UTF8 = "\u00e9" * 125 + "x.png"           # 255 bytes, mostly two-byte characters
assert len(LONG_ASCII.encode()) == 255 and len(LONG_UTF8.encode()) == 255


# A test started in the background of a shell inherits SIGINT and SIGQUIT
# ignored, and would hand that on to every tool it starts: the stop rows
# need the tools to start as they would from a terminal.
for _sig in STOPS:
    if signal.getsignal(_sig) == signal.SIG_IGN:
        signal.signal(_sig, signal.default_int_handler if _sig == signal.SIGINT else signal.SIG_DFL)


def built(name: str) -> str | None:
    path = os.path.join(BUILD, name)
    return path if os.access(path, os.X_OK) else None


HEADLESS, PICTURES, PICCONV = built("elfshore-headless"), built("elfshore-pictures"), built("picconv")
GBAHEADER, BENCH, ROM_BENCH = built("gbaheader"), built("elfshore-bench"), built("elfshore-rom-bench")


class Broken(AssertionError):
    """A cell that does not hold, with what was seen."""


class NotHere(Exception):
    """A row this machine cannot set up (a device node needs root)."""


class Run(NamedTuple):
    code: int
    out: str
    err: str


def run(cmd: list, *, cwd: str, close: tuple = (), env: dict | None = None, timeout: float = 60,
        stdout=subprocess.PIPE, pass_fds: tuple = (), limit_memory: int = 0) -> Run:
    """Runs `cmd` with the descriptors in `close` closed, as `cmd >&-` would
    start it; a run that outlasts `timeout` is a hang."""
    if close:
        cmd = ["/bin/sh", "-c", 'exec "$@" ' + " ".join(f"{fd}>&-" for fd in close), "sh", *cmd]

    def limit():
        if limit_memory:
            resource.setrlimit(resource.RLIMIT_AS, (limit_memory, limit_memory))
    try:
        p = subprocess.run(cmd, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=stdout,
                           stderr=subprocess.DEVNULL if 2 in close else subprocess.PIPE, timeout=timeout,
                           pass_fds=pass_fds, preexec_fn=limit if limit_memory else None)
    except subprocess.TimeoutExpired:
        raise Broken(f"still running after {timeout:.0f} s: {' '.join(cmd)}") from None
    decode = lambda b: b.decode("utf-8", "replace") if isinstance(b, bytes) else (b or "")
    return Run(p.returncode, decode(p.stdout), decode(p.stderr))


def expect(cond: bool, what: str, r: Run | None = None) -> None:
    if not cond:
        raise Broken(what + (f" (exit {r.code}; stdout {r.out[-300:]!r}; stderr {r.err[-600:]!r})" if r else ""))


def one_line(r: Run, code: int, *needles: str, progress: bool = False) -> str:
    """The run failed with `code` and said why in one line holding each
    needle (a refused command line may add a line that points to --help;
    with `progress`, lines of progress may come before it)."""
    expect(r.code == code, f"exit status {r.code}, not {code}", r)
    lines = r.err.strip().splitlines()
    if code == 2 and len(lines) == 2 and "--help" in lines[1]:
        lines = lines[:1]
    if progress:
        lines = lines[-1:]
    expect(len(lines) == 1, f"{len(lines)} lines on standard error, not one", r)
    expect("Traceback" not in r.err, "a traceback", r)
    for n in needles:
        expect(n in r.err, f"the message does not say {n!r}", r)
    return f"{code}, one line"


def files_in(folder: str) -> dict:
    """Every file under `folder` (links as links): relative path -> bytes or kind."""
    found = {}
    for base, dirs, names in os.walk(folder):
        for n in names + [d for d in dirs if os.path.islink(os.path.join(base, d))]:
            p = os.path.join(base, n)
            rel = os.path.relpath(p, folder)
            st = os.lstat(p)
            if stat.S_ISREG(st.st_mode):
                with open(p, "rb") as f:
                    found[rel] = f.read()
            else:
                found[rel] = stat.filemode(st.st_mode)[0]
    return found


def no_temporaries(folder: str) -> None:
    left = [n for n in files_in(folder) if re.search(r"(^|/)\.[^/]*\.[A-Za-z0-9_]{6,8}$", n) or n.endswith(".new")]
    expect(not left, f"temporary files left behind: {left}")


def alive(pid: int) -> bool:
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (FileNotFoundError, ProcessLookupError):
        return False


def wait_until(check: Callable[[], bool], seconds: float) -> bool:
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return True
        time.sleep(0.05)
    return check()


def processes_naming(marker: str) -> list:
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if marker.encode() in f.read() and alive(int(pid)):
                    found.append(int(pid))
        except OSError:
            pass
    return found


def stopped(cmd: list, sig: int, *, cwd: str, ready: Callable[[], bool], env: dict | None = None,
            marker: str | None = None, grace: float = 20) -> Run:
    """Starts `cmd`, waits until `ready`, sends `sig` to it alone (as `kill`
    does), and expects it to end by that signal or with 128 + it, leaving no
    process that names `marker`."""
    p = subprocess.Popen(cmd, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, start_new_session=True)
    try:
        if not wait_until(lambda: ready() or p.poll() is not None, 60):
            raise Broken("never got under way")
        if p.poll() is not None:
            raise Broken(f"ended before the stop, with {p.returncode}: {p.stderr.read()[-300:]!r}")
        os.kill(p.pid, sig)
        try:
            out, err = p.communicate(timeout=grace)
        except subprocess.TimeoutExpired:
            raise Broken(f"still running {grace:.0f} s after {signal.Signals(sig).name}") from None
    finally:
        if p.poll() is None:
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()
        p.stdout.close()
        p.stderr.close()
        if marker:
            for pid in processes_naming(marker):
                os.kill(pid, signal.SIGKILL)
    r = Run(p.returncode, out.decode(errors="replace"), err.decode(errors="replace"))
    expect(r.code in (-sig, 128 + sig), f"ended with {r.code}, not by {signal.Signals(sig).name}", r)
    expect("Traceback" not in r.err, "a traceback", r)
    if marker:
        expect(not wait_until(lambda: processes_naming(marker), 0) or
               wait_until(lambda: not processes_naming(marker), 5), f"left running: {processes_naming(marker)}")
    return r


def stopped_anywhere(cmd: list, cwd: str, before: Callable[[], None], whole: Callable[[], str | None],
                     seconds: float, tries: int = 6) -> str:
    """A run that ends within a second, stopped by each stop signal at
    moments spread over `seconds` (`tries` a signal), `before` laying out
    the old outputs each time: after every stop, `whole()` says what is
    wrong (None: the old outputs or the new ones, whole), and no temporary
    file is left in `cwd`."""
    endings = set()
    for sig in STOPS:
        for i in range(tries):
            before()
            p = subprocess.Popen(cmd, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE)
            time.sleep(seconds * i / tries)
            p.send_signal(sig)
            _, err = p.communicate(timeout=30)
            expect(p.returncode in (0, -sig, 128 + sig), f"{signal.Signals(sig).name}: ended with "
                   f"{p.returncode}: {err[-300:]!r}")
            endings.add("done" if p.returncode == 0 else "stopped")
            wrong = whole()
            expect(wrong is None, f"{signal.Signals(sig).name} after {seconds * i / tries:.2f} s: {wrong}")
            no_temporaries(cwd)
    expect("stopped" in endings, "no run was stopped before it ended")
    return "old or new, whole"


def mknod_null(path: str) -> None:
    """A character device of the scratch folder's own (the null device), so
    that a tool that wrongly replaced it harms nothing outside the row."""
    try:
        os.mknod(path, stat.S_IFCHR | 0o666, os.makedev(1, 3))
    except PermissionError:
        raise NotHere("making a device node needs root") from None


def is_device(path: str) -> bool:
    return stat.S_ISCHR(os.lstat(path).st_mode)


class FifoReader(threading.Thread):
    """Reads a named pipe to its end, as `display` reading a PNG would."""

    def __init__(self, path: str):
        super().__init__(daemon=True)
        self.path, self.data = path, b""
        os.mkfifo(path)
        self.start()

    def run(self):
        with open(self.path, "rb") as f:
            self.data = f.read()

    def collect(self) -> bytes:
        self.join(10)
        return self.data


def fifo_with_no_writer(path: str) -> None:
    os.mkfifo(path)


# Things that are no file, where a file is expected: case -> how to make one at a path.
BAD_INPUTS = {
    "a folder": os.mkdir,
    "/dev/zero": lambda p: os.symlink("/dev/zero", p),
    "a pipe with no writer": os.mkfifo,
    "a link to nothing": lambda p: os.symlink(p + ".gone", p),
    "a link loop": lambda p: os.symlink(p, p),
}


def sparse(path: str, size: int) -> str:
    with open(path, "wb") as f:
        f.truncate(size)
    return path


def small_rom(path: str) -> str:
    """The least image the header tool completes: a branch at 0 and the fixed byte."""
    b = bytearray(192)
    b[3], b[0xB2] = 0xEA, 0x96
    with open(path, "wb") as f:
        f.write(b)
    return path


# ---- the rows ------------------------------------------------------------------

class Row(NamedTuple):
    tool: str
    condition: str
    case: str
    check: Callable[[str], str]   # scratch folder -> outcome; raises Broken
    needs: tuple = ()              # paths that must exist (built tools)


ROWS: list = []
CONDITIONS = ["closed stdin", "closed stdout", "closed stderr", "full stdout", "output not a file",
              "output is an input", "input not a file", "stop", "missing value", "memory", "display", "long name"]
NOT_APPLICABLE: dict = {}


def row(tool: str, condition: str, case: str, *needs):
    assert condition in CONDITIONS, condition

    def add(check):
        ROWS.append(Row(tool, condition, case, check, needs))
        return check
    return add


def not_applicable(tool: str, condition: str, why: str) -> None:
    NOT_APPLICABLE[(tool, condition)] = why


def stdio_rows(tool: str, needs: tuple, printing: Callable[[str], list], failing: Callable[[str], list],
               quiet: Callable[[str], tuple] | None, cwd_of: Callable[[str], str] = lambda d: d,
               env: Callable[[str], dict | None] = lambda d: None, name: str | None = None):
    """The standard-stream rows every tool has: `printing(d)` prints on
    standard output and succeeds; `failing(d)` fails with a message;
    `quiet(d)` gives (command, check of the scratch folder) for a run that
    writes a file and prints nothing."""
    name = name or tool

    @row(tool, "closed stdout", "it has something to print", *needs)
    def _(d):
        r = run(printing(d), cwd=cwd_of(d), close=(1,), env=env(d))
        one_line(r, 1, "standard output")
        expect(not [f for f, v in files_in(d).items() if isinstance(v, bytes) and b"Usage" in v or
                    isinstance(v, bytes) and v.startswith(b"{\"passes")], "a report landed in a file")
        return "1, says so"

    @row(tool, "closed stderr", "it has an error to tell", *needs)
    def _(d):
        before = files_in(d)
        r = run(failing(d), cwd=cwd_of(d), close=(2,), env=env(d))
        expect(r.code != 0, "exit status 0 with its error lost", r)
        expect(files_in(d) == before, "a file changed: the message landed in it?")
        return f"{r.code}, nothing written"

    @row(tool, "full stdout", "/dev/full", *needs)
    def _(d):
        with open("/dev/full", "w") as full:
            r = run(printing(d), cwd=cwd_of(d), stdout=full, env=env(d))
        return one_line(r, 1, "standard output")

    @row(tool, "closed stdin", "a normal run", *needs)
    def _(d):
        if quiet is None:
            r = run(printing(d), cwd=cwd_of(d), close=(0,), env=env(d))
            expect(r.code == 0, "a run with standard input closed failed", r)
            return "0"
        cmd, check = quiet(d)
        r = run(cmd, cwd=cwd_of(d), close=(0,), env=env(d))
        expect(r.code == 0, "a run with standard input closed failed", r)
        check(d)
        return "0, output whole"

    if quiet is not None:
        @row(tool, "closed stdout", "it has nothing to print", *needs)
        def _(d):
            cmd, check = quiet(d)
            r = run(cmd, cwd=cwd_of(d), close=(1,), env=env(d))
            expect(r.code == 0, "a run that prints nothing failed with standard output closed", r)
            check(d)
            return "0, output whole"


def png_at(path: str) -> Callable[[str], None]:
    def check(d):
        with open(os.path.join(d, path), "rb") as f:
            data = f.read()
        expect(data.startswith(PNG_MAGIC), f"{path} is no PNG: {data[:40]!r}")
        no_temporaries(d)
    return check


# -- elfshore-headless and elfshore-pictures: the PNG writers ---------------------------

H = (HEADLESS,)
stdio_rows("elfshore-headless", H, lambda d: [HEADLESS, "--keys", KEYS, "--state"],
           lambda d: [HEADLESS, "--keys", "missing.keys"],
           lambda d: ([HEADLESS, "--keys", KEYS, "--png", "out.png"], png_at("out.png")))


@row("elfshore-headless", "closed stdout", "--state with --png: the report must not land in the PNG", *H)
def _(d):
    r = run([HEADLESS, "--keys", KEYS, "--state", "--png", "out.png"], cwd=d, close=(1,))
    one_line(r, 1, "standard output")
    png_at("out.png")(d)
    return "1, the PNG whole"


@row("elfshore-headless", "closed stdin", "--keys /dev/stdin", *H)
def _(d):
    return one_line(run([HEADLESS, "--keys", "/dev/stdin", "--state"], cwd=d, close=(0,)), 2, "standard input")


P = (PICTURES,)
stdio_rows("elfshore-pictures", P, lambda d: [PICTURES, "--list"], lambda d: [PICTURES, "--room", "99", "x.png"],
           lambda d: ([PICTURES, "--room", "5", "out.png"], png_at("out.png")))

for tool, needs, writer in (
        ("elfshore-headless", H, lambda target: [HEADLESS, "--passes", "1", "--png", target]),
        ("elfshore-pictures", P, lambda target: [PICTURES, "--room", "5", target])):
    def stream_rows(tool=tool, needs=needs, writer=writer):
        @row(tool, "output not a file", "a named pipe: streamed", *needs)
        def _(d):
            reader = FifoReader(os.path.join(d, "pipe"))
            r = run(writer("pipe"), cwd=d)
            expect(r.code == 0, "writing into a pipe failed", r)
            expect(reader.collect().startswith(PNG_MAGIC), "the pipe's reader got no PNG")
            expect(stat.S_ISFIFO(os.lstat(os.path.join(d, "pipe")).st_mode), "the pipe was replaced")
            return "0, streamed"

        @row(tool, "output not a file", "a character device: streamed", *needs)
        def _(d):
            mknod_null(os.path.join(d, "null"))
            r = run(writer("null"), cwd=d)
            expect(r.code == 0, "writing into a device failed", r)
            expect(is_device(os.path.join(d, "null")), "the device was turned into a file")
            no_temporaries(d)
            return "0, still a device"

        @row(tool, "output not a file", "/dev/fd/3 appending to a log: appended once", *needs)
        def _(d):
            log = os.path.join(d, "run.log")
            with open(log, "wb") as f:
                f.write(b"before\n")
            ino = os.stat(log).st_ino
            fd = os.open(log, os.O_WRONLY | os.O_APPEND)
            try:
                r = run(writer("/dev/fd/%d" % fd), cwd=d, pass_fds=(fd,))
            finally:
                os.close(fd)
            expect(r.code == 0, "writing through /dev/fd failed", r)
            with open(log, "rb") as f:
                data = f.read()
            expect(os.stat(log).st_ino == ino, "the log was renamed over")
            expect(data.startswith(b"before\n" + PNG_MAGIC) and data.count(PNG_MAGIC) == 1,
                   "the log does not hold its line and then one PNG")
            return "0, appended"

        @row(tool, "long name", "a 255-byte name", *needs)
        def _(d):
            r = run(writer(LONG_ASCII), cwd=d)
            expect(r.code == 0, "a 255-byte name failed", r)
            png_at(LONG_ASCII)(d)
            return "0"

        @row(tool, "long name", "a 255-byte name of two-byte characters", *needs)
        def _(d):
            r = run(writer(LONG_UTF8), cwd=d)
            expect(r.code == 0, "a 255-byte name failed", r)
            png_at(LONG_UTF8)(d)
            return "0"
    stream_rows()


@row("elfshore-headless", "output is an input", "--png a link to the key script", *H)
def _(d):
    shutil.copy(KEYS, os.path.join(d, "k.keys"))
    os.symlink("k.keys", os.path.join(d, "link.png"))
    before = files_in(d)
    r = run([HEADLESS, "--keys", "k.keys", "--png", "link.png"], cwd=d)
    one_line(r, 2, "k.keys")
    expect(files_in(d) == before, "the key script changed")
    return "2, refused"


def input_rows(tool: str, needs: tuple, command: Callable[[str, str], list], code: int, skip: tuple = (),
               where: Callable[[str], str] = lambda d: os.path.join(d, "input"),
               cwd_of: Callable[[str], str] = lambda d: d, what: str = ""):
    """One row a kind of non-file where `tool` expects a file (made at
    `where(d)`, which may set up the rest of the run): one line naming it,
    never a hang."""
    for case, make in BAD_INPUTS.items():
        if case in skip:
            continue

        @row(tool, "input not a file", f"{what}{case}", *needs)
        def _(d, make=make):
            path = where(d)
            make(path)
            r = run(command(d, path), cwd=cwd_of(d), timeout=15)
            return one_line(r, code, os.path.basename(path))


input_rows("elfshore-headless", H, lambda d, p: [HEADLESS, "--keys", p], 2,
           skip=("a pipe with no writer",), what="key script: ")
not_applicable("elfshore-pictures", "input not a file", "it reads no file: its pictures are built in")
not_applicable("elfshore-pictures", "output is an input", "it reads no file")


@row("elfshore-headless", "stop", "every stop signal mid-run", *H)
def _(d):
    for sig in STOPS:
        stopped([HEADLESS, "--passes", "100000000000", "--png", "out.png"], sig, cwd=d,
                ready=lambda: time.sleep(0.3) or True)
        expect(files_in(d) == {}, f"{signal.Signals(sig).name} left {list(files_in(d))}")
    return "by the signal, nothing left"


@row("elfshore-pictures", "stop", "every stop signal at moments over its run", *P)
def _(d):
    sheet = os.path.join(d, "sheet.png")

    def before():
        with open(sheet, "wb") as f:
            f.write(b"the old sheet")

    def whole():
        with open(sheet, "rb") as f:
            data = f.read()
        if data != b"the old sheet" and not (data.startswith(PNG_MAGIC) and data.endswith(b"IEND\xaeB`\x82")):
            return f"the sheet is neither the old one nor a whole PNG: {data[:20]!r}...{data[-12:]!r}"
    return stopped_anywhere([PICTURES, "--sheet", "sheet.png"], d, before, whole, 0.3)

for tool, needs, cases in (
        ("elfshore-headless", H, [["--passes", "1", "--png", "--state"], ["--keys", "--state"],
                                  ["--passes", "--state"], ["--start-room", "--png", "x.png"],
                                  ["--png=--state"]]),
        ("elfshore-pictures", P, [["--sheet", "--json"], ["--room", "5", "--list"], ["--draw", "draw_tree", "1", "2",
                                                                                     "--list"],
                                  ["--sheet", "--list"]])):
    binary = needs[0]
    for case in cases:
        @row(tool, "missing value", " ".join(case), *needs)
        def _(d, case=case, binary=binary):
            r = run([binary, *case], cwd=d)
            one_line(r, 2)
            expect(files_in(d) == {}, f"it wrote {list(files_in(d))}")
            return "2, nothing written"


@row("elfshore-headless", "missing value", "a file named --state, given as ./--state", *H)
def _(d):
    r = run([HEADLESS, "--passes", "1", "--png", "./--state"], cwd=d)
    expect(r.code == 0, "./--state was not written", r)
    png_at("--state")(d)
    return "0"


@row("elfshore-headless", "memory", "scripts that need more memory than there is", *H)
def _(d):
    with open(os.path.join(d, "big.keys"), "w") as f:
        f.write("R 1\n" * (4 << 20))
    r = run([HEADLESS, "--keys", "big.keys", "--state"], cwd=d, limit_memory=96 << 20)
    return one_line(r, 1, "out of memory")


@row("elfshore-headless", "memory", "a key script over 16 MiB", *H)
def _(d):
    r = run([HEADLESS, "--keys", sparse(os.path.join(d, "huge.keys"), 1 << 30)], cwd=d)
    return one_line(r, 2, "huge.keys")


not_applicable("elfshore-pictures", "memory", "it reads no input; what it draws is fixed")
for t in ("elfshore-headless", "elfshore-pictures", "picconv", "gbaheader", "elfshore-bench", "elfshore-rom-bench",
          "python3 -m art", "manifest_format.py", "keep-output.sh", "build-bench.sh", "install-deps.sh"):
    not_applicable(t, "display", "it opens no window")


# -- picconv ----------------------------------------------------------------------

C = (PICCONV,)
FAMILY = "bag"   # a small family: one picture


def small_assets(d: str) -> str:
    assets = os.path.join(d, "assets")
    os.makedirs(assets)
    shutil.copytree(os.path.join(ROOT, "assets", FAMILY), os.path.join(assets, FAMILY))
    return assets


def tables_made(d: str) -> None:
    made = files_in(os.path.join(d, "out"))
    expect(set(made) == {"picture_ops.h", "picture_index.cpp", f"pictures_{FAMILY}.cpp"}, f"made {sorted(made)}")
    no_temporaries(d)


def picconv_quiet(d):
    small_assets(d)
    return [PICCONV, "assets", "out"], tables_made


stdio_rows("picconv", C, lambda d: [PICCONV, "--help"], lambda d: [PICCONV, "missing", "out"], picconv_quiet)


@row("picconv", "output not a file", "an output name that is a pipe, a device or a link to /dev/stdout", *C)
def _(d):
    small_assets(d)
    out = os.path.join(d, "out")
    os.mkdir(out)
    for name, make in (("picture_ops.h", os.mkfifo), ("picture_index.cpp", mknod_null),
                       (f"pictures_{FAMILY}.cpp", lambda p: os.symlink("/dev/stdout", p))):
        make(os.path.join(out, name))
        before = files_in(d)
        r = run([PICCONV, "assets", "out"], cwd=d, timeout=15)
        one_line(r, 1, name)
        expect(files_in(d) == before, f"{name}: something was written")
        os.unlink(os.path.join(out, name))
    return "1, refused"


@row("picconv", "output is an input", "the output folder is the assets folder", *C)
def _(d):
    small_assets(d)
    before = files_in(d)
    r = run([PICCONV, "assets", "assets"], cwd=d)
    one_line(r, 2 if r.code == 2 else 1, "assets")
    expect(files_in(d) == before, "the assets changed")
    return f"{r.code}, refused"


def manifest_place(d: str) -> str:
    manifest = os.path.join(small_assets(d), FAMILY, "manifest.json")
    os.remove(manifest)
    return manifest


input_rows("picconv", C, lambda d, p: [PICCONV, "assets", "out"], 1, where=manifest_place, what="manifest: ")


@row("picconv", "input not a file", "a family folder that is a link to nothing", *C)
def _(d):
    small_assets(d)
    os.symlink(os.path.join(d, "gone"), os.path.join(d, "assets", "plant"))
    r = run([PICCONV, "assets", "out"], cwd=d, timeout=15)
    return one_line(r, 1, "plant")


@row("picconv", "input not a file", "a PNG that is a pipe with no writer", *C)
def _(d):
    assets = small_assets(d)
    png = [n for n in os.listdir(os.path.join(assets, FAMILY)) if n.endswith(".png")][0]
    os.remove(os.path.join(assets, FAMILY, png))
    os.mkfifo(os.path.join(assets, FAMILY, png))
    r = run([PICCONV, "assets", "out"], cwd=d, timeout=15)
    return one_line(r, 1, png)


@row("picconv", "memory", "a manifest of 1 GiB", *C)
def _(d):
    assets = small_assets(d)
    sparse(os.path.join(assets, FAMILY, "manifest.json"), 1 << 30)
    return one_line(run([PICCONV, "assets", "out"], cwd=d), 1, "manifest.json")


@row("picconv", "memory", "a manifest nested 100,000 deep", *C)
def _(d):
    assets = small_assets(d)
    with open(os.path.join(assets, FAMILY, "manifest.json"), "w") as f:
        f.write("[" * 100000 + "]" * 100000)
    return one_line(run([PICCONV, "assets", "out"], cwd=d), 1, "manifest.json")


@row("picconv", "missing value", "ASSETS with no OUT", *C)
def _(d):
    small_assets(d)
    r = run([PICCONV, "assets"], cwd=d)
    expect(r.code == 2 and "Traceback" not in r.err, "a missing OUT_DIR is not a usage error", r)
    return "2"


@row("picconv", "long name", "an output folder named with 255 bytes", *C)
def _(d):
    small_assets(d)
    r = run([PICCONV, "assets", LONG_UTF8], cwd=d)
    expect(r.code == 0, "a 255-byte folder name failed", r)
    expect(len(files_in(os.path.join(d, LONG_UTF8))) == 3, "the tables were not all written")
    return "0"


@row("picconv", "long name", "a family name too long for its table's file: the old set stays", *C)
def _(d):
    assets = small_assets(d)
    r = run([PICCONV, "assets", "out"], cwd=d)
    expect(r.code == 0, "the first conversion failed", r)
    before = files_in(os.path.join(d, "out"))
    os.rename(os.path.join(assets, FAMILY), os.path.join(assets, "f" * 250))
    r = run([PICCONV, "assets", "out"], cwd=d)
    expect(r.code == 1, "a family name too long to write was not refused", r)
    expect(files_in(os.path.join(d, "out")) == before, "the set of tables changed in part")
    no_temporaries(d)
    return "1, the old set whole"


@row("picconv", "stop", "every stop signal at moments over its run: the old set or the new one", *C)
def _(d):
    small_assets(d)
    out = os.path.join(d, "out")
    r = run([PICCONV, "assets", "out"], cwd=d)
    expect(r.code == 0, "the first conversion failed", r)
    old = files_in(out)
    r = run([PICCONV, os.path.join(ROOT, "assets"), "new"], cwd=d)
    expect(r.code == 0, "the conversion of every family failed", r)
    new = files_in(os.path.join(d, "new"))

    def before():
        shutil.rmtree(out)
        r = run([PICCONV, "assets", "out"], cwd=d)
        expect(r.code == 0, "the first conversion failed", r)

    def whole():
        now = files_in(out)
        if now != old and now != new:
            return f"a set of {len(now)} tables, neither the old {len(old)} nor the new {len(new)}"
    return stopped_anywhere([PICCONV, os.path.join(ROOT, "assets"), "out"], d, before, whole, 0.15)


# -- gbaheader ---------------------------------------------------------------------

G = (GBAHEADER,)


def rom_completed(d):
    with open(os.path.join(d, "rom.gba"), "rb") as f:
        data = f.read()
    expect(len(data) == 192 and data[0xBD] != 0, "the header was not completed")
    no_temporaries(d)


stdio_rows("gbaheader", G, lambda d: [GBAHEADER, "--help"], lambda d: [GBAHEADER, "missing.gba"],
           lambda d: (small_rom(os.path.join(d, "rom.gba")) and [GBAHEADER, "rom.gba"], rom_completed))


@row("gbaheader", "output not a file", "a ROM behind /dev/fd/3, a link to /dev/stdout, a device, a pipe", *G)
def _(d):
    rom = small_rom(os.path.join(d, "rom.gba"))
    with open(rom, "rb") as f:
        image = f.read()
    ino = os.stat(rom).st_ino
    fd = os.open(rom, os.O_RDWR | os.O_APPEND)
    try:
        one_line(run([GBAHEADER, "/dev/fd/%d" % fd], cwd=d, pass_fds=(fd,), timeout=15), 1, "/dev/fd/")
    finally:
        os.close(fd)
    os.symlink("/dev/stdout", os.path.join(d, "out.gba"))
    with open(rom, "ab") as f:
        r = run([GBAHEADER, "out.gba"], cwd=d, stdout=f, timeout=15)
    one_line(r, 1, "out.gba")
    mknod_null(os.path.join(d, "null.gba"))
    one_line(run([GBAHEADER, "null.gba"], cwd=d, timeout=15), 1, "null.gba")
    expect(is_device(os.path.join(d, "null.gba")), "the device was turned into a file")
    os.mkfifo(os.path.join(d, "pipe.gba"))
    one_line(run([GBAHEADER, "pipe.gba"], cwd=d, timeout=15), 1, "pipe.gba")
    with open(rom, "rb") as f:
        expect(f.read() == image and os.stat(rom).st_ino == ino, "the ROM behind the descriptor changed")
    return "1, refused"


@row("gbaheader", "output is an input", "--logo is the ROM", *G)
def _(d):
    small_rom(os.path.join(d, "rom.gba"))
    before = files_in(d)
    r = run([GBAHEADER, "--logo", "rom.gba", "rom.gba"], cwd=d)
    expect(r.code in (1, 2), "a logo that is the ROM was taken", r)
    expect(files_in(d) == before, "the ROM changed")
    return f"{r.code}, refused"


input_rows("gbaheader", G, lambda d, p: [GBAHEADER, p], 1, where=lambda d: os.path.join(d, "rom.gba"), what="ROM: ")
input_rows("gbaheader", G, lambda d, p: [GBAHEADER, "--logo", p, small_rom(os.path.join(d, "rom.gba"))], 1,
           what="logo: ")


@row("gbaheader", "missing value", "--logo --help; --logo with no ROM", *G)
def _(d):
    small_rom(os.path.join(d, "rom.gba"))
    before = files_in(d)
    one_line(run([GBAHEADER, "--logo", "--help"], cwd=d), 2)
    r = run([GBAHEADER, "--logo", "rom.gba"], cwd=d)
    expect(r.code == 2, "--logo took the ROM as its value and went on", r)
    expect(files_in(d) == before, "the ROM changed")
    return "2"


@row("gbaheader", "memory", "a ROM of 1 GiB", *G)
def _(d):
    return one_line(run([GBAHEADER, sparse(os.path.join(d, "big.gba"), 1 << 30)], cwd=d), 1, "big.gba")


@row("gbaheader", "long name", "a ROM named with 255 bytes", *G)
def _(d):
    small_rom(os.path.join(d, LONG_UTF8))
    r = run([GBAHEADER, LONG_UTF8], cwd=d)
    expect(r.code == 0, "a 255-byte ROM name failed", r)
    os.rename(os.path.join(d, LONG_UTF8), os.path.join(d, "rom.gba"))
    rom_completed(d)
    return "0"


@row("gbaheader", "stop", "every stop signal at moments over a 32 MiB image: the old image or the new one", *G)
def _(d):
    rom = os.path.join(d, "rom.gba")

    def before():
        small_rom(rom)
        with open(rom, "ab") as f:
            f.truncate(32 << 20)

    before()
    with open(rom, "rb") as f:
        old = f.read()
    r = run([GBAHEADER, "rom.gba"], cwd=d)
    expect(r.code == 0, "completing the image failed", r)
    with open(rom, "rb") as f:
        new = f.read()

    def whole():
        with open(rom, "rb") as f:
            data = f.read()
        if data != old and data != new:
            return f"an image of {len(data)} bytes, neither the old one nor the new one"
    return stopped_anywhere([GBAHEADER, "rom.gba"], d, before, whole, 0.1)


# -- the benches --------------------------------------------------------------------

for tool, binary in (("elfshore-bench", BENCH), ("elfshore-rom-bench", ROM_BENCH)):
    stdio_rows(tool, (binary,), lambda d, b=binary: [b, "--help"], lambda d, b=binary: [b, "--bogus"], None)

    @row(tool, "stop", "every stop signal mid-run", binary)
    def _(d, binary=binary):
        for sig in STOPS:
            stopped([binary] + (["--commit", "x"] if binary == ROM_BENCH else []), sig, cwd=d,
                    ready=lambda: time.sleep(1) or True)
        return "by the signal"
    not_applicable(tool, "output not a file", "it writes only to standard output")
    not_applicable(tool, "output is an input", "it reads no file")
    not_applicable(tool, "input not a file", "it reads no file")
    not_applicable(tool, "memory", "it reads no input; what it measures is fixed")
    not_applicable(tool, "long name", "it writes no file")
not_applicable("elfshore-bench", "missing value", "it takes no option with a value")


@row("elfshore-rom-bench", "missing value", "--commit --help", ROM_BENCH)
def _(d):
    return one_line(run([ROM_BENCH, "--commit", "--help"], cwd=d), 2)


# -- python3 -m art ---------------------------------------------------------------------

_checkout_lock = threading.Lock()
_checkout: list = []


def art_checkout() -> str:
    """One copy of the painting package and of assets/ for the rows that
    change neither."""
    with _checkout_lock:
        if not _checkout:
            base = tempfile.mkdtemp(prefix="contract-art-")
            copy_checkout(base)
            _checkout.append(base)
        return _checkout[0]


def copy_checkout(base: str) -> str:
    shutil.copytree(os.path.join(TOOLS, "art"), os.path.join(base, "tools", "art"),
                    ignore=shutil.ignore_patterns("__pycache__"))
    for module in ("manifest_format.py",):
        shutil.copy(os.path.join(TOOLS, module), os.path.join(base, "tools", module))
    shutil.copytree(os.path.join(ROOT, "assets"), os.path.join(base, "assets"))
    return base


ART = [PYTHON, "-m", "art"]
art_tools = lambda d: os.path.join(art_checkout(), "tools")


def art_quiet(d):
    out = os.path.join(d, "out")
    return ART + ["draw_tile1", "--out", out], png_at(os.path.join("out", "tiles", "tile1.png"))


stdio_rows("python3 -m art", (), lambda d: ART + ["--list"], lambda d: ART + ["--bogus"], None,
           cwd_of=art_tools)


@row("python3 -m art", "closed stdout", "a painting, which prints its progress")
def _(d):
    cmd, check = art_quiet(d)
    one_line(run(cmd, cwd=art_tools(d), close=(1,)), 1, "standard output")
    check(d)
    return "1, the PNG whole"


@row("python3 -m art", "output not a file", "the PNG's name is a pipe or a device")
def _(d):
    tiles = os.path.join(d, "out", "tiles")
    os.makedirs(tiles)
    for make in (os.mkfifo, mknod_null):
        target = os.path.join(tiles, "tile1.png")
        make(target)
        r = run(ART + ["draw_tile1", "--out", os.path.join(d, "out")], cwd=art_tools(d), timeout=30)
        expect(r.code == 1 and "Traceback" not in r.err and "tile1.png" in r.err, "not refused in one line", r)
        expect(not stat.S_ISREG(os.lstat(target).st_mode), "it was turned into a file")
        os.unlink(target)
    no_temporaries(d)
    return "1, refused"


def art_with_manifest(d: str, make: Callable[[str], None]) -> str:
    base = copy_checkout(d)
    manifest = os.path.join(base, "assets", FAMILY, "manifest.json")
    os.remove(manifest)
    make(manifest)
    return os.path.join(base, "tools")


for case, make in BAD_INPUTS.items():
    @row("python3 -m art", "input not a file", f"a manifest that is {case}")
    def _(d, make=make):
        r = run(ART + ["--list"], cwd=art_with_manifest(d, make), timeout=15)
        return one_line(r, 1, "manifest.json")


@row("python3 -m art", "memory", "a manifest of 1 GiB")
def _(d):
    r = run(ART + ["--list"], cwd=art_with_manifest(d, lambda p: sparse(p, 1 << 30)), timeout=30)
    return one_line(r, 1, "manifest.json")


@row("python3 -m art", "memory", "a manifest nested 100,000 deep")
def _(d):
    def deep(p):
        with open(p, "w") as f:
            f.write("[" * 100000 + "]" * 100000)
    return one_line(run(ART + ["--list"], cwd=art_with_manifest(d, deep), timeout=30), 1, "manifest.json")


MEMORY_SCRIPT = '''"""Stands in for a script that wants more memory than it may have."""


def repaint():
    held = []
    while True:
        held.append(bytearray(16 << 20))
'''


@row("python3 -m art", "memory", "a worker that runs out of memory")
def _(d):
    base = copy_checkout(d)
    with open(os.path.join(base, "tools", "art", "tiles", "paint_tile1.py"), "w") as f:
        f.write(MEMORY_SCRIPT)
    out = os.path.join(d, "out")
    r = run(ART + ["draw_tile1", "--out", out], cwd=os.path.join(base, "tools"), limit_memory=256 << 20)
    one_line(r, 1, "paint_tile1: out of memory")
    no_temporaries(d)
    return "1, one line"


SLOW_SCRIPT = '''"""Stands in for a long painting script: waits half way through its PNG."""
import time

from ..kit import paths
from ..kit.write_file import write_whole


def repaint():
    write_whole(paths.target("tiles", "tile1.png"), lambda f: (f.write(b"\\x89PNG"), f.flush(), time.sleep(120)))
'''


def art_slow(d: str) -> str:
    base = copy_checkout(d)
    with open(os.path.join(base, "tools", "art", "tiles", "paint_tile1.py"), "w") as f:
        f.write(SLOW_SCRIPT)
    return os.path.join(base, "tools")


def temporaries_under(folder: str) -> list:
    return [n for n in files_in(folder) if re.search(r"(^|/)\.[^/]*\.[A-Za-z0-9_]{6,8}$", n)]


for sig in STOPS:
    @row("python3 -m art", "stop", signal.Signals(sig).name)
    def _(d, sig=sig):
        tools = art_slow(d)
        out = os.path.join(d, "out")
        stopped(ART + ["draw_tile1", "--out", out], sig, cwd=tools, ready=lambda: bool(temporaries_under(out)),
                marker=out)
        expect(temporaries_under(out) == [], "a temporary file was left")
        return f"{128 + sig}, workers ended"


@row("python3 -m art", "stop", "a worker killed outright (SIGKILL)")
def _(d):
    tools = art_slow(d)
    out = os.path.join(d, "out")
    p = subprocess.Popen(ART + ["draw_tile1", "--out", out], cwd=tools, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, start_new_session=True)
    try:
        expect(wait_until(lambda: temporaries_under(out), 60), "the worker never began its PNG")
        workers = [pid for pid in processes_naming(out) if pid != p.pid]
        expect(workers, "no worker found")
        for pid in workers:
            os.kill(pid, signal.SIGKILL)
        out_text, err = p.communicate(timeout=30)
    finally:
        if p.poll() is None:
            os.killpg(p.pid, signal.SIGKILL)
    expect(p.returncode == 1 and b"Traceback" not in err, f"exit {p.returncode}: {err[-300:]!r}")
    expect(temporaries_under(out) == [], "the killed worker's temporary file was left")
    return "1, no temporary file"


for case in (["--out", "--list"], ["-j", "--list"], ["--out"]):
    @row("python3 -m art", "missing value", " ".join(case))
    def _(d, case=case):
        r = run(ART + case, cwd=art_tools(d))
        return one_line(r, 2)


@row("python3 -m art", "long name", "an --out folder named with 255 bytes")
def _(d):
    out = os.path.join(d, LONG_UTF8)
    r = run(ART + ["draw_tile1", "--out", out], cwd=art_tools(d), timeout=60)
    expect(r.code == 0, "painting into a 255-byte folder failed", r)
    png_at(os.path.join(LONG_UTF8, "tiles", "tile1.png"))(d)
    return "0"


not_applicable("python3 -m art", "output is an input", "it reads the PNGs it paints over only as the scripts "
               "ask, through the same writer; refusing them would stop every repaint")


# -- tools/manifest_format.py ---------------------------------------------------------------

FORMAT = [PYTHON, os.path.join(TOOLS, "manifest_format.py")]


def a_manifest(d: str, name: str = "m.json", spaced: bool = True) -> str:
    with open(os.path.join(ROOT, "assets", FAMILY, "manifest.json")) as f:
        text = f.read()
    path = os.path.join(d, name)
    with open(path, "w") as f:
        f.write(text.replace("\n", "\n\n") if spaced else text)
    return path


def formatted(name: str):
    def check(d):
        with open(os.path.join(d, name)) as f, open(os.path.join(ROOT, "assets", FAMILY, "manifest.json")) as g:
            expect(f.read() == g.read(), "the manifest was not formatted")
        no_temporaries(d)
    return check


stdio_rows("manifest_format.py", (), lambda d: FORMAT + ["--help"], lambda d: FORMAT + ["missing.json"], None)


@row("manifest_format.py", "closed stdout", "formatting, which names the files it formats")
def _(d):
    a_manifest(d)
    one_line(run(FORMAT + ["m.json"], cwd=d, close=(1,)), 1, "standard output")
    formatted("m.json")(d)
    return "1, the manifest whole"


@row("manifest_format.py", "output not a file", "a manifest behind /dev/fd/3, a device, a link to /dev/stdout")
def _(d):
    path = a_manifest(d)
    with open(path, "rb") as f:
        text = f.read()
    fd = os.open(path, os.O_RDWR | os.O_APPEND)
    try:
        r = run(FORMAT + ["/dev/fd/%d" % fd], cwd=d, pass_fds=(fd,), timeout=15)
    finally:
        os.close(fd)
    expect(r.code == 1 and "Traceback" not in r.err, "a manifest behind a descriptor was not refused", r)
    mknod_null(os.path.join(d, "null.json"))
    r = run(FORMAT + ["null.json"], cwd=d, timeout=15)
    expect(r.code == 1 and is_device(os.path.join(d, "null.json")), "a device was not refused", r)
    os.symlink("/dev/stdout", os.path.join(d, "out.json"))
    r = run(FORMAT + ["out.json"], cwd=d, timeout=15)
    expect(r.code == 1, "a link to /dev/stdout was not refused", r)
    with open(path, "rb") as f:
        expect(f.read() == text, "the manifest behind the descriptor changed")
    return "1, refused"


input_rows("manifest_format.py", (), lambda d, p: FORMAT + [p], 1, where=lambda d: os.path.join(d, "m.json"))


@row("manifest_format.py", "memory", "a manifest of 1 GiB")
def _(d):
    return one_line(run(FORMAT + [sparse(os.path.join(d, "big.json"), 1 << 30)], cwd=d, timeout=30), 1, "big.json")


@row("manifest_format.py", "memory", "a manifest nested 100,000 deep")
def _(d):
    with open(os.path.join(d, "deep.json"), "w") as f:
        f.write("[" * 100000 + "]" * 100000)
    return one_line(run(FORMAT + ["deep.json"], cwd=d, timeout=30), 1, "deep.json")


def big_manifest(d: str) -> str:
    """A manifest the formatter takes some seconds over."""
    path = os.path.join(d, "big.json")
    with open(path, "w") as f:
        f.write('{"pictures": [' + ", ".join('{"name": "draw_x%d", "figures": {"cells": [%s]}}'
                                          % (i, ", ".join(["[1, 2]"] * 200)) for i in range(800)) + "]}\n\n")
    return path


for sig in STOPS:
    @row("manifest_format.py", "stop", signal.Signals(sig).name)
    def _(d, sig=sig):
        path = big_manifest(d)
        with open(path, "rb") as f:
            before = f.read()
        stopped(FORMAT + ["big.json"], sig, cwd=d, ready=lambda: time.sleep(0.5) or True)
        with open(path, "rb") as f:
            after = f.read()
        expect(after == before or after.startswith(b'{\n  "pictures"'), "the manifest was left half-written")
        no_temporaries(d)
        return f"{128 + sig}, no temporary file"


not_applicable("manifest_format.py", "missing value", "its one option, --check, takes no value")
not_applicable("manifest_format.py", "output is an input", "it rewrites its input in place, by design")


@row("manifest_format.py", "long name", "a manifest named with 255 bytes")
def _(d):
    a_manifest(d, LONG_UTF8)
    r = run(FORMAT + [LONG_UTF8], cwd=d)
    expect(r.code == 0, "a 255-byte manifest name failed", r)
    formatted(LONG_UTF8)(d)
    return "0"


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


# -- tools/keep-output.sh ------------------------------------------------------------------------

KEEP = os.path.join(TOOLS, "keep-output.sh")


def kept(d: str, name: str = "kept.md") -> str:
    path = os.path.join(d, name)
    with open(path, "w") as f:
        f.write("the figures before\n")
    return path


@row("keep-output.sh", "closed stdout", "the command's output still goes to the kept file")
def _(d):
    kept(d)
    r = run([KEEP, "kept.md", "echo", "new figures"], cwd=d, close=(1,))
    expect(r.code == 0, "it failed with its own standard output closed", r)
    with open(os.path.join(d, "kept.md")) as f:
        expect(f.read() == "new figures\n", "the kept file does not hold the new figures")
    no_temporaries(d)
    return "0, kept file whole"


@row("keep-output.sh", "closed stderr", "a failing command")
def _(d):
    kept(d)
    before = files_in(d)
    r = run([KEEP, "kept.md", "sh", "-c", "echo half; exit 3"], cwd=d, close=(2,))
    expect(r.code != 0 and files_in(d) == before, "a failed command changed something", r)
    return f"{r.code}, kept file as it was"


@row("keep-output.sh", "closed stdin", "a normal run")
def _(d):
    kept(d)
    r = run([KEEP, "kept.md", "echo", "x"], cwd=d, close=(0,))
    expect(r.code == 0, "failed", r)
    return "0"


not_applicable("keep-output.sh", "full stdout", "it prints nothing on standard output: the command's goes to the file")


@row("keep-output.sh", "output not a file", "/dev/stdout, /dev/fd/3, a device, a pipe: refused before the command")
def _(d):
    log = os.path.join(d, "run.log")
    with open(log, "w") as f:
        f.write("log\n")
    ino = os.stat(log).st_ino
    marker = os.path.join(d, "ran")
    mknod_null(os.path.join(d, "null"))
    os.mkfifo(os.path.join(d, "pipe"))
    fd = os.open(log, os.O_WRONLY | os.O_APPEND)
    try:
        for target in ("/dev/stdout", "/dev/fd/%d" % fd, "null", "pipe"):
            with open(log, "ab") as out:
                r = run([KEEP, target, "touch", marker], cwd=d, stdout=out, pass_fds=(fd,), timeout=15)
            one_line(r, 1, target)
            expect(not os.path.exists(marker), f"{target}: the command ran")
    finally:
        os.close(fd)
    expect(os.stat(log).st_ino == ino, "the log behind the descriptor was renamed over")
    with open(log) as f:
        expect(f.read() == "log\n", "the log behind the descriptor was written")
    expect(is_device(os.path.join(d, "null")), "the device was turned into a file")
    return "1, refused"


not_applicable("keep-output.sh", "output is an input", "its input is a command, not a file")
not_applicable("keep-output.sh", "input not a file", "its input is a command, not a file")
not_applicable("keep-output.sh", "memory", "the command's output goes to the disk, not to memory")
not_applicable("keep-output.sh", "display", "it opens no window")

for sig in STOPS:
    @row("keep-output.sh", "stop", signal.Signals(sig).name)
    def _(d, sig=sig):
        kept(d)
        before = files_in(d)
        marker = os.path.join(d, "sleeping")
        stopped([KEEP, "kept.md", "sh", "-c", f'touch "{marker}"; exec sleep 60 # {d}'], sig, cwd=d,
                ready=lambda: os.path.exists(marker), marker=f"# {d}")
        os.remove(marker)
        expect(files_in(d) == before, "the kept file changed or a temporary file was left")
        return f"{128 + sig}, kept file as it was"


@row("keep-output.sh", "missing value", "no command")
def _(d):
    kept(d)
    return one_line(run([KEEP, "kept.md"], cwd=d), 2)


@row("keep-output.sh", "long name", "a kept file named with 255 bytes")
def _(d):
    kept(d, LONG_UTF8)
    r = run([KEEP, LONG_UTF8, "echo", "new"], cwd=d)
    expect(r.code == 0, "a 255-byte name failed", r)
    with open(os.path.join(d, LONG_UTF8)) as f:
        expect(f.read() == "new\n", "not replaced")
    no_temporaries(d)
    return "0"


# -- tools/build-bench.sh ------------------------------------------------------------------

FAKE_CMAKE = """#!/bin/sh
case "$*" in *--build*) [ -z "$FAKE_HANG" ] || { touch "$BENCH_READY"; exec sleep 300; } ;; esac
exit 0
"""


def bench_repo(d: str) -> tuple:
    """A repository holding only the bench, and stand-ins for cmake and ctest."""
    repo = os.path.join(d, "repo")
    os.makedirs(os.path.join(repo, "tools"))
    bench = os.path.join(repo, "tools", "build-bench.sh")
    for script in ("build-bench.sh", "std-streams.sh"):
        shutil.copy(os.path.join(TOOLS, script), os.path.join(repo, "tools", script))
    git = ["git", "-C", repo, "-c", "user.name=bench", "-c", "user.email=bench@localhost"]
    for args in (["init", "-q"], ["add", "."], ["commit", "-qm", "the bench"]):
        subprocess.run(git + args, check=True, capture_output=True)
    fake = os.path.join(d, "fake")
    os.mkdir(fake)
    for name, text in (("cmake", FAKE_CMAKE), ("ctest", "#!/bin/sh\nexit 0\n")):
        with open(os.path.join(fake, name), "w") as f:
            f.write(text)
        os.chmod(os.path.join(fake, name), 0o755)
    scratch = os.path.join(d, "scratch")
    os.mkdir(scratch)
    env = dict(os.environ, PATH=fake + os.pathsep + os.environ["PATH"], TMPDIR=scratch,
               BENCH_READY=os.path.join(d, "ready"))
    cpu = str(min(os.sched_getaffinity(0)))
    return [bench, "--cpus", cpu, "--jobs", "1"], env, scratch


def bench_rows():
    tool = "build-bench.sh"

    @row(tool, "closed stdout", "it has figures to print")
    def _(d):
        cmd, env, scratch = bench_repo(d)
        return one_line(run(cmd, cwd=d, close=(1,), env=env), 1, "standard output", progress=True)

    @row(tool, "full stdout", "/dev/full")
    def _(d):
        cmd, env, scratch = bench_repo(d)
        with open("/dev/full", "w") as full:
            return one_line(run(cmd, cwd=d, env=env, stdout=full), 1, "standard output", progress=True)

    @row(tool, "closed stderr", "an unknown option")
    def _(d):
        cmd, env, scratch = bench_repo(d)
        before = files_in(d)
        r = run(cmd + ["--bogus"], cwd=d, close=(2,), env=env)
        expect(r.code != 0 and files_in(d) == before, "not refused", r)
        return f"{r.code}, nothing written"

    @row(tool, "closed stdin", "a normal run")
    def _(d):
        cmd, env, scratch = bench_repo(d)
        r = run(cmd, cwd=d, close=(0,), env=env)
        expect(r.code == 0 and "| step |" in r.out, "no figures", r)
        return "0"

    for case in (["--cpus", "--jobs", "1"], ["--jobs", "--keep"], ["--cpus"]):
        @row(tool, "missing value", " ".join(case))
        def _(d, case=case):
            cmd, env, scratch = bench_repo(d)
            return one_line(run([cmd[0], *case], cwd=d, env=env), 2)

    for sig in STOPS:
        @row(tool, "stop", signal.Signals(sig).name)
        def _(d, sig=sig):
            cmd, env, scratch = bench_repo(d)
            env["FAKE_HANG"] = "1"
            stopped(cmd, sig, cwd=d, env=env, ready=lambda: os.path.exists(env["BENCH_READY"]), marker="sleep 300")
            expect(os.listdir(scratch) == [], f"the scratch clone was left: {os.listdir(scratch)}")
            return f"{128 + sig}, step ended, clone removed"
    for cond, why in (("output not a file", "it writes only to standard output"),
                      ("output is an input", "it writes only to standard output"),
                      ("input not a file", "its input is the repository's HEAD, cloned by git"),
                      ("memory", "its steps are cmake and ctest, whose memory is theirs"),
                      ("long name", "it names its own scratch files")):
        not_applicable(tool, cond, why)


bench_rows()


# -- tools/install-deps.sh ------------------------------------------------------------------

DEPS = os.path.join(TOOLS, "install-deps.sh")
stdio_rows("install-deps.sh", (), lambda d: [DEPS, "--help"], lambda d: [DEPS, "bogus"], None)
for cond, why in (("output not a file", "it writes no file"), ("output is an input", "it writes no file"),
                  ("input not a file", "it reads no file"), ("memory", "apt-get's memory is apt-get's"),
                  ("long name", "it writes no file"), ("missing value", "it takes no option with a value"),
                  ("stop", "its one long step is apt-get, which a test cannot run; a stop reaches apt-get")):
    not_applicable("install-deps.sh", cond, why)

TOOL_ORDER = ["elfshore-headless", "elfshore-pictures", "picconv", "gbaheader", "elfshore-bench", "elfshore-rom-bench",
              "python3 -m art", "manifest_format.py", "play.sh", "keep-output.sh", "build-bench.sh",
              "install-deps.sh"]


# ---- running the table ------------------------------------------------------------------

def run_row(r: Row) -> tuple:
    """(row, outcome or None, failure or None)."""
    if any(n is None for n in r.needs):
        return r, "not built", None
    d = tempfile.mkdtemp(prefix="contract-")
    if os.environ.get("CONTRACT_TRACE"):
        print(f"row: {r.tool} / {r.condition} / {r.case}", file=sys.stderr, flush=True)
    try:
        return r, r.check(d), None
    except Broken as e:
        return r, None, str(e)
    except NotHere as e:
        return r, f"skipped: {e}", None
    except Exception as e:   # a fault of the row itself still names the row
        return r, None, f"{type(e).__name__}: {e}"
    finally:
        shutil.rmtree(d, ignore_errors=True)


def run_table(rows: list) -> list:
    # The rows wait on processes, not on the CPU: several at a time even on two cores.
    workers = max(4, 2 * (os.cpu_count() or 2))
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        results = list(pool.map(run_row, rows))
    for base in _checkout:
        shutil.rmtree(base, ignore_errors=True)
    return results


class Contract(unittest.TestCase):
    def test_every_cell_has_rows_or_a_reason(self):
        for tool in TOOL_ORDER:
            for cond in CONDITIONS:
                has_rows = any(r.tool == tool and r.condition == cond for r in ROWS)
                with self.subTest(tool=tool, condition=cond):
                    self.assertTrue(has_rows != ((tool, cond) in NOT_APPLICABLE),
                                    "a cell needs rows, or a reason why the condition does not apply, not both")

    def test_every_row_holds(self):
        only = os.environ.get("CONTRACT_ONLY")   # a tool's name, to run its rows alone
        rows = [r for r in ROWS if not only or r.tool == only]
        for r, outcome, failure in run_table(rows):
            with self.subTest(tool=r.tool, condition=r.condition, case=r.case):
                if failure:
                    self.fail(failure)


def grid() -> str:
    """The table as Markdown: a line a tool, a column a condition."""
    results = run_table(ROWS)
    cells: dict = {}
    for r, outcome, failure in results:
        cells.setdefault((r.tool, r.condition), []).append("FAILS" if failure else outcome)
    lines = ["| tool | " + " | ".join(CONDITIONS) + " |", "|---" * (len(CONDITIONS) + 1) + "|"]
    for tool in TOOL_ORDER:
        row_cells = []
        for cond in CONDITIONS:
            seen = cells.get((tool, cond))
            if seen is None:
                row_cells.append("n/a")
            elif any(s == "FAILS" for s in seen):
                row_cells.append(f"**FAILS** ({seen.count('FAILS')} of {len(seen)})")
            else:
                row_cells.append("; ".join(dict.fromkeys(seen)) + (f" ({len(seen)} rows)" if len(seen) > 1 else ""))
        lines.append(f"| {tool} | " + " | ".join(row_cells) + " |")
    failures = [f"- {r.tool} / {r.condition} / {r.case}: {failure}" for r, _, failure in results if failure]
    return "\n".join(lines + ([""] + failures if failures else []))


if __name__ == "__main__":
    if sys.argv[1:] == ["--grid"]:
        print(grid())
    else:
        unittest.main()

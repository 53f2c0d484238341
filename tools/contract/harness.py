"""What the rows of the tools' contract (docs/tools.md) are made of: running a
tool as a process of its own under a condition, the checks a row makes of
what it did, the table of rows and the grid it prints. The rows themselves
live in the rows_*.py modules beside this one, a module a tool (or a family
of tools); tools/test_contract.py runs them all.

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
import select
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

from art.kit.cpus import usable_cpus
from process_watch import (HANG, Hung, alive, children, command_of, ending, finish, left_running,  # noqa: F401
                           processes_naming, wait_until)

TOOLS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROOT = os.path.dirname(TOOLS)
BUILD = os.path.abspath(os.environ.get("ELFSHORE_BUILD_DIR", os.path.join(ROOT, "build")))
# The painting package reads every PNG through this build's reader, in the
# copied checkouts the rows paint in too.
os.environ.setdefault("ART_PNGREAD", os.path.join(BUILD, "pngread"))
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
PNGREAD = built("pngread")


class Broken(AssertionError):
    """A cell that does not hold, with what was seen."""


class NotHere(Exception):
    """A row this machine cannot set up (a device node needs root)."""


class Run(NamedTuple):
    code: int
    out: str
    err: str


def run(cmd: list, *, cwd: str, close: tuple = (), env: dict | None = None, stdout=subprocess.PIPE,
        pass_fds: tuple = (), limit_memory: int = 0, limit_file_size: int = 0) -> Run:
    """Runs `cmd` with the descriptors in `close` closed, as `cmd >&-` would
    start it, its address space within `limit_memory` bytes and each file it
    writes within `limit_file_size` (as `ulimit -f`), where they are given.
    A run blocked opening a named pipe hangs, and so does one still going
    after minutes (process_watch.finish)."""
    if close:
        cmd = ["/bin/sh", "-c", 'exec "$@" ' + " ".join(f"{fd}>&-" for fd in close), "sh", *cmd]

    def limit():
        if limit_memory:
            resource.setrlimit(resource.RLIMIT_AS, (limit_memory, limit_memory))
        if limit_file_size:
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit_file_size, limit_file_size))
    p = subprocess.Popen(cmd, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=stdout,
                         stderr=subprocess.DEVNULL if 2 in close else subprocess.PIPE,
                         pass_fds=pass_fds, preexec_fn=limit if limit_memory or limit_file_size else None)
    out, err = finish(p)
    decode = lambda b: b.decode("utf-8", "replace") if isinstance(b, bytes) else (b or "")
    return Run(p.returncode, decode(out), decode(err))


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
    left = [n for n in files_in(folder)
            if re.search(r"(^|/)\.[^/]*\.(picconv-|art-[a-z0-9]{8}-)?[A-Za-z0-9_]{6,8}$", n) or n.endswith(".new")]
    expect(not left, f"temporary files left behind: {left}")


def catches(pid: int, signals) -> bool:
    """Whether process `pid` has a handler of its own for each of `signals`
    (its /proc status's SigCgt mask)."""
    try:
        with open(f"/proc/{pid}/status") as f:
            mask = next(int(line.split()[1], 16) for line in f if line.startswith("SigCgt:"))
    except (OSError, StopIteration):
        return False
    return all(mask >> (s - 1) & 1 for s in signals)


def stopped(cmd: list, sig: int, *, cwd: str, ready: Callable[[], bool] | None = None, env: dict | None = None,
            started: Callable[[], list] | None = None) -> Run:
    """Starts `cmd`, waits until `ready` (by default: until it catches every
    stop signal, for a tool that says how it was stopped), sends `sig` to it
    alone (as `kill` does), and expects it to end by that signal or with
    128 + it. `started()` gives the processes of the run's own that the stop
    must end: once the run has ended, none may still run unless on its way
    out (killed, or holding a signal that ends it)."""
    p = subprocess.Popen(cmd, cwd=cwd, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, start_new_session=True)
    if ready is None:
        ready = lambda: catches(p.pid, STOPS)  # noqa: E731
    left = []
    try:
        if not wait_until(lambda: ready() or p.poll() is not None):
            raise Broken(f"never got under way in {HANG:.0f} s")
        if p.poll() is not None:
            raise Broken(f"ended before the stop, with {p.returncode}: {p.stderr.read()[-300:]!r}")
        os.kill(p.pid, sig)
        try:
            out, err = finish(p)
        except Hung as e:
            raise Broken(f"after {signal.Signals(sig).name}: {e}") from None
        left = left_running(started()) if started else []
    finally:
        if p.poll() is None:
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()
        p.stdout.close()
        p.stderr.close()
        for pid in started() if started else ():
            if alive(pid):
                os.kill(pid, signal.SIGKILL)
    r = Run(p.returncode, out.decode(errors="replace"), err.decode(errors="replace"))
    expect(r.code in (-sig, 128 + sig), f"ended with {r.code}, not by {signal.Signals(sig).name}", r)
    expect("Traceback" not in r.err, "a traceback", r)
    expect(not left, f"left running after {signal.Signals(sig).name}: {[command_of(pid) for pid in left]}")
    return r


def pids_in(path: str) -> list:
    """The process ids a stand-in wrote into the file `path`."""
    try:
        with open(path) as f:
            return [int(pid) for pid in f.read().split()]
    except FileNotFoundError:
        return []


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
            _, err = finish(p)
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
    """Reads a named pipe to its end, as `display` reading a PNG would. Its
    reading end is open before the writer comes, so that the writer's open
    never waits (a wait there is what a hang looks like)."""

    def __init__(self, path: str):
        super().__init__(daemon=True)
        self.path, self.data = path, b""
        os.mkfifo(path)
        self.fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
        self.start()

    def run(self):
        # No end of file (POLLHUP) until a writer has come and gone.
        poll = select.poll()
        poll.register(self.fd, select.POLLIN)
        chunks = []
        try:
            while True:
                poll.poll()
                try:
                    chunk = os.read(self.fd, 1 << 16)
                except BlockingIOError:
                    continue
                if not chunk:
                    break
                chunks.append(chunk)
        finally:
            os.close(self.fd)
            self.data = b"".join(chunks)

    def collect(self) -> bytes:
        self.join(HANG)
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
              "output is an input", "input not a file", "stop", "missing value", "memory", "display", "long name",
              "help", "option twice", "missing file", "unknown name", "settings", "dependency fails",
              "two runs at once", "name not UTF-8"]
NOT_APPLICABLE: dict = {}
# A case of a condition that the tool's other rows hold it to but that
# cannot arise for it: (tool, condition, case) -> why.
NOT_APPLICABLE_CASES: dict = {}


def row(tool: str, condition: str, case: str, *needs):
    assert condition in CONDITIONS, condition

    def add(check):
        ROWS.append(Row(tool, condition, case, check, needs))
        return check
    return add


def not_applicable(tool: str, condition: str, why: str, case: str | None = None) -> None:
    """`condition` does not apply to `tool`, for the reason `why`; with
    `case`, only that case of it does not (the cell has rows of its own)."""
    assert condition in CONDITIONS, condition
    if case is None:
        NOT_APPLICABLE[(tool, condition)] = why
    else:
        NOT_APPLICABLE_CASES[(tool, condition, case)] = why


def stdio_rows(tool: str, needs: tuple, printing: Callable[[str], list], failing: Callable[[str], list],
               quiet: Callable[[str], tuple] | None, cwd_of: Callable[[str], str] = lambda d: d,
               env: Callable[[str], dict | None] = lambda d: None, name: str | None = None,
               full_reason: str | None = "No space left on device"):
    """The standard-stream rows every tool has: `printing(d)` prints on
    standard output and succeeds; `failing(d)` fails with a message;
    `quiet(d)` gives (command, check of the scratch folder) for a run that
    writes a file and prints nothing. A full standard output is told with
    the system's reason, `full_reason` (None: a shell script's printf
    cannot learn it)."""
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
        return one_line(r, 1, "standard output", *[full_reason] if full_reason else [])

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


def help_row(tool: str, cmd: list, usage: str, *needs) -> None:
    """The row of `cmd` (the tool's --help): its usage, whose first line is
    `usage`, on standard output and nothing else, status 0."""
    @row(tool, "help", "--help", *needs)
    def _(d):
        r = run(cmd, cwd=d)
        expect(r.code == 0 and r.out.startswith(usage + "\n") and r.err == "",
               "--help is not the usage on standard output with status 0", r)
        return "0, usage on stdout"


def python_bench_rows(tool: str, cmd: list, help_ends: str) -> None:
    """The "help" and "dependency fails" rows of a Python bench, `cmd`
    its command: its usage on standard output, ending whole in
    `help_ends`, and a run on the standard library alone (python3 -S)."""
    @row(tool, "help", "--help")
    def _(d):
        r = run(cmd + ["--help"], cwd=d)
        expect(r.code == 0 and r.err == "" and r.out.startswith(f"usage: {tool}"), "no usage on standard output", r)
        expect(" ".join(r.out.split()).endswith(help_ends), "the help does not end whole", r)
        return "0, usage on stdout"

    @row(tool, "dependency fails", "a Python without its site packages (python3 -S): no image library, no numpy")
    def _(d):
        r = run([PYTHON, "-S"] + cmd[1:] + ["--help"], cwd=d)
        expect(r.code == 0 and r.out.startswith(f"usage: {tool}"), "it needs a module beyond the standard library", r)
        return "0: it uses the standard library alone"


# A frame of a traceback past a code's first instruction (line 0): one in
# a file of the tools' (not Python's frozen start-up code, "<frozen site>",
# nor a library's) is a KeyboardInterrupt raised once the tool's lines run.
FRAME = re.compile(r'File "([^"<][^"]*)", line ([1-9][0-9]*)')
START_STOPS = 40


def python_start_stop_row(tool: str, what: str, cmd: Callable[[str], list], cwd: Callable[[str], str] = lambda d: d,
                          env: Callable[[str], dict | None] = lambda d: None, *needs) -> None:
    """The "stop" row of a Python tool's start: SIGINT sent at START_STOPS
    moments spread over the time `cmd(d)` takes to start and end, each run
    anew. A Ctrl-C that comes while Python itself starts is Python's
    (docs/tools.md says what it does); from the tool's first line on it is
    the tool's, so no traceback may pass through a file of the tools'."""
    @row(tool, "stop", f"SIGINT at {START_STOPS} moments of the start-up of {what}: no traceback through its own "
         "files", *needs)
    def _(d):
        command, where, environ = cmd(d), cwd(d), env(d)
        begun = time.monotonic()
        whole = run(command, cwd=where, env=environ)
        span = (time.monotonic() - begun) * 1.2
        expect("Traceback" not in whole.err, "a traceback without a stop", whole)
        outcomes = set()
        for i in range(START_STOPS):
            p = subprocess.Popen(command, cwd=where, env=environ, stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            time.sleep(span * i / START_STOPS)
            p.send_signal(signal.SIGINT)
            _, err = finish(p)
            err = err.decode(errors="replace")
            own = [m.group(0) for m in FRAME.finditer(err)
                   if any(os.path.realpath(m.group(1)).startswith(os.path.realpath(top) + os.sep)
                          for top in (TOOLS, where))]
            expect(not own, f"a traceback through its own file after SIGINT at {span * i / START_STOPS:.3f} s: "
                            f"{own[:2]}", Run(p.returncode, "", err))
            outcomes.add(p.returncode)
        return f"no traceback of its own ({', '.join(map(str, sorted(outcomes)))})"


def png_at(path: str) -> Callable[[str], None]:
    def check(d):
        with open(os.path.join(d, path), "rb") as f:
            data = f.read()
        expect(data.startswith(PNG_MAGIC), f"{path} is no PNG: {data[:40]!r}")
        no_temporaries(d)
    return check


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
            r = run(command(d, path), cwd=cwd_of(d))
            return one_line(r, code, os.path.basename(path))


# -- what several tools' rows share ---------------------------------------------

FAMILY = "bag"   # a small family: one picture


def small_assets(d: str) -> str:
    assets = os.path.join(d, "assets")
    os.makedirs(assets)
    shutil.copytree(os.path.join(ROOT, "assets", FAMILY), os.path.join(assets, FAMILY))
    return assets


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


TOOL_ORDER = ["elfshore-headless", "elfshore-pictures", "picconv", "pngread", "gbaheader", "elfshore-bench",
              "elfshore-rom-bench", "python3 -m art", "manifest_format.py", "bench_manifest_reader.py",
              "bench_png_reader.py", "play.sh", "keep-output.sh", "build-bench.sh", "install-deps.sh", "fuzz/run.sh"]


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
    except (Broken, Hung) as e:
        return r, None, str(e)
    except NotHere as e:
        return r, f"skipped: {e}", None
    except Exception as e:   # a fault of the row itself still names the row
        return r, None, f"{type(e).__name__}: {e}"
    finally:
        shutil.rmtree(d, ignore_errors=True)


def run_table(rows: list) -> list:
    # The rows wait on processes, not on the CPU: several at a time even on
    # two cores, two a core this run may use (not a core of the machine: a
    # run under taskset, or in a container given a few, has only those).
    workers = max(4, 2 * usable_cpus())
    with concurrent.futures.ThreadPoolExecutor(workers) as pool:
        results = list(pool.map(run_row, rows))
    for base in _checkout:
        shutil.rmtree(base, ignore_errors=True)
    _checkout.clear()
    return results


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
                cases_na = sum(1 for t, c, _ in NOT_APPLICABLE_CASES if (t, c) == (tool, cond))
                row_cells.append("; ".join(dict.fromkeys(seen)) + (f" ({len(seen)} rows)" if len(seen) > 1 else "")
                                 + (f"; n/a: {cases_na} {'case' if cases_na == 1 else 'cases'}" if cases_na else ""))
        lines.append(f"| {tool} | " + " | ".join(row_cells) + " |")
    failures = [f"- {r.tool} / {r.condition} / {r.case}: {failure}" for r, _, failure in results if failure]
    return "\n".join(lines + ([""] + failures if failures else []))

"""The contract's rows for tools/bench_png_reader.py."""
from __future__ import annotations

import bench_png_reader

from .harness import *  # noqa: F401,F403  the rows' kit


# -- tools/bench_png_reader.py ---------------------------------------------------------

TOOL = "bench_png_reader.py"
BENCH_PNG = [PYTHON, os.path.join(TOOLS, "bench_png_reader.py")]
N = (PNGREAD,)
PNGS = 4   # the PNGs a run makes: two pictures, two with a private chunk
# A line of figures: the reading, two sizes (each its files' MB and seconds),
# the ratio and the ratio over the table's first line's.
FIGURES = re.compile(r"(pngread, split|png_reader\.read|md5sum|pngread) +\S+ +[0-9.]+ +[0-9.]+ +\S+ +[0-9.]+"
                     r" +[0-9.]+ +[0-9.]+x +([0-9.]+)x")

stdio_rows(TOOL, (), lambda d: BENCH_PNG + ["--help"], lambda d: BENCH_PNG + ["--bogus"], None)


def scratch(d: str, name: str = "tmp") -> str:
    """The folder a run makes its PNGs in (its TMPDIR), empty."""
    tmp = os.path.join(d, name)
    os.mkdir(tmp)
    return tmp


def pngs_in(tmp: str) -> int:
    """How many PNGs the runs have begun in their folders in `tmp` so far."""
    return sum(n.endswith(".png") for base, _, names in os.walk(tmp) if os.path.basename(base).startswith(
        "bench_png_reader-") for n in names)


def anything_in(tmp: str) -> bool:
    """Whether anything at all is in `tmp`: the run's folder, or the probe
    file Python writes and removes as it first picks TMPDIR."""
    try:
        return bool(os.listdir(tmp))
    except FileNotFoundError:
        return False


def env_with(tmp: str, **settings) -> dict:
    return {**os.environ, "ART_PNGREAD": PNGREAD or "", "TMPDIR": tmp, **settings}


def all_figures(r: Run) -> None:
    """A whole run: status 0, every line of figures once, each baseline's
    ratio over its own 1.00x, and nothing on standard error."""
    expect(r.code == 0 and r.err == "", "the run failed", r)
    lines = {m.group(1): m.group(2) for m in map(FIGURES.match, r.out.splitlines()) if m}
    expect(sorted(lines) == sorted(["pngread, split", "png_reader.read", "md5sum", "pngread"]),
           f"lines of figures {sorted(lines)}, not one a reading", r)
    expect(lines["pngread, split"] == lines["md5sum"] == "1.00", "a baseline is not 1.00x against itself", r)


def left_in(tmp: str) -> None:
    left = [os.path.relpath(os.path.join(base, n), tmp) for base, dirs, names in os.walk(tmp) for n in dirs + names]
    expect(not left, f"left in its temporary folder: {left}")


STOP_MOMENTS = [
    # when the stop comes: what the row waits for in TMPDIR
    ("the moment anything is in TMPDIR (its folder, or Python's probe file)", anything_in),
    ("once its first PNG is begun", lambda tmp: pngs_in(tmp) >= 1),
    ("once all its PNGs are begun (it reads or measures)", lambda tmp: pngs_in(tmp) >= PNGS),
]


@row(TOOL, "stop", "every stop signal: " + "; ".join(moment for moment, _ in STOP_MOMENTS), *N)
def _(d):
    for sig in STOPS:
        for i, (moment, ready) in enumerate(STOP_MOMENTS):
            tmp = os.path.join(d, f"tmp-{signal.Signals(sig).name}-{i}")
            os.mkdir(tmp)
            r = stopped(BENCH_PNG, sig, cwd=d, env=env_with(tmp), ready=lambda: ready(tmp),
                        started=lambda: processes_naming(tmp))
            expect(r.err == f"{TOOL}: stopped by {signal.Signals(sig).name}\n",
                   f"{moment}: not one line naming the stop", r)
            left_in(tmp)
    return "by the signal, one line, its folder removed, no reader left"


# Loaded by the bench's Python (a sitecustomize on PYTHONPATH): sends the
# bench STOP_SIGNAL at an instant no row could hit by the clock. "probe":
# as Python is about to remove the probe file it writes in TMPDIR the first
# time it picks it; "folder": as tempfile.mkdtemp returns the folder it made.
STOP_AT = """import os
import sys

_at, _sig = os.environ["STOP_AT"], int(os.environ["STOP_SIGNAL"])


def _stop():
    _stop.done = True
    os.kill(os.getpid(), _sig)
    (lambda: None)()   # a call of Python's own: where a handler of the signal runs


_stop.done = False
if _at == "probe":
    def _hook(event, args):
        if event == "os.remove" and not _stop.done and "bench_png_reader-" not in os.fsdecode(args[0]):
            _stop()
    sys.addaudithook(_hook)
else:
    def _profile(frame, event, arg):
        if event == "return" and frame.f_code.co_name == "mkdtemp" and frame.f_code.co_filename.endswith("tempfile.py"):
            sys.setprofile(None)
            _stop()
    sys.setprofile(_profile)
"""


@row(TOOL, "stop", "every stop signal at the instant its folder is made, and as Python removes its probe file "
     "in TMPDIR", *N)
def _(d):
    site = os.path.join(d, "site")
    os.mkdir(site)
    with open(os.path.join(site, "sitecustomize.py"), "w") as f:
        f.write(STOP_AT)
    for sig in STOPS:
        for at in ("folder", "probe"):
            tmp = scratch(d, f"tmp-{signal.Signals(sig).name}-{at}")
            r = run(BENCH_PNG, cwd=d, env=env_with(tmp, PYTHONPATH=site, STOP_AT=at, STOP_SIGNAL=str(int(sig))))
            expect(r.code in (-sig, 128 + sig) and r.err == f"{TOOL}: stopped by {signal.Signals(sig).name}\n",
                   f"{at}: not stopped by {signal.Signals(sig).name} in one line", r)
            left_in(tmp)
    return "by the signal, one line, nothing left in TMPDIR"


python_bench_rows(TOOL, BENCH_PNG, "Takes no options; runs for a few seconds.")


@row(TOOL, "dependency fails", "the PNG reader missing (ART_PNGREAD names nothing); md5sum not on PATH", *N)
def _(d):
    gone = os.path.join(d, "gone", "pngread")
    bare = os.path.join(d, "bin")
    os.mkdir(bare)
    for settings, says in (
            ({"ART_PNGREAD": gone}, f"{TOOL}: the PNG reader {gone} is missing: build it with make build"),
            ({"PATH": bare}, f"{TOOL}: no md5sum on PATH")):
        tmp = os.path.join(d, "tmp-" + "-".join(settings))
        os.mkdir(tmp)
        r = run(BENCH_PNG, cwd=d, env=env_with(tmp, **settings))
        one_line(r, 1, says)
        expect(r.out == "", "it printed figures all the same", r)
        left_in(tmp)
    return "1, one line, before any figure"


def counting_reader(d: str, works: int, fails: str) -> str:
    """A reader that is pngread for its first `works` readings and then runs
    `fails` (a shell command) instead: it counts its calls in a file."""
    count = os.path.join(d, "readings")
    return reader_script(d, f'n=$(cat "{count}" 2>/dev/null || echo 0); n=$((n + 1)); echo "$n" > "{count}"\n'
                            f'[ "$n" -le {works} ] && exec "{PNGREAD}" "$@"\n{fails}')


# Its readings, in turn: the four PNGs read back as made (png_reader.read),
# then for the first table 2 x RUNS bare readings and as many of
# png_reader.read, then for the second 2 x RUNS of pngread alone.
RUNS = bench_png_reader.RUNS
MIDWAY = [
    # the case, the readings that work before it fails, what it does then, what the line says after
    # "failed on " and the run's folder
    ("in its first bare reading", 4, "echo 'pngread: worn out' >&2; exit 3",
     "picture-240x160.png: ended with status 3: pngread: worn out"),
    ("in its first timed png_reader.read, by a signal", 4 + 2 * RUNS, "kill -SEGV $$",
     "picture-240x160.png: ended by signal 11 (SIGSEGV) and said nothing"),
    ("in its first pass over a chunk", 4 + 4 * RUNS, "printf 'pngread: \\001 \\377' >&2; exit 4",
     "chunk-7500000.png: ended with status 4: pngread: \\x01 \\xff"),
]

for case, works, fails, says in MIDWAY:
    @row(TOOL, "dependency fails", f"the PNG reader works {works} times, then fails {case}", *N)
    def _(d, works=works, fails=fails, says=says):
        reader = counting_reader(d, works, fails)
        tmp = scratch(d)
        r = run(BENCH_PNG, cwd=d, env=env_with(tmp, ART_PNGREAD=reader))
        one_line(r, 1, f"{TOOL}: the PNG reader {reader} failed on {tmp}/bench_png_reader-", f"/{says}")
        left_in(tmp)
        return "1, one line naming the reader, the PNG and how it ended"


def md5sum_on_path(d: str, body: str) -> str:
    """A PATH whose md5sum is a shell script of `body`: its folder first."""
    folder = os.path.join(d, "bin")
    os.mkdir(folder)
    with open(os.path.join(folder, "md5sum"), "w") as f:
        f.write("#!/bin/sh\n" + body + "\n")
    os.chmod(os.path.join(folder, "md5sum"), 0o755)
    return folder + os.pathsep + os.environ.get("PATH", "")


for case, body, says in (
        # what it says after the PNG it was run on
        ("fails", 'echo "md5sum: $1: Input/output error" >&2; exit 1',
         (": ended with status 1: md5sum: ", "/chunk-7500000.png: Input/output error")),
        ("is killed", "kill -KILL $$", (": ended by signal 9 (SIGKILL) and said nothing",))):
    @row(TOOL, "dependency fails", f"the md5sum on PATH {case}", *N)
    def _(d, body=body, says=says):
        tmp = scratch(d)
        r = run(BENCH_PNG, cwd=d, env=env_with(tmp, PATH=md5sum_on_path(d, body)))
        one_line(r, 1, f"{TOOL}: md5sum ({d}/bin/md5sum) failed on {tmp}/bench_png_reader-",
                 "/chunk-7500000.png" + says[0], *says[1:])
        left_in(tmp)
        return "1, one line naming md5sum, the PNG and how it ended"


for limit, name in ((16 << 20, "chunk-60000000.png"), (4 << 10, "picture-240x160.png")):
    @row(TOOL, "dependency fails", f"its PNGs cannot be written: a file-size limit of {limit >> 10} KiB "
         f"(ulimit -f), which {name} outgrows", *N)
    def _(d, limit=limit, name=name):
        tmp = scratch(d)
        r = run(BENCH_PNG, cwd=d, env=env_with(tmp), limit_file_size=limit)
        one_line(r, 1, f"{TOOL}: {tmp}/bench_png_reader-", f"/{name}: File too large")
        expect(r.out == "", "it printed figures all the same", r)
        left_in(tmp)
        return "1, one line naming the PNG and the reason"


def reader_script(d: str, body: str, mode: int = 0o755) -> str:
    path = os.path.join(d, "reader")
    with open(path, "w") as f:
        f.write("#!/bin/sh\n" + body + "\n")
    os.chmod(path, mode)
    return path


def folder(d: str) -> str:
    path = os.path.join(d, "reader")
    os.mkdir(path)
    return path


def checkout(d: str) -> str:
    """A checkout of the bench (with the manifest bench, whose timing it
    shares), the painting package and the PNG maker, with
    no build: the bench's path."""
    base = os.path.join(d, "checkout")
    shutil.copytree(os.path.join(TOOLS, "art"), os.path.join(base, "tools", "art"),
                    ignore=shutil.ignore_patterns("__pycache__"))
    for module in ("manifest_format.py", "bench_manifest_reader.py", "bench_png_reader.py"):
        shutil.copy(os.path.join(TOOLS, module), os.path.join(base, "tools"))
    os.makedirs(os.path.join(base, "tests", "png_language"))
    shutil.copy(os.path.join(ROOT, "tests", "png_language", "png_bytes.py"),
                os.path.join(base, "tests", "png_language"))
    return os.path.join(base, "tools", "bench_png_reader.py")


NO_PROGRAM = "is no program this user may run"
READERS = [
    # the case, the reader ART_PNGREAD names (made in the row's folder), what the one line says after
    # "the PNG reader READER"
    ("a folder", folder, (NO_PROGRAM,)),
    ("a file no one may run", lambda d: reader_script(d, "", 0o644), (NO_PROGRAM,)),
    ("a reader ended by SIGSEGV", lambda d: reader_script(d, "kill -SEGV $$"),
     ("failed on ", "picture-240x160.png: ended by signal 11 (SIGSEGV)")),
    ("a reader that prints a row a word short", lambda d: reader_script(d, "printf '2 2\\n0421 0421\\n0421\\n'"),
     ("failed on ", "picture-240x160.png: printed 1 word on row 2 of 2, not 2")),
    ("a reader that prints another picture", lambda d: reader_script(d, "printf '2 2\\n0421 0421\\n0421 -\\n'"),
     ("picture-240x160.png as other pixels than it holds",)),
]

for case, make, says in READERS:
    @row(TOOL, "settings", f"ART_PNGREAD names {case}")
    def _(d, make=make, says=says):
        reader = make(d)
        tmp = scratch(d)
        r = run(BENCH_PNG, cwd=d, env=env_with(tmp, ART_PNGREAD=reader))
        one_line(r, 1, f"{TOOL}: the PNG reader {reader} ", *says)
        expect(r.out == "", "it printed figures all the same", r)
        left_in(tmp)
        return "1, one line naming the reader, before any figure"


@row(TOOL, "settings", "ART_PNGREAD empty, as if not set: the checkout's build/pngread (a checkout with no build)")
def _(d):
    bench = checkout(d)
    tmp = scratch(d)
    r = run([PYTHON, bench], cwd=d, env=env_with(tmp, ART_PNGREAD=""))
    one_line(r, 1, f"{TOOL}: the PNG reader {os.path.join(d, 'checkout', 'build', 'pngread')} is missing")
    expect(r.out == "", "it printed figures all the same", r)
    return "1, one line naming build/pngread"


@row(TOOL, "name not UTF-8", "a whole run whose temporary folder is named in bytes not UTF-8, and a missing "
     "reader in such a folder", *N)
def _(d):
    tmp = scratch(d, "tmp\udcff")
    r = run(BENCH_PNG, cwd=d, env=env_with(tmp))
    all_figures(r)
    left_in(tmp)
    gone = os.path.join(d, "reader\udcff", "pngread")
    for env, shown in (({"PYTHONIOENCODING": "utf-8"}, "reader\ufffd"),
                       ({"PYTHONIOENCODING": "ascii"}, "reader\\udcff")):
        r = run(BENCH_PNG, cwd=d, env=env_with(tmp, ART_PNGREAD=gone, **env))
        one_line(r, 1, os.path.join(d, shown, "pngread") + " is missing")
        expect(r.out == "", "it printed figures all the same", r)
    return "0, whole; 1, one line naming the reader"


@row(TOOL, "two runs at once", "two whole runs in one temporary folder", *N)
def _(d):
    tmp = scratch(d)
    with concurrent.futures.ThreadPoolExecutor(2) as pool:
        runs = list(pool.map(lambda _: run(BENCH_PNG, cwd=d, env=env_with(tmp)), range(2)))
    for r in runs:
        all_figures(r)
    left_in(tmp)
    return "0 and 0, each whole, its PNGs removed"


not_applicable(TOOL, "option twice", "it takes no option but --help")
not_applicable(TOOL, "missing value", "it takes no option with a value")
not_applicable(TOOL, "missing file", "it is given no file: it makes the PNGs it reads; a missing reader is a "
                                     "dependency row")
not_applicable(TOOL, "unknown name", "it takes no names")
not_applicable(TOOL, "output not a file", "it writes only to standard output, and its PNGs into a temporary "
                                          "folder of its own")
not_applicable(TOOL, "output is an input", "it is given no file to write")
not_applicable(TOOL, "input not a file", "it is given no file; a reader that is no program is a settings row")
not_applicable(TOOL, "memory", "what it makes and reads is fixed: pictures of at most 640 x 480 and a chunk of "
                               "60 MB written a piece at a time; pngread's rows hold its bound")
not_applicable(TOOL, "long name", "it names every file it makes itself, in a temporary folder")
not_applicable(TOOL, "display", "it opens no window")


python_start_stop_row(TOOL, "--help", lambda d: BENCH_PNG + ["--help"])

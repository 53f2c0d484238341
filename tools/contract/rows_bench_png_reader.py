"""The contract's rows for tools/bench_png_reader.py."""
from __future__ import annotations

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


def made_in(tmp: str) -> int:
    """How many files the runs have made in `tmp` so far."""
    return sum(len(names) for _, _, names in os.walk(tmp))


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


@row(TOOL, "stop", "every stop signal while the PNGs are made, and while it measures", *N)
def _(d):
    for sig in STOPS:
        for made in (1, PNGS):
            tmp = os.path.join(d, f"tmp-{signal.Signals(sig).name}-{made}")
            os.mkdir(tmp)
            r = stopped(BENCH_PNG, sig, cwd=d, env=env_with(tmp), ready=lambda: made_in(tmp) >= made,
                        started=lambda: processes_naming(tmp))
            expect(r.err == f"{TOOL}: stopped by {signal.Signals(sig).name}\n", "not one line naming the stop", r)
            left_in(tmp)
    return "by the signal, one line, its PNGs removed, no reader left"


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

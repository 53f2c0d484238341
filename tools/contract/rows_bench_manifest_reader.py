"""The contract's rows for tools/bench_manifest_reader.py."""
from __future__ import annotations

from .harness import *  # noqa: F401,F403  the rows' kit


# -- tools/bench_manifest_reader.py ---------------------------------------------------------

TOOL = "bench_manifest_reader.py"
BENCH_READER = [PYTHON, os.path.join(TOOLS, "bench_manifest_reader.py")]

stdio_rows(TOOL, (), lambda d: BENCH_READER + ["--help"], lambda d: BENCH_READER + ["--bogus"], None)


@row(TOOL, "stop", "every stop signal mid-run")
def _(d):
    for sig in STOPS:
        r = stopped(BENCH_READER, sig, cwd=d)
        expect(r.err == f"{TOOL}: stopped by {signal.Signals(sig).name}\n", "not one line naming the stop", r)
    return "by the signal, one line"


python_bench_rows(TOOL, BENCH_READER, "Takes no options; runs for about a minute.")


def checkout_named(d: str, name: bytes, manifest: bytes) -> str:
    """A checkout of the bench, the formatter, the painting kit and one
    family, in a folder named `name`, the family's manifest `manifest`;
    the bench's path."""
    base = os.path.join(d, os.fsdecode(name))
    tools = os.path.join(base, "tools")
    shutil.copytree(os.path.join(TOOLS, "art"), os.path.join(tools, "art"),
                    ignore=shutil.ignore_patterns("__pycache__"))
    for module in ("manifest_format.py", "bench_manifest_reader.py"):
        shutil.copy(os.path.join(TOOLS, module), tools)
    family = os.path.join(base, "assets", FAMILY)
    os.makedirs(family)
    with open(os.path.join(family, "manifest.json"), "wb") as f:
        f.write(manifest)
    return os.path.join(tools, "bench_manifest_reader.py")


@row(TOOL, "name not UTF-8", "a broken manifest in a checkout whose folder is named in bytes not UTF-8")
def _(d):
    bench = checkout_named(d, b"checkout\xff", b'{"pictures": [}')
    for env, shown in (({"PYTHONIOENCODING": "utf-8"}, "checkout\ufffd"),
                       ({"PYTHONIOENCODING": "ascii"}, "checkout\\udcff")):
        r = run([PYTHON, bench], cwd=d, env={**os.environ, **env})
        one_line(r, 1, shown, "manifest.json:1:15: not JSON: expecting a value")
        expect(r.out == "", "it printed figures before it found the manifest broken", r)
    return "1, one line naming the manifest, before any figure"


not_applicable(TOOL, "dependency fails", "it runs no program: it reads and measures in Python alone",
               case="a program it uses fails midway")
not_applicable(TOOL, "dependency fails", "it writes no file, only standard output (the full stdout row)",
               case="a file it writes cannot be written")
not_applicable(TOOL, "option twice", "it takes no option but --help")
not_applicable(TOOL, "missing value", "it takes no option with a value")
not_applicable(TOOL, "missing file", "it is given no file: it reads the checkout's own manifests")
not_applicable(TOOL, "unknown name", "it takes no names")
not_applicable(TOOL, "settings", "it reads no environment setting and no make variable")
not_applicable(TOOL, "two runs at once", "it writes no file")
not_applicable(TOOL, "output not a file", "it writes only to standard output")
not_applicable(TOOL, "output is an input", "it writes no file")
not_applicable(TOOL, "input not a file", "it is given no file; the checkout's manifests are read by the formatter's "
                                         "reader, whose rows hold it")
not_applicable(TOOL, "memory", "what it reads and measures is fixed: its own texts and the checkout's manifests, "
                               "read within the readers' bound")
not_applicable(TOOL, "long name", "it writes no file")
not_applicable(TOOL, "display", "it opens no window")


python_start_stop_row(TOOL, "--help", lambda d: BENCH_READER + ["--help"])

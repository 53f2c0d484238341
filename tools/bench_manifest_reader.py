"""Measures how fast the picture manifests are read and formatted: that each
reader's time grows with the text (8 times the text, about 8 times the
time), and what the formatter's --check of every manifest in assets/ costs
against json.load of the same files.

    /usr/bin/python3 tools/bench_manifest_reader.py      (`make bench` runs it)

The readers are tools/art/kit/manifest_text.py's: `exact`, which judges
every text the quick reading doubts and names its first fault; `parse`, the
formatter's, and `load`, the painting package's, which read a text plainly
in the language through the json module and any other through `exact`;
and `format`, the formatter's whole work on a text: `parse`, then the
layout. Each reads texts of N and of 8N small objects, with LF line ends, with CRLF,
and with a \\u escape in every string (which `parse` hands to `exact`).
json.loads reads the same texts first: its time grows with the text, so its
ratio is what this machine gives such a reader, its caches, memory and load
included (on a busy machine well over 8), and "against json" is each
reader's ratio over that one: about 1 or less for a reader whose time grows
with the text, 8 for one whose time grew with its square. Each time is the
best of a few runs taken in turns, so that a busy machine tells less. Takes
no options; runs for about a minute.
"""
if __name__ == "__main__":   # before anything else runs: a stop waits until the handlers are in place (run_tool)
    import _signal   # the interpreter's own, loaded as it starts: the block loads nothing
    try:
        _signal.pthread_sigmask(_signal.SIG_BLOCK, {_signal.SIGINT, _signal.SIGTERM, _signal.SIGHUP, _signal.SIGQUIT})
    except KeyboardInterrupt:   # a Ctrl-C that came just before the block: held now, as a later one is
        _signal.raise_signal(_signal.SIGINT)

import gc
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import manifest_format  # noqa: E402
from art.kit import manifest_text  # noqa: E402
from art.messages import run_tool  # noqa: E402

PROG = "bench_manifest_reader.py"
SMALL = 10000    # objects in the smaller text; the larger holds 8 times as many
RUNS = 3


def manifest(objects: int, between: str, name: str) -> str:
    items = ("," + between).join('{"name": "%s%d", "frame": [4, 3], "anchor": [0, -1], "mode": "opaque"}'
                                 % (name, i) for i in range(objects))
    return '{"pictures": [], "items": [' + between + items + between + "]}" + between


READERS = {
    "json.loads": json.loads,
    "exact": lambda text: manifest_text.exact(text, "bench"),
    "parse": lambda text: manifest_text.parse(text, "bench"),
    "load": lambda text: manifest_text.load_text(text, "bench"),
    "format": lambda text: manifest_format.format_text(text, "bench"),
}

TEXTS = [
    # what, line end between items, the start of every name, the readers
    ("LF", "\n", "draw_x", ["json.loads", "exact", "parse", "load", "format"]),
    ("CRLF", "\r\n", "draw_x", ["json.loads", "exact", "parse", "load", "format"]),
    ("escapes", "\n", "\\u00e9", ["json.loads", "parse", "load", "format"]),   # parse: exact
]


def best(*works, runs: int = RUNS) -> list:
    """The least time each of `works` takes in `runs` runs, in seconds; the
    runs taken in turns, so that a load that comes and goes falls on each
    alike."""
    least = [float("inf")] * len(works)
    for _ in range(runs):
        for i, work in enumerate(works):
            gc.collect()
            start = time.perf_counter()
            work()
            least[i] = min(least[i], time.perf_counter() - start)
    return least


def growth() -> None:
    print(f"{'reader':10} {'text':8} {'N objects':>10} {'MB':>5} {'s':>7} {'8N objects':>11} {'MB':>5} {'s':>7}"
          f" {'ratio':>6} {'against json':>13}")
    for what, between, name, readers in TEXTS:
        small, large = manifest(SMALL, between, name), manifest(8 * SMALL, between, name)
        linear = None
        for reader in readers:
            read = READERS[reader]
            times = best(lambda: read(small), lambda: read(large))
            ratio = times[1] / times[0]
            linear = linear or ratio
            print(f"{reader:10} {what:8} {SMALL:10} {len(small) / 1e6:5.2f} {times[0]:7.3f} {8 * SMALL:11}"
                  f" {len(large) / 1e6:5.2f} {times[1]:7.3f} {ratio:5.1f}x {ratio / linear:12.2f}x")
    print("(ratio: the time of 8 times the text over the time of the text: 8 where the time grows with the text\n"
          " and nothing else weighs; against json: that over json.loads's ratio, about 1 or less where the time\n"
          " grows with the text, 8 where it grows with its square)")


def against_json(files: list) -> None:
    size = sum(os.path.getsize(f) for f in files)

    def check():
        for path in files:
            text = manifest_text.read(path)
            manifest_format.format_text(text, path) == text   # what --check does with each file

    def json_load():
        for path in files:
            with open(path, "rb") as f:
                json.load(f)

    ours, theirs = best(check, json_load, runs=2 * RUNS)
    print()
    print(f"{'every manifest in assets/':28} {'files':>6} {'MB':>5} {'s':>7}")
    print(f"{'manifest_format.py --check':28} {len(files):6} {size / 1e6:5.2f} {ours:7.3f}")
    print(f"{'json.load':28} {len(files):6} {size / 1e6:5.2f} {theirs:7.3f}")
    print(f"ratio {ours / theirs:.1f}x: the formatter's check against json.load")


def run(argv: list) -> int:
    manifest_format.CommandLine(prog=PROG, description=" ".join(__doc__.split("\n\n")[0].split()),
                                epilog="Takes no options; runs for about a minute.").parse_args(argv)
    manifest_format.print_any_path()
    try:
        # every manifest read (and in the language) before a figure is printed
        files = manifest_format.manifest_files()
        for path in files:
            manifest_format.format_text(manifest_text.read(path), path)
    except manifest_text.ManifestError as e:
        print(f"{PROG}: {e}", file=sys.stderr)
        return 1
    growth()
    against_json(files)
    return 0


def main(argv: list) -> int:
    """Run as the formatter runs: a closed standard stream held on a
    stand-in, a stop ends it with 128 + the signal's number, lost standard
    output fails the run."""
    return run_tool(PROG, lambda: run(argv), ())


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

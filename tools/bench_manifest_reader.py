"""Measures how fast the picture manifests are read and formatted: that each
reader's time grows with the text (8 times the text, about 8 times the
time), and what the formatter's --check of every manifest in assets/ costs
against json.load of the same files.

    /usr/bin/python3 tools/bench_manifest_reader.py      (`make bench` runs it)

The readers are tools/art/kit/manifest_text.py's: `exact`, which judges
every text the quick reading doubts and names its first fault; `parse`, the
formatter's; `load`, the painting package's. Each reads texts of N and of
8N small objects, with LF line ends, with CRLF, and with a \\u escape in
every string (which only `exact` reads). Each time is the best of a few
runs, and the figures to compare are ratios, so that a busy machine tells
less. Takes no options; runs for about ten seconds.
"""
from __future__ import annotations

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
    items = ("," + between).join('{"name": "%s%d", "frame": [4, 3], "anchor": [0, -1], "mode": "opaque"}' % (name, i)
                         for i in range(objects))
    return '{"pictures": [], "items": [' + between + items + between + "]}" + between


TEXTS = [
    # what, line end between items, the start of every name
    ("LF", "\n", "draw_x"),
    ("CRLF", "\r\n", "draw_x"),
    ("escapes", "\n", "\\u00e9"),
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
    readers = [
        ("exact", lambda text: manifest_text.exact(text, "bench")),
        ("parse", lambda text: manifest_text.parse(text, "bench")),
        ("load", None),
    ]
    print(f"{'reader':8} {'text':8} {'N objects':>10} {'MB':>6} {'s':>8} {'8N objects':>11} {'MB':>6} {'s':>8}"
          f" {'ratio':>7}")
    for what, between, name in TEXTS:
        small, large = manifest(SMALL, between, name), manifest(8 * SMALL, between, name)
        for reader, read in readers:
            if read is None:   # load reads a file: the texts are kept in the process's memory as json.load's are
                read = load_text
            times = best(lambda: read(small), lambda: read(large))
            print(f"{reader:8} {what:8} {SMALL:10} {len(small) / 1e6:6.2f} {times[0]:8.4f} {8 * SMALL:11}"
                  f" {len(large) / 1e6:6.2f} {times[1]:8.4f} {times[1] / times[0]:6.1f}x")
    print("(a ratio about 8 is time that grows with the text; 64 would be its square)")


def load_text(text: str):
    """manifest_text.load without the file: the quick reading, and the exact
    one where it doubts."""
    with manifest_text._no_cycle_search():
        try:
            return manifest_text._quick(text)
        except manifest_text._Doubt:
            return manifest_text.plain(manifest_text.exact(text, "bench"))


def against_json(files: list) -> None:
    size = sum(os.path.getsize(f) for f in files)

    def check():
        for path in files:
            text = manifest_text.read(path)
            manifest_format.format_text(text, path) == text

    def json_load():
        for path in files:
            with open(path, "rb") as f:
                json.load(f)

    ours, theirs = best(check, json_load, runs=2 * RUNS)
    print()
    print(f"{'every manifest in assets/':28} {'files':>6} {'MB':>6} {'s':>8}")
    print(f"{'manifest_format.py --check':28} {len(files):6} {size / 1e6:6.2f} {ours:8.4f}")
    print(f"{'json.load':28} {len(files):6} {size / 1e6:6.2f} {theirs:8.4f}")
    print(f"ratio {ours / theirs:.1f}x: the formatter's check against json.load")


def run(argv: list) -> int:
    manifest_format.CommandLine(prog=PROG, description=" ".join(__doc__.split("\n\n")[0].split()),
                                epilog="Takes no options; runs for about ten seconds.").parse_args(argv)
    manifest_format.print_any_path()
    try:
        # every manifest read (and in the language) before anything is printed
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

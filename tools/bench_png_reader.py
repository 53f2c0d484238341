"""Measures how the painting package's PNG reading grows with its input: that
reading a picture of 8 times the pixels takes about 8 times the time, and
that passing over an ancillary chunk of 8 times the bytes takes about 8
times the time, never more.

    /usr/bin/python3 tools/bench_png_reader.py      (`make bench` runs it)

Every PNG the package reads goes through pngread (tools/pngread; the one
ART_PNGREAD names, else build/pngread) by tools/art/kit/png_reader.py,
whose `read` holds what pngread prints to its exact form, a row at a time,
and turns it into rows of colours. It reads pictures of N and of 8N pixels
(240 x 160 and 640 x 480, with transparent positions), beside a bare reading:
pngread run and its output split into words. The bare reading's ratio is
what this machine gives such a reader, a process started and its output
taken in included, and "against split" is `read`'s ratio over that one:
about 1 where the package's own checks grow with the picture, 8 where they
grew with its square. Then pngread alone reads a 2 x 2 picture that holds a
private ancillary chunk of M and of 8M bytes (7.5 and 60 MB), which it
passes over with only its CRC checked, beside md5sum reading the same file:
a program that reads every byte and passes over each, so that, as with
pngread, its start weighs little beside its pass (cat's start outweighs its
reading of 7.5 MB, and its ratio says more of the start than of the bytes).
"against md5sum" is pngread's ratio over md5sum's: about 1 or less where
the pass grows with the chunk. The PNGs are made in a temporary folder,
removed at the end and on a stop. Each time is the best of a few runs
taken in turns, so that a busy machine tells less. Takes no options; runs
for a few seconds.
"""
from __future__ import annotations

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
sys.path.insert(1, os.path.join(os.path.dirname(TOOLS), "tests", "png_language"))
import manifest_format  # noqa: E402
from bench_manifest_reader import best  # noqa: E402  the least of runs taken in turns
from art.kit import png_reader  # noqa: E402
from art.messages import error_line, run_tool  # noqa: E402
from png_bytes import SIGNATURE, chunk, png  # noqa: E402

PROG = "bench_png_reader.py"
RUNS = 10
PICTURES = ((240, 160), (640, 480))   # N pixels and 8N
CHUNK = 7_500_000                     # bytes of the smaller private chunk; the larger holds 8 times as many
PRIVATE = b"prVt"                     # ancillary, private, safe to copy
_ = None
TINY = [[0x0c41, _], [0x7fff, 0x4210]]


def picture(width: int, height: int) -> list:
    """Rows of BGR555 colours, None where transparent: every channel 1 to 31
    (no black), a transparent position in about every eleventh."""
    return [[_ if (x + 2 * y) % 11 == 0 else
             (x * 7 + y * 3) % 31 + 1 | ((x ^ y) % 31 + 1) << 5 | ((x * y) % 31 + 1) << 10
             for x in range(width)] for y in range(height)]


def expand(c5: int) -> int:
    """A 5-bit channel as the 8-bit one that reads back as it."""
    return c5 << 3 | c5 >> 2


def rgba(rows: list) -> list:
    return [[(0, 0, 0, 0) if c is None else (expand(c & 31), expand(c >> 5 & 31), expand(c >> 10 & 31), 255)
             for c in row] for row in rows]


def write(path: str, data: bytes) -> str:
    with open(path, "wb") as f:
        f.write(data)
    return path


def write_with_chunk(path: str, rows: list, size: int) -> str:
    """The PNG of `rows` with a private chunk of `size` bytes after IHDR,
    written a piece at a time (its CRC taken as it goes), so that the bench
    never holds the chunk whole."""
    plain = png(rgba(rows))
    after_ihdr = len(SIGNATURE) + len(chunk(b"IHDR", bytes(13)))
    piece = bytes(range(256)) * 4096
    crc = zlib.crc32(PRIVATE)
    with open(path, "wb") as f:
        f.write(plain[:after_ihdr] + struct.pack(">I", size) + PRIVATE)
        left = size
        while left:
            part = piece[:min(left, len(piece))]
            f.write(part)
            crc = zlib.crc32(part, crc)
            left -= len(part)
        f.write(struct.pack(">I", crc) + plain[after_ihdr:])
    return path


def split(path: str) -> list:
    """pngread's output on `path` as words, and nothing checked."""
    return subprocess.run([png_reader.program(), path], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, check=True).stdout.split()


def md5sum(path: str) -> None:
    subprocess.run(["md5sum", path], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)


def pngread(path: str) -> None:
    subprocess.run([png_reader.program(), path], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)


def table(title: str, size_head: str, sizes: tuple, paths: tuple, against: str, works: list) -> None:
    """The time of each of `works` ((name, function of a path)) on the two
    `paths`, the ratio, and the ratio over the first's (`against` names it)."""
    mb = [os.path.getsize(p) / 1e6 for p in paths]
    print(f"{title:18} {size_head:>10} {'MB':>6} {'s':>7} {'8 x ' + size_head:>14} {'MB':>6} {'s':>7}"
          f" {'ratio':>6} {'against ' + against:>15}")
    baseline = None
    for name, work in works:
        times = best(lambda: work(paths[0]), lambda: work(paths[1]), runs=RUNS)
        ratio = times[1] / times[0]
        baseline = baseline or ratio
        print(f"{name:18} {sizes[0]:>10} {mb[0]:6.2f} {times[0]:7.4f} {sizes[1]:>14} {mb[1]:6.2f} {times[1]:7.4f}"
              f" {ratio:5.1f}x {ratio / baseline:14.2f}x")


def measure(folder: str) -> int:
    pictures = [picture(w, h) for w, h in PICTURES]
    files = [write(os.path.join(folder, f"picture-{w}x{h}.png"), png(rgba(rows)))
             for (w, h), rows in zip(PICTURES, pictures)]
    chunked = [write_with_chunk(os.path.join(folder, f"chunk-{size}.png"), TINY, size)
               for size in (CHUNK, 8 * CHUNK)]
    # every PNG read back as made before a figure is printed: the bench
    # measures readings, not refusals
    for path, rows in zip(files + chunked, pictures + [TINY, TINY]):
        try:
            got = png_reader.read(path)
        except (png_reader.PngRefused, png_reader.ReaderFailed) as e:
            print(f"{PROG}: {error_line(e)}", file=sys.stderr)
            return 1
        if got != (len(rows[0]), len(rows), rows):
            print(f"{PROG}: the PNG reader {png_reader.program()} read {path} as other pixels than it holds",
                  file=sys.stderr)
            return 1
    table("picture", "N pixels", tuple(f"{w}x{h}" for w, h in PICTURES), tuple(files),
          "split", [("pngread, split", split), ("png_reader.read", png_reader.read)])
    print("(ratio: the time of 8 times the pixels over the time of the pixels: 8 where the time grows with them\n"
          " and nothing else weighs; against split: that over the bare reading's ratio, about 1 where the\n"
          " package's checks grow with the picture, 8 where they grow with its square)")
    print()
    table("2x2, private chunk", "M bytes", (CHUNK, 8 * CHUNK), tuple(chunked), "md5sum",
          [("md5sum", md5sum), ("pngread", pngread)])
    print("(ratio: the time of a chunk 8 times as long over the time of the chunk; against md5sum: that over\n"
          " md5sum's ratio on the same files, about 1 or less where the pass over the chunk grows with it)")
    return 0


def run(argv: list) -> int:
    manifest_format.CommandLine(prog=PROG, description=" ".join(__doc__.split("\n\n")[0].split()),
                                epilog="Takes no options; runs for a few seconds.").parse_args(argv)
    manifest_format.print_any_path()
    # the setting as the painting package reads it: a path, empty when not set
    png_reader.use(os.environ.get("ART_PNGREAD") or None)
    why = png_reader.missing()
    if why:
        print(f"{PROG}: {why}", file=sys.stderr)
        return 1
    if not shutil.which("md5sum"):
        print(f"{PROG}: no md5sum on PATH, the program the pass over a chunk is measured against",
              file=sys.stderr)
        return 1
    with tempfile.TemporaryDirectory(prefix="bench_png_reader-") as folder:
        return measure(folder)


def main(argv: list) -> int:
    """Run as the formatter runs: a closed standard stream held on a
    stand-in, a stop ends it with 128 + the signal's number (the PNGs it
    made removed), lost standard output fails the run."""
    return run_tool(PROG, lambda: run(argv), ())


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

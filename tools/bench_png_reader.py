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
the pass grows with the chunk. The PNGs are made in a temporary folder of
the run's own, removed at the end, on a failure and on a stop. A program it
runs that fails (the reader, md5sum), at its first run or later, and a PNG
that cannot be written (a full disk, a file-size limit) end it with one
line naming the program and the file, or the file and the reason. Each time
is the best of a few runs taken in turns, so that a busy machine tells
less. Takes no options; runs for a few seconds.
"""
if __name__ == "__main__":   # before anything else runs: a stop waits until the handlers are in place (run_tool)
    import _signal   # the interpreter's own, loaded as it starts: the block loads nothing
    try:
        _signal.pthread_sigmask(_signal.SIG_BLOCK, {_signal.SIGINT, _signal.SIGTERM, _signal.SIGHUP, _signal.SIGQUIT})
    except KeyboardInterrupt:   # a Ctrl-C that came just before the block: held now, as a later one is
        _signal.raise_signal(_signal.SIGINT)

import os
import shutil
import signal
import struct
import sys
import tempfile
import zlib

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
sys.path.insert(1, os.path.join(os.path.dirname(TOOLS), "tests", "png_language"))
import manifest_format  # noqa: E402
from bench_manifest_reader import best  # noqa: E402  the least of runs taken in turns
from art import processes  # noqa: E402
from art.kit import png_reader  # noqa: E402
from art.messages import run_tool  # noqa: E402
from png_bytes import SIGNATURE, chunk, png  # noqa: E402

PROG = "bench_png_reader.py"
RUNS = 10
PICTURES = ((240, 160), (640, 480))   # N pixels and 8N
CHUNK = 7_500_000                     # bytes of the smaller private chunk; the larger holds 8 times as many
PRIVATE = b"prVt"                     # ancillary, private, safe to copy
_ = None
TINY = [[0x0c41, _], [0x7fff, 0x4210]]
KEPT = 1 << 16   # bytes of what a program says on standard error kept for its line


class Failed(Exception):
    """A program the bench runs failed; str() says which, on which file and
    how, in one line."""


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


def written(path: str, write) -> str:
    """The new file `path`, written through `write(file)`; a write that
    fails (a full disk, a file-size limit) an OSError naming `path`."""
    try:
        with open(path, "xb") as f:
            write(f)
    except OSError as e:
        if e.filename is not None:
            raise
        raise OSError(e.errno, e.strerror, path) from None
    return path


def write(path: str, data: bytes) -> str:
    return written(path, lambda f: f.write(data))


def write_with_chunk(path: str, rows: list, size: int) -> str:
    """The PNG of `rows` with a private chunk of `size` bytes after IHDR,
    written a piece at a time (its CRC taken as it goes), so that the bench
    never holds the chunk whole."""
    plain = png(rgba(rows))
    after_ihdr = len(SIGNATURE) + len(chunk(b"IHDR", bytes(13)))
    piece = bytes(range(256)) * 4096

    def pieces(f):
        crc = zlib.crc32(PRIVATE)
        f.write(plain[:after_ihdr] + struct.pack(">I", size) + PRIVATE)
        left = size
        while left:
            part = piece[:min(left, len(piece))]
            f.write(part)
            crc = zlib.crc32(part, crc)
            left -= len(part)
        f.write(struct.pack(">I", crc) + plain[after_ihdr:])
    return written(path, pieces)


def ran(what: str, program: str, path: str) -> bytes:
    """The standard output of `program` (named in a message as `what`)
    run on `path`. One that cannot be started, ends by a signal or with a
    status other than 0, or prints more than any picture takes is a Failed
    naming it and the file, with the start of what it said
    (png_reader.failure)."""
    try:
        code, out, err, err_size, over = png_reader.run_bounded([program, path], KEPT)
    except OSError as e:
        raise Failed(f"{what} cannot be run on {path}: {e.strerror}") from None
    how = png_reader.failure(code, err, err_size, over)
    if how:
        raise Failed(f"{what} failed on {path}: {how}")
    return out


def split(path: str) -> list:
    """pngread's output on `path` as words, and nothing checked."""
    return ran(f"the PNG reader {png_reader.program()}", png_reader.program(), path).split()


def md5sum(program: str, path: str) -> None:
    ran(f"md5sum ({program})", program, path)


def pngread(path: str) -> None:
    ran(f"the PNG reader {png_reader.program()}", png_reader.program(), path)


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


def measure(folder: str, md5sum_at: str) -> int:
    """The figures, of PNGs made in `folder`; md5sum is `md5sum_at`."""
    pictures = [picture(w, h) for w, h in PICTURES]
    files = [write(os.path.join(folder, f"picture-{w}x{h}.png"), png(rgba(rows)))
             for (w, h), rows in zip(PICTURES, pictures)]
    chunked = [write_with_chunk(os.path.join(folder, f"chunk-{size}.png"), TINY, size)
               for size in (CHUNK, 8 * CHUNK)]
    # every PNG read back as made before a figure is printed: the bench
    # measures readings, not refusals (a refusal, as a reader failing
    # then or later, ends the run in run_tool's one line)
    for path, rows in zip(files + chunked, pictures + [TINY, TINY]):
        if png_reader.read(path) != (len(rows[0]), len(rows), rows):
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
          [("md5sum", lambda path: md5sum(md5sum_at, path)), ("pngread", pngread)])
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
    md5sum_at = shutil.which("md5sum")
    if not md5sum_at:
        print(f"{PROG}: no md5sum on PATH, the program the pass over a chunk is measured against",
              file=sys.stderr)
        return 1
    # A stop waits while the folder is made (and while tempfile first picks
    # TMPDIR, writing and removing a probe file there), until the folder is
    # in the care of the `finally` that removes it.
    blocked = signal.pthread_sigmask(signal.SIG_BLOCK, processes.STOP_SIGNALS)
    try:
        folder = tempfile.mkdtemp(prefix="bench_png_reader-")
    except BaseException:
        signal.pthread_sigmask(signal.SIG_SETMASK, blocked)
        raise
    try:
        signal.pthread_sigmask(signal.SIG_SETMASK, blocked)
        return measure(folder, md5sum_at)
    finally:
        # a second stop waits until the folder is gone
        signal.pthread_sigmask(signal.SIG_BLOCK, processes.STOP_SIGNALS)
        try:
            shutil.rmtree(folder, ignore_errors=True)
        finally:
            signal.pthread_sigmask(signal.SIG_SETMASK, blocked)


def main(argv: list) -> int:
    """Run as the formatter runs: a closed standard stream held on a
    stand-in, a stop ends it with 128 + the signal's number (the PNGs it
    made removed), lost standard output fails the run, and so does a
    program or a write that fails (Failed, an OSError), in one line."""
    return run_tool(PROG, lambda: run(argv), (OSError, Failed))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

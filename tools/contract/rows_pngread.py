"""The contract's rows for pngread, the converter's PNG reader on the command line."""
from __future__ import annotations

import sys
import zlib

from .harness import *  # noqa: F401,F403  the rows' kit

sys.path.insert(0, os.path.join(ROOT, "tests", "png_language"))
from png_bytes import chunk, ihdr  # noqa: E402  PNGs made byte by byte, as the PNG language's cases are
from cases import gibibytes_of_zeros  # noqa: E402


# -- pngread -------------------------------------------------------------------------

N = (PNGREAD,)
GREY = bytes((8, 8, 8, 255))          # BGR555 0x0421 expanded
CLEAR = bytes(4)                       # a transparent position
BLACK = bytes((0, 0, 0, 255))          # opaque black: refused
SMALL_TEXT = "3 2\n- 0421 0421\n0421 0421 0421\n"   # what pngread prints of small_picture()
NOT_UTF8 = b"pic-\xff\xfe.png"


def rgba_png(width: int, height: int, data: bytes, depth: int = 8) -> bytes:
    """An RGBA PNG whose image data is `data` (rows with their filter bytes) compressed."""
    return PNG_MAGIC + ihdr(width, height, depth) + chunk(b"IDAT", zlib.compress(data)) + chunk(b"IEND")


def picture(path: str, width: int, height: int, odd: tuple = ()) -> str:
    """A GREY picture, the positions in `odd` ((x, y, rgba), ...) otherwise."""
    rows = [bytearray(GREY * width) for _ in range(height)]
    for x, y, rgba in odd:
        rows[y][4 * x:4 * x + 4] = rgba
    with open(path, "wb") as f:
        f.write(rgba_png(width, height, b"".join(b"\0" + bytes(r) for r in rows)))
    return path


def small_picture(path: str) -> str:
    return picture(path, 3, 2, ((0, 0, CLEAR),))


def refused(r: Run, code: int, *needles: str) -> str:
    """One line, `code`, and not a word of pixels on standard output."""
    one_line(r, code, *needles)
    expect(r.out == "", "it printed pixels all the same", r)
    return f"{code}, one line"


def bag_picture(d: str) -> str:
    shutil.copy(os.path.join(ROOT, "assets", FAMILY, "bag1.png"), os.path.join(d, "bag1.png"))
    return "bag1.png"


stdio_rows("pngread", N, lambda d: [PNGREAD, bag_picture(d)], lambda d: [PNGREAD, "missing.png"], None)


@row("pngread", "full stdout", "--help, and a 240 x 160 picture (more than stdio holds at once), on /dev/full", *N)
def _(d):
    big = picture(os.path.join(d, "big.png"), 240, 160)
    with open("/dev/full", "w") as full:
        for args in (["--help"], [big]):
            one_line(run([PNGREAD] + args, cwd=d, stdout=full), 1,
                     "pngread: cannot write standard output: No space left on device")
    return "1, one line"


help_row("pngread", [PNGREAD, "--help"], "usage: pngread FILE", *N)


@row("pngread", "missing file", "a PNG that does not exist, one in a folder that does not exist", *N)
def _(d):
    for name in ("gone.png", "gone/pic.png"):
        refused(run([PNGREAD, name], cwd=d), 1, name, "No such file or directory")
    expect(files_in(d) == {}, "something was written")
    return "1, one line"


input_rows("pngread", N, lambda d, p: [PNGREAD, p], 1, where=lambda d: os.path.join(d, "pic.png"))


def pipe_with_a_writer(path: str):
    os.mkfifo(path)
    return os.open(path, os.O_RDWR)   # (a writer that never writes nor closes while the run lasts)


def socket_at(path: str):
    s = socket.socket(socket.AF_UNIX)
    s.bind(path)
    return s


@row("pngread", "input not a file", "a pipe with a writer that never writes; a socket", *N)
def _(d):
    for make, close in ((pipe_with_a_writer, os.close), (socket_at, lambda s: s.close())):
        path = os.path.join(d, "pic.png")
        held = make(path)
        try:
            refused(run([PNGREAD, "pic.png"], cwd=d), 1, "pic.png")
        finally:
            close(held)
            os.unlink(path)
    return "1, one line, never waited on"


@row("pngread", "memory", "a PNG of 64 MiB and a byte (sparse): refused by its size", *N)
def _(d):
    sparse(os.path.join(d, "big.png"), (64 << 20) + 1)
    return refused(run([PNGREAD, "big.png"], cwd=d), 1, "big.png", str(64 << 20))


@row("pngread", "memory", "headers claiming sides past 4096, or 4096 x 4096 x 16 bits with no pixels behind them", *N)
def _(d):
    for name, width, height, depth, limit in (("wide.png", 100000, 1, 8, 64 << 20),
                                              ("huge.png", 0x7fffffff, 0x7fffffff, 16, 64 << 20),
                                              ("empty.png", 4096, 4096, 16, 0)):
        with open(os.path.join(d, name), "wb") as f:
            f.write(rgba_png(width, height, b"\0" * 9, depth))
        refused(run([PNGREAD, name], cwd=d, limit_memory=limit), 1, name)
    return "1, one line"


@row("pngread", "memory", "the largest picture (4096 x 4096) read, then with less memory than reading it takes", *N)
def _(d):
    picture(os.path.join(d, "large.png"), 4096, 4096, ((4095, 4095, CLEAR),))
    r = run([PNGREAD, "large.png"], cwd=d)
    expect(r.code == 0 and r.err == "" and r.out.startswith("4096 4096\n0421 0421 ") and r.out.endswith(" 0421 -\n")
           and r.out.count("\n") == 4097, "the largest picture was not read whole", r._replace(out=r.out[:40]))
    return refused(run([PNGREAD, "large.png"], cwd=d, limit_memory=128 << 20), 1, "out of memory")


def large_chunks() -> list:
    """(what, chunk) for ancillary chunks far larger than any reader should
    hold or inflate."""
    bomb = gibibytes_of_zeros(4)
    return [("an XMP text of 8,000,001 bytes", chunk(b"iTXt", b"XML:com.adobe.xmp\0\0\0\0\0" + bytes(7999979))),
            ("a private chunk of 60 MB", chunk(b"prVt", bytes(60_000_000))),
            ("a text inflating to 4 GiB", chunk(b"zTXt", b"Comment\0\0" + bomb)),
            ("a profile inflating to 4 GiB", chunk(b"iCCP", b"profile\0\0" + bomb))]


def with_chunk(png: str, extra: bytes) -> None:
    """Puts the chunk `extra` into the PNG file `png`, just after its IHDR."""
    with open(png, "rb") as f:
        file = f.read()
    with open(png, "wb") as f:
        f.write(file[:33] + extra + file[33:])


@row("pngread", "memory", "ancillary chunks of 8 and 60 MB, and ones inflating to 4 GiB, with 160 MiB: read as "
     "without them", *N)
def _(d):
    plain = run([PNGREAD, bag_picture(d)], cwd=d)
    expect(plain.code == 0, "the picture itself was not read", plain)
    for what, extra in large_chunks():
        shutil.copy(os.path.join(d, "bag1.png"), os.path.join(d, "large.png"))
        with_chunk(os.path.join(d, "large.png"), extra)
        r = run([PNGREAD, "large.png"], cwd=d, limit_memory=160 << 20)
        expect(r.code == 0 and r.err == "" and r.out == plain.out, f"{what}: not read as without it", r)
    return "0, the same pixels"


@row("pngread", "missing value", "no FILE; an empty FILE", *N)
def _(d):
    for args in ([], [""]):
        refused(run([PNGREAD, *args], cwd=d), 2)
    return "2, one line"


@row("pngread", "option twice", "--help --help; two FILEs", *N)
def _(d):
    small_picture(os.path.join(d, "pic.png"))
    for args, needle in ((["--help", "--help"], "--help"), (["pic.png", "pic.png"], "2 given")):
        refused(run([PNGREAD, *args], cwd=d), 2, needle)
    return "2, one line"


@row("pngread", "unknown name", "a word it does not know (--bogus, -x), before or after the FILE", *N)
def _(d):
    small_picture(os.path.join(d, "pic.png"))
    for args, word in ((["--bogus", "pic.png"], "--bogus"), (["pic.png", "-x"], "-x"), (["--help=x"], "--help=x")):
        refused(run([PNGREAD, *args], cwd=d), 2, word)
    return "2, one line"


@row("pngread", "long name", "a PNG named with 255 bytes: read; refused, named", *N)
def _(d):
    small_picture(os.path.join(d, LONG_UTF8))
    r = run([PNGREAD, LONG_UTF8], cwd=d)
    expect(r.code == 0 and r.out == SMALL_TEXT and r.err == "", "a 255-byte PNG name was not read", r)
    picture(os.path.join(d, LONG_UTF8), 3, 2, ((2, 1, BLACK),))
    refused(run([PNGREAD, LONG_UTF8], cwd=d), 1, LONG_UTF8 + ":2,1: ")
    return "0; 1, named"


@row("pngread", "name not UTF-8", "a PNG named with bytes that are not UTF-8: missing, refused, read", *N)
def _(d):
    def read(env=None):
        return subprocess.run([PNGREAD, NOT_UTF8], cwd=d, env=env, capture_output=True, stdin=subprocess.DEVNULL,
                              timeout=HANG)
    path = os.path.join(d, os.fsdecode(NOT_UTF8))
    for make, needle in ((None, NOT_UTF8 + b": cannot read PNG: "),
                         (lambda: picture(path, 3, 2, ((1, 0, BLACK),)), NOT_UTF8 + b":1,0: ")):
        if make:
            make()
        for env in (None, dict(os.environ, LC_ALL="C")):
            p = read(env)
            expect(p.returncode == 1 and p.stderr.count(b"\n") == 1 and needle in p.stderr and p.stdout == b"",
                   f"exit {p.returncode}, {p.stderr!r}: not one line naming the PNG as it is")
    small_picture(path)
    p = read()
    expect(p.returncode == 0 and p.stdout == SMALL_TEXT.encode() and p.stderr == b"",
           f"exit {p.returncode}, {p.stdout[:40]!r}, {p.stderr!r}")
    return "1, one line, the bytes as they are; 0 when there is no fault"


def sleep_and_time(pid: int) -> tuple:
    """(state, user time, system time) from /proc/PID/stat."""
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return fields[0], fields[11], fields[12]


def writing_to_a_full_pipe(marker: str) -> bool:
    """Whether the process that names `marker` sleeps in a write to a pipe
    no one reads: its wait channel says so, or, where that is hidden (from
    a user other than root: the tools make themselves undumpable), it
    sleeps and spends no time over a tenth of a second."""
    for pid in processes_naming(marker):
        try:
            with open(f"/proc/{pid}/wchan") as f:
                wchan = f.read()
            if wchan not in ("", "0"):
                return wchan.endswith("pipe_write")
            first = sleep_and_time(pid)
            time.sleep(0.1)
            return first[0] == "S" and sleep_and_time(pid) == first
        except OSError:
            pass
    return False


@row("pngread", "stop", "each stop signal while its pixels wait on a full pipe: it ends by it, nothing written", *N)
def _(d):
    # Its 5 MiB of words fill the pipe, which the row reads only once the
    # signal is sent: the run is stopped mid-output, not before or after.
    big = picture(os.path.join(d, "big.png"), 1024, 1024)
    before = files_in(d)
    for sig in STOPS:
        stopped([PNGREAD, big], sig, cwd=d, ready=lambda: writing_to_a_full_pipe(big))
        expect(files_in(d) == before, f"{signal.Signals(sig).name}: the folder changed (a core dump?)")
    return "by the signal, nothing written"


not_applicable("pngread", "output not a file", "it writes no file, only standard output")
not_applicable("pngread", "output is an input", "it writes no file, only standard output")
not_applicable("pngread", "display", "it opens no window")
not_applicable("pngread", "settings", "it reads no environment setting")
not_applicable("pngread", "dependency fails", "one program: it runs no other command, and what it links (libpng) is "
                                              "the loader's to find before it starts")
not_applicable("pngread", "two runs at once", "it writes no file and takes no lock: each run reads its PNG and prints "
                                              "on its own standard output")

"""The painting package's one reader of PNGs: the converter's own, run as
tools/pngread (built with the game: `make build`, or `cmake --build build
--target pngread`). Every PNG a script reads, and the pictures the settings
name, go through it, so that the painting package takes exactly the PNGs
the converter takes, reads the same pixels from them, and refuses the rest
in the converter's words ("FILE: reason" or "FILE:x,y: reason";
docs/assets.md, "The PNG").

The program is `build/pngread` of this checkout unless the entry names
another (`use`, from the setting ART_PNGREAD). What it prints is taken only
in the exact form pngread prints:

- status 0 and a picture on standard output: the line "W H" (each side
  1 to 4096, in decimal digits with no sign and no leading zero, one space
  between), then exactly H lines of exactly W words, each line ending in a
  newline and nothing after the last; words are separated by one space, and
  each is "-" (a transparent position) or a BGR555 colour in four
  lowercase hex digits, 0000 to 7fff. Standard error is passed over then.
- status 1 and standard error exactly "pngread: FILE: reason" or
  "pngread: FILE:x,y: reason" (x and y decimal digits, the reason not
  empty) and one newline, where FILE is the path passed to it, byte for
  byte (it may hold a newline): the PNG refused, a PngRefused in those
  words, the reason's characters that are not printable (a carriage
  return, an escape, a NUL, a byte that is not UTF-8) and the backslash
  written as escapes, as a failing reader's words are.

Anything else is the reader failing, a ReaderFailed in one line naming the
reader, the file and what was wrong ("printed 59 words on row 1 of 60, not
60"; "ended by signal 11 (SIGSEGV)"; "ended with status 2: " and the first
200 bytes of what it said, every byte that is not printable UTF-8 as an
escape, with how many were left out), so that no picture with a position
missing or added ever reaches a script. Both pipes are read as the reader
fills them, and within a bound: standard output is kept up to what the
largest picture (4096 x 4096) prints, standard error only as far as a
refusal could reach (the rest counted, not kept); a reader that prints more
than the largest picture's output on either is ended and told so.

It imports nothing but the standard library.
"""
from __future__ import annotations

import array
import codecs
import errno
import os
import re
import selectors
import signal
import subprocess
import sys

from . import paths

_BUILT = os.path.join(paths.ROOT, "build", "pngread")
_program = _BUILT

LARGEST_SIDE = 4096
# What pngread prints of the largest picture: its size line, then at most
# five bytes a position (four hex digits, or "-", and a space or newline).
LARGEST_OUTPUT = len(b"4096 4096\n") + LARGEST_SIDE * LARGEST_SIDE * 5
# Standard error kept beyond "pngread: FILE": far more than any reason.
_KEPT_REASON = 1 << 16
_SHOWN = 200   # bytes of what a failing reader printed shown in its line

_SIZE = re.compile(rb"(0|[1-9][0-9]{0,8}) (0|[1-9][0-9]{0,8})(?=\n|\Z)")
_WORD = rb"(?:-|[0-7][0-9a-f]{3})"
_WORD_RE = re.compile(_WORD)
_REFUSAL = re.compile(rb"(:[0-9]+,[0-9]+)?: ([^\n]+)\n")
_rows: dict = {}   # width -> the pattern of a row that wide


class PngRefused(OSError):
    """A PNG the reader refused: `filename` is "FILE" or "FILE:x,y",
    `strerror` the reason, so that it prints as the converter says it."""


class ReaderFailed(OSError):
    """The reader itself is missing or failed; str() says which, in one
    line."""

    def __str__(self) -> str:
        return self.strerror


def use(program: str | None) -> None:
    """Reads PNGs through `program` from now on (None: build/pngread)."""
    global _program
    _program = os.path.abspath(program) if program else _BUILT


def program() -> str:
    return _program


def missing() -> str | None:
    """Why the reader cannot be run, in one line; None when it can."""
    if os.path.isfile(_program) and os.access(_program, os.X_OK):
        return None
    how = "build it with make build (or cmake --build build --target pngread), or name it in ART_PNGREAD"
    if os.path.lexists(_program):
        return f"the PNG reader {_program} is no program this user may run: {how}"
    return f"the PNG reader {_program} is missing: {how}"


def read(path: str) -> tuple:
    """The picture PNG at `path`: (width, height, rows), each row a list of
    BGR555 colours, None where the position is transparent. A PNG the
    reader refuses is a PngRefused; a reader that cannot run or fails
    otherwise (the module's docstring says what it must print), a
    ReaderFailed."""
    why = missing()
    if why:
        raise ReaderFailed(errno.ENOENT, why)
    given = path if not path.startswith("-") else os.path.join(".", path)
    try:
        code, out, err, err_size, over = run_bounded([_program, given],
                                                     len(b"pngread: " + os.fsencode(given)) + _KEPT_REASON)
    except OSError as e:
        raise ReaderFailed(e.errno or errno.EIO, f"the PNG reader {_program} cannot be run: {e.strerror}") from None

    def failed(what: str) -> ReaderFailed:
        return ReaderFailed(errno.EIO, f"the PNG reader {_program} failed on {path}: {what}")

    if code == 1 and not over and err_size == len(err):
        prefix = b"pngread: " + os.fsencode(given)
        refusal = _REFUSAL.fullmatch(err, len(prefix)) if err.startswith(prefix) else None
        if refusal:
            where = path + refusal.group(1).decode() if refusal.group(1) else path
            raise PngRefused(errno.EINVAL, _escaped(refusal.group(2).decode("utf-8", "surrogateescape")), where)
    how = failure(code, err, err_size, over)
    if how:
        raise failed(how)
    try:
        return _picture(out)
    except ValueError as e:
        raise failed(str(e)) from None


def failure(code: int, err: bytes, err_size: int, over: str | None) -> str | None:
    """How a program that run_bounded ran failed, in one line: that it
    printed more than the largest picture takes, "ended by signal 11
    (SIGSEGV)", or "ended with status 2", with the first bytes of what it
    said on standard error (`err`, of `err_size` in all), escaped, and how
    many were left out. None when it ended with status 0 within the bound."""
    if over:
        return (f"printed more than {LARGEST_OUTPUT} bytes on standard {over}, more than the largest "
                f"picture ({LARGEST_SIDE} x {LARGEST_SIDE}) takes")
    if code == 0:
        return None
    if code < 0:
        try:
            how = f"ended by signal {-code} ({signal.Signals(-code).name})"
        except ValueError:
            how = f"ended by signal {-code}"
    else:
        how = f"ended with status {code}"
    words = err.rstrip() if err_size == len(err) else err
    said = _shown(words, err_size if err_size > len(err) else len(words), quoted=False)
    return f"{how}: {said}" if words else f"{how} and said nothing"


def run_bounded(cmd: list, keep: int) -> tuple:
    """Runs `cmd`, with no standard input: (status, standard output, the
    first `keep` bytes of standard error, how many bytes that had in all,
    and "output" or "error" when it printed more than LARGEST_OUTPUT there
    and was ended). Both pipes are read as the program fills them, so that
    it never waits on one while this waits on the other. A program that
    cannot be started is an OSError; a stop while it runs ends it too."""
    p = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, bufsize=0)
    out, out_size, err, err_size, over = [], 0, bytearray(), 0, None
    try:
        with selectors.DefaultSelector() as pipes:
            pipes.register(p.stdout, selectors.EVENT_READ)
            pipes.register(p.stderr, selectors.EVENT_READ)
            while pipes.get_map() and not over:
                for key, _ in pipes.select():
                    chunk = os.read(key.fd, 1 << 16)
                    if not chunk:
                        pipes.unregister(key.fileobj)
                    elif key.fileobj is p.stdout:
                        out_size += len(chunk)
                        out.append(chunk)
                        if out_size > LARGEST_OUTPUT:
                            over = "output"
                            break
                    else:
                        err_size += len(chunk)
                        err += chunk[:max(0, keep - len(err))]
                        if err_size > LARGEST_OUTPUT:
                            over = "error"
                            break
        if over:
            p.kill()
        p.wait()
    finally:   # a stop while it runs (or a failure here) ends it too
        if p.returncode is None:
            p.kill()
            p.wait()
        p.stdout.close()
        p.stderr.close()
    return p.returncode, b"" if over else b"".join(out), bytes(err), err_size, over


def _picture(out: bytes) -> tuple:
    """(width, height, rows) of what the reader printed; a ValueError saying
    what is wrong when it is not a picture in pngread's form."""
    if not out:
        raise ValueError("printed nothing")
    size = _SIZE.match(out)
    if not size:
        first = out.find(b"\n")
        first = len(out) if first < 0 else first
        raise ValueError(f"printed {_shown(out[:min(first, _SHOWN + 1)], first)} as its first line, not the "
                         "picture's size (W H, two whole numbers)")
    width, height = int(size.group(1)), int(size.group(2))
    if not (1 <= width <= LARGEST_SIDE and 1 <= height <= LARGEST_SIDE):
        raise ValueError(f"printed the size {width} {height}; each side is 1 to {LARGEST_SIDE}")
    if not out.endswith(b"\n"):
        raise ValueError("printed a last line with no newline")
    lines = out[size.end() + 1:].split(b"\n")
    lines.pop()   # what follows the last newline: nothing
    if len(lines) != height:
        raise ValueError(f"printed {len(lines)} {'row' if len(lines) == 1 else 'rows'}, not {height}")
    row = _rows.get(width)
    if row is None:
        row = _rows[width] = re.compile(_WORD + b"(?: " + _WORD + b"){%d}" % (width - 1))
    swap = sys.byteorder == "little"
    rows = []
    for y, line in enumerate(lines):
        if not row.fullmatch(line):
            raise ValueError(_row_fault(line, y, width, height))
        # Checked: four hex digits a colour, "-" a position with none
        # (ffff, which no colour is).
        colours = array.array("H", bytes.fromhex(line.replace(b"-", b"ffff").decode("ascii")))
        if swap:
            colours.byteswap()
        rows.append([None if c == 0xFFFF else c for c in colours])
    return width, height, rows


def _row_fault(line: bytes, y: int, width: int, height: int) -> str:
    """What is wrong with row `y`, which is no row of `width` words."""
    words = line.split(b" ")
    where = f"row {y + 1} of {height}"
    for x, word in enumerate(words):
        if not _WORD_RE.fullmatch(word):
            what = "an empty word (a space too many)" if not word else _shown(word, len(word))
            return f"printed {what} as word {x + 1} of {where}, not - or a colour (four hex digits, 0000 to 7fff)"
    return f"printed {len(words)} {'word' if len(words) == 1 else 'words'} on {where}, not {width}"


def _shown(data: bytes, total: int, quoted: bool = True) -> str:
    """Bytes a reader printed, in one line of text: the first _SHOWN of
    them (a character they cut short left out whole), every character that
    is not printable (a newline, a byte that is not UTF-8) as an escape, and
    how many of `total` bytes were left out."""
    decoder = codecs.getincrementaldecoder("utf-8")("surrogateescape")
    text = _escaped(decoder.decode(data[:_SHOWN], final=len(data) <= _SHOWN))
    left = total - min(len(data), _SHOWN) + len(decoder.getstate()[0])
    text = f"'{text}'" if quoted else text
    return f"{text}... ({left} more bytes)" if left > 0 else text


def _escaped(text: str) -> str:
    """What a reader printed (decoded with surrogateescape) as text that
    prints as it reads: every character that is not printable (a control
    character, a line break) and the backslash as an escape, a byte that is
    not UTF-8 as \\xNN."""
    return "".join(f"\\x{ord(ch) - 0xDC00:02x}" if "\udc80" <= ch <= "\udcff" else
                   ch if ch.isprintable() and ch != "\\" else repr(ch)[1:-1] for ch in text)

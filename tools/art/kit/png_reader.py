"""The painting package's one reader of PNGs: the converter's own, run as
tools/pngread (built with the game: `make build`, or `cmake --build build
--target pngread`). Every PNG a script reads, and the pictures the settings
name, go through it, so that the painting package takes exactly the PNGs
the converter takes, reads the same pixels from them, and refuses the rest
in the converter's words ("FILE: reason" or "FILE:x,y: reason";
docs/assets.md, "The PNG").

The program is `build/pngread` of this checkout unless the entry names
another (`use`, from the setting ART_PNGREAD). It imports nothing but the
standard library.
"""
from __future__ import annotations

import errno
import os
import re
import subprocess

from . import paths

_BUILT = os.path.join(paths.ROOT, "build", "pngread")
_program = _BUILT
_TOOL = "pngread: "
_WHERE = re.compile(r":(\d+),(\d+): ")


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
    otherwise, a ReaderFailed."""
    why = missing()
    if why:
        raise ReaderFailed(errno.ENOENT, why)
    given = path if not path.startswith("-") else os.path.join(".", path)
    try:
        done = subprocess.run([_program, given], stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, check=False)
    except OSError as e:
        raise ReaderFailed(e.errno or errno.EIO, f"the PNG reader {_program} cannot be run: {e.strerror}") from None
    said = done.stderr.decode("utf-8", "surrogateescape").strip()
    prefix = _TOOL + given
    if done.returncode == 1 and said.startswith(prefix) and "\n" not in said:
        rest = said[len(prefix):]
        at = _WHERE.match(rest)
        where, reason = (path + at.group(0)[:-2], rest[at.end():]) if at else (path, rest[2:])
        raise PngRefused(errno.EINVAL, reason, where)
    if done.returncode != 0:
        how = f"ended by signal {-done.returncode}" if done.returncode < 0 else f"ended with status {done.returncode}"
        line = said.splitlines()[-1] if said else "and said nothing"
        raise ReaderFailed(errno.EIO, f"the PNG reader {_program} failed on {path}: {how}: {line}")
    lines = done.stdout.split(b"\n")
    width, height = (int(n) for n in lines[0].split())
    rows = [[None if w == b"-" else int(w, 16) for w in line.split()] for line in lines[1:1 + height]]
    return width, height, rows

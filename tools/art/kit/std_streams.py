"""The standard streams of a command-line tool, held and checked.

`hold()` is the first thing every Python entry point does (the painting
entry, its workers, the planning tools, tools/manifest_format.py). A
descriptor 0, 1 or 2 that is closed when the tool starts (or open the wrong
way: an output that cannot be written) is opened on a stand-in, /dev/null
for input and /dev/full for the outputs, so that no file the tool opens
later takes the number and no report lands in a file it writes.
sys.stdout and sys.stderr become `CheckedOutput`s: the first write that
fails (a closed stream's stand-in, a full disk, a closed pipe) is noted and
everything after it dropped, so that printing never raises in the middle of
a run, and write any text: a path that is not UTF-8 as its bytes, a
character the output's encoding lacks as a backslash escape (PATHS), never
a UnicodeEncodeError. `finish(TOOL, status)` at the end says in one line what standard
output lost ("TOOL: cannot write standard output: it is closed") and makes
the status nonzero, as it does when anything was lost on standard error.

It imports nothing but the standard library, so that tools outside the
painting package can hold their streams through it too.
"""
from __future__ import annotations

import codecs
import errno
import fcntl
import os
import sys

_STAND_INS = ((0, os.devnull, os.O_RDONLY), (1, "/dev/full", os.O_WRONLY), (2, "/dev/full", os.O_WRONLY))
_NAMES = {0: "stdin", 1: "stdout", 2: "stderr"}

# The descriptors among 0, 1 and 2 that were closed when the tool started.
closed: set = set()


def _usable(fd: int) -> bool:
    """Whether `fd` is open, for reading when it is 0, for writing else."""
    try:
        mode = fcntl.fcntl(fd, fcntl.F_GETFL) & os.O_ACCMODE
    except OSError:
        return False
    return mode != (os.O_WRONLY if fd == 0 else os.O_RDONLY)


def _open_on(fd: int, path: str, flags: int) -> None:
    try:
        got = os.open(path, flags)
    except OSError:   # no /dev/full here: output is then dropped unseen
        got = os.open(os.devnull, flags)
    if got != fd:
        os.dup2(got, fd)
        os.close(got)


def _as_it_is(e: UnicodeError):
    """What is written for text the stream's encoding cannot hold: a byte of
    a name that is not UTF-8 (which Python holds as a surrogate) as that
    byte, any other character as a backslash escape (\\xe9, \\u2019)."""
    if not isinstance(e, UnicodeEncodeError):
        raise e
    out = bytearray()
    for ch in e.object[e.start:e.end]:
        code = ord(ch)
        out += bytes([code - 0xDC00]) if 0xDC80 <= code <= 0xDCFF else ch.encode("ascii", "backslashreplace")
    return bytes(out), e.end


# The error handler of both outputs: a path is printed whatever its bytes,
# under any locale, never a UnicodeEncodeError.
PATHS = "std_streams.as_it_is"
codecs.register_error(PATHS, _as_it_is)


class CheckedOutput:
    """A text stream that notes its first failed write (`lost`) instead of
    raising, and from then on writes nothing more."""

    def __init__(self, stream, fd: int):
        self.stream = stream
        self.fd = fd
        self.lost: OSError | None = None

    def write(self, text: str) -> int:
        if self.lost is None and text:
            try:
                if self.stream is None:
                    raise OSError(errno.EBADF, os.strerror(errno.EBADF))
                return self.stream.write(text)
            except OSError as e:
                self._lose(e)
        return len(text)

    def flush(self) -> None:
        if self.lost is None and self.stream is not None:
            try:
                self.stream.flush()
            except OSError as e:
                self._lose(e)

    def _lose(self, e: OSError) -> None:
        self.lost = e
        if self.stream is None:   # the number is not the stream's
            return
        # what is left in the buffer goes to /dev/null, so that the flush at
        # exit (and any process started from now on) writes nowhere rather
        # than failing again
        try:
            _open_on(self.fd, os.devnull, os.O_WRONLY)
        except OSError:
            pass

    def __getattr__(self, name):
        return getattr(self.stream, name)


def hold() -> None:
    """Opens a stand-in on each closed standard descriptor, binds sys.stdin,
    sys.stdout and sys.stderr to them, and checks both outputs from now on.
    Called again, it changes nothing."""
    for fd, path, flags in _STAND_INS:
        name = _NAMES[fd]
        if fd in closed:
            continue
        if not _usable(fd):
            _open_on(fd, path, flags)
            closed.add(fd)
            if fd == 0:
                sys.stdin = open(0, "r", closefd=False)
            else:
                setattr(sys, name, open(fd, "w", buffering=1 if fd == 2 else -1, closefd=False, errors=PATHS))
        elif getattr(sys, name) is None:
            # closed when Python started, and its number taken since by a
            # file of its own: left to it, never written to
            closed.add(fd)
    for fd in (1, 2):
        stream = getattr(sys, _NAMES[fd])
        if not isinstance(stream, CheckedOutput):
            if hasattr(stream, "reconfigure"):
                stream.reconfigure(errors=PATHS)
            setattr(sys, _NAMES[fd], CheckedOutput(stream, fd))


def is_stand_in(fd: int) -> bool:
    """Whether descriptor `fd` (1 or 2) was closed when the tool started, or
    has lost a write since: a process started now should not inherit it."""
    stream = sys.stdout if fd == 1 else sys.stderr
    return fd in closed or getattr(stream, "lost", None) is not None


def why(fd: int, e: OSError) -> str:
    """Why a write to descriptor `fd` failed, in words."""
    return "it is closed" if fd in closed else (e.strerror or str(e))


def finish(tool: str, status: int) -> int:
    """Flushes both outputs. When standard output lost anything, says so in
    one line; when either lost anything, returns a nonzero status (the given
    one if it was nonzero already)."""
    out, err = sys.stdout, sys.stderr
    out.flush()
    lost = getattr(out, "lost", None)
    if lost is not None:
        print(f"{tool}: cannot write standard output: {why(1, lost)}", file=err)
        status = status or 1
    err.flush()
    if getattr(err, "lost", None) is not None:
        status = status or 1
    return status

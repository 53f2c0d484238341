"""Reading an input file that must be a regular file: the PNGs a script
reads (from the output folder or from `assets/`), the committed PNGs a
check compares with, house 2's stage file.

The file is opened without waiting (O_NONBLOCK), so that a named pipe is
refused rather than waited on, and only a regular file, named by its own
name or by a symbolic link to one, is read: a folder, a device, a named
pipe, a socket, a link to nothing and a link loop are each an OSError
naming the file. A file larger than the bound given is refused by its
size, unread.

It imports nothing but the standard library.
"""
from __future__ import annotations

import errno
import os
import stat

_KINDS = ((stat.S_ISDIR, "a folder"), (stat.S_ISCHR, "a device"), (stat.S_ISBLK, "a device"),
          (stat.S_ISFIFO, "a named pipe"), (stat.S_ISSOCK, "a socket"))


class ReadError(OSError):
    """A file that could not be read; str() is "PATH: cannot read WHAT: WHY"."""

    def __init__(self, path: str, what: str, why: str, code: int = errno.EINVAL):
        super().__init__(code, f"cannot read {what}: {why}", path)

    def __str__(self) -> str:
        return f"{self.filename}: {self.strerror}"


def kind(mode: int) -> str:
    """What a file of `mode` is, in words, when it is no regular file."""
    for test, name in _KINDS:
        if test(mode):
            return name
    return "a file of another kind"


def read_regular(path: str, largest: int, what: str = "the file") -> bytes:
    """The bytes of `path`, a regular file of at most `largest` bytes, or a
    ReadError naming it."""
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_CLOEXEC | getattr(os, "O_NOCTTY", 0))
    except OSError as e:
        why = e.strerror or str(e)
        try:
            mode = os.stat(path).st_mode
        except OSError:
            mode = stat.S_IFREG
        if not stat.S_ISREG(mode):   # a socket, which cannot be opened
            why = f"it is {kind(mode)}, not a regular file"
        elif e.errno == errno.ENOENT and os.path.islink(path):
            why = "it is a symbolic link to nothing that exists"
        elif e.errno == errno.ELOOP:
            why = "it is a symbolic link in a loop"
        raise ReadError(path, what, why, e.errno or errno.EINVAL) from None
    try:
        st = os.fstat(fd)
        if not stat.S_ISREG(st.st_mode):
            raise ReadError(path, what, f"it is {kind(st.st_mode)}, not a regular file")
        if st.st_size > largest:
            raise ReadError(path, what, f"it holds more than {largest} bytes, more than it may", errno.EFBIG)
        chunks, size = [], 0
        while size <= largest:
            chunk = os.read(fd, largest + 1 - size)
            if not chunk:
                break
            chunks.append(chunk)
            size += len(chunk)
        if size > largest:
            raise ReadError(path, what, f"it holds more than {largest} bytes, more than it may", errno.EFBIG)
        return b"".join(chunks)
    except ReadError:
        raise
    except OSError as e:
        raise ReadError(path, what, e.strerror or str(e), e.errno or errno.EIO) from None
    finally:
        os.close(fd)

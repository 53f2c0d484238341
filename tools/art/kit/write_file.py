"""Replacing a file so that a failure never leaves it half-written, by the
same rules as the C++ tools' writer: the new text goes into a temporary file
beside the target, created exclusively under a fresh name (never through a
link, never over an existing file), with the target's permissions, synced,
and renamed over the target only once written in full. A target that is a
symbolic link has the file it names replaced, and the link stays; a target
that is a folder is refused. An operating-system error is raised naming the
target (not the temporary file, nor no file at all as a full disk does).

A process killed outright (SIGKILL) mid-write cannot remove its temporary
file: `leftovers` finds such files beside a target by their name.

It imports nothing but the standard library, so that tools outside the
painting package (tools/manifest_format.py) can write through it too.
"""
from __future__ import annotations

import errno
import os
import re
import signal
import tempfile

_STOPS = {signal.SIGINT, signal.SIGTERM, signal.SIGHUP}


def _prefix(name: str) -> str:
    """The start of the name of a temporary file for the target `name`."""
    return "." + name[:200] + "."


def write_whole(path: str, write) -> None:
    """Writes `path` through `write(file)` (a binary file object). On any
    failure, an interruption too, the earlier file is left as it was and no
    temporary file is left."""
    target = os.path.realpath(path)
    folder, name = os.path.split(target)
    if os.path.isdir(target):
        raise IsADirectoryError(errno.EISDIR, os.strerror(errno.EISDIR), path)
    # a stop signal waits until the temporary file is in the care of the
    # cleanup below
    blocked = signal.pthread_sigmask(signal.SIG_BLOCK, _STOPS)
    try:
        fd, tmp = tempfile.mkstemp(prefix=_prefix(name), dir=folder)
    except BaseException as e:
        signal.pthread_sigmask(signal.SIG_SETMASK, blocked)
        raise _naming(e, path)
    try:
        signal.pthread_sigmask(signal.SIG_SETMASK, blocked)
        try:
            mode = os.stat(target).st_mode & 0o7777
        except FileNotFoundError:
            mask = os.umask(0)
            os.umask(mask)
            mode = 0o666 & ~mask
        os.fchmod(fd, mode)
        with os.fdopen(fd, "wb") as f:
            fd = -1
            write(f)
            f.flush()
            os.fsync(f.fileno())
        os.replace(tmp, target)
    except BaseException as e:
        if fd >= 0:
            os.close(fd)
        try:
            os.unlink(tmp)
        except FileNotFoundError:   # a stop that came just after the rename
            pass
        raise _naming(e, path)


def _naming(e: BaseException, path: str) -> BaseException:
    """An operating-system error of writing `path` as one naming `path`
    (the temporary file's name means nothing to the reader); any other
    error as it is."""
    if isinstance(e, OSError) and e.errno is not None and e.filename != path:
        named = OSError(e.errno, e.strerror, path)
        named.__cause__, named.__suppress_context__ = e, True
        return named
    return e


def leftovers(path: str) -> list:
    """Temporary files of write_whole for `path` lying beside it: left by
    a process killed while it wrote `path`."""
    folder, name = os.path.split(os.path.realpath(path))
    pattern = re.compile(re.escape(_prefix(name)) + r"[a-z0-9_]{8}")
    try:
        names = os.listdir(folder)
    except FileNotFoundError:
        return []
    return sorted(os.path.join(folder, n) for n in names if pattern.fullmatch(n))

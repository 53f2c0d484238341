"""Replacing a file so that a failure never leaves it half-written, by the
same rules as the C++ tools' writer: the new text goes into a temporary file
beside the target, created exclusively under a fresh name (never through a
link, never over an existing file), with the target's permissions, synced,
and renamed over the target only once written in full. A target that is a
symbolic link has the file it names replaced, and the link stays.

It imports nothing but the standard library, so that tools outside the
painting package (tools/manifest_format.py) can write through it too.
"""
from __future__ import annotations

import os
import tempfile


def write_whole(path: str, write) -> None:
    """Writes `path` through `write(file)` (a binary file object). On any
    failure, an interruption too, the earlier file is left as it was and no
    temporary file is left."""
    target = os.path.realpath(path)
    folder, name = os.path.split(target)
    fd, tmp = tempfile.mkstemp(prefix="." + name[:200] + ".", dir=folder)
    try:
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
    except BaseException:
        if fd >= 0:
            os.close(fd)
        os.unlink(tmp)
        raise

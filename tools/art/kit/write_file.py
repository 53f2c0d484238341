"""Replacing a file so that a failure never leaves it half-written, by the
same rules as the C++ tools' writer: the new text goes into a temporary file
beside the target, created exclusively under a fresh name (never through a
link, never over an existing file), with the target's permissions, synced,
and renamed over the target only once written in full. A target that is a
symbolic link has the file it names replaced, and the link stays. Only a
regular file (or a name not taken yet) is replaced: a folder, a device, a
named pipe, a socket and a descriptor link (/dev/stdout, /dev/fd/N,
/proc/self/fd/N, or a link to one: what a process holds open) are refused
before anything is written. An operating-system error is raised naming the
target (not the temporary file, nor no file at all as a full disk does).

The temporary file is named ".NAME.art-OWNER-XXXXXXXX": OWNER is the
writing process's mark (`own_as`: the one the painting entry hands each
worker it starts in OWNER_VARIABLE, a fresh one every time, which the
processes it forks keep; else one of its own, drawn when first needed),
XXXXXXXX tempfile's random characters. NAME is cut by
bytes (with a check sum of the whole name in its place) where the name is
too long for that to fit in a name, so that a target of the longest name
the folder allows works too. A process killed outright (SIGKILL) mid-write
cannot remove its temporary file: `leftovers` finds such files beside a
target by their name and their owner's mark, so that whoever looks for a
killed worker's files takes no other's: not another run's live temporary
file, not a user's file named alike (".tree2.png.backup01"), and nothing
that is not a regular file.

It imports nothing but the standard library, so that tools outside the
painting package (tools/manifest_format.py) can write through it too.
"""
from __future__ import annotations

import errno
import os
import re
import signal
import stat
import tempfile
import zlib

# The signals that stop a tool: none of them may come between the making
# of a temporary file and its being in the care of the cleanup.
STOPS = {signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT}

_RANDOM = 8   # characters tempfile adds to a name
_MARK = "art-"   # the mark of this writer's temporary files, before the owner's
# The environment variable in which the entry hands a worker its owner
# mark: eight lowercase letters or digits.
OWNER_VARIABLE = "ART_WRITER_OWNER"
_OWNER = re.compile(r"[a-z0-9]{8}")
_own: list = []   # this process's mark, once given or drawn
_LINK_HOPS = 40


def _name_max(folder: str) -> int:
    try:
        return os.pathconf(folder, "PC_NAME_MAX")
    except (OSError, ValueError):
        return 255


def new_owner() -> str:
    """A fresh owner mark: eight lowercase letters or digits."""
    return os.urandom(4).hex()


def is_owner(mark: str) -> bool:
    """Whether `mark` is an owner mark: eight lowercase letters or digits."""
    return bool(_OWNER.fullmatch(mark))


def own_as(mark: str) -> None:
    """From now on this process (and those it forks) names its temporary
    files with the owner mark `mark`."""
    if not is_owner(mark):
        raise ValueError(f"no owner mark: {mark!r}")
    _own[:] = [mark]


def owner() -> str:
    """This process's owner mark: the one given to own_as, else one of its
    own, drawn when first needed (the same for the process's life)."""
    if not _own:
        _own.append(new_owner())
    return _own[0]


def _prefix(name: str, name_max: int, own: str) -> str:
    """The start of the name of a temporary file for the target `name`
    written by the owner `own`: ".NAME.art-OWNER-", or where that would
    make too long a name, NAME's first bytes (whole characters) and a check
    sum of all of it: ".NAM~1a2b3c4d.art-OWNER-"."""
    raw = os.fsencode(name)
    mark = _MARK + own + "-"
    around = 2 + len(mark) + _RANDOM   # the two dots, the marks, the random characters
    if len(raw) + around <= name_max:
        return "." + name + "." + mark
    keep = max(1, name_max - around - 9)
    while keep > 1 and raw[keep] & 0xC0 == 0x80:   # not inside a UTF-8 character
        keep -= 1
    return "." + os.fsdecode(raw[:keep]) + f"~{zlib.crc32(raw):08x}." + mark


def _descriptor_link(path: str) -> bool:
    """Whether `path`, or a symbolic link it leads through, is a link of
    /proc (/dev/stdout -> /proc/self/fd/1): it names what a process holds
    open, which no rename may replace."""
    try:
        proc = os.stat("/proc").st_dev
    except OSError:
        return False
    p = os.path.abspath(path)
    for _ in range(_LINK_HOPS):
        folder = os.path.realpath(os.path.dirname(p))
        p = os.path.join(folder, os.path.basename(p))
        try:
            if not stat.S_ISLNK(os.lstat(p).st_mode):
                return False
            if os.lstat(folder).st_dev == proc:
                return True
            nxt = os.readlink(p)
        except OSError:
            return False
        p = os.path.join(folder, nxt)
    return False


_KINDS = ((stat.S_ISCHR, "a device"), (stat.S_ISBLK, "a device"), (stat.S_ISFIFO, "a named pipe"),
          (stat.S_ISSOCK, "a socket"))


def _refuse_unless_regular(path: str, target: str) -> None:
    """Raises, naming `path`, unless `target` is a regular file or nothing."""
    if _descriptor_link(path):
        raise OSError(errno.EINVAL, "it names a descriptor a process holds open, not a regular file", path)
    try:
        mode = os.stat(target).st_mode
    except FileNotFoundError:
        return
    except OSError as e:
        raise _naming(e, path)
    if stat.S_ISDIR(mode):
        raise IsADirectoryError(errno.EISDIR, os.strerror(errno.EISDIR), path)
    for test, kind in _KINDS:
        if test(mode):
            raise OSError(errno.EINVAL, f"it is {kind}, not a regular file", path)


def write_whole(path: str, write) -> None:
    """Writes `path` through `write(file)` (a binary file object). On any
    failure, an interruption too, the earlier file is left as it was and no
    temporary file is left."""
    target = os.path.realpath(path)
    folder, name = os.path.split(target)
    _refuse_unless_regular(path, target)
    # a stop signal waits until the temporary file is in the care of the
    # cleanup below
    blocked = signal.pthread_sigmask(signal.SIG_BLOCK, STOPS)
    try:
        fd, tmp = tempfile.mkstemp(prefix=_prefix(name, _name_max(folder), owner()), dir=folder)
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


def leftovers(path: str, own: str) -> list:
    """The temporary files of write_whole for `path` that the owner `own`
    left beside it (killed while it wrote `path`): regular files only, a
    link, a folder or a pipe named alike is no file of ours."""
    if not is_owner(own):
        raise ValueError(f"no owner mark: {own!r}")
    folder, name = os.path.split(os.path.realpath(path))
    pattern = re.compile(re.escape(_prefix(name, _name_max(folder), own)) + r"[a-z0-9_]{%d}" % _RANDOM)
    try:
        names = os.listdir(folder)
    except FileNotFoundError:
        return []
    found = []
    for n in sorted(names):
        full = os.path.join(folder, n)
        if pattern.fullmatch(n):
            try:
                if stat.S_ISREG(os.lstat(full).st_mode):
                    found.append(full)
            except FileNotFoundError:
                pass
    return found

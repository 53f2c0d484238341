"""The scratch folder art-check paints into.

The folder belongs to the check only when a check made it: a new folder,
or an empty one, gets a mark file, and a later check clears from a marked
folder only what a check writes there (the pictures' PNGs, the scripts'
logs). Anything else in it, a folder without the mark that holds anything,
and any folder inside `assets/` (or holding it) are refused untouched. One
check at a time paints into a folder: a check holds a lock on it (`lock`)
from before it clears it until it has compared the last PNG, and so do the
workers it starts, until they end (those of a check killed outright go on);
a second check waits for all of them.
"""
from __future__ import annotations

import fcntl
import os
import stat

MARK = ".art-check"
MARK_TEXT = "A scratch folder of python3 -m art --check: a check clears what it wrote here.\n"


class FolderError(Exception):
    """A folder the check must not paint into; the message says why."""


def _within(path: str, folder: str) -> bool:
    return path == folder or path.startswith(folder.rstrip(os.sep) + os.sep)


def refuse_assets(out: str, assets: str, what: str) -> None:
    """Refuses `out` when it is `assets/`, lies inside it or holds it."""
    real, real_assets = os.path.realpath(out), os.path.realpath(assets)
    if _within(real, real_assets) or _within(real_assets, real):
        raise FolderError(f"{out}: {what} must not be {assets} nor a folder inside or around it")


def check_writes(pngs: dict, scripts: list) -> tuple:
    """The files a check writes (relative paths) and the folders they lie in."""
    files = {MARK} | set(pngs.values()) | {os.path.join("logs", s + ".log") for s in scripts}
    folders = {os.path.dirname(f) for f in files} - {""}
    return files, folders


def _entries(out: str):
    """Every entry under `out` as (relative path, lstat), links not followed."""
    for top, dirs, files in os.walk(out):
        for name in sorted(dirs) + sorted(files):
            full = os.path.join(top, name)
            yield os.path.relpath(full, out), os.lstat(full)


def lock(out: str, assets: str, waiting) -> int:
    """Takes the check's lock on the folder `out` (made when missing, as a
    check makes it anyway) and returns the descriptor that holds it until it
    is closed. While another check holds it, calls `waiting()` once and
    waits (a stop signal ends the wait). A folder the check must not paint
    into is a FolderError, left as it was."""
    refuse_assets(out, assets, "the check's folder")
    if os.path.lexists(out) and not os.path.isdir(out):
        raise FolderError(f"{out}: the check's folder exists and is not a folder")
    os.makedirs(out, exist_ok=True)
    fd = os.open(out, os.O_RDONLY | os.O_DIRECTORY | os.O_CLOEXEC)
    try:
        try:
            fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            waiting()
            fcntl.flock(fd, fcntl.LOCK_EX)
    except BaseException:
        os.close(fd)
        raise
    return fd


def prepare(out: str, assets: str, pngs: dict, scripts: list) -> None:
    """Makes `out` an empty folder of the check's own, or raises FolderError
    and leaves it as it was."""
    refuse_assets(out, assets, "the check's folder")
    if not os.path.lexists(out):
        os.makedirs(out)
        _mark(out)
        return
    if not os.path.isdir(out):
        raise FolderError(f"{out}: the check's folder exists and is not a folder")
    entries = list(_entries(out))
    if not entries:
        _mark(out)
        return
    mark = os.path.join(out, MARK)
    if not (os.path.lexists(mark) and stat.S_ISREG(os.lstat(mark).st_mode)):
        raise FolderError(f"{out}: the folder holds files the check did not write ({entries[0][0]}, ...); "
                          "give a new or empty folder")
    files, folders = check_writes(pngs, scripts)
    for rel, st in entries:
        ours = stat.S_ISREG(st.st_mode) and rel in files or stat.S_ISDIR(st.st_mode) and rel in folders
        if not ours:
            raise FolderError(f"{out}: {rel} is nothing the check wrote; move it away or give another folder")
    for rel, st in reversed(entries):   # files before the folders they lie in
        full = os.path.join(out, rel)
        if stat.S_ISDIR(st.st_mode):
            os.rmdir(full)
        elif rel != MARK:
            os.remove(full)


def _mark(out: str) -> None:
    with open(os.path.join(out, MARK), "x") as f:
        f.write(MARK_TEXT)

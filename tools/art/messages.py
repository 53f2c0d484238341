"""How the entry and its workers report: an operating-system error as one
line naming its path, and standard output checked for what it lost.

Standard output is watched rather than trusted: the first write that fails
(a full disk, a closed pipe, a closed stream) is noted and everything after
it is dropped, so that printing never raises in the middle of a run and the
flush at exit cannot fail a second time; `finish_output` then names the
stream and makes the status nonzero.
"""
from __future__ import annotations

import errno
import os
import sys


def error_line(e: BaseException) -> str:
    """An error as one line, the path it concerns first when it names one."""
    if isinstance(e, OSError) and e.filename is not None:
        where = e.filename if e.filename2 is None else f"{e.filename} -> {e.filename2}"
        return f"{where}: {e.strerror or e}"
    if isinstance(e, OSError) and e.strerror:
        return e.strerror
    return str(e)


def exit_status(e: SystemExit) -> int:
    """The status a SystemExit stands for; a message it carries goes to
    standard error, as Python itself does with it."""
    if e.code is None:
        return 0
    if isinstance(e.code, int):
        return e.code
    print(e.code, file=sys.stderr)
    return 1


class CheckedOutput:
    """Standard output that notes its first failed write (`lost`) instead of
    raising, and from then on writes nothing more."""

    def __init__(self, stream):
        self.stream = stream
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
        # what is left in the buffer goes to /dev/null, so that the flush
        # at exit (and any process started from now on) writes nowhere
        # rather than failing again
        try:
            _onto_null(self.stream.fileno())
        except (AttributeError, OSError, ValueError):
            pass

    def __getattr__(self, name):
        return getattr(self.stream, name)


def _onto_null(fd: int) -> None:
    null = os.open(os.devnull, os.O_WRONLY)
    if null != fd:
        os.dup2(null, fd)
        os.close(null)


def check_stdout() -> CheckedOutput:
    """Puts a CheckedOutput in place of sys.stdout. A closed standard output
    (fd 1) is held by /dev/null, so that no file opened later takes its
    number and no child process inherits it as its output."""
    if sys.stdout is None:
        try:
            os.fstat(1)
        except OSError:
            _onto_null(1)
    if not isinstance(sys.stdout, CheckedOutput):
        sys.stdout = CheckedOutput(sys.stdout)
    return sys.stdout


def finish_output(tool: str, status: int) -> int:
    """Flushes standard output; when anything written to it was lost, says
    so in one line and returns a nonzero status (the given one if it was
    nonzero already)."""
    out = sys.stdout
    out.flush()
    lost = getattr(out, "lost", None)
    if lost is None:
        return status
    print(f"{tool}: cannot write standard output: {lost.strerror or lost}", file=sys.stderr)
    return status or 1

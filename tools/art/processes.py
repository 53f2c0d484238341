"""The entry's worker processes, and how a stopped run stops them.

Each worker runs in a process group of its own, with whatever processes it
starts (the fieldstone walls' pool), so that a stop reaches every one of
them and a terminal's Ctrl-C reaches only the entry, which passes it on.
A stop is SIGINT, SIGTERM, SIGHUP or SIGQUIT (one that was ignored when
the tool started, as nohup ignores SIGHUP, stays ignored): the entry sends
SIGTERM to each running worker's group and waits a few seconds for them to
end (a worker then leaves the PNG it was writing as it was and removes its
temporary file, see worker.py), and kills whatever of a group is left
after that. ART_STOP_GRACE=SECONDS sets how long it waits (5 unless set).
"""
from __future__ import annotations

import os
import signal
import subprocess
import time
from contextlib import contextmanager

from . import settings
from .kit import std_streams

STOP_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT)


def grace() -> float:
    """Seconds a stopped worker has to end before it is killed (the entry
    has checked the setting before it started any)."""
    return settings.value("ART_STOP_GRACE")


class Stopped(BaseException):
    """The entry was stopped by a signal; its exit status is 128 + signal."""

    def __init__(self, signum: int):
        super().__init__(signum)
        self.signum = signum

    def __str__(self) -> str:
        return f"stopped by {signal.Signals(self.signum).name}"


def raise_stopped(signum, frame) -> None:
    raise Stopped(signum)


def _heeded() -> list:
    """The stop signals not ignored (SIGTERM always is heeded)."""
    return [s for s in STOP_SIGNALS if s == signal.SIGTERM or signal.getsignal(s) != signal.SIG_IGN]


def stop_on_signals() -> None:
    """From now on a stop signal raises Stopped: one the entry held back
    (blocked) while it started is raised here."""
    for s in _heeded():
        signal.signal(s, raise_stopped)
    signal.pthread_sigmask(signal.SIG_UNBLOCK, STOP_SIGNALS)


@contextmanager
def noting_stops():
    """Within: a stop signal is only noted in the list given, for the caller
    to act on where it may (a worker is never started and then lost track
    of); the earlier handlers are back after it."""
    noted = []
    earlier = {s: signal.signal(s, lambda signum, frame: noted.append(signum)) for s in _heeded()}
    try:
        yield noted
    finally:
        for s, handler in earlier.items():
            signal.signal(s, handler)


def start(cmd: list, cwd: str, env: dict, log, keep: tuple = ()) -> subprocess.Popen:
    """A worker in a new session (a process group of its own); its output
    into `log` when given, else the entry's own (nowhere, where that is a
    closed stream's stand-in or has failed: the entry says what was lost).
    The descriptors in `keep` (a lock) are handed on to it."""
    if log:
        out, err = log, subprocess.STDOUT
    else:
        out, err = [subprocess.DEVNULL if std_streams.is_stand_in(fd) else None for fd in (1, 2)]
    return subprocess.Popen(cmd, cwd=cwd, env=env, stdout=out, stderr=err, start_new_session=True, pass_fds=keep)


def _signal_group(proc: subprocess.Popen, sig: int) -> None:
    try:
        os.killpg(proc.pid, sig)
    except ProcessLookupError:
        pass


def ended(proc: subprocess.Popen) -> bool:
    """Whether the worker has ended. An ended worker's group is cleared of
    any process it left behind before the worker is reaped: while its pid is
    not reaped, no other group can have that id."""
    if proc.returncode is not None:
        return True
    if os.waitid(os.P_PID, proc.pid, os.WEXITED | os.WNOHANG | os.WNOWAIT) is None:
        return False
    _signal_group(proc, signal.SIGKILL)
    _reap(proc)
    return True


def _reap(proc: subprocess.Popen) -> None:
    """Waits for the worker and notes its exit status and the CPU time it
    and the processes it waited for took."""
    try:
        _, status, usage = os.wait4(proc.pid, 0)
    except ChildProcessError:   # reaped already
        proc.wait()
        return
    proc.returncode = os.waitstatus_to_exitcode(status)
    _cpu[proc.pid] = usage.ru_utime + usage.ru_stime


_cpu: dict = {}


def cpu_seconds(proc: subprocess.Popen) -> float | None:
    """The CPU time an ended worker took (with the pool it ran), if known."""
    return _cpu.get(proc.pid)


def stop(procs: list) -> list:
    """Stops the workers and their groups; returns the workers that had to
    be killed, which may have left a temporary file."""
    for p in procs:
        if not ended(p):
            _signal_group(p, signal.SIGTERM)
    deadline = time.monotonic() + grace()
    while not all([ended(p) for p in procs]) and time.monotonic() < deadline:
        time.sleep(0.05)
    killed = [p for p in procs if not ended(p)]
    for p in killed:
        _signal_group(p, signal.SIGKILL)
        _reap(p)
    return killed

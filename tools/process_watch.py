"""What the tools' tests see of the processes they start, read from /proc,
and how long they wait for them.

A test tells a hang from a slow start by what the process is doing, never
by a few seconds of wall time: a busy machine (two CPUs shared by two test
runs and a build) takes many times as long as an idle one, and no test may
fail for that.
- finish() waits for a run. A run one of whose processes sleeps opening a
  named pipe that nothing else opens (a tool handed a pipe with no writer
  where it wants a file) hangs, and is told at once; any other run has
  HANG seconds, minutes, before it counts as hung.
- A process that a stop should have ended is told from one on its way out
  by its state (ending), not by waiting a while for it to go.
"""
from __future__ import annotations

import os
import signal
import subprocess
import time
from typing import Callable

# Seconds a run may take before it counts as hung. The longest run of the
# tests takes seconds alone: minutes leave room for a machine dozens of
# times as busy, and still end a real hang well inside CTest's bound.
HANG = 300.0

# Where a thread sleeps (its wchan) while it opens a named pipe and waits
# for a process to open the other end.
PIPE_WAITS = ("wait_for_partner", "fifo_open")
PF_EXITING = 0x4   # the kernel's flag of a process that is ending

# What a signal that is neither caught, blocked nor ignored does by default: end the process.
ENDS = (signal.SIGHUP, signal.SIGINT, signal.SIGQUIT, signal.SIGILL, signal.SIGTRAP, signal.SIGABRT, signal.SIGBUS,
        signal.SIGFPE, signal.SIGKILL, signal.SIGUSR1, signal.SIGSEGV, signal.SIGUSR2, signal.SIGPIPE, signal.SIGALRM,
        signal.SIGTERM, signal.SIGXCPU, signal.SIGXFSZ, signal.SIGVTALRM, signal.SIGPROF, signal.SIGSYS)
ENDS_MASK = sum(1 << (s - 1) for s in ENDS)


class Hung(AssertionError):
    """A run that hangs, and what it was doing."""


def stat_fields(pid) -> list | None:
    """/proc/PID/stat after the command's name: [state, ppid, pgrp, session,
    tty, tpgid, flags, ...]; None once the process is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()
    except (OSError, IndexError):
        return None


def alive(pid) -> bool:
    """Whether `pid` is a process that has not ended (a zombie has)."""
    fields = stat_fields(pid)
    return fields is not None and fields[0] not in ("Z", "X")


def processes_naming(marker: str) -> list:
    """The processes not ended whose command line holds `marker`."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if marker.encode() in f.read() and alive(pid):
                    found.append(int(pid))
        except OSError:
            pass
    return found


def ending(pid) -> bool:
    """Whether `pid` is gone or on its way out: ended, exiting, or holding
    a signal that ends it (SIGKILL, or one it neither catches, blocks nor
    ignores whose default is to end it)."""
    fields = stat_fields(pid)
    if fields is None or fields[0] in ("Z", "X") or int(fields[6]) & PF_EXITING:
        return True
    masks = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in ("SigPnd", "ShdPnd", "SigBlk", "SigIgn", "SigCgt"):
                    masks[key] = int(value, 16)
    except OSError:
        return True
    pending = masks.get("SigPnd", 0) | masks.get("ShdPnd", 0)
    heeded = ~(masks.get("SigBlk", 0) | masks.get("SigIgn", 0) | masks.get("SigCgt", 0))
    return bool(pending & 1 << (signal.SIGKILL - 1) or pending & heeded & ENDS_MASK)


def left_running(pids) -> list:
    """Those of `pids` that still run and are not on their way out."""
    return [pid for pid in pids if not ending(pid)]


def wait_until(check: Callable[[], bool], seconds: float = HANG) -> bool:
    """Whether `check` holds within `seconds` (a bound, not an expectation)."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if check():
            return True
        time.sleep(0.05)
    return check()


def children(pid: int) -> list:
    """The processes whose parent is `pid`."""
    found = []
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return found
    for tid in tids:
        try:
            with open(f"/proc/{pid}/task/{tid}/children") as f:
                found += [int(c) for c in f.read().split()]
        except FileNotFoundError:   # a kernel that does not list them: every process's parent
            return [int(p) for p in filter(str.isdigit, os.listdir("/proc"))
                    if (fields := stat_fields(p)) is not None and int(fields[1]) == pid]
        except OSError:
            pass
    return found


def family(pid: int) -> list:
    """`pid` and every process it started, and they started, that is still
    their child."""
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo += children(p)
    return found


def blocked_on_pipe(pid: int) -> int | None:
    """A process of `pid`'s family one of whose threads sleeps opening a
    named pipe until another process opens its other end; None if none
    does."""
    for p in family(pid):
        try:
            tids = os.listdir(f"/proc/{p}/task")
        except OSError:
            continue
        for tid in tids:
            try:
                with open(f"/proc/{p}/task/{tid}/wchan") as f:
                    if f.read().strip() in PIPE_WAITS:
                        return p
            except OSError:
                pass
    return None


def command_of(pid) -> str:
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as f:
            return os.fsdecode(f.read().rstrip(b"\0").replace(b"\0", b" "))
    except OSError:
        return f"process {pid}"


def finish(p: subprocess.Popen, bound: float = HANG):
    """Waits for `p` to end; what p.communicate() returns. A run that hangs
    is killed with every process it started and raised as Hung: at once
    when one of its processes is blocked opening a named pipe (seen so
    twice, a moment apart), else after `bound` seconds."""
    args = p.args if isinstance(p.args, (list, tuple)) else [p.args]
    what = " ".join(os.fsdecode(a) for a in args)
    deadline = time.monotonic() + bound
    step, seen = 0.05, None
    while True:
        try:
            return p.communicate(timeout=step)
        except subprocess.TimeoutExpired:
            pass
        step = min(2 * step, 1.0)
        blocked = blocked_on_pipe(p.pid)
        if blocked is not None and blocked == seen:
            why = f"blocked opening a named pipe that nothing else opens ({command_of(blocked)})"
        elif time.monotonic() > deadline:
            why = f"still running after {bound:.0f} s"
            if p.poll() is not None:
                held = ", ".join(command_of(pid) for pid in holders(p)) or "a process gone meanwhile"
                why = f"ended with {p.returncode}, but its output was still held open {bound:.0f} s on, by {held}"
        else:
            seen = blocked
            continue
        kill_family(p)
        raise Hung(f"{why}: {what}")


def run_watched(cmd, *, capture_output: bool = False, **popen) -> subprocess.CompletedProcess:
    """subprocess.run, waited for by finish() rather than for a fixed time."""
    if capture_output:
        popen.update(stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    p = subprocess.Popen(cmd, **popen)
    out, err = finish(p)
    return subprocess.CompletedProcess(p.args, p.returncode, out, err)


def holders(p: subprocess.Popen) -> list:
    """The processes, but this one, that hold `p`'s output pipes open."""
    pipes = {f"pipe:[{os.fstat(s.fileno()).st_ino}]" for s in (p.stdout, p.stderr) if s and not s.closed}
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        if int(pid) == os.getpid():
            continue
        try:
            if any(os.readlink(f"/proc/{pid}/fd/{fd}") in pipes for fd in os.listdir(f"/proc/{pid}/fd")):
                found.append(int(pid))
        except OSError:
            pass
    return found


def kill_family(p: subprocess.Popen) -> None:
    """Kills `p` and every process it started, reaps it, and waits until
    the others have ended too: a killed process holds its files until it
    has run its way out, and one still holding a named pipe open would
    meet the next run that opens it."""
    pids = list(reversed(family(p.pid)))
    for pid in pids:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
    p.wait()
    wait_until(lambda: not any(alive(pid) for pid in pids))
    for stream in (p.stdin, p.stdout, p.stderr):
        if stream:
            stream.close()

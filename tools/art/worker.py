"""One painting script's run in a process of its own, as the entry starts it
for each script: `python3 -m art.worker SCRIPT OUT` (with PYTHONHASHSEED=0,
and in ART_WRITER_OWNER the owner mark its temporary files carry, and those
of the processes it starts, so that the entry can remove them, and only
them, should it be killed outright).

It paints into OUT and holds the run to the script's table row. An
operating-system error (a folder it cannot write, a full disk, a link
inside --out, a manifest or PNG it cannot read) is reported as one line
naming the tool, the script and the path ("python3 -m art: SCRIPT: PATH:
WHY"), and so are memory that cannot be had ("python3 -m art: SCRIPT: out
of memory"), a bad setting and a library this Python lacks (the image
library, NumPy); a fault of the script itself keeps its traceback. SIGTERM, SIGINT, SIGHUP or
SIGQUIT end it as an exit does: a PNG being written is left as it was and
its temporary file removed, and a pool the script started is ended with it
(the entry signals the worker's whole process group).
"""
if __name__ == "__main__":   # before anything else runs
    # a stop waits until the handlers below are in place (the interpreter's
    # own _signal, loaded as it starts, blocks it without loading anything)
    import _signal
    try:
        _signal.pthread_sigmask(_signal.SIG_BLOCK, {_signal.SIGINT, _signal.SIGTERM, _signal.SIGHUP, _signal.SIGQUIT})
    except KeyboardInterrupt:   # a Ctrl-C that came just before the block: held now, as a later one is
        _signal.raise_signal(_signal.SIGINT)
    from .kit import std_streams
    std_streams.hold()

import importlib
import os
import signal
import sys

from . import messages, settings
from .kit import std_streams
from .__main__ import PROG, picture_pngs, row_problems, script_module
from .kit import paths, png_reader
from .kit import write_file
from .processes import STOP_SIGNALS
from .table import ROWS

USAGE = "usage: python3 -m art.worker SCRIPT OUT (python3 -m art starts it for each script it runs)"


# The worker's own process: a process a script forks (a pool's) inherits
# the handler below, and may even be forked with a stop already caught.
_WORKER = os.getpid()


def _exit_on_stop(signum, frame) -> None:
    if os.getpid() != _WORKER:
        # In a forked child (a pool's worker, or one a pool forks anew after
        # a stop), where an exception would be printed as "ignored" with a
        # traceback: end at once, quietly, as the stop asks.
        os._exit(128 + signum)
    raise SystemExit(128 + signum)


def run_one(script: str, out: str) -> int:
    """Paints one row and holds it to its table row."""
    paths.set_out(out)
    row = next(r for r in ROWS if r.script == script)
    module = importlib.import_module(script_module(script))
    module.repaint()
    problems = row_problems(row, picture_pngs(), paths.READ, paths.WRITTEN)
    if problems:
        print(f"{PROG}: {script}: {'; '.join(problems)}", file=sys.stderr)
    return 1 if problems else 0


def main(argv: list) -> int:
    if len(argv) != 2 or not argv[1]:
        print(USAGE, file=sys.stderr)
        return 2
    script, out = argv
    if script not in {r.script for r in ROWS}:
        print(f"{PROG}: {script}: no script of the table (see python3 -m art --list)", file=sys.stderr)
        return 2
    if os.environ.get("PYTHONHASHSEED") != "0":
        print(f"{PROG}: {script}: needs PYTHONHASHSEED=0, as python3 -m art runs it", file=sys.stderr)
        return 2
    mark = os.environ.get(write_file.OWNER_VARIABLE, "")
    if mark and not write_file.is_owner(mark):
        print(f"{PROG}: {script}: {write_file.OWNER_VARIABLE} must be eight lowercase letters or digits, as "
              "python3 -m art gives it", file=sys.stderr)
        return 2
    if mark:   # the mark its temporary files carry, so that the entry knows them for its own
        write_file.own_as(mark)
    try:
        settings.check()
    except settings.SettingError as e:
        print(f"{PROG}: {script}: {e}", file=sys.stderr)
        return e.status
    missing = messages.missing_library() or png_reader.missing()
    if missing:
        print(f"{PROG}: {script}: {missing}", file=sys.stderr)
        return 1
    try:
        return run_one(script, out)
    except (OSError, paths.ManifestError) as e:
        print(f"{PROG}: {script}: {messages.error_line(e)}", file=sys.stderr)
        return 1
    except MemoryError:
        print(f"{PROG}: {script}: out of memory", file=sys.stderr)
        return 1
    except ImportError as e:   # a library missing from this Python, told in one line; any other import is a fault
        line = messages.library_line(e)
        if line is None:
            raise
        print(f"{PROG}: {script}: {line}", file=sys.stderr)
        return 1


if __name__ == "__main__":
    for s in STOP_SIGNALS:
        signal.signal(s, _exit_on_stop)
    signal.pthread_sigmask(signal.SIG_UNBLOCK, STOP_SIGNALS)
    status = main(sys.argv[1:])
    sys.exit(std_streams.finish(f"{PROG}: {sys.argv[1]}" if len(sys.argv) > 1 else PROG, status))

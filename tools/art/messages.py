"""How the entry, its workers, the package's planning tools and
tools/manifest_format.py report: an operating-system error as one line
naming its path, and a tool's run with every way it can end told in one
line and a status that tells (`run_tool`). Their standard streams are held and checked by
kit/std_streams.py.
"""
from __future__ import annotations

import os
import sys

from . import processes
from .kit import std_streams


def error_line(e: BaseException) -> str:
    """An error as one line, the path it concerns first when it names one."""
    if isinstance(e, OSError) and e.filename is not None:
        where = e.filename if e.filename2 is None else f"{e.filename} -> {e.filename2}"
        return f"{where}: {e.strerror or e}"
    if isinstance(e, OSError) and e.strerror:
        return e.strerror
    return str(e)


# The libraries the scripts take from Debian: module, what it is, package.
LIBRARIES = (("PIL", "the image library", "python3-pil"), ("numpy", "NumPy", "python3-numpy"))


def library_line(e: ImportError) -> str | None:
    """An import of one of LIBRARIES that failed, in one line naming the
    module, the Debian package and how to install it; None for any other
    import (a fault of the package itself)."""
    name = (e.name or "").split(".")[0]
    if name not in {module for module, _, _ in LIBRARIES}:
        name = _raised_within(e)
    for module, what, package in LIBRARIES:
        if name == module:
            how = f"install Debian's {package} (tools/install-deps.sh host) and run Debian's /usr/bin/python3"
            if isinstance(e, ModuleNotFoundError) and e.name == module:
                return f"{sys.executable} has no module {module} ({what}): {how}"
            first = next((line.strip() for line in str(e).splitlines() if line.strip()), type(e).__name__)
            return f"{sys.executable} cannot load {module} ({what}): {first}: {how}"
    return None


def _raised_within(e: BaseException) -> str | None:
    """The one of LIBRARIES whose own code raised `e`, if any: a library
    that is there but fails as it loads (a shared object it lacks)."""
    tb = e.__traceback__
    while tb is not None:
        parts = tb.tb_frame.f_code.co_filename.split(os.sep)
        for module, _, _ in LIBRARIES:
            if module in parts[:-1]:
                return module
        tb = tb.tb_next
    return None


def missing_library() -> str | None:
    """The first of LIBRARIES this Python lacks or cannot load, as
    library_line tells it; None when it has them all. The image library,
    which every script loads to write its PNG, is loaded; NumPy, which only
    some load and which takes a while, is only looked for."""
    import importlib
    import importlib.util
    try:
        importlib.import_module("PIL.Image")
    except ImportError as e:
        return library_line(e) or library_line(ImportError(str(e), name="PIL."))
    if importlib.util.find_spec("numpy") is None:
        return library_line(ModuleNotFoundError("No module named 'numpy'", name="numpy"))
    return None


def exit_status(e: SystemExit) -> int:
    """The status a SystemExit stands for; a message it carries goes to
    standard error, as Python itself does with it."""
    if e.code is None:
        return 0
    if isinstance(e.code, int):
        return e.code
    print(e.code, file=sys.stderr)
    return 1


def run_tool(tool: str, main, errors: tuple = (OSError,)) -> int:
    """`main()` run as a tool's command line runs it: a stop (processes.py)
    ends it with 128 + the signal's number, memory that cannot be had with 1,
    an error of `errors` (an operating-system error) with 1; each is one
    line naming `tool`, never a traceback. Standard output is checked at
    the end (std_streams.finish). Returns the exit status."""
    std_streams.hold()
    try:
        processes.stop_on_signals()
        status = main() or 0
    except SystemExit as e:   # --help, a refused command line
        status = exit_status(e)
    except processes.Stopped as e:
        print(f"{tool}: {e}", file=sys.stderr)
        status = 128 + e.signum
    except MemoryError:
        print(f"{tool}: out of memory", file=sys.stderr)
        status = 1
    except errors as e:
        print(f"{tool}: {error_line(e)}", file=sys.stderr)
        status = 1
    return std_streams.finish(tool, status)

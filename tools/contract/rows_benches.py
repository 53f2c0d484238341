"""The contract's rows for elfshore-bench and elfshore-rom-bench."""
from __future__ import annotations

from .harness import *  # noqa: F401,F403  the rows' kit


# -- the benches --------------------------------------------------------------------

for tool, binary in (("elfshore-bench", BENCH), ("elfshore-rom-bench", ROM_BENCH)):
    stdio_rows(tool, (binary,), lambda d, b=binary: [b, "--help"], lambda d, b=binary: [b, "--bogus"], None)

    @row(tool, "stop", "every stop signal mid-run", binary)
    def _(d, binary=binary):
        for sig in STOPS:
            stopped([binary] + (["--commit", "x"] if binary == ROM_BENCH else []), sig, cwd=d,
                    ready=lambda: time.sleep(1) or True)
        return "by the signal"
    not_applicable(tool, "output not a file", "it writes only to standard output")
    not_applicable(tool, "output is an input", "it reads no file")
    not_applicable(tool, "input not a file", "it reads no file")
    not_applicable(tool, "memory", "it reads no input; what it measures is fixed")
    not_applicable(tool, "long name", "it writes no file")
not_applicable("elfshore-bench", "missing value", "it takes no option with a value")


@row("elfshore-rom-bench", "missing value", "--commit --help", ROM_BENCH)
def _(d):
    return one_line(run([ROM_BENCH, "--commit", "--help"], cwd=d), 2)

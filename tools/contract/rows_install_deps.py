"""The contract's rows for tools/install-deps.sh."""
from __future__ import annotations

from .harness import *  # noqa: F401,F403  the rows' kit


# -- tools/install-deps.sh ------------------------------------------------------------------

DEPS = os.path.join(TOOLS, "install-deps.sh")
stdio_rows("install-deps.sh", (), lambda d: [DEPS, "--help"], lambda d: [DEPS, "bogus"], None)
for cond, why in (("output not a file", "it writes no file"), ("output is an input", "it writes no file"),
                  ("input not a file", "it reads no file"), ("memory", "apt-get's memory is apt-get's"),
                  ("long name", "it writes no file"), ("missing value", "it takes no option with a value"),
                  ("stop", "its one long step is apt-get, which a test cannot run; a stop reaches apt-get")):
    not_applicable("install-deps.sh", cond, why)

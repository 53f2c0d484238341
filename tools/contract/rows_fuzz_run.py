"""The contract's rows for fuzz/run.sh, which runs the fuzz targets."""
from __future__ import annotations

from .harness import *  # noqa: F401,F403  the rows' kit

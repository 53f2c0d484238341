"""The swap solver under its old module name; it lives in solve.py."""
from .solve import SwapFit, rank_assign  # noqa: F401

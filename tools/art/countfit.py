"""The count solver for large pictures (the houses) under its old names;
it lives in solve.py as `CountFit` and `Region`."""
from .solve import CountFit as Fit, Region  # noqa: F401

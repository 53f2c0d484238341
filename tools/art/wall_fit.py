"""The wall pieces' solver under its old name; it lives in solve.py as
`TermFit`."""
from .solve import TermFit as Fit  # noqa: F401

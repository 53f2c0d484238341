"""The tools' contract (docs/tools.md) as one table: every command-line entry
point under every condition that applies to it, one row a tool, a condition
and a case, each run as a process of its own, the rows in parallel.

    cd tools && /usr/bin/python3 -m unittest test_contract    (CTest Tools.Contract)
    cd tools && /usr/bin/python3 test_contract.py --grid      the grid, tools x conditions

The rows are in contract/rows_*.py, a module a tool; what they are made of is
in contract/harness.py. CONTRACT_ONLY=TOOL runs one tool's rows alone.
"""
import os
import sys
import unittest

from contract import (rows_art, rows_bench_manifest_reader, rows_bench_png_reader, rows_benches,  # noqa: F401
                      rows_build_bench, rows_formatter, rows_fuzz_run, rows_gbaheader, rows_install_deps,
                      rows_keep_output, rows_picconv, rows_play, rows_png_writers, rows_pngread)
from contract.harness import CONDITIONS, NOT_APPLICABLE, NOT_APPLICABLE_CASES, ROWS, TOOL_ORDER, grid, run_table


class Contract(unittest.TestCase):
    def test_every_cell_has_rows_or_a_reason(self):
        only = os.environ.get("CONTRACT_ONLY")
        for tool in [t for t in TOOL_ORDER if not only or t == only]:
            for cond in CONDITIONS:
                has_rows = any(r.tool == tool and r.condition == cond for r in ROWS)
                with self.subTest(tool=tool, condition=cond):
                    self.assertTrue(has_rows != ((tool, cond) in NOT_APPLICABLE),
                                    "a cell needs rows, or a reason why the condition does not apply, not both")
        for tool, cond, case in NOT_APPLICABLE_CASES:
            with self.subTest(tool=tool, condition=cond, case=case):
                self.assertIn(tool, TOOL_ORDER)
                self.assertTrue(any(r.tool == tool and r.condition == cond for r in ROWS),
                                "a case that does not apply stands in a cell with rows; else the whole "
                                "condition does not apply")

    def test_every_row_holds(self):
        only = os.environ.get("CONTRACT_ONLY")   # a tool's name, to run its rows alone
        rows = [r for r in ROWS if not only or r.tool == only]
        for r, outcome, failure in run_table(rows):
            with self.subTest(tool=r.tool, condition=r.condition, case=r.case):
                if failure:
                    self.fail(failure)


if __name__ == "__main__":
    if sys.argv[1:] == ["--grid"]:
        print(grid())
    else:
        unittest.main()

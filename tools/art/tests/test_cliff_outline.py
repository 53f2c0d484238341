"""The cliff outline search keeps running counts as it flips cells: after
a short run they must equal a count made from scratch, or the search
would be scoring outlines other than the ones it holds."""
import unittest

from ..cliff import cliff_outline as co


class RunningCounts(unittest.TestCase):
    def test_counts_after_a_run_equal_a_recount(self):
        c3, c4 = co.initial_outlines()
        o = co.Outlines(c3, c4, 1)
        o.run(20000)
        names = ("rowp", "cellp", "cross", "shows", "background", "under_have", "stray_total")

        def snapshot():
            return {n: (dict(v) if isinstance(v, dict) else list(v) if isinstance(v, list) else v)
                    for n in names for v in [getattr(o, n)]}
        kept = snapshot()
        o.recount()
        fresh = snapshot()
        for n in names:
            with self.subTest(count=n):
                self.assertEqual(kept[n], fresh[n])


if __name__ == "__main__":
    unittest.main()

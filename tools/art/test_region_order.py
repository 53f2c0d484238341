"""Leading colours by trades: the region reaches the stated counts and order,
every colour keeps its count over the picture, reserved colours are never
brought in, and a pool that cannot supply the colours is reported."""
import unittest
from collections import Counter

from .region_order import lead_targets, leads, ranked, trade_to_counts

A, B, C, D, E = 0x0421, 0x0842, 0x0c63, 0x1084, 0x14a5


def picture(region_colours, pool_colours):
    """Row 0 is the region, row 1 the pool."""
    px = {(x, 0): c for x, c in enumerate(region_colours)}
    px.update({(x, 1): c for x, c in enumerate(pool_colours)})
    region = [(x, 0) for x in range(len(region_colours))]
    pool = [(x, 1) for x in range(len(pool_colours))]
    return px, region, pool


class Ranked(unittest.TestCase):
    def test_ties_and_rule(self):
        px, region, _ = picture([A, B, B, C, C, D], [])
        self.assertEqual(ranked(px, region, lambda c: True), [(B, 2), (C, 2), (A, 1), (D, 1)])
        self.assertEqual(ranked(px, region, lambda c: c != B), [(C, 2), (A, 1), (D, 1)])

    def test_leads_needs_strict_order(self):
        cases = [([A, A, B], [A, B], True), ([A, B, B], [A, B], False), ([A, A, B, C], [A, B], False),
                 ([A, A, A, B, B, C], [A, B], True), ([A], [A, B], False)]
        for colours, order, want in cases:
            with self.subTest(colours=colours, order=order):
                px, region, _ = picture(colours, [])
                self.assertEqual(leads(px, region, order), want)


class Trades(unittest.TestCase):
    def test_reaches_counts_and_keeps_totals(self):
        px, region, pool = picture([C, C, C, D, D, E], [A, A, A, B, B, B])
        before = Counter(px.values())
        trade_to_counts(px, region, pool, {A: 3, B: 2}, 1)
        self.assertEqual(Counter(px.values()), before)
        self.assertTrue(leads(px, region, [A, B]))
        self.assertEqual(Counter(px[p] for p in region)[A], 3)

    def test_same_arguments_same_trades(self):
        runs = []
        for _ in range(2):
            px, region, pool = picture([C, D, C, D, E, E], [A, B, A, B, A, C])
            runs.append((trade_to_counts(px, region, pool, {A: 2, B: 1}, 1), dict(px)))
        self.assertEqual(runs[0], runs[1])

    def test_reserved_colour_is_not_brought_in(self):
        px, region, pool = picture([A, A, A, A], [E, E, C, D])
        trade_to_counts(px, region, pool, {A: 2}, 1, reserved=frozenset({E}))
        self.assertEqual(sorted(px[p] for p in region), [A, A, C, D])

    def test_unreachable_counts_are_reported(self):
        px, region, pool = picture([C, C, C], [A])
        with self.assertRaises(ValueError):
            trade_to_counts(px, region, pool, {A: 2}, 0)


class Targets(unittest.TestCase):
    def test_targets_lead_and_fit_the_pool(self):
        px, region, pool = picture([C, C, C, D, D, A], [A, A, B, B, B, E])
        targets, cap = lead_targets(px, region, pool, [A, B], lambda c: True)
        self.assertGreater(targets[A], targets[B])
        self.assertGreater(targets[B], cap)
        trade_to_counts(px, region, pool, targets, cap)
        self.assertTrue(leads(px, region, [A, B]))

    def test_no_targets_when_the_colours_are_missing(self):
        px, region, pool = picture([C, C, D], [D, E])
        self.assertIsNone(lead_targets(px, region, pool, [A], lambda c: True))


if __name__ == "__main__":
    unittest.main()

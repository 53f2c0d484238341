"""Colour trades: they put named colours at their cells, into their areas
and in order of commonness, and keep every colour's count, each family's
colours per band, the counted areas and the fixed cells; where no trade
serves, a cell takes a colour the picture holds already, never one whose
count is stated. The region trades reach the stated counts and order of a
region's leading colours, every colour keeping its count over the picture;
reserved colours are never brought in, and a pool that cannot supply the
colours is reported."""
import itertools
import unittest
from collections import Counter

from ..kit.bgr555 import blue
from ..kit.colour_trades import _Cell, _Count, _Occurs, _Order, lead_targets, leads, ranked, trade, trade_to_counts

# two families told by the blue channel: "dark" (blue 0..9) and "light" (blue 10 and up)
D1, D2, D3 = 0x0421, 0x0842, 0x0c63
L1, L2, L3 = 0x294a, 0x2d6b, 0x318c


def family(c):
    return "light" if blue(c) >= 10 else "dark"


def canvas():
    """A 6 x 4 picture: rows 0 and 1 light, rows 2 and 3 dark."""
    px = {}
    light = [L1, L1, L1, L2, L2, L3]
    dark = [D1, D1, D1, D2, D2, D3]
    for x in range(6):
        px[(x, 0)], px[(x, 1)] = light[x], light[5 - x]
        px[(x, 2)], px[(x, 3)] = dark[x], dark[5 - x]
    return px


def held(px, band):
    out = {}
    for q, c in px.items():
        out.setdefault((band(q), family(c)), set()).add(c)
    return {k: len(v) for k, v in out.items()}


class Trades(unittest.TestCase):
    def test_named_cells_and_areas_keep_counts(self):
        cases = [
            ("a cell", {"cells": [{"at": [0, 0], "colour": "0x318c"}]}, lambda px: px[(0, 0)] == L3),
            ("a strip", {"strips": [{"at": [3, 2], "dir": "right", "colours": ["0x0421", "0x0421"]}]},
             lambda px: px[(3, 2)] == px[(4, 2)] == D1),
            ("an area", {"colour_in": [{"colour": "0x0c63", "areas": [[0, 1, 2, 3]], "min": 1}]},
             lambda px: D3 in (px[(0, 2)], px[(1, 2)], px[(0, 3)], px[(1, 3)])),
            ("an order", {"commonest_in": [{"in": {"x": [0, 2], "y": [0, 1]}, "order": ["0x2d6b", "0x294a"]}]},
             lambda px: [c for c, _ in Counter(px[(x, y)] for x in range(3) for y in range(2)).most_common(2)]
             == [L2, L1]),
        ]
        for what, figures, met in cases:
            with self.subTest(what):
                px = canvas()
                before = Counter(px.values())
                self.assertEqual(trade(px, figures, family), 0)
                self.assertTrue(met(px))
                self.assertEqual(Counter(px.values()), before)

    def test_families_do_not_mix_unless_asked(self):
        px = canvas()
        figures = {"cells": [{"at": [0, 0], "colour": "0x0421"}]}
        self.assertEqual(trade(px, figures, family), 1)
        self.assertEqual(px, canvas())

    def test_counted_areas_and_fixed_cells_stay(self):
        px = canvas()
        figures = {"counts": {"0x318c": 2},
                   "colour_in": [{"colour": "0x318c", "areas": [[0, 5, 0, 0]], "pixels": 1},
                                 {"colour": "0x318c", "areas": [[1, 2, 1, 1]], "min": 1}]}
        # the only 0x318c of row 0 is counted there, the one of row 1 sits at (0, 1), fixed, and
        # its count is stated, so no cell may take it outright either
        self.assertEqual(trade(px, figures, family, fixed={(0, 1)}), 1)
        self.assertEqual(px, canvas())

    def test_a_cell_takes_an_unstated_colour_outright_where_no_trade_serves(self):
        px = canvas()
        figures = {"colour_in": [{"colour": "0x318c", "areas": [[0, 5, 0, 0]], "pixels": 1},
                                 {"colour": "0x318c", "areas": [[1, 2, 1, 1]], "min": 1}]}
        self.assertEqual(trade(px, figures, family, fixed={(0, 1)}), 0)
        self.assertEqual(set(px.values()), set(canvas().values()))
        self.assertEqual(sum(1 for c in px.values() if family(c) == "light"), 12)

    def test_a_trade_between_bands_keeps_each_bands_colours(self):
        px = canvas()
        band = lambda q: q[1]   # noqa: E731  (each row a band)
        before = held(px, band)
        figures = {"colour_in": [{"colour": "0x318c", "areas": [[1, 1, 1, 1]], "min": 1}]}
        trade(px, figures, family, band)
        self.assertEqual(held(px, band), before)
        self.assertEqual(Counter(px.values()), Counter(canvas().values()))


class Measures(unittest.TestCase):
    """A trade is priced from each figure's kept miss and the colour counts
    it changes: the price must be what measuring after the change gives,
    a colour once passed through (its count at zero) included."""

    def test_a_changed_cell_is_priced_as_measured(self):
        a, b, c, d, e, f, g = L1, L2, L3, D1, D2, D3, 0x1084
        regions = [[a, a, a, b, c, c],
                   # other colours at, above, one and two below the last listed count
                   [a] * 5 + [b] * 3 + [c] * 3 + [d] * 2 + [e],
                   [a, a, a, b, b, c, c, c, d]]
        for colours in regions:
            px = {(i % 3, i // 3): v for i, v in enumerate(colours)}
            cells = set(px)
            figures = [("order", lambda: _Order(cells, None, [a, b])),
                       ("order whose last colour is scarce", lambda: _Order(cells, None, [a, e])),
                       ("order of three", lambda: _Order(cells, None, [c, b, d])),
                       ("order under a rule", lambda: _Order(cells, lambda v: v != c, [b, a])),
                       ("cell", lambda: _Cell((0, 1), b)),
                       ("occurrence", lambda: _Occurs(cells, d, 2)),
                       ("count of a colour", lambda: _Count(cells, lambda v: v == a, 3, a)),
                       ("count", lambda: _Count(cells, None, 5))]
            for what, make in figures:
                for old, new in itertools.permutations([a, b, c, d, e, f, g], 2):
                    t = make()
                    t.fill(px)
                    t.touch(f)   # f passed through once: its key stays at zero
                    counted = [v if t.where is None or t.where(v) else None for v in (old, new)]
                    if counted[0] is not None and t.hist[old] <= 0:
                        continue   # no cell of the figure holds the colour to give up
                    with self.subTest(what, colours=colours, old=hex(old), new=hex(new)):
                        price = t.miss_if(*counted)
                        t.move(old, new)
                        self.assertEqual(price, t.miss())
                        self.assertEqual(t.miss(), type(t).measure(t))


# the region trades
A, B, C, D, E = 0x0421, 0x0842, 0x0c63, 0x1084, 0x14a5


def picture(region_colours, pool_colours):
    """Row 0 is the region, row 1 the pool."""
    px = {(x, 0): c for x, c in enumerate(region_colours)}
    px.update({(x, 1): c for x, c in enumerate(pool_colours)})
    region = [(x, 0) for x in range(len(region_colours))]
    pool = [(x, 1) for x in range(len(pool_colours))]
    return px, region, pool


class LeadRanking(unittest.TestCase):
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


class LeadTrades(unittest.TestCase):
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


class LeadTargets(unittest.TestCase):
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

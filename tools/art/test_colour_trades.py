"""Colour trades: they put named colours at their cells, into their areas
and in order of commonness, and keep every colour's count, each family's
colours per band, the counted areas and the fixed cells; where no trade
serves, a cell takes a colour the picture holds already, never one whose
count is stated."""
import unittest
from collections import Counter

from .colour_trades import trade

# two families told by the blue channel: "dark" (blue 0..9) and "light" (blue 10 and up)
D1, D2, D3 = 0x0421, 0x0842, 0x0c63
L1, L2, L3 = 0x294a, 0x2d6b, 0x318c


def family(c):
    return "light" if (c >> 10) >= 10 else "dark"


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


if __name__ == "__main__":
    unittest.main()

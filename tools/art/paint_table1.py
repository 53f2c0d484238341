"""Paints the long low table with the carved grey top (table1.png): a grey
top with a pale rim, olive and khaki scrollwork, a dark front edge and three
dark feet. The class grid fixes the drawing; the colours of each class lie
around its main colour."""
from __future__ import annotations

import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from creature_kit import asset, manifest  # noqa: E402
from furniture_grids import TABLE1  # noqa: E402
from furniture_kit import Painter, report, silhouette  # noqa: E402

# letter: (main colour, distinct colours, colours pinned by count)
CLASSES = {
    "A": (0x14a5, 14, {0x0421: 2}),
    "B": (0x1ce7, 16, {}),
    "C": (0x2529, 8, {0x2529: 41, 0x2108: 33}),
    "D": (0x294a, 3, {}),
    "E": (0x2d6b, 25, {}),
    "F": (0x318c, 12, {}),
    "G": (0x4210, 12, {0x4210: 22, 0x3def: 20}),
    "H": (0x29ef, 23, {}),
    "I": (0x4631, 7, {0x4631: 25}),
    "J": (0x3273, 18, {}),
    "K": (0x3e31, 14, {}),
    "L": (0x4a52, 11, {0x4a52: 26}),
    "M": (0x3694, 9, {0x3694: 15}),
    "N": (0x5294, 12, {0x5294: 25, 0x4e73: 22}),
    "O": (0x3ab5, 12, {}),
    "P": (0x56b5, 6, {0x6318: 2}),
}
COMMONEST = [["0x2529", 41], ["0x2108", 33], ["0x4a52", 26], ["0x4631", 25], ["0x5294", 25],
             ["0x4210", 22], ["0x4e73", 22], ["0x3def", 20]]


def paint():
    p = Painter(TABLE1, 45, 26, left_column=True, seed=11, cap=16)
    p.reserve([c for main, _, pin in CLASSES.values() for c in [main, *pin]])
    for letter, (main, distinct, pin) in CLASSES.items():
        p.paint_class(letter, main, distinct, pin)
    return p.cv


def figures(cv):
    return {
        "stored": 799, "columns": [-1, 43], "rows": [3, 24], "colours": 202,
        "commonest": COMMONEST,
        "includes": ["0x0421", "0x6318", "0x3694"],
        "grid": silhouette(TABLE1, -1),
    }


if __name__ == "__main__":
    cv = paint()
    report("draw_table1", cv, COMMONEST, 202, 799)
    cv.save(asset("furniture", "table1.png"))

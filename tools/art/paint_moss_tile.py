"""Paints draw_tile2, the mossy rock tile of the top walls: a cap of bright
moss over grey rock, a boulder in the middle, moss on the left and the lower
ledge, dark moss in the shade at the right, a slit near the right edge, a
grey band down the right edge and a pale blue-grey strip along the bottom.

Each cell first gets its family (grey, green, blue-grey, olive, warm) from
the map below, which meets the counts by band and region; SwapFit then
places the exact colour multiset within each family after a target of light
and shade.

Run: cd tools && /usr/bin/python3 -m art paint_moss_tile
"""
from __future__ import annotations


from .grain import noise, smooth_noise
from .pixart import brightness, c555, Canvas, grey, hexc, rect
from .swapfit import SwapFit, rank_assign
from . import paths


GREY, GREEN, BLUE_GREY, OLIVE, WARM = "r=g & g=b", "g>r & g>b", "b>r & b>=g", "r=g & g>b", "r>g"

# g grey, m green (moss), b blue-grey, o olive grey, w warm grey, . open
FAMILY_MAP = [
    "gg" + "m" * 15 + "ggg",
    "gg" + "m" * 15 + "ggg",
    "gg" + "m" * 14 + "o" + "ggg",
    "gg" + "m" * 10 + "ggogg" + "ggg",
    # col 0, left moss 1-6, boulder 7-14, 15, 16, slit 17, 18, 19
    "g" + "ommmmm" + "mmggogmm" + "m" + "m" + "." + "gg",
    "g" + "mmmmom" + "mggggggg" + "o" + "o" + "." + "gg",
    "g" + "mmommm" + "gggggggg" + "m" + "." + "." + "gg",
    "g" + "mmmmmm" + "gggggggg" + "m" + "m" + "." + "bg",
    "g" + "mommmm" + "oggggggm" + "m" + "m" + "." + "bg",
    "g" + "mmmmmw" + "mggmgggg" + "mmm" + "gg",
    "g" + "gmmmmm" + "mggmggmg" + "mmm" + "mg",
    # lower moss 1-17 with rock showing through
    "g" + "mmgmmm" + "mggmmmmm" + "mmm" + "mg",
    "g" + "mmmmgm" + "mmmmoggm" + "mmm" + "bg",
    "g" + "ommgmm" + "ommmmmmm" + "mmm" + "og",
    "g" + "mmmmmg" + "mmmggmmm" + "mmm" + "bg",
    "g" + "gwommo" + "mmmmmomg" + "mmm" + "gg",
    "g" + "mmgmmmgmmggmmgggbb" + "g",
    "g" + "bgmm.mmgbmgmgbgbbb" + "g",
    "g" + "bbbbbgbbbbb" + "mmmm" + "bbb" + "g",
    "g" + "bbbbbbbb" + "m" + "bbbbbbbbb" + "g",
]

GREYS = {1: 4, 2: 3, 3: 10, 4: 4, 5: 12, 6: 4, 7: 14, 8: 15, 9: 35, 10: 10, 11: 5, 12: 3, 13: 3, 14: 3,
         15: 3, 18: 1, 19: 1}
BLUE_GREYS = {(9, 12, 15): 10, (8, 11, 14): 5, (8, 10, 13): 1, (8, 11, 15): 1, (3, 4, 5): 3, (6, 7, 9): 3,
              (0, 0, 1): 1, (1, 1, 2): 1, (2, 2, 3): 1, (2, 3, 4): 1, (3, 3, 4): 1, (4, 5, 6): 1,
              (4, 4, 5): 1, (5, 6, 7): 1, (5, 5, 6): 1, (6, 6, 8): 1, (6, 8, 9): 2, (7, 8, 10): 1,
              (7, 9, 11): 2, (8, 9, 10): 1, (6, 9, 11): 1, (7, 10, 12): 1, (8, 10, 12): 1}
OLIVES = {(1, 1, 0): 3, (6, 6, 5): 3, (2, 2, 1): 2, (3, 3, 2): 1, (4, 4, 3): 1, (5, 5, 4): 1,
          (3, 3, 1): 2, (8, 8, 6): 1, (9, 9, 8): 1, (11, 11, 10): 1, (6, 6, 4): 1}
WARMS = {(8, 7, 5): 1, (9, 8, 8): 1}
# The edge pieces' moss greens that this tile uses too, and its own.
LEFT_OUT = {(3, 4, 3), (4, 5, 4), (5, 7, 5), (6, 7, 6), (5, 8, 5), (6, 8, 6), (8, 9, 6), (6, 9, 6), (9, 10, 7)}
SHARED_GREENS = {
    (0, 1, 0): 1, (1, 2, 1): 2, (1, 3, 1): 3, (2, 3, 2): 7, (2, 3, 1): 4, (1, 3, 0): 2, (2, 4, 2): 8,
    (3, 4, 1): 3, (1, 4, 1): 2, (4, 5, 3): 4, (3, 5, 2): 12, (2, 5, 1): 3, (3, 5, 3): 5, (5, 6, 5): 3,
    (5, 6, 4): 4, (4, 6, 3): 5, (3, 6, 3): 4, (6, 7, 5): 3, (5, 7, 4): 4, (4, 7, 3): 4, (6, 8, 4): 4,
    (6, 8, 5): 2, (7, 8, 4): 2, (5, 8, 3): 3, (7, 9, 5): 3, (6, 9, 4): 3, (8, 9, 5): 2, (6, 9, 3): 3,
    (7, 9, 4): 3, (8, 10, 6): 2, (7, 10, 5): 2, (9, 11, 6): 1, (10, 11, 7): 1, (8, 11, 5): 1,
    (10, 12, 7): 1, (9, 12, 6): 1, (11, 13, 7): 1, (10, 13, 7): 1,
}
OWN_GREENS = {
    (2, 4, 1): 8, (3, 4, 2): 5, (12, 15, 7): 1, (13, 15, 7): 1, (10, 14, 6): 1, (8, 12, 4): 1,
    (9, 13, 5): 1, (6, 10, 9): 1, (2, 6, 1): 2, (3, 7, 1): 2, (4, 8, 2): 3, (5, 9, 2): 3, (3, 8, 2): 2,
    (4, 9, 3): 2, (6, 10, 3): 3, (5, 10, 2): 2, (7, 10, 3): 3, (4, 7, 1): 2, (3, 6, 1): 2, (2, 5, 0): 2,
    (1, 4, 0): 2, (2, 6, 0): 1, (3, 7, 2): 2, (5, 8, 2): 3, (6, 9, 2): 3, (7, 9, 2): 2, (4, 6, 1): 2,
    (5, 7, 2): 2, (1, 5, 1): 1, (0, 3, 0): 2, (0, 3, 1): 1, (2, 4, 3): 1, (2, 5, 3): 2, (3, 6, 4): 1,
    (4, 7, 5): 1, (4, 8, 4): 1, (5, 9, 4): 2, (5, 10, 4): 2, (6, 9, 1): 2, (7, 10, 2): 2, (5, 9, 3): 1,
}

FIXED = {
    (17, 2): 0x0421, (17, 3): 0x0421, (16, 4): 0x0862, (16, 5): 0x0021, (15, 6): 0x0883,
    (16, 7): 0x0461, (16, 8): 0x0482, (17, 9): 0x0883, (18, 7): 0x1483, (18, 8): 0x1483,
    (5, 0): 0x1dec, (3, 2): 0x1ded, (2, 15): 0x14e8, (6, 9): 0x2109, (0, 11): 0x4e73,
    (0, 15): 0x0421, (0, 16): 0x0421, (10, 7): 0x1084,
}
RIGHT_EDGE = [0x2529] * 14 + [0x18c6, 0x2108, 0x35ad, 0x35ad, 0x39ce, 0x4a52]
FIXED.update({(19, y): c for y, c in enumerate(RIGHT_EDGE)})
FIXED.update({(18, y): 0x2529 for y in range(7)})

CORE = [(x, y) for y in range(5, 10) for x in range(8, 14)]
DARK_RIGHT = [(x, y) for y in range(9, 16) for x in range(15, 18)]
BANDS = [(0, 3), (4, 10), (11, 15), (16, 19)]
GREEN_MEANS = [20.4, 13.3, 10.1, 8.3]


def rgb_bag(d: dict) -> dict:
    return {c555(*k): n for k, n in d.items()}


def palette() -> dict:
    p = {grey(k): n for k, n in GREYS.items()}
    for d in (BLUE_GREYS, OLIVES, WARMS, SHARED_GREENS, OWN_GREENS):
        for c, n in rgb_bag(d).items():
            assert c not in p, hexc(c)
            p[c] = n
    return p


def family_of(c: int) -> str:
    r, g, b = c & 31, (c >> 5) & 31, c >> 10
    if r == g == b:
        return "g"
    if g > r and g > b:
        return "m"
    if b > r and b >= g:
        return "b"
    if r == g and g > b:
        return "o"
    assert r > g, hexc(c)
    return "w"


def target(x: int, y: int) -> float:
    """The brightness (sum of channels) a cell should show."""
    f = FAMILY_MAP[y][x]
    n = 2.0 * smooth_noise(x + 40, y, 2.5) + 1.0 * noise(x + 20, y)
    if y <= 3 and 2 <= x <= 16:                      # the moss cap, lit from above
        clump = smooth_noise(x, y, 2.0)
        return 23 - 1.6 * y + 4 * clump + n
    if f == "b":
        return 36 if y == 19 else 31 if y == 18 else 22 + n
    if (x, y) in DARK_RIGHT:
        return 8 + 0.2 * (y - 9) + n
    if 7 <= x <= 14 and 4 <= y <= 10:                # the boulder, lit from the upper left
        return 33 - 1.2 * (x - 8) - 1.0 * (y - 5) + n
    if x <= 1 or x >= 17:
        return 26 + 2 * n
    if f == "m":
        return (15 if y <= 10 else 11) - 0.25 * (y - 4) + 0.3 * (3 - abs(x - 4)) + n
    return 22 + n


def allows(cell, c) -> bool:
    x, y = cell
    r, g, b = c & 31, (c >> 5) & 31, c >> 10
    f = family_of(c)
    if f == "m" and g >= 11 and y > 3:
        return False
    if cell in DARK_RIGHT and brightness(c) > 15:
        return False
    if f == "b" and b >= 13 and y < 17:
        return False
    if cell in CORE and f == "g" and not 7 <= r <= 11:
        return False
    if x == 0 and f == "g" and r in (1, 19):
        return False
    return True


def paint() -> Canvas:
    pal = palette()
    for cell, c in FIXED.items():
        assert FAMILY_MAP[cell[1]][cell[0]] == family_of(c), (cell, hexc(c))
        pal[c] -= 1
    assert min(pal.values()) >= 0
    start, groups = {}, []
    for fam in "gmbow":
        cells = [(x, y) for y in range(20) for x in range(20)
                 if FAMILY_MAP[y][x] == fam and (x, y) not in FIXED]
        bag = [c for c, n in pal.items() if family_of(c) == fam for _ in range(n)]
        start.update(rank_assign(cells, lambda c: target(*c), bag, brightness))
        groups.append(cells)

    fit = SwapFit(start, groups, allows, lambda cell, c: 0.08 * (brightness(c) - target(*cell)) ** 2, seed=3)
    everything = {**start, **FIXED}
    for (y0, y1), mean in zip(BANDS, GREEN_MEANS):
        cells = [(x, y) for y in range(y0, y1 + 1) for x in range(20)
                 if FAMILY_MAP[y][x] == "m"]
        const = sum(brightness(everything[c]) for c in cells if c in FIXED)
        lo, hi = (mean - 0.045) * len(cells), (mean + 0.045) * len(cells)
        fit.add_sum([c for c in cells if c not in FIXED], brightness, lo - const, hi - const, 60.0)
    fit.run(500000, t0=4.0, t1=0.02)
    bad = fit.violations()
    assert not bad, bad
    return fit.canvas(20, 20, FIXED)


def figures() -> dict:
    slit = [(17, 4), (17, 5), (17, 6), (17, 7), (17, 8), (16, 6)]
    named = {"0x2529": 35, "0x2108": 15, "0x1ce7": 14, "0x14a5": 12, "0x0c63": 10, "0x294a": 10,
             "0x08a3": 12, "0x0882": 8, "0x0482": 8, "0x0862": 7, "0x3d89": 10, "0x3968": 5, "0x1483": 3,
             "0x24e6": 3, "0x14c6": 3, "0x0021": 3, "0x14e8": 1, "0x2109": 1, "0x4e73": 1}
    band_families = []
    for (y0, y1), counts in [((0, 3), (24, 54, 0, 2, 0)), ((4, 8), (45, 39, 2, 8, 0)),
                             ((9, 15), (40, 89, 2, 7, 2)), ((16, 17), (16, 15, 8, 0, 0)),
                             ((18, 19), (5, 5, 30, 0, 0))]:
        for rule, n in zip((GREY, GREEN, BLUE_GREY, OLIVE, WARM), counts):
            band_families.append({"where": rule, "in": rect(0, 19, y0, y1), "cells": n})
    blue_grid = ["".join("#" if (x, y) in [(18, 7), (18, 8), (18, 12), (18, 14)] else "." for x in range(20))
                 for y in range(16)]
    return {
        "stored": 393, "columns": [0, 19], "rows": [0, 19], "colours": 132,
        "cells": ([{"at": list(c), "transparent": True} for c in slit]
                  + [{"at": [x, y], "colour": hexc(c)} for (x, y), c in sorted(FIXED.items())
                     if x < 18 and (x, y) != (10, 7)]),
        "strips": [{"at": [19, 0], "dir": "down", "colours": [hexc(c) for c in RIGHT_EDGE]},
                   {"at": [18, 0], "dir": "down", "colours": ["0x2529"] * 7}],
        "count_in": [{"x": [1, 18], "y": [17, 17], "stored": 17}],
        "counts": named,
        "commonest": [["0x2529", 35], ["0x2108", 15], ["0x1ce7", 14], ["0x14a5", 12], ["0x08a3", 12],
                      ["0x0c63", 10], ["0x294a", 10], ["0x3d89", 10], ["0x0882", 8], ["0x0482", 8]],
        "includes": [hexc(grey(k)) for k in GREYS],
        "rule_counts": [
            {"where": GREY, "colours": 17, "cells": 130},
            {"where": GREEN, "colours": 79, "cells": 202},
            {"where": BLUE_GREY, "colours": 23, "cells": 42},
            {"where": OLIVE, "colours": 11, "cells": 17},
            {"where": WARM, "colours": 2, "cells": 2},
            {"where": GREEN + " & r<=13 & 1<=g<=15 & b<=9", "cells": 202},
            {"where": BLUE_GREY + " & r<=9 & g<=12 & 1<=b<=15", "cells": 42},
            {"where": OLIVE + " & 1<=r<=11 & b<=10", "cells": 17},
            {"where": "r-g=1 & g-b=2 & r=8", "cells": 1},
            {"where": "r-g=1 & g=b & r=9", "cells": 1},
            {"where": GREY, "in": rect(0, 0, 0, 19), "all": True},
            {"where": GREY + " & max=1", "in": rect(0, 0, 0, 19), "cells": 2},
            {"where": "sum>=57", "cells": 1},
            {"where": GREEN, "in": rect(2, 16, 0, 3), "cells": 54},
            {"where": GREY, "in": rect(2, 16, 0, 3), "cells": 4},
            {"where": OLIVE, "in": rect(2, 16, 0, 3), "cells": 2},
            {"where": GREEN + " & g>=11", "cells": 12},
            {"where": GREEN + " & g>=11", "in": rect(0, 19, 0, 3), "cells": 12},
            {"where": GREEN + " & sum>=34", "cells": 2},
            {"where": GREY, "in": rect(7, 14, 4, 10), "cells": 43},
            {"where": GREY, "in": rect(8, 13, 5, 9), "cells": 29},
            {"where": GREEN, "in": rect(8, 13, 5, 9), "cells": 1},
            {"where": GREY + " & max=4", "in": rect(8, 13, 5, 9), "cells": 1},
            {"where": GREY + " & 7<=max<=11", "in": rect(8, 13, 5, 9), "cells": 28},
            {"where": GREEN, "in": rect(1, 6, 4, 15), "cells": 57},
            {"where": GREEN, "in": rect(1, 17, 11, 15), "cells": 66},
            {"where": GREEN + " & sum<=15", "in": rect(15, 17, 9, 15), "all": True, "cells": 21},
            {"where": BLUE_GREY, "in": rect(1, 18, 18, 19), "cells": 30},
            {"where": BLUE_GREY, "in": rect(1, 18, 19, 19), "cells": 17},
            {"where": BLUE_GREY, "in": rect(1, 18, 18, 18), "cells": 13},
            {"where": GREEN, "in": rect(12, 15, 18, 18), "cells": 4},
            {"where": BLUE_GREY + " & b>=13", "colours": 4, "cells": 17},
            {"where": BLUE_GREY + " & b>=13", "in": rect(0, 19, 17, 19), "cells": 17},
        ] + band_families,
        "rule_grid": {"where": BLUE_GREY, "origin": [0, 0], "rows": blue_grid},
        "means": [{"of": "sum", "where": GREEN, "in": rect(0, 19, y0, y1), "equals": m, "within": 0.05}
                  for (y0, y1), m in zip(BANDS, GREEN_MEANS)],
        "shared_colours": [
            {"with": "draw_tile2left", "colours": 58, "cells": 253},
            {"with": "draw_tile2left", "where": GREY, "colours": 13},
            {"with": "draw_tile2left", "where": GREEN, "colours": 38},
            {"with": "draw_tile2left", "where": "r>=g & r>b", "colours": 7},
            {"with": "draw_tile2left", "where": BLUE_GREY, "colours": 0},
        ],
        "alike": {"with": ["draw_tile2left"], "max_equal": 15, "shifts": False},
    }


def repaint() -> None:
    cv = paint()
    cv.save(paths.target("tiles", "tile2.png"))
    print(cv.stats())

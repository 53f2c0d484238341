"""Paints the grey brick tile draw_tile3 and turns it into draw_tile3right
(a quarter turn clockwise), draw_tile3down (a half turn) and draw_tile3left
(three quarters).

Four courses of stones under mortar rows; the stones run on across the
tile's edges, so tiles laid side by side or stacked continue the bond. Each
stone is lit from above: a shadowed top edge (below the mortar of the
course above), a bright second row, a face of mid greys that darkens
downwards and two shadowed lower rows. The colours come in exact counts
per band of rows; SwapFit places them after that light.

Run: /usr/bin/python3 tools/art/paint_brick.py
"""
from __future__ import annotations


from .grain import noise, smooth_noise
from .pixart import Canvas, grey, hexc, level
from .swapfit import SwapFit, rank_assign
from . import paths

MANIFEST = paths.manifest_path("tiles")
N = 40

COUNTS = {1: 68, 2: 150, 3: 83, 4: 52, 5: 38, 6: 14, 7: 62, 8: 288, 9: 136, 10: 133, 11: 123, 12: 118,
          13: 137, 14: 85, 15: 83, 16: 20}
OPEN = [(29, 0), (37, 0), (0, 1), (0, 9), (29, 9), (15, 10), (37, 10), (11, 19), (15, 19), (33, 30)]
MORTAR_ROWS = (9, 19, 29, 39)


def spans(text: str) -> list[int]:
    out = []
    for part in text.split(","):
        a, _, b = part.strip().partition("-")
        out += list(range(int(a), int(b or a) + 1))
    return out


# The columns holding mortar greys in each stone row: the joints, widened
# at the top two rows and the bottom row of a course to round the stones.
OUTLINE = {0: "0-1, 9-12, 25-28, 38-39", 1: "1, 9-12, 25-29, 37-39", 2: "0-1, 10-11, 27-28, 39",
           7: "10-11, 28-29, 39", 8: "0-1, 10-12, 25-30, 38-39",
           10: "13-14, 16, 22-26, 36, 38-39", 11: "13-15, 23-25, 37-39", 18: "11-16, 23-26, 37-39",
           20: "0, 4-7, 18-21, 30-31, 34-39", 21: "5-7, 18-20, 37-39", 22: "6, 19, 38",
           28: "4-7, 11, 18-21, 30-31, 37-38",
           30: "0-1, 14-17, 27, 30-32, 34, 38-39", 31: "0-1, 14-17, 31-33, 38-39", 32: "14-16, 31-32, 39",
           38: "0-1, 13-17, 30-33, 38-39"}
for y in range(3, 7):
    OUTLINE[y] = "10-11, 28, 39"
for y in range(12, 16):
    OUTLINE[y] = "14, 24, 38"
for y in (16, 17):
    OUTLINE[y] = "14, 24-25, 38"
for y in range(23, 26):
    OUTLINE[y] = "5-6, 19, 38"
for y in (26, 27):
    OUTLINE[y] = "5-6, 19-20, 38"
for y in (33, 34):
    OUTLINE[y] = "15-16, 32, 39"
for y in range(35, 38):
    OUTLINE[y] = "15-16, 31-32, 39"
MORTAR_CELLS = {(x, y) for y, t in OUTLINE.items() for x in spans(t)} - set(OPEN)

# The stones of each course as (first column, last column), a stone that
# runs past column 39 going on at column 0 of the next tile.
STONES = {0: [(0, 9), (12, 27), (29, 38)], 1: [(15, 23), (25, 37), (39, 13)],
          2: [(7, 18), (20, 37), (39, 5)], 3: [(0, 14), (17, 31), (33, 38)]}
# Each stone's own shade, so neighbours stand apart.
TONE = {(0, 0): 0.3, (0, 1): -0.2, (0, 2): 0.5, (1, 0): -0.4, (1, 1): 0.4, (1, 2): 0.0,
        (2, 0): 0.2, (2, 1): -0.3, (2, 2): 0.5, (3, 0): -0.1, (3, 1): 0.4, (3, 2): -0.4}

TOP_ROWS = (10, 20, 30)
UPPER = [y for c in range(4) for y in range(10 * c + 1, 10 * c + 7)]
LOWER = [y for c in range(4) for y in (10 * c + 7, 10 * c + 8)]
# The colours of each band of cells, by level: count.
BAGS = {
    "mortar_rows": {1: 31, 2: 55, 3: 52, 4: 16, 5: 2},
    "joints": {1: 37, 2: 95, 3: 31, 4: 36, 5: 36, 6: 14},
    "top": {7: 23, 8: 48, 9: 5},
    "row0": {8: 4, 11: 2, 12: 3, 13: 4, 14: 5, 15: 6, 16: 2},
    "lower": {7: 15, 8: 130, 9: 45, 10: 30, 11: 15, 12: 8, 13: 6},
    "upper": {7: 24, 8: 106, 9: 86, 10: 103, 11: 106, 12: 107, 13: 127, 14: 80, 15: 77, 16: 18},
}
FIXED = {(3, 39): 5, (23, 39): 5, (0, 0): 1, (39, 39): 2}


def band_of(x: int, y: int) -> str:
    if y in MORTAR_ROWS:
        return "mortar_rows"
    if (x, y) in MORTAR_CELLS:
        return "joints"
    if y in TOP_ROWS:
        return "top"
    if y == 0:
        return "row0"
    return "lower" if y in LOWER else "upper"


def stone_at(x: int, y: int):
    """(course, stone index, position 0..1 along the stone, length)."""
    c = y // 10
    for i, (a, b) in enumerate(STONES[c]):
        length = (b - a) % N + 1
        d = (x - a) % N
        if d < length:
            return c, i, d / max(1, length - 1), length
    return c, None, 0.0, 0


def target(x: int, y: int) -> float:
    band = band_of(x, y)
    n = noise(x, y)
    if band == "mortar_rows":
        return 2.4 + 0.8 * smooth_noise(x, y, 3) + 0.3 * n
    if band == "joints":
        # deep in the joint dark, the rounded stone corners lighter
        row = OUTLINE[y]
        cols = spans(row)
        inner = sum(1 for dx in (-1, 1) if (x + dx) % N in cols)
        return 1.8 + 1.8 * (2 - inner) + 0.6 * n
    c, i, t, length = stone_at(x, y)
    r = y - 10 * c
    tone = TONE.get((c, i), 0.0)
    grain = 0.9 * smooth_noise(x * 1.3, y, 2.2) + 0.5 * n
    end = 1 if t < 0.08 or t > 0.92 else 0    # the stone's ends fall off a little
    if r == 0 and c > 0:
        return 8.0 + 0.6 * grain - 0.6 * end
    if r == 0:
        return 13.2 + 1.2 * grain - 0.8 * t
    if r == 1:
        return 15.0 + tone + grain - 1.5 * end - 0.6 * t
    if r >= 7:
        return 8.4 + 0.8 * (8 - r) + tone + grain
    return 13.0 - 0.55 * (r - 2) + tone + grain - 1.0 * t - 0.8 * end


def paint_tile3() -> Canvas:
    cells = {b: [] for b in BAGS}
    for y in range(N):
        for x in range(N):
            if (x, y) not in OPEN and (x, y) not in FIXED:
                cells[band_of(x, y)].append((x, y))
    start = {}
    for band, bag in BAGS.items():
        colours = [grey(k) for k, n in bag.items() for _ in range(n)]
        for cell, k in FIXED.items():
            if band_of(*cell) == band:
                colours.remove(grey(k))
        start.update(rank_assign(cells[band], lambda c: target(*c), colours, level))
    fit = SwapFit(start, list(cells.values()), cost=lambda cell, c: 0.5 * (level(c) - target(*cell)) ** 2,
                  seed=5)
    # highlights per row: 24, 21, 21 in the second rows of courses 2 to 4,
    # at most 13 in any other row
    bright = lambda c: 1 if level(c) >= 14 else 0
    for y in range(N):
        row = [(x, y) for x in range(N) if (x, y) in start]
        if y in (11, 21, 31):
            want = {11: 24, 21: 21, 31: 21}[y]
            fit.add_sum(row, bright, want, want, 30.0)
        elif y != 0:
            fit.add_sum(row, bright, 0, 13, 30.0)
    # level 8 leads in the lowest row of each course
    for y in (8, 18, 28, 38):
        row = [(x, y) for x in range(N) if (x, y) in start]
        fit.add_sum(row, lambda c: 1 if level(c) == 8 else 0, 14, 40, 30.0)
    fit.run(400000, t0=3.0, t1=0.02)
    bad = fit.violations()
    assert not bad, bad
    cv = Canvas(N, N)
    for cell, c in fit.colour.items():
        cv.set(*cell, c)
    for cell, k in FIXED.items():
        cv.set(*cell, grey(k))
    return cv


def rect(x0, x1, y0, y1):
    return {"x": [x0, x1], "y": [y0, y1]}


def rows(ys):
    return [rect(0, N - 1, y, y) for y in ys]


def mortar_grid() -> list[str]:
    mortar = MORTAR_CELLS | {(x, y) for y in MORTAR_ROWS for x in range(N)}
    return ["".join("#" if (x, y) in mortar and (x, y) not in OPEN else "." for x in range(N)) for y in range(N)]


def figures_tile3() -> dict:
    upper_rows = rows(UPPER)
    return {
        "stored": 1590, "columns": [0, 39], "rows": [0, 39], "colours": 16,
        "palette": [hexc(grey(k)) for k in COUNTS],
        "counts": {hexc(grey(k)): n for k, n in COUNTS.items()},
        "cells": [{"at": list(c), "transparent": True} for c in OPEN]
        + [{"at": [0, 0], "colour": "0x0421"}, {"at": [39, 39], "colour": "0x0842"},
           {"at": [3, 39], "colour": "0x14a5"}, {"at": [23, 39], "colour": "0x14a5"}],
        # mortar greys (levels 1 to 6) stand exactly at the mortar rows, the
        # joints and the rounded corners of the stones
        "rule_grid": {"where": "max<=6", "origin": [0, 0], "rows": mortar_grid()},
        "rule_counts": [
            {"where": "max<=4", "in": rows(MORTAR_ROWS), "cells": 154},
            {"where": "max=5", "in": rows(MORTAR_ROWS), "cells": 2},
        ] + [{"where": f"max={k}", "in": rows(MORTAR_ROWS), "cells": n}
             for k, n in {1: 31, 2: 55, 3: 52, 4: 16}.items()] + [
            {"where": "7<=max<=9", "in": rows(TOP_ROWS), "cells": 76},
            {"where": "max=7", "in": rows(TOP_ROWS), "cells": 23},
            {"where": "max=8", "in": rows(TOP_ROWS), "cells": 48},
            {"where": "max=9", "in": rows(TOP_ROWS), "cells": 5},
            {"where": "max>=14", "in": rows(LOWER), "none": True},
            {"where": "max=13", "in": rows(LOWER), "at_least": 1},
            {"where": "max=7", "in": rows(LOWER), "cells": 15},
            {"where": "max=8", "in": rows(LOWER), "cells": 130},
            {"where": "max=7", "in": upper_rows, "cells": 24},
            {"where": "max=8", "in": upper_rows, "cells": 106},
            {"where": "max=8", "in": rect(0, 39, 0, 0), "cells": 4},
            {"where": "max>=14", "cells": 188},
            {"where": "max>=14", "in": rows([0] + UPPER), "cells": 188},
            {"where": "max>=14", "in": rect(0, 39, 0, 0), "cells": 13},
            {"where": "max>=14", "in": rect(0, 39, 11, 11), "cells": 24},
            {"where": "max>=14", "in": rect(0, 39, 21, 21), "cells": 21},
            {"where": "max>=14", "in": rect(0, 39, 31, 31), "cells": 21},
            {"where": "max>=14", "in": rows([y for y in range(1, N) if y not in (11, 21, 31)]),
             "each": "row", "at_most": 13},
            {"where": "max=7", "in": rect(0, 39, 0, 0), "none": True},
        ],
    }


def figures_turned(op: str, open_cells, corners) -> dict:
    return {
        "stored": 1590, "colours": 16,
        "counts": {hexc(grey(k)): n for k, n in COUNTS.items()},
        "cells": [{"at": list(c), "transparent": True} for c in open_cells]
        + [{"at": list(at), "colour": c} for at, c in corners],
        "copy": {"of": "draw_tile3", "op": op},
    }


def repaint() -> None:
    base = paint_tile3()
    base.save(paths.target("tiles", "tile3.png"))   # the build turns it into its three copies
    down = figures_turned(
        "turn_180", [(6, 9), (24, 20), (28, 20), (2, 29), (24, 29), (10, 30), (39, 30), (39, 38), (2, 39), (10, 39)],
        [((0, 0), "0x0842"), ((39, 39), "0x0421")])
    left = figures_turned(
        "turn_ccw", [(0, 2), (10, 2), (30, 6), (0, 10), (9, 10), (10, 24), (19, 24), (19, 28), (1, 39), (9, 39)],
        [((0, 39), "0x0421"), ((39, 0), "0x0842")])
    # the mortar runs down columns 9, 19, 29 and 39
    left["rule_counts"] = [{"where": "max<=5", "in": [rect(x, x, 0, 39) for x in (9, 19, 29, 39)], "all": True}] + [
        {"where": f"max={k}", "in": [rect(x, x, 0, 39) for x in (9, 19, 29, 39)], "cells": n}
        for k, n in {1: 31, 2: 55, 3: 52, 4: 16, 5: 2}.items()]
    print(base.stats())

"""Paints the grey brick tile draw_tile3 and turns it into draw_tile3right
(a quarter turn clockwise), draw_tile3down (a half turn) and draw_tile3left
(three quarters).

Four courses of stones under mortar rows; the stones run on across the
tile's edges, so tiles laid side by side or stacked continue the bond. Each
stone is lit from above: a shadowed top edge (below the mortar of the
course above), a bright second row, a face of mid greys that darkens
downwards and two shadowed lower rows. The colours come in exact counts
per band of rows; SwapFit places them after that light.

Run: cd tools && /usr/bin/python3 -m art paint_tile3
"""
from __future__ import annotations

from ..kit.grain import noise, smooth_noise
from ..kit.bgr555 import grey, level
from ..kit.pixart import Canvas, rect, spans
from ..kit.solve import SwapFit, rank_assign
from ..kit import paths

N = 40

COUNTS = {1: 68, 2: 150, 3: 83, 4: 52, 5: 38, 6: 14, 7: 62, 8: 288, 9: 136, 10: 133, 11: 123, 12: 118,
          13: 137, 14: 85, 15: 83, 16: 20}
OPEN = [(29, 0), (37, 0), (0, 1), (0, 9), (29, 9), (15, 10), (37, 10), (11, 19), (15, 19), (33, 30)]
MORTAR_ROWS = (9, 19, 29, 39)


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
    return fit.canvas(N, N, {cell: grey(k) for cell, k in FIXED.items()})


def rows(ys):
    return [rect(0, N - 1, y, y) for y in ys]


def repaint() -> None:
    base = paint_tile3()
    base.save(paths.target("tiles", "tile3.png"))   # the build turns it into its three copies
    print(base.stats())

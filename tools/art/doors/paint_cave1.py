"""Paints draw_cave1: a small cave mouth, a near-black opening cut into
mottled grey rock (no cobbles), open at the bottom edge, with a thin gap
along its top and right side.

Rows 0, 2, 3, 4 and 22, column 10, the right rim and the opening are drawn
cell by cell; the rest of the rock (row 1, the left rock and the right rock)
takes the colours left over, region by region, after a target of light:
light patches on the left rock, darker rock at its upper left end and a
dark spot near its foot.

Run: cd tools && /usr/bin/python3 -m art paint_cave1
"""
from __future__ import annotations


from ..kit.grain import noise, smooth_noise
from ..kit.bgr555 import brightness, hexc
from ..kit.pixart import Canvas
from ..kit.solve import SwapFit, rank_assign
from ..kit import paths

W, H = 45, 23
BLACK = 0x0421

COUNTS = {0x0421: 441, 0x294a: 165, 0x252a: 60, 0x2d6b: 33, 0x292a: 30, 0x2529: 30, 0x294b: 23, 0x2108: 19,
          0x2d6c: 17, 0x318c: 15, 0x18c6: 13, 0x2109: 12, 0x1ce8: 10, 0x14a5: 8, 0x1084: 6, 0x0020: 4, 0x0420: 1,
          0x2d4b: 9, 0x1ce7: 8, 0x2509: 5, 0x316c: 5, 0x35ad: 5, 0x1cc7: 5, 0x20e8: 5, 0x18c7: 5, 0x35ae: 4,
          0x39ce: 4, 0x318d: 4, 0x0c63: 3, 0x1085: 3, 0x18a6: 2, 0x358d: 2, 0x1485: 2, 0x3dcf: 1, 0x14a6: 1,
          0x2d6a: 1, 0x0c64: 1, 0x1064: 1}

ROW_0 = [0x2108, 0x2509, 0x252a, 0x252a, 0x2109, 0x2108, 0x2509, 0x294a, 0x2d6b, 0x2d6c, 0x316c, 0x2d6c, 0x2d6b,
         0x2d6b, 0x2d4b, 0x2d6b, 0x2d6c, 0x316c, 0x318c, 0x2d6c, 0x294b, 0x294a, 0x294a, 0x294a, 0x292a, 0x294a,
         0x2529, 0x2108, 0x1ce8, 0x2529, 0x2d6b, 0x2d6c, 0x2d4b, 0x2d6b, 0x35ad, 0x35ae, 0x35ae, 0x39ce, 0x318c,
         0x294a, 0x252a, 0x252a, 0x252a, 0x292a, 0x294a]
ROW_2 = [0x2109, 0x2529, 0x2529, 0x2529, 0x2109, 0x2109, 0x2529, 0x252a, 0x292a, 0x294a, 0x2529, 0x20e8, 0x1ce8,
         0x20e8, 0x1ce8, 0x1ce8, 0x1ce8, 0x1ce8, 0x2108, 0x2109, 0x2108, 0x1ce7, 0x1cc7, 0x18c6, 0x18c7, 0x1ce8,
         0x1ce7, 0x18a6, 0x18c6, 0x20e8, 0x2529, 0x2108, 0x2109, 0x2108, 0x0c63, 0x18a6, 0x316c, 0x318c, 0x294a,
         0x252a, 0x292a, 0x292a, 0x292a, 0x294a]
ROW_2_GAP = 35                       # over the gap at the right of the opening
ROW_3_LEFT = [0x2109, 0x2108, 0x20e8, 0x1ce7, 0x1cc7, 0x1ce8, 0x2109, 0x2529, 0x2529, 0x292a, 0x18c6]
ROW_3_RIGHT = [0x18c6, 0x2d6c, 0x294b, 0x252a, 0x292a, 0x292a, 0x252a, 0x294a]
ROW_4_LEFT = [0x2108, 0x20e8, 0x1cc7, 0x14a6, 0x18c6, 0x1ce7, 0x2529, 0x294a, 0x294b, 0x2d6b, 0x18c6]
ROW_4_RIGHT = [0x0421, 0x0421, 0x1085, 0x2d6b, 0x294b, 0x252a, 0x292a, 0x292a, 0x252a, 0x294a]
ROW_4_GAP = 36
ROW_22 = ([0x294a] * 8 + [0x2108, 0x2d6b, 0x2529] + [BLACK] * 23 + [0x0020, None, None]
          + [0x1485, 0x294a, 0x294b, 0x294a, 0x294a, 0x294a, 0x294a, 0x294a])

# Rows 3 to 22: column 10, last black column (and an odd cell there), the
# gap's columns, and where the right rock starts with which colour.
TABLE = {
    3: (0x18c6, 33, None, (34, 36), 37, 0x18c6), 5: (0x2108, 34, None, (35, 36), 37, 0x14a5),
    6: (0x2108, 33, 0x0020, (35, 36), 37, 0x1084), 7: (0x1ce7, 34, None, (35, 36), 37, 0x1084),
    8: (0x18c7, 33, None, (34, 35), 36, 0x0c63), 9: (0x18c7, 32, None, (33, 35), 36, 0x18c6),
    10: (0x18c6, 32, None, (33, 35), 36, 0x1084), 11: (0x18c6, 33, None, (34, 36), 37, 0x14a5),
    12: (0x18c7, 33, 0x0420, (35, 36), 37, 0x1084), 13: (0x1ce7, 33, None, (34, 36), 37, 0x14a5),
    14: (0x18c6, 33, None, (34, 36), 37, 0x14a5), 15: (0x18c6, 33, 0x0020, (35, 36), 37, 0x1485),
    16: (0x18c7, 34, None, (35, 36), 37, 0x1084), 17: (0x1cc7, 34, None, (35, 36), 37, 0x1084),
    18: (0x1ce7, 33, 0x0020, (35, 36), 37, 0x1085), 19: (0x18c6, 33, None, (34, 36), 37, 0x14a5),
    20: (0x0c63, 34, None, (35, 36), 37, 0x14a5), 21: (0x1085, 33, None, (34, 36), 37, 0x14a5),
    22: (0x2529, 33, 0x0020, (35, 36), 37, 0x1485),
}
# Cells the text names: the dark spot at the left rock's foot, row 14's
# band, the right rock's darker rows and the shade at columns 40-42.
NAMED = {(8, 21): 0x14a5, (8, 20): 0x18c6}
NAMED.update({(x, 14): 0x292a for x in range(6)})
NAMED.update({(x, 16): 0x2108 for x in (40, 41, 42)})
NAMED.update({(0, 1): 0x2108, (1, 1): 0x2109, (27, 1): 0x2108, (28, 1): 0x2108, (0, 5): 0x2108,
              (1, 5): 0x2109, (0, 6): 0x2109, (1, 6): 0x2109})
# the right rock's rows 15 to 17 are of one grey
NAMED.update({(x, y): 0x2529 for y in (15, 16, 17) for x in range(38, 45) if (x, y) not in NAMED})
PATCHES = [(x, y) for y in (5, 6, 7) for x in range(4, 10)] + [(x, y) for y in (8, 9, 10) for x in range(3)]


def fixed_cells() -> dict:
    px = {}
    for x, c in enumerate(ROW_0):
        px[(x, 0)] = c
    xs = [x for x in range(W) if x != ROW_2_GAP]
    for x, c in zip(xs, ROW_2):
        px[(x, 2)] = c
    for x, c in enumerate(ROW_3_LEFT):
        px[(x, 3)] = c
    for x, c in enumerate(ROW_4_LEFT):
        px[(x, 4)] = c
    xs = [x for x in range(34, W) if x != ROW_4_GAP]
    for x, c in zip(xs, ROW_4_RIGHT):
        px[(x, 4)] = c
    for y, (col10, last_black, odd, gap, rock, first) in TABLE.items():
        px[(10, y)] = col10
        for x in range(11, last_black + 1):
            px[(x, y)] = BLACK
        if odd:
            px[(34, y)] = odd
        px[(rock, y)] = first
    px[(12, 5)] = None
    for x, c in enumerate(ROW_3_RIGHT):
        px[(37 + x, 3)] = c
    for x, c in enumerate(ROW_22):
        px[(x, 22)] = c
    px.update(NAMED)
    return {k: v for k, v in px.items() if v is not None}


def open_cells() -> set:
    cells = {(ROW_2_GAP, 2), (ROW_4_GAP, 4), (12, 5)} | {(x, 4) for x in range(11, 34)}
    for y, (_, _, _, (g0, g1), _, _) in TABLE.items():
        cells |= {(x, y) for x in range(g0, g1 + 1)}
    return cells


def region(x: int, y: int) -> str:
    if y <= 2:
        return "top"
    return "left" if x <= 10 else "right"


# How the colours left over split between the free regions: the figures
# fix 0x294a and 0x252a region by region.
REGION_QUOTA = {"left": {0x294a: 81, 0x252a: 25}, "right": {0x294a: 68, 0x252a: 21, 0x294b: 11, 0x292a: 10},
                "top": {0x294a: 16, 0x252a: 14}}


def target(x: int, y: int) -> float:
    """Brightness (sum of channels) the rock should show."""
    n = 2.0 * smooth_noise(x, y, 2.5) + 1.2 * noise(x, y)
    if y == 1:
        dark = x <= 6 or 26 <= x <= 29 or x in (34, 35)
        return (24 if dark else 34) + n
    if x <= 10:
        t = 29 + n
        if (x, y) in PATCHES:
            t += 8
        if y <= 6 and x <= 3:
            t -= 5
        if y >= 19 and x >= 7:
            t -= 4
        return t
    t = 29 + n - (3 if 15 <= y <= 17 else 0)
    return t + (3 if x in (39, 40) and y < 12 else 0)


def paint() -> Canvas:
    fixed = fixed_cells()
    opened = open_cells()
    free = [(x, y) for y in range(H) for x in range(W) if (x, y) not in fixed and (x, y) not in opened]
    left = dict(COUNTS)
    for c in fixed.values():
        left[c] -= 1
    assert min(left.values()) >= 0, {hexc(c): n for c, n in left.items() if n < 0}
    groups = {r: [c for c in free if region(*c) == r] for r in ("top", "left", "right")}
    bags = {r: [] for r in groups}
    for r, quota in REGION_QUOTA.items():
        for c, n in quota.items():
            done = sum(1 for cell, v in fixed.items() if region(*cell) == r and v == c)
            bags[r] += [c] * (n - done)
            left[c] -= n - done
    # the rest by light over all free cells, each region taking as many
    # as it has room for
    rest = sorted((c for c, n in left.items() for _ in range(n)), key=brightness)
    room = {r: len(groups[r]) - len(bags[r]) for r in groups}
    assert sum(room.values()) == len(rest), (room, len(rest))
    ranked = []
    for cell in sorted(free, key=lambda c: target(*c)):
        if room[region(*cell)] > 0:
            ranked.append(cell)
            room[region(*cell)] -= 1
    for cell, c in zip(ranked, rest):
        bags[region(*cell)].append(c)
    start = {}
    for r, cells in groups.items():
        start.update(rank_assign(cells, lambda c: target(*c), bags[r], brightness))
    fit = SwapFit(start, list(groups.values()), cost=lambda cell, c: 0.1 * (brightness(c) - target(*cell)) ** 2,
                  seed=4)
    fit.run(150000, t0=3.0, t1=0.05)
    return fit.canvas(W, H, fixed)


def repaint() -> None:
    cv = paint()
    cv.save(paths.target("doors", "cave1.png"))
    print(cv.stats())

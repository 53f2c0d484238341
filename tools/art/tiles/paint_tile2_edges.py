"""Paints the mossy rock edge pieces: draw_tile2left, and from it by mirror
and turn draw_tile2right and draw_tile2down.

The left piece is a block of rock lit from the left that falls into shadow
towards its right edge (the side that faces into a room), with a dark hole
near the right edge, a light slab on the left, dark moss in the shadowed
upper right and lighter moss on the lower ledge. Its colours come from a
fixed multiset; SwapFit places them after a target of light and shade so the
counts, column means and row means land where the figures put them.

Run: cd tools && /usr/bin/python3 -m art paint_tile2_edges
"""
from __future__ import annotations


from ..kit.bgr555 import c555, channels, grey, level
from ..kit.pixart import Canvas
from ..kit.grain import noise, smooth_noise
from ..kit.solve import SwapFit, rank_assign
from ..kit import paths


MOSS = "1<=g-r<=3 & r>=b"
ROCK = "g<=r"

# ---- the palette -----------------------------------------------------------
GREYS = {1: 5, 2: 14, 3: 33, 4: 48, 5: 46, 6: 40, 7: 36, 8: 23, 9: 16, 10: 13, 11: 17, 12: 2, 13: 5, 16: 1}
OLIVES = {0x0021: 2, 0x0442: 2, 0x0863: 2, 0x0c84: 1, 0x10a5: 1, 0x14c6: 2, 0x14e7: 1, 0x18e7: 1,
          0x31ad: 1, 0x35ce: 1}
WARMS = {0x0422: 1, 0x1085: 1, 0x18c7: 1, 0x18e8: 1, 0x2109: 1, 0x252a: 1, 0x2d6c: 1}
# Moss greens (r, g, b): count. Green leads red by 1 to 3 and red is at
# least blue; dark olive-greens in the shade, yellower greens in the light.
MOSS_RGB = {
    (0, 1, 0): 1, (1, 2, 1): 1,
    (1, 3, 1): 2, (2, 3, 2): 2, (2, 3, 1): 2, (1, 3, 0): 1,
    (2, 4, 2): 1, (3, 4, 3): 2, (3, 4, 1): 2, (1, 4, 1): 1,
    (4, 5, 3): 2, (3, 5, 2): 2, (4, 5, 4): 2, (2, 5, 1): 1, (3, 5, 3): 1,
    (5, 6, 5): 5, (5, 6, 4): 4, (4, 6, 3): 1, (3, 6, 3): 2,
    (6, 7, 5): 5, (5, 7, 4): 3, (4, 7, 3): 3, (5, 7, 5): 1, (6, 7, 6): 1,
    (6, 8, 4): 5, (6, 8, 5): 2, (7, 8, 4): 1, (5, 8, 3): 2, (5, 8, 5): 1, (6, 8, 6): 2,
    (7, 9, 5): 2, (6, 9, 4): 1, (8, 9, 6): 1, (8, 9, 5): 1, (6, 9, 3): 1, (6, 9, 6): 1, (7, 9, 4): 1,
    (8, 10, 6): 1, (7, 10, 5): 1, (9, 10, 7): 1,
    (9, 11, 6): 1, (10, 11, 7): 1, (8, 11, 5): 1,
    (10, 12, 7): 1, (9, 12, 6): 1,
    (11, 13, 7): 1, (10, 13, 7): 1,
}
MOSS_COLOURS = {c555(*k): n for k, n in MOSS_RGB.items()}

# ---- where things are (left piece) ------------------------------------------
HOLE = (19, 8)
DARKEST = [(19, 6), (19, 7), (15, 7), (18, 9), (19, 9)]
FIXED = {
    (0, 8): grey(16), (1, 8): grey(13), (2, 8): grey(13),
    # the light grey cells of level 12 and more
    (2, 5): 0x35ce, (2, 6): grey(13), (0, 9): grey(13), (0, 0): grey(12), (9, 0): 0x31ad,
    (19, 2): 0x2d6c, (8, 19): grey(13), (9, 19): grey(12),
    # cells that the rooms show through the down piece's gap
    (11, 0): grey(7), (8, 0): grey(10),
}
FIXED.update({c: grey(1) for c in DARKEST})

UPPER_MOSS = ([(13, 1), (14, 1), (13, 2), (15, 2), (16, 2)] + [(x, 3) for x in range(15, 18)]
              + [(x, 4) for x in range(15, 19)] + [(x, y) for y in (5, 6) for x in range(12, 19)])
LOWER_MOSS = ([(12, 11), (13, 11), (7, 12), (12, 12)] + [(x, 13) for x in range(4, 12)]
              + [(x, 14) for x in range(5, 9)] + [(3, 15)] + [(x, 15) for x in range(5, 9)]
              + [(3, 16), (4, 16)] + [(x, 16) for x in range(7, 11)] + [(x, 17) for x in range(4, 12)]
              + [(x, 18) for x in range(5, 12)])
BRIGHT_MOSS = [(5, 14), (7, 14), (7, 15), (10, 16), (5, 17), (8, 17), (9, 17), (10, 17), (11, 17), (8, 18)]
TUFTS = [(9, 5), (9, 6), (10, 6), (9, 7), (10, 7), (9, 8), (10, 8), (6, 7), (6, 8), (7, 8)]
SINGLE = [(15, 12)]
MOSS_CELLS = UPPER_MOSS + LOWER_MOSS + TUFTS + SINGLE
SLAB = [(x, y) for y in range(5, 12) for x in range(0, 6)]
LOW3_OUTSIDE = [(9, 14), (10, 14), (6, 19)]


def palette() -> dict:
    p = {grey(k): n for k, n in GREYS.items()}
    p.update(OLIVES)
    p.update(WARMS)
    p.update(MOSS_COLOURS)
    return p


def rock_target(x: int, y: int) -> float:
    """The level the rock should show: two blocks lit from the upper left,
    parted by a shaded seam (rows 9 and 10), a light ledge along the top
    and bottom rows, and a cleft running down to the hole at the right."""
    col = [9.0, 8.8, 8.6, 8.3, 8.0, 7.8, 7.6, 7.4, 7.2, 7.0, 6.8, 5.6, 4.8, 4.3, 3.8, 3.5, 3.6, 4.0, 4.6, 5.8][x]
    t = col + 1.1 * smooth_noise(x, y) + 0.35 * noise(x, y)
    top = 0 if y <= 9 else 10
    t += 0.9 - 0.2 * (y - top)          # each block lit from above
    if y in (0, 19):
        t += 2.0
    if y == 9:
        t -= 2.0
    if y == 10:
        t += 0.8
    cx = 14 + (y * 5) / 8               # the cleft
    if y <= 10 and abs(x - cx) < 0.8:
        t -= 2.5
    if (x, y) in SLAB:
        t += 1.0
    return t


def moss_target(x: int, y: int) -> float:
    if (x, y) in BRIGHT_MOSS:
        return 20 + noise(x, y)
    if (x, y) in UPPER_MOSS:
        # darkest deep in the shade at the right, lighter at the patch's top
        return 6 - 0.5 * (x - 12) - 0.3 * (y - 1) + noise(x, y)
    if (x, y) in TUFTS:
        return 8 - 0.5 * (y - 5) + noise(x, y)
    return 8.5 - 0.3 * (y - 11) + noise(x, y)


def moss_allows(cell, c) -> bool:
    lv = channels(c)[1]
    x, y = cell
    if lv <= 2 and not (13 <= x <= 19 and y <= 16):
        return False
    if cell in UPPER_MOSS:
        return 1 <= lv <= 8
    if cell in TUFTS:
        return 5 <= lv <= 9
    if cell in BRIGHT_MOSS:
        return lv >= 10
    if cell in LOWER_MOSS:
        return 5 <= lv <= 9
    return 3 <= lv <= 9


def rock_allows(cell, c) -> bool:
    x, y = cell
    lv = level(c)
    if lv <= 2:
        return 13 <= x <= 19 and y <= 16
    if lv == 3:
        return x >= 11 or cell in LOW3_OUTSIDE
    if cell in LOW3_OUTSIDE:
        return False
    if cell in SLAB:
        return lv >= 6
    return True


def paint_left() -> Canvas:
    pal = palette()
    remaining = dict(pal)
    for c in FIXED.values():
        remaining[c] -= 1
    assert min(remaining.values()) >= 0, remaining
    moss_bag = [c for c, n in MOSS_COLOURS.items() for _ in range(n)]
    rock_bag = [c for c, n in remaining.items() if c not in MOSS_COLOURS for _ in range(n)]
    rock_cells = [(x, y) for y in range(20) for x in range(20)
                  if (x, y) != HOLE and (x, y) not in FIXED and (x, y) not in MOSS_CELLS]
    start = rank_assign(rock_cells, lambda c: rock_target(*c), rock_bag, level)
    start.update(rank_assign(MOSS_CELLS, lambda c: moss_target(*c), moss_bag, lambda c: channels(c)[1]))

    def cost(cell, c):
        t = moss_target(*cell) / 2.2 if cell in MOSS_CELLS else rock_target(*cell)
        return 0.4 * (level(c) - t) ** 2

    def allows(cell, c):
        return moss_allows(cell, c) if cell in MOSS_CELLS else rock_allows(cell, c)

    # what each cell allows and costs in each colour, worked out once: the
    # annealer asks for the same pairs millions of times (swaps keep the
    # start's colours)
    colours = set(start.values())
    ok = {cell: {c: allows(cell, c) for c in colours} for cell in start}
    costs = {cell: {c: cost(cell, c) for c in colours} for cell in start}
    fit = SwapFit(start, [rock_cells, MOSS_CELLS], lambda cell, c: ok[cell][c], lambda cell, c: costs[cell][c],
                  seed=7)
    everything = {**start, **FIXED}
    levels = {c: level(c) for c in colours}.__getitem__
    lv = lambda c: levels(c) if c in colours else level(c)
    # every cell of the fit appears in the sums; the fixed ones are constants
    def add(cells, lo, hi):
        cells = [c for c in cells if c != HOLE]
        const = sum(lv(everything[c]) for c in cells if c in FIXED)
        fit.add_sum([c for c in cells if c not in FIXED], lv, lo - const, hi - const, 50.0)

    column = lambda x: [(x, y) for y in range(20)]
    row = lambda y: [(x, y) for x in range(20)]
    for x in range(11):
        add(column(x), 135, 10 ** 6)
    for x in range(12, 19):
        add(column(x), 0, 101)
    add(column(11), 113, 113)
    add(column(19), 111, 111)
    add([c for x in range(10) for c in column(x)], 1472, 1472)
    add([c for x in range(10, 20) for c in column(x)], 991, 991)
    add(row(0), 154, 154)
    add(row(19), 154, 154)
    for y in range(1, 19):
        add(row(y), 0, 137 if y == 8 else 144)
    fit.run(400000, t0=3.0, t1=0.02)
    bad = fit.violations()
    assert not bad, bad
    return fit.canvas(20, 20, FIXED)


def repaint() -> None:
    # The right piece is the one PNG: the build mirrors it into the left
    # piece and turns it a quarter clockwise into the down piece (the left
    # piece's reflection in its anti-diagonal, which no single turn gives).
    left = paint_left()
    right = left.mirror()
    right.save(paths.target("tiles", "tile2right.png"))
    print(left.stats())

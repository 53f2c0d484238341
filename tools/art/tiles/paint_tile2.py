"""Paints draw_tile2, the mossy rock tile of the top walls: a cap of bright
moss over grey rock, a boulder in the middle, moss on the left and the lower
ledge, dark moss in the shade at the right, a slit near the right edge, a
grey band down the right edge and a pale blue-grey strip along the bottom.

Each cell first gets its family (grey, green, blue-grey, olive, warm) from
the map below, which meets the counts by band and region; SwapFit then
places the exact colour multiset within each family after a target of light
and shade.

Run: cd tools && /usr/bin/python3 -m art paint_tile2
"""
from __future__ import annotations


from ..kit.grain import noise, smooth_noise
from ..kit.bgr555 import brightness, c555, channels, grey, hexc
from ..kit.pixart import Canvas
from ..kit.solve import SwapFit, rank_assign
from ..kit import paths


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
    r, g, b = channels(c)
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
    r, g, b = channels(c)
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

    # what each cell allows and costs in each colour, worked out once: the
    # annealer asks for the same pairs millions of times (swaps keep the
    # start's colours)
    colours = set(start.values())
    ok = {cell: {c: allows(cell, c) for c in colours} for cell in start}
    cost = {cell: {c: 0.08 * (brightness(c) - want) ** 2 for c in colours} for cell in start
            for want in (target(*cell),)}
    fit = SwapFit(start, groups, lambda cell, c: ok[cell][c], lambda cell, c: cost[cell][c], seed=3)
    bright = {c: brightness(c) for c in colours}.__getitem__
    everything = {**start, **FIXED}
    for (y0, y1), mean in zip(BANDS, GREEN_MEANS):
        cells = [(x, y) for y in range(y0, y1 + 1) for x in range(20)
                 if FAMILY_MAP[y][x] == "m"]
        const = sum(brightness(everything[c]) for c in cells if c in FIXED)
        lo, hi = (mean - 0.045) * len(cells), (mean + 0.045) * len(cells)
        fit.add_sum([c for c in cells if c not in FIXED], bright, lo - const, hi - const, 60.0)
    fit.run(500000, t0=4.0, t1=0.02)
    bad = fit.violations()
    assert not bad, bad
    return fit.canvas(20, 20, FIXED)


def repaint() -> None:
    cv = paint()
    cv.save(paths.target("tiles", "tile2.png"))
    print(cv.stats())

"""Paints draw_house3, the corner of a large timber-framed house in room 14.

The parts come from house3_layout; each pixel gets a target colour from
its part and the light on it (light from the upper left: timbers lit along
their top and left edges), and solve.CountFit picks the colours so that the
picture keeps its palette: 281 colours in eight families with their pixel
counts, the twenty commonest colours, every neutral grey from level 4 to
22, the thirteen near-blacks, the flat glass only in the panes, and the
named reference pixels, the main colours of each part within its box.

The town fronts of rooms 20 and 24 are cut from this picture
(paint_house4.py, paint_house5.py), so their palettes are kept here too:
the front of room 20 takes three rectangles of it (counted with their
overlap, the upright's own cells left out) and must show 248 of its
colours in eight groups with their pixels, its commonest colours and its
glass and roof; the turned house of room 24 holds all of it and must show
six classes by the largest channel, each within its range of values, 32
colours of one pixel and 13 of two, and half the pixels in its 24
commonest colours. A last step (house3_front_orders.py) trades colours
within their families between the cells the front of room 20 copies and
the rest, so that each of the front's groups leads with its named colours.

Run: cd tools && /usr/bin/python3 -m art paint_house3   (about three minutes)
(then paint_house4.py and paint_house5.py)
"""
from __future__ import annotations

import functools
import math
from collections import Counter

from . import house3_layout as lay
from . import house3_front_orders
from ..kit.solve import CountFit
from ..kit.grain import noise, smooth_noise
from ..kit.bgr555 import channels, red
from ..kit.pixart import Canvas
from ..kit import paths


NEAR_BLACKS = [0x0001, 0x0021, 0x0421, 0x0022, 0x0422, 0x0023, 0x0442, 0x0043, 0x0443, 0x0842, 0x0843, 0x0863, 0x0c63]
GREEN_GREYS = {(60, 9): 0x14c5, (31, 47): 0x35cd}


@functools.lru_cache(maxsize=None)
def family(c: int) -> str:
    r, g, b = channels(c)
    if max(r, g, b) <= 3:
        return "near-black"
    if r == g == b:
        return "neutral grey"
    if g > r:
        return "green grey"
    if max(r, g, b) - min(r, g, b) <= 1:
        return "near-neutral grey"
    if 4 * (max(r, g, b) - min(r, g, b)) <= r:
        return "warm grey"
    return "light brown" if r >= 16 else "mid brown" if r >= 12 else "dark brown"


# family: (colours, pixels)
FAMILIES = {"near-black": (13, 443), "neutral grey": (19, 3412), "near-neutral grey": (36, 601),
            "warm grey": (41, 237), "light brown": (68, 1815), "mid brown": (40, 2560), "dark brown": (62, 1642),
            "green grey": (2, 2)}
COMMONEST = [(0x56b5, 554), (0x2529, 360), (0x2108, 348), (0x18c6, 331), (0x14a5, 314), (0x1ce7, 294),
             (0x1084, 279), (0x256e, 264), (0x214d, 248), (0x1d4d, 243), (0x216e, 222), (0x2df3, 202),
             (0x294a, 191), (0x3214, 175), (0x3635, 161), (0x5294, 159), (0x0c63, 155), (0x150c, 143),
             (0x2d6b, 134), (0x298f, 132)]
REFERENCE = {(0, 0): 0x298f, (130, 0): 0x0421, (129, 1): 0x0ca6, (9, 4): 0x0864, (20, 7): 0x56b5,
             (78, 9): 0x4a73, (81, 10): 0x5294, (87, 15): 0x0842, (107, 22): 0x2dd2, (130, 25): 0x0421,
             (126, 26): 0x0886, (84, 30): 0x0443, (84, 35): 0x1d08, (77, 38): 0x0023, (49, 38): 0x3e56,
             (111, 48): 0x0421, (85, 52): 0x294a, (74, 60): 0x0001, (28, 73): 0x152d, (5, 78): 0x29d2,
             (23, 86): 0x0ca7, (27, 94): 0x14a5, (53, 104): 0x0421, (57, 105): 0x0421, (47, 112): 0x0421,
             (74, 66): 0x0001, (124, 29): 0x0001}
# the near-black outline at x 130, and what the front of room 20 names of
# this picture: its darkest pixel and the dark joint standing apart in row 60
OUTLINE = {(130, y): 0x0421 for y in [0] + list(range(3, 11)) + list(range(12, 16)) + list(range(18, 26))}
FRONT_NAMED = {(112, 48): 0x0421, (113, 48): 0x0842}
# the short runs right of the gaps inside rows: near black
SHORT_RUNS = [(x, 47) for x in range(101, 113)] + [(x, 48) for x in range(111, 114)] + \
    [(x, 104) for x in range(53, 61)] + [(x, 105) for x in range(57, 60)]
# the darkest colours, by their pixels
NEAR_BLACK_COUNTS = {0x0001: 4, 0x0021: 3, 0x0022: 4}
# colours 21 to 24 by count: with the twenty above they fill half the picture
NEXT_FOUR = {0x0cc9: 128, 0x0421: 124, 0x10ea: 120, 0x10eb: 116}
TALLY = {1: 32, 2: 13}          # colours filling one pixel, two pixels

# The main colours of each part, inside the part's box (x0, x1, y0, y1).
ELEMENTS = [
    ([(0, 7, 0, 64)], [0x3635, 0x3613, 0x31f2, 0x298e, 0x298f, 0x1d4d]),                  # corner post
    ([(8, 47, 0, 56)], [0x56b5, 0x5294, 0x5ad6, 0x2df3, 0x3214, 0x29d3, 0x29d2]),         # tall window
    ([(48, 52, 0, 63)], [0x3635, 0x3a56, 0x3e56, 0x2190, 0x1d70, 0x194e]),                # window's right post
    ([(53, 73, 7, 84)], [0x214d, 0x256e, 0x1d4d, 0x216e, 0x298f]),                        # roof slope
    ([(53, 106, 0, 8)], [0x3214, 0x2df3, 0x31f3, 0x194e, 0x194f, 0x0cc9, 0x10ea]),        # eaves beam
    ([(58, 97, 9, 18)], [0x18c6, 0x2108, 0x2529, 0x1ce7, 0x4a73, 0x5294, 0x4a52]),        # carved ornament
    ([(63, 101, 15, 18)], [0x150c, 0x10c9, 0x10eb]),                                      # upper cross beam
    ([(102, 114, 8, 19)], [0x2d6b, 0x318c, 0x294a]),                                      # stone corbel
    ([(68, 123, 19, 24)], [0x150c, 0x10eb, 0x192d, 0x152d, 0x29d2, 0x2dd2]),              # cross beam
    ([(74, 123, 25, 47)], [0x18c6, 0x14a5, 0x2529, 0x1ce7, 0x2108]),                      # wing wall
    ([(77, 91, 30, 46)], [0x0cc9, 0x08a8, 0x0487, 0x10ea, 0x1ce7, 0x14a5, 0x254a]),       # small door
    ([(74, 106, 48, 55)], [0x2529, 0x2108, 0x1ce7, 0x14a5]),                              # threshold
    ([(107, 130, 0, 28)], [0x256e, 0x216e, 0x1d4d, 0x214d, 0x298f, 0x0421]),              # right roof slope
    ([(9, 47, 57, 64)], [0x3214, 0x2df3, 0x194f, 0x194e]),                                # sill beam
    ([(10, 45, 65, 76)], [0x150c, 0x152d, 0x294a, 0x2529, 0x2108]),                       # window box
    ([(0, 9, 65, 75)], [0x2529, 0x18c6, 0x1ce7]),                                         # stone blocks, left
    ([(46, 58, 65, 75)], [0x2d6b, 0x294a, 0x318c]),                                       # stone blocks, right
    ([(0, 67, 76, 80)], [0x10eb, 0x150c, 0x110c, 0x1d6f, 0x2190, 0x29d2]),                # lower beam
    ([(7, 48, 81, 98)], [0x2529, 0x294a, 0x2108, 0x0ca7, 0x0886, 0x0cc9, 0x0ca8, 0x14a5, 0x1084]),  # archway
    ([(0, 8, 81, 98), (44, 56, 81, 98)], [0x10ea, 0x10c9, 0x0ca8, 0x0886, 0x110b]),       # ground-floor posts
    ([(54, 70, 81, 98)], [0x1ce7, 0x18c6, 0x2108, 0x2529]),                               # lower wall
    ([(0, 61, 99, 112)], [0x1084, 0x14a5, 0x18c6, 0x2108, 0x2529, 0x0421, 0x0842, 0x0c63]),  # plinth
]
ELEMENT_MIN = 2     # pixels of each main colour inside its part's box


@functools.lru_cache(maxsize=None)
def class5(c: int) -> str:
    """The turned house's classes: greys (channels within one step) and warm
    browns, by the largest channel."""
    r, g, b = channels(c)
    m = max(r, g, b)
    if m - min(r, g, b) <= 1:
        return "pale grey" if m >= 14 else "mid grey" if m >= 4 else "near-black grey"
    return "light brown" if m >= 17 else "mid brown" if m >= 12 else "dark brown"


# class: (colours, pixels, lowest value, highest value)
CLASSES5 = {"pale grey": (26, 1120, 0x35ae, 0x5ad6), "mid grey": (31, 2895, 0x0c64, 0x35ad),
            "near-black grey": (9, 418, 0x0001, 0x0c63), "light brown": (82, 1666, 0x1d71, 0x4e95),
            "mid brown": (62, 2861, 0x10ec, 0x39f0), "dark brown": (71, 1752, 0x0022, 0x254b)}
GLASS5 = 1084       # pale greys in the six panes


@functools.lru_cache(maxsize=None)
def group4(c: int) -> str:
    """The town front's groups (room 20)."""
    r, g, b = channels(c)
    m = max(r, g, b)
    if m <= 3:
        return "near-black"
    if r - b <= 2:
        return "dark grey" if m <= 10 else "mid grey" if m <= 15 else "pale grey"
    if r <= 10:
        return "dark brown"
    if r <= 16:
        return "greyish brown" if r - g <= 3 else "timber brown"
    return "light tan"


GROUPS4 = {"near-black": (13, 338), "dark grey": (29, 2270), "mid grey": (21, 310), "pale grey": (22, 600),
           "dark brown": (46, 788), "greyish brown": (30, 751), "timber brown": (30, 832), "light tan": (57, 513)}
COMMONEST4 = {0x2108: 321, 0x2529: 321, 0x56b5: 320, 0x14a5: 254, 0x18c6: 237, 0x1ce7: 235, 0x1084: 216,
              0x294a: 194, 0x0c63: 117, 0x150c: 114, 0x2d6b: 101, 0x216e: 97}
FRONT4 = {"colours": 248, "greys": 2827, "glass": 579, "roof": 562, 0x0001: 1, 0x5ad6: 68}


@functools.lru_cache(maxsize=None)
def allowed(c: int) -> bool:
    """The palette's rules: red 1..23, green and blue 0..22, red at least
    green at least blue (but for the two faintly green greys)."""
    if c == 0 or c in GREEN_GREYS.values():
        return False
    r, g, b = channels(c)
    if not (r >= g >= b and 1 <= r <= 23 and g <= 22 and b <= 22):
        return False
    if r + g + b >= 66 and c != 0x5ad6:     # 0x5ad6 is the lightest colour
        return False
    f = family(c)
    if f == "near-black" and c not in NEAR_BLACKS:
        return False
    lo, hi = CLASSES5[class5(c)][2:]
    return lo <= c <= hi


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def grey(v):
    return (v, v, v)


LIT = ((17.0, 13.5, 10.5), (21.5, 17.5, 13.5))      # lit timber, tan
SHADE = ((7.0, 4.5, 2.0), (13.0, 9.5, 6.0))        # timber in shade, brown
THATCH = ((12.5, 9.5, 7.0), (15.5, 12.5, 10.5))


def thatch(x, y):
    v = 0.5 + 0.45 * noise(x * 3 + 11, y * 5 + 2) + 0.2 * smooth_noise(x, y, 2.0)
    if noise(x + 91, y + 17) > 0.82:
        return mix(*SHADE, 0.3)
    if noise(x + 5, y + 43) > 0.9:
        return mix(*LIT, 0.3)
    return mix(*THATCH, v)


def stone(x, y, base, spread=2.5, joint=None):
    """Rough stones: a tone per stone, darker at the joints."""
    v = base + spread * (0.6 * smooth_noise(x * 0.9 + 3, y * 1.3, 2.5) + 0.4 * noise(x * 7 + 1, y * 3))
    if joint and joint(x, y):
        return grey(max(1.5, base - 4.0))
    return grey(v)


def wall_joint(x, y):
    """Near-black joints of the rough stones: staggered courses."""
    course = (y + 1) // 4
    if (y + 1) % 4 == 0:
        return noise(x, y) > -0.2
    offset = 5 * (course % 3)
    return (x + offset) % 9 == 0 and noise(x + 3, y) > -0.5


@functools.lru_cache(maxsize=1)
def _labels():
    return lay.labels()


def _lab(x, y):
    return _labels().get((x, y))


def target(k: str, x: int, y: int) -> tuple[float, float, float]:
    gv = 0.15 * smooth_noise(x * 2.5, y * 0.3, 2.0) + 0.08 * noise(x, y)    # grain up a post
    gh = 0.15 * smooth_noise(x * 0.3, y * 2.5, 2.0) + 0.08 * noise(x, y)    # grain along a beam
    if k == "P":
        if x == 0:
            return (14.5, 11.5, 9.5)
        if x == 7:
            return mix(*SHADE, 0.45)
        return mix(*LIT, 0.85 - 0.08 * (x - 1) + gv)
    if k == "F":
        if x == 8:
            return mix(*SHADE, 0.35)
        if y in (3, 22, 41):
            return (8.0, 7.0, 6.0)                     # dark bottom rows of rails, warm grey
        if x == 25 and y > 3:
            return (15.0, 13.5, 12.0)                  # the mullion's pale edge
        return mix(*LIT, 0.7 + gh + gv)
    if k == "g":
        return pane(x, y)
    if k == "p":
        return mix(*LIT, 0.95 + gv) if x <= 49 else mix(*SHADE, 0.85 - 0.15 * (x - 50) + gv)
    if k == "R" and 16 <= y <= 28 and _lab(x - 1, y) not in ("R", None):
        return mix(*LIT, 0.35)                         # lit edge along the corbel and the beam's end
    if k in "TR":
        return thatch(x, y)
    if k == "e":
        if 68 <= x <= 70 or 87 <= x <= 89:
            return mix(*SHADE, 0.35 + gh)
        if y <= 3 or 104 <= x <= 105:
            return mix(*LIT, 0.75 - 0.05 * y + gh)
        if y == 4:
            return mix(*SHADE, 0.9 + gh)
        return mix(*SHADE, 0.75 - 0.12 * (y - 5) + gh)
    if k == "o":
        return head(x, y)
    if k == "f":
        return mix(*SHADE, 0.2 + gh)
    if k == "u":
        return mix(*SHADE, 0.45 + gh)
    if k == "c":
        return grey(8.0 if y == 19 else 10.5 + 1.2 * noise(x, y))
    if k == "x":
        if y in (19, 24):
            return mix(*SHADE, 0.05 if y == 24 else 0.2)
        if x == 120:
            return mix(*LIT, 0.35)
        if x >= 121:
            return mix(*SHADE, 0.15)
        return mix(*SHADE, 0.55 + gh)
    if k == "w":
        return stone(x, y, 6.0, 2.5, wall_joint)
    if k == "l":
        return mix(*SHADE, 0.5 + gh)
    if k == "n":
        return (3.0, 2.5, 2.0) if x >= 102 or x <= 109 and y <= 7 else (2.5, 2.0, 1.5)
    if k == "q":
        return mix(*SHADE, 0.7 - 0.12 * (x - 106) + gv)
    if k == "d":
        if x == 77 or y == 30:
            return (1.5, 1.0, 0.5)
        groove = (x - 78) % 4 == 3
        v = 0.35 + gv - (0.2 if y >= 42 else 0.0)
        return (2.0, 1.5, 1.0) if groove else mix(*SHADE, v)
    if k == "k":
        d = math.hypot(x - 84.5, y - 35)
        if 1.0 <= d <= 2.2:
            return (10.0, 10.0, 9.0) if x + y < 119.5 else grey(6.0)    # the ring, lit on its upper left
        return mix(*SHADE, 0.3)
    if k == "h":
        if y == 48:
            return grey(4.0)
        if y == 55:
            return grey(5.0)
        return grey(8.5 + 1.2 * noise(x, y) - 0.2 * (y - 49))
    if k == "s":
        return mix(*LIT, 0.8 + gh) if y <= 60 else mix(*SHADE, 0.8 + gh)
    if k == "b":
        if x <= 14 or x >= 41:
            return mix(*SHADE, 0.3 + gv)
        if y == 65:
            return mix(*SHADE, 0.6)
        if y <= 70:
            return stone(x, y, 8.5, 2.5)
        if y <= 74:
            return mix(*SHADE, 0.45 + (0.25 if y > 71 else 0.0) + gh)
        if y == 75:
            return (3.0, 2.0, 1.5)
        return grey(9.5)
    if k == "S":
        if x <= 9:
            if 5 <= x <= 6 and y <= 66:
                return mix(*LIT, 0.4)
            return stone(x, y, 7.0, 2.5, wall_joint)
        return stone(x, y, 10.5, 1.5)
    if k == "B":
        if 2 <= x <= 7 or 49 <= x <= 54:
            return mix(*LIT, 0.3 + gh)
        return mix(*SHADE, 0.45 - 0.05 * (y - 77) + gh)
    if k == "a":
        return stone(x, y, 8.5, 2.5, lambda x, y: (y - 83) % 5 == 0 and noise(x, y) > 0.3)
    if k == "r":
        return mix(*SHADE, 0.25 + gv)
    if k == "z":
        return grey(4.5 + 0.8 * noise(x, y))
    if k == "G":
        return mix(*SHADE, 0.4 + gv) if y not in (81, 97) else mix(*SHADE, 0.55)
    if k == "m":
        return stone(x, y, 7.0, 2.5, wall_joint)
    if k == "L":
        if y == 99:
            return grey(9.0)
        if y <= 104:
            return grey(6.5 - 0.5 * (y - 100) + 0.8 * noise(x, y))
        if (y <= 107 and (16 <= x <= 17 or x == 39)) or (y >= 108 and x == 25):
            return grey(3.0)
        return grey(7.0 + 0.5 * (y - 105) + 0.8 * noise(x, y))
    if k == "K":
        return (1.0, 0.8, 0.6)
    return (5.0, 5.0, 5.0)


def pane(x, y):
    for i, (x0, x1, y0, y1) in enumerate(lay.PANES):
        if x0 <= x <= x1 and y0 <= y <= y1:
            break
    left = i % 2 == 0
    if y == y0:
        return grey(3.0 + 0.5 * (x - x0)) if x - x0 < 6 else grey(7.5)
    if y == y0 + 1:
        return grey(20.0)
    if y == y1:
        return (19.0, 18.0, 17.0)
    margin = 5 if left else 3
    if x - x0 < margin:
        ramp = [8, 11, 12, 15, 18] if left else [12, 17, 18]
        return grey(ramp[x - x0])
    return grey(21.0)


def head(x, y):
    """The carved stone head and the band it sits in."""
    if not (76 <= x <= 91):
        return grey(6.0 + 1.5 * noise(x, y))
    if (x, y) in ((78, 9), (90, 9)):
        return grey(18.0)
    cx = 83.5
    if y <= 11 and abs(x - cx) <= 4:
        return grey(17.0 - abs(x - cx) * 1.2)       # brow
    if 12 <= y <= 13 and abs(x - cx) in (2.5, 3.5):
        return grey(3.0)                           # eyes
    if 12 <= y <= 15 and abs(x - cx) <= 1:
        return grey(14.0)                           # nose ridge
    if y >= 15:
        return grey(4.0 + 1.5 * noise(x, y))       # jaw in shadow
    return grey(9.0 + 1.5 * noise(x, y))


# -- the fit ---------------------------------------------------------------------------

@functools.lru_cache(maxsize=1)
def _universe() -> tuple[int, ...]:
    return tuple(c for c in range(1, 1 << 15) if allowed(c))


def universe() -> list[int]:
    """Every colour the palette's rules allow, in colour order (worked out
    once: the mending passes ask for it again and again)."""
    return list(_universe())


def fixed_pixels() -> dict:
    fixed = dict(REFERENCE)
    fixed.update(GREEN_GREYS)
    fixed.update(OUTLINE)
    fixed.update(FRONT_NAMED)
    return fixed


def in_panes(x: int, y: int) -> bool:
    return any(x0 <= x <= x1 and y0 <= y <= y1 for x0, x1, y0, y1 in lay.PANES)


# -- the front of room 20, as cells of this picture -------------------------------------

GLASS4 = [(0, 11, [(3, 18), (25, 33), (36, 51), (58, 74)]), (12, 12, [(3, 18), (25, 41)])]


def front_cells():
    """(copied, own, glass, roof): the cells of this picture (as drawn) that
    the front of room 20 shows, once per front position, without the
    upright's own cells; the own cells as {cell: own colour}; the copied
    cells under the front's pane rectangles and under its roof."""
    from . import house3_source as src
    from . import house4_pieces as front
    stored = lay.stored_cells()
    own_at = {(x, y): c for y, cs in front.UPRIGHT.items() for x, c in cs}
    where = {}
    for (x0, x1), (y0, y1), dx, dy in front.PIECES:
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                sx, sy = x + dx, y + dy
                if sy == src.ROW:
                    if sx in src.GAPS:
                        continue
                    sx = src.as_drawn(sx, True)
                if (sx, sy) in stored:
                    where[(x, y)] = (sx, sy)
    copied = [c for p, c in where.items() if p not in own_at]
    own = {where[p]: c for p, c in own_at.items()}
    glass = [where[(x, y)] for y0, y1, runs in GLASS4 for y in range(y0, y1 + 1)
             for a, b in runs for x in range(a, b + 1) if (x, y) in where]
    roof = [where[(x, y)] for y, x0 in enumerate(ROOF4) for x in range(x0, 100) if (x, y) in where]
    return copied, own, glass, roof


# the front's roof: its first column in rows 0..36
ROOF4 = [80] * 21 + [82] * 7 + [84, 86, 88, 90, 92, 94, 96, 98, 99]


def build(seed: int = 1, start=None) -> Fit:
    import numpy as np
    lab = lay.labels()
    cells_all = set(lab)
    fixed = fixed_pixels()
    free = sorted(c for c in cells_all if c not in fixed)
    uni = universe()
    at = {c: i for i, c in enumerate(uni)}     # uni.index, looked up once
    arr = np.array([channels(c) for c in uni], dtype=float)
    glass = {0x56b5, 0x5ad6}
    copied, own, glass4, roof4 = front_cells()
    # the upright of the front covers these cells with colours of its own,
    # each different from the colour beneath
    named = {}
    for boxes, colours in ELEMENTS:
        for (x0, x1, y0, y1) in boxes:
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    named.setdefault((x, y), set()).update(colours)
    targets = {}
    cand = {}
    for (x, y) in free:
        k = lab[(x, y)]
        t = target(k, x, y)
        targets[(x, y)] = t
        d = ((arr - np.array(t)) ** 2).sum(axis=1)
        if not in_panes(x, y):
            for c in glass:
                d[at[c]] = 1e9
        if not (14 <= x <= 46 and 6 <= y <= 55):
            d[at[0x56b5]] = 1e9
        order = np.argsort(d)[:30]
        picks = [uni[j] for j in order if d[j] < 1e8]
        # the commonest colours within reach, the main colours of the part
        picks += [c for c, _ in COMMONEST if d[at[c]] < 20]
        picks += [c for c in list(COMMONEST4) + list(NEXT_FOUR) if d[at[c]] < 20]
        picks += [c for c in named.get((x, y), ()) if c in at and d[at[c]] < 80]
        picks += [c for v in CLASSES5.values() for c in v[2:] if c in at and d[at[c]] < 60]
        if k == "K" or (k in "nd" and max(t) <= 3.5):
            picks += NEAR_BLACKS
        if (x, y) in SHORT_RUNS:
            picks = list(NEAR_BLACKS)
        cand[(x, y)] = sorted(set(p for p in picks if p != own.get((x, y))))

    short = set(SHORT_RUNS)

    def cost(cell, c):
        t = targets[cell]
        r, g, b = channels(c)
        if not allowed(c) or (c in glass and not in_panes(*cell)) or (
                c == 0x56b5 and not (14 <= cell[0] <= 46 and 6 <= cell[1] <= 55)) or own.get(cell) == c or (
                cell in short and family(c) != "near-black"):
            return 500.0
        return 0.08 * ((r - t[0]) ** 2 + (g - t[1]) ** 2 + (b - t[2]) ** 2)

    fit = CountFit(free, cand, cost, groupings=[family, class5, group4], seed=seed)
    fit.fix(fixed)
    whole = fit.region(cells_all, "picture", weight=60)
    whole.exact(dict(COMMONEST)).exact(NEAR_BLACK_COUNTS).exact(NEXT_FOUR).exact({0x5ad6: 116})
    whole.cap(min(NEXT_FOUR.values()) - 1)
    whole.distinct(281, 281)
    for f, (nv, npx) in FAMILIES.items():
        whole.distinct(nv, nv, 0, f)
        whole.pixels(0, f, npx, npx)
    for f, (nv, npx, _, _) in CLASSES5.items():
        whole.distinct(nv, nv, 1, f)
        whole.pixels(1, f, npx, npx)
    for f, (_, _, lo, hi) in CLASSES5.items():
        whole.colour_set([lo], 1, 10 ** 6).colour_set([hi], 1, 10 ** 6)
    whole.tally(TALLY)
    whole.colour_set([c for c in uni if red(c) == 23], 1, 10 ** 6)
    warm = [c for c in uni if family(c) == "warm grey"]
    for x0, x1, _, y1 in lay.PANES:
        # each pane's bottom row is mostly a warm light grey
        fit.region([(x, y1) for x in range(x0, x1 + 1)], f"pane bottom {x0},{y1}", weight=40).colour_set(
            warm, (x1 - x0 + 1) // 2 + 1, 10 ** 6)
    panes = [c for c in cells_all if in_panes(*c)]
    fit.region(panes, "panes", weight=60).exact({0x5ad6: 116}).pixels(1, "pale grey", GLASS5, GLASS5)
    for i, (boxes, colours) in enumerate(ELEMENTS):
        cells = [c for c in cells_all if any(x0 <= c[0] <= x1 and y0 <= c[1] <= y1 for x0, x1, y0, y1 in boxes)]
        r = fit.region(cells, f"part {i}", weight=40)
        for c in colours:
            r.colour_set([c], ELEMENT_MIN, 10 ** 6)
    # the front of room 20: its copied cells, with the upright's own cells counted in
    own_hist = {}
    for c in own.values():
        own_hist[c] = own_hist.get(c, 0) + 1
    front = fit.region(copied, "front", weight=60)
    front.exact({c: n - own_hist.get(c, 0) for c, n in COMMONEST4.items()})
    front.exact({0x0001: FRONT4[0x0001], 0x5ad6: FRONT4[0x5ad6]})
    front.cap(min(COMMONEST4.values()) - 1)
    front.distinct(FRONT4["colours"], FRONT4["colours"])
    for g, (nv, npx) in GROUPS4.items():
        front.distinct(nv, nv, 2, g)
        front.pixels(2, g, npx - sum(n for c, n in own_hist.items() if group4(c) == g),
                     npx - sum(n for c, n in own_hist.items() if group4(c) == g))
    greys = [0x0421 * k for k in range(1, 23)]
    ng = FRONT4["greys"] - sum(n for c, n in own_hist.items() if c in greys)
    front.colour_set(greys, ng, ng)
    for c in set(greys) | set(own_hist):
        front.colour_set([c], 1, 10 ** 6)
    fit.region(glass4, "front glass", weight=60).pixels(2, "pale grey", FRONT4["glass"], FRONT4["glass"])
    fit.region(roof4, "front roof", weight=60).pixels(2, "greyish brown", FRONT4["roof"], FRONT4["roof"])
    fit.swaps_within([[c for c in free if lab[c] == k] for k in sorted(set(lab.values()))])
    first = {c: min(cand[c], key=lambda v: cost(c, v)) for c in free}
    if start:
        # a painted colour stays unless the palette's rules now forbid it there
        first.update({c: v for c, v in start.items() if c in first and cost(c, v) < 500})
    fit.start(first)
    return fit


SEED = 3


def balance_distinct(fit: Fit, front: set) -> None:
    """Mends the picture's colour totals (all colours, per family, per
    class) where the anneal leaves them a colour or two off, by moves that
    keep every pixel count: folding a colour into another of its family
    and class, and giving three cells of one family and class a colour of
    their own. Neither touches the front of room 20 or the near-black short
    runs: the folded colour and the cells lie outside them. Greedy: the move (or pair of moves) that
    mends most, cheapest first, until none mends."""
    whole = fit.regions[0]
    front = set(front) | set(SHORT_RUNS)     # cells these moves leave alone
    keep = set(whole.exact_n) | set(NEAR_BLACKS) | {c for _, cols in ELEMENTS for c in cols}
    keep |= {c for v in CLASSES5.values() for c in v[2:]}
    for r in fit.regions[1:]:
        keep |= set(r.exact_n)
    cap = min(NEXT_FOUR.values()) - 1
    rules = [(gi, g, lo) for gi, g, lo, hi in whole.distinct_rules]

    def off(change):
        """Summed distance of the totals from their rules after change
        {(grouping, group): delta, ("tally", n): delta}."""
        out = 0
        for gi, g, lo in rules:
            out += abs(whole.n_distinct.get((gi, g), 0) + change.get((gi, g), 0) - lo)
        for n, (lo, _) in whole.tally_rules.items():
            out += abs(whole.n_tally[n] + change.get(("tally", n), 0) - lo)
        return out

    def keys(c, sign):
        return {(None, None): sign, (0, family(c)): sign, (1, class5(c)): sign}

    def merge(*ds):
        out = {}
        for d in ds:
            for k, v in d.items():
                out[k] = out.get(k, 0) + v
        return out

    # exact counts off by a pixel or two outside the front: trade with a
    # colour of the same family and class that no count names
    exact = set(whole.exact_n)
    for r in fit.regions[1:]:
        exact |= set(r.exact_n)
    for c, n in sorted(whole.exact_n.items()):
        have = whole.hist.get(c, 0)
        if have == n:
            continue
        used = sorted(v for v, cells in fit.where.items() if cells and v not in exact and family(v) == family(c)
                      and class5(v) == class5(c) and len(cells) >= 4)
        if not used:
            continue
        if have > n:
            cells = sorted(x for x in fit.where[c] if x not in front and x not in fit.fixed)
            pick = sorted((min((fit.cost(x, v), v) for v in used), x) for x in cells)[:have - n]
            changes = [(x, v) for (_, v), x in pick]
        else:
            cells = sorted(x for v in used for x in fit.where[v] if x not in front and x not in fit.fixed)
            changes = [(x, c) for _, x in sorted((fit.cost(x, c) - fit.cost(x, fit.colour[x]), x)
                                                 for x in cells)[:n - have]]
        print(f"  0x{c:04x}: {have} pixels, want {n}: {len(changes)} traded")
        for x, v in changes:
            fit.candidates[x] = sorted(set(fit.candidates[x]) | {v})
            fit._set(x, v)
    for _ in range(20):
        used = {v for v, cells in fit.where.items() if cells}
        by_kind = {}
        for c in used:
            by_kind.setdefault((family(c), class5(c)), []).append(c)
        folds, fresh = [], []
        for (f, k), cols in sorted(by_kind.items()):
            small = sorted((len(fit.where[c]), c) for c in cols if c not in keep
                           and not any(x in front or x in fit.fixed for x in fit.where[c]))
            into = [c for c in cols if c not in keep and len(fit.where[c]) >= 3]
            for size in (1, 2, 3):
                for n, s_col in [(n, c) for n, c in small if min(n, 3) == size][:3]:
                    cells = list(fit.where[s_col])
                    opts = [c for c in into if c != s_col and len(fit.where[c]) + n <= cap]
                    if opts:
                        t_col = min(opts, key=lambda c: (sum(fit.cost(x, c) for x in cells), c))
                        cost = sum(fit.cost(x, t_col) - fit.cost(x, s_col) for x in cells)
                        d = keys(s_col, -1)
                        if n <= 2:
                            d[("tally", n)] = -1
                        folds.append((cost, [(x, t_col) for x in cells], d))
            new = [c for c in universe() if c not in used and family(c) == f and class5(c) == k]
            for m in (1, 2, 3):
                hosts = sorted((x for c in cols if c not in keep and len(fit.where[c]) >= m + 3
                                for x in fit.where[c] if x not in front and x not in fit.fixed),
                               key=lambda x: (fit.colour[x], x))
                if len(hosts) >= m and new:
                    group = hosts[:m]
                    n_col = min(new, key=lambda c: (sum(fit.cost(x, c) for x in group), c))
                    cost = sum(fit.cost(x, n_col) - fit.cost(x, fit.colour[x]) for x in group)
                    d = keys(n_col, 1)
                    if m <= 2:
                        d[("tally", m)] = 1
                    fresh.append((cost, [(x, n_col) for x in group], d))
        # a colour of few pixels renamed into another family of its class
        # (and of its group in the front), and as many cells outside the
        # front handed back from that family to the first, so that every
        # family keeps its pixels
        renames = []
        fresh_pool = [u for u in universe() if u not in used]
        for c in sorted(used):
            cells = fit.where[c]
            n = len(cells)
            if c in keep or n > 6 or any(x in fit.fixed for x in cells):
                continue
            fa, k = family(c), class5(c)
            for fb in sorted({family(u) for u in fresh_pool if class5(u) == k and group4(u) == group4(c)} - {fa}):
                us = [u for u in fresh_pool if family(u) == fb and class5(u) == k and group4(u) == group4(c)]
                u = min(us, key=lambda u: (sum(fit.cost(x, u) for x in cells), u))
                backs = [w for w in used if w not in keep and family(w) == fa and class5(w) == k and w != c
                         and 3 <= len(fit.where[w]) <= cap - n]
                gives = sorted((x for v in used if v not in keep and family(v) == fb and class5(v) == k
                                and len(fit.where[v]) >= n + 3 for x in fit.where[v]
                                if x not in front and x not in fit.fixed), key=lambda x: (fit.colour[x], x))
                if not backs or len(gives) < n:
                    continue
                comp = []
                for x in gives:
                    w = min(backs, key=lambda w: (fit.cost(x, w), w))
                    comp.append((fit.cost(x, w) - fit.cost(x, fit.colour[x]), x, w))
                comp.sort()
                comp = comp[:n]
                if len({fit.colour[x] for _, x, _ in comp}) < len(comp):
                    comp = comp[:1] if n == 1 else comp
                cost = sum(fit.cost(x, u) - fit.cost(x, c) for x in cells) + sum(d for d, _, _ in comp)
                changes = [(x, u) for x in cells] + [(x, w) for _, x, w in comp]
                renames.append((cost, changes, merge(keys(c, -1), keys(u, 1))))
        renames.sort(key=lambda o: o[0])
        seen, picked = set(), []
        for o in renames:
            k = tuple(sorted(o[2].items(), key=repr))
            if k not in seen:
                seen.add(k)
                picked.append(o)
        picked = picked[:80]
        pairs = [(c1 + c2, ch1 + ch2, merge(d1, d2)) for i, (c1, ch1, d1) in enumerate(picked)
                 for c2, ch2, d2 in picked[i + 1:]
                 if not {x for x, _ in ch1} & {x for x, _ in ch2}
                 and not {c for _, c in ch1} & {c for _, c in ch2}]
        picked += pairs
        now = off({})
        best = None
        options = [(c, ch, d) for c, ch, d in folds + fresh + picked]
        options += [(c1 + c2, ch1 + ch2, merge(d1, d2)) for c1, ch1, d1 in folds for c2, ch2, d2 in fresh
                    if not {x for x, _ in ch1} & {x for x, _ in ch2}]
        for cost, changes, delta in options:
            gain = now - off(delta)
            if gain > 0 and (best is None or (gain, -cost) > (best[0], -best[1])):
                best = (gain, cost, changes)
        if best is None:
            return
        print(f"  mending colour totals: {len(best[2])} cells, {best[0]} closer")
        for x, c in best[2]:
            fit.candidates[x] = sorted(set(fit.candidates[x]) | {c})
            fit._set(x, c)


# Colours the description names for a small part that the fit left just
# outside it, traded with a neighbouring pixel so every count stays: the
# eaves beam's shaded underside (rows 5..8) takes 0x194e and 0x194f from the
# row above, the door's ring knocker (x 83..86, rows 33..37) its greys
# 0x1ce7 and 0x14a5 from the stones beside the door.
EXAMPLE_TRADES = [((74, 4), (74, 5)), ((61, 4), (61, 5)), ((88, 34), (86, 34)), ((88, 29), (85, 36))]


def trade_examples(cv: Canvas) -> None:
    for a, b in EXAMPLE_TRADES:
        ca, cb = cv.get(*a), cv.get(*b)
        cv.set(*a, cb)
        cv.set(*b, ca)


def settle_front_orders(cv: Canvas) -> None:
    """The front of room 20 leads each colour group with the colours its
    description names (house3_front_orders.py)."""
    from . import house4_pieces as front
    copied, own, _, _ = front_cells()
    own_colours = Counter(c for cells in front.UPRIGHT.values() for _, c in cells)
    protected = set(fixed_pixels()) | set(SHORT_RUNS) | set(own) | {c for t in EXAMPLE_TRADES for c in t}
    keep = {c for c, _ in COMMONEST} | set(NEXT_FOUR) | set(NEAR_BLACK_COUNTS) | {0x5ad6}

    def aim(x, y):
        k = _lab(x, y)
        return target(k, x, y) if k else None
    house3_front_orders.settle(cv, Counter(copied), own_colours, aim, protected, keep, set(COMMONEST4))


def repaint(iterations: int = 3_000_000, seed: int = SEED) -> None:
    fit = build(seed=seed)
    print("start", fit.total(), len(fit.violations()))
    fit.scale(0.15)
    fit.run(iterations, t0=3.0, t1=0.1, log=max(1, iterations // 10))
    fit.scale(1 / 0.15)
    fit.run(iterations // 3, t0=0.5, t1=0.01, log=max(1, iterations // 10))
    fit.keep_best()
    front = set(front_cells()[0])
    for _ in range(4):
        if not fit.violations():
            break
        balance_distinct(fit, front)
        fit.run(iterations // 10, t0=0.05, t1=0.005, log=max(1, iterations // 10), repair_share=0.5)
        fit.keep_best()
    bad = fit.violations()
    print(len(bad), "broken")
    for b in bad[:60]:
        print(" ", b)
    cv = Canvas(lay.W, lay.H)
    for c, v in fit.result().items():
        cv.set(c[0], c[1], v)
    trade_examples(cv)
    settle_front_orders(cv)
    cv.save(paths.target("house", "house3.png"))
    print(cv.stats())

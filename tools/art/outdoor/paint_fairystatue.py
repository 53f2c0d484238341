"""Paints draw_fairystatue (70 x 70): a grey stone fairy seen from the front,
two upright leaf wings and two antennae, a rounded head and body, standing on
a flat base in a dark pool, in a square stone basin of blue water.

The figure is laid out row by row (each part's first and last column per
row), then coloured from the outside in: near-black outline, dark teal edge,
a shading line, stone within. The water is banded by its distance from the
nearest position that is not water, lightest at its edges. The rims follow
their column patterns. Nothing here is random: the few colour splits use a
fixed hash of the position.

Run: cd tools && /usr/bin/python3 -m art draw_fairystatue
"""
from __future__ import annotations

from collections import Counter, deque

from ..kit.bgr555 import hexc
from ..kit.pixart import Canvas, hash01, parse_rows
from ..kit import paths


W = H = 70

OUTLINE = 0x0421
EDGE = 0x3da7
SHADE_BLUE = 0x1863
SHADE_VIOLET = 0x1843
STONE = 0x5674
RIM_DARK = 0x0842
RIM_GREY = 0x41ee
TEAL_GREY = 0x4e49
SLATE = 0x20e4
DARK_TEAL = 0x2d46
MINT = 0x6bd8

# Water bands from the edge inwards; a band's second colour is sprinkled in.
BANDS = [None, (MINT,), (0x5ac5, 0x5aa5), (0x51c2,), (0x4d41, 0x5141), (0x4ce1, 0x4d01)]
SPRINKLE = {2: 0.22, 4: 0.38, 5: 0.10}
DEEPEST = {6: 0x4ca0, 7: 0x48a0}          # 8 and beyond: 0x4880
DEEP_ROWS = set(range(40, 47)) | set(range(52, 58))


def runs(layout: str) -> dict[int, tuple[int, int]]:
    """'4: 11..15; 5-6: 10..16' -> {row: (first, last)}: one run a row."""
    return {y: rr[0] for y, rr in parse_rows(layout).items()}


LEFT_WING = runs("""4: 11..15; 5: 9..17; 6: 8..19; 7: 7..19; 8: 7..20; 9: 7..21; 10: 6..21; 11: 6..21;
    12-13: 6..21; 14: 6..22; 15-17: 7..22; 18-20: 8..23; 21-22: 9..23; 23-24: 10..23; 25: 11..23;
    26: 11..22; 27-28: 13..22; 29-30: 14..21; 31: 15..21; 32: 15..20; 33: 16..20; 34: 17..20; 35-36: 18..19""")
RIGHT_WING = runs("""4: 55..58; 5: 52..60; 6: 51..62; 7: 49..62; 8: 49..62; 9-10: 48..62; 11-12: 48..62;
    13: 48..63; 14: 48..62; 15-16: 47..61; 17-20: 47..61; 21-22: 47..60; 23-24: 47..59;
    25-26: 47..58; 27-28: 48..56; 29-30: 48..55; 31: 48..54; 32: 49..54; 33: 49..53; 34: 49..52;
    35: 49..51; 36: 49..50""")
HEAD = runs("13: 31..39; 14: 30..40; 15: 29..41; 16-21: 28..41")
BODY = runs("""24: 25..44; 25: 24..45; 26-27: 23..46; 28-29: 22..47; 30-33: 21..48; 34-35: 20..49;
    36-37: 21..48; 38: 22..47; 39: 23..46; 40: 25..44; 41: 26..43; 42: 27..42; 43: 29..40""")
POOL = runs("""44: 28..41; 45: 24..45; 46: 20..49; 47: 18..51; 48-52: 17..52; 53: 18..51; 54: 20..49;
    55: 24..45; 56: 30..39""")
BASE = runs("47: 25..46; 48-52: 23..48; 53: 24..47")

# Where the right water strip's light edge lies (column 60 or 61), rows 29..62.
RIGHT_EDGE = {y: 61 for y in range(29, 57)}
for y in [32, 33, 34, 35, 45, 46, 48, 49, 50, 52, *range(57, 63)]:
    RIGHT_EDGE[y] = 60

WATER_GAP = 2   # open columns between the water and the figure (and one open row above and below it)


def layered(px, region: set, rings: list, shadow: float | None = None, lit: float | None = None) -> None:
    """Colours region from its border inwards: rings[i] for positions at
    4-neighbour depth i (depth 0 has a neighbour outside the region); the
    last entry fills the rest. The shading ring (the one before the last)
    is dark violet on the lit upper left and dark blue on the far side. With
    shadow > 0 the stone within takes the shading colours in a crescent on
    the lower right, widest opposite the light; with lit set the shading
    ring gives way to stone where it faces the light."""
    depth = {}
    q = deque()
    for (x, y) in region:
        if any((x + dx, y + dy) not in region for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
            depth[(x, y)] = 0
            q.append((x, y))
    while q:
        x, y = q.popleft()
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            n = (x + dx, y + dy)
            if n in region and n not in depth:
                depth[n] = depth[(x, y)] + 1
                q.append(n)
    xs = [x for x, _ in region]
    ys = [y for _, y in region]
    cx, cy = (min(xs) + max(xs)) / 2, (min(ys) + max(ys)) / 2
    rx, ry = max(1, (max(xs) - min(xs)) / 2), max(1, (max(ys) - min(ys)) / 2)
    stone_depth = len(rings) - 1

    def side(x, y):   # -1 at the lit upper left, +1 at the far lower right
        return 0.55 * (x - cx) / rx + 0.45 * (y - cy) / ry

    def shade_at(x, y):
        u = side(x, y) + 0.3 * (hash01(x, y, 7) - 0.5)
        return SHADE_VIOLET if u < 0 else SHADE_BLUE

    for p in region:
        d = depth[p]
        c = rings[min(d, stone_depth)]
        if c == "shade" and lit is not None and side(*p) < lit:
            px[p] = rings[stone_depth]
        elif c == "shade" or (shadow is not None and d >= stone_depth and side(*p) > shadow + 0.3 * (d - stone_depth)):
            px[p] = shade_at(*p)
        else:
            px[p] = c


def cells(spans: dict) -> set:
    return {(x, y) for y, (a, b) in spans.items() for x in range(a, b + 1)}


def paint_figure(px: dict) -> set:
    """Wings, antennae, head, neck, body, pool and base. Returns the figure's
    positions."""
    for wing in (LEFT_WING, RIGHT_WING):
        layered(px, cells(wing), [OUTLINE, EDGE, "shade", STONE], shadow=0.15)
    # light strokes down the wings
    for x, y in [(13, 13), (14, 14), (14, 15), *[(15, y) for y in range(16, 23)]]:
        px[(x, y)] = 0x6739
    for y in (12, 13):
        px[(55, y)] = px[(56, y)] = 0x6739
    px[(54, 14)], px[(55, 14)], px[(56, 14)] = 0x6739, 0x779c, 0x6b39
    for y in range(15, 19):
        px[(54, y)] = px[(55, y)] = 0x6739
    for y in range(19, 23):
        px[(54, y)] = 0x6739
    # the right wing's tip
    px[(56, 4)] = px[(57, 4)] = TEAL_GREY

    # antennae
    for x, y in [(26, 6), (26, 7), (27, 7), (27, 8), (28, 9), (28, 10), (29, 11), (30, 11), (30, 12),
                 (44, 6), (43, 7), (44, 7), (42, 8), (43, 8), (42, 9), (40, 10), (41, 10), (40, 11), (40, 12)]:
        px[(x, y)] = EDGE
    px[(27, 9)] = px[(41, 9)] = OUTLINE

    # head: a dark teal edge, the shading line, stone within
    layered(px, cells(HEAD), [EDGE, "shade", STONE], shadow=0.1, lit=-0.35)
    for x in range(33, 40):
        px[(x, 12)] = EDGE
    for x in range(27, 43):
        px[(x, 22)] = EDGE
    px[(28, 22)] = px[(41, 22)] = 0x294a
    px[(29, 22)] = px[(38, 22)] = 0x41ef

    # body, then the neck over its top row
    layered(px, cells(BODY), [OUTLINE, EDGE, "shade", STONE], shadow=0.2)
    for x in range(31, 39):
        px[(x, 23)] = EDGE
        px[(x, 24)] = EDGE
    px[(33, 23)] = px[(36, 23)] = 0x1443
    px[(32, 24)], px[(36, 24)] = 0x4610, 0x41f0
    for x in range(31, 40):
        px[(x, 44)] = SHADE_VIOLET if x in (31, 35, 39) else SHADE_BLUE
    px[(26, 42)] = px[(43, 42)] = RIM_DARK

    # the highlight on the body
    hl = {
        31: (31, [0x6739, 0x6b39, 0x6739, 0x6739, 0x6739, 0x6b39, 0x6739]),
        32: (29, [0x6739, 0x779c, 0x779c, 0x779d, 0x779c, 0x779c, 0x779c, 0x779d, 0x779c, 0x779c, 0x6739]),
        33: (28, [0x6739, 0x779c, 0x779c, 0x779c] + [0x7fff] * 5 + [0x779c, 0x779c, 0x779c, 0x6739]),
        34: (27, [0x6739, 0x779c, 0x779c] + [0x7fff] * 9 + [0x779c, 0x779c, 0x6739]),
        35: (27, [0x6b39, 0x779d] + [0x7fff] * 11 + [0x779d, 0x6b39]),
        36: (27, [0x6739, 0x779c, 0x779c] + [0x7fff] * 9 + [0x779c, 0x779c, 0x6739]),
        37: (28, [0x6739, 0x779c, 0x779c, 0x779c] + [0x7fff] * 5 + [0x779c, 0x779c, 0x779c, 0x6739]),
        38: (29, [0x6739, 0x779c, 0x779c, 0x779d, 0x779c, 0x779c, 0x779c, 0x779d, 0x779c, 0x779c, 0x6739]),
        39: (31, [0x6739, 0x6739, 0x6b39, 0x6739, 0x6b39, 0x6739, 0x6739]),
    }
    for y, (x0, cs) in hl.items():
        for i, c in enumerate(cs):
            px[(x0 + i, y)] = c

    # the dark pool around the base, open under the body in row 46
    pool = cells(POOL) - {(x, 44) for x in range(31, 40)}
    layered(px, pool, [EDGE, OUTLINE])
    for x in range(30, 40):
        px[(x, 56)] = EDGE
    px[(32, 56)] = px[(38, 56)] = 0x3987
    for x in range(28, 41):
        px.pop((x, 46), None)
    px[(27, 46)] = px[(41, 46)] = 0x294a
    px[(26, 45)] = px[(43, 45)] = 0x35ad

    # the base: upper edge, stone face in its outline, lowest edge
    layered(px, cells(BASE), [EDGE, "shade", STONE])
    for x in range(25, 47):
        px[(x, 47)] = EDGE
    for x in range(23, 49):
        px[(x, 48)] = EDGE
    px[(30, 47)] = px[(37, 47)] = 0x294a
    px[(29, 47)], px[(38, 47)] = 0x5273, STONE
    for x in range(30, 42):
        px[(x, 54)] = EDGE
    px[(29, 54)] = px[(42, 54)] = RIM_DARK
    px[(47, 53)] = RIM_DARK

    figure = set(px)
    figure |= {(x, 46) for x in range(28, 41)}   # the opening belongs to the figure's shape
    return figure


def paint_basin(px: dict) -> set:
    """Top edge, rims and bottom rim. Returns their positions."""
    before = set(px)
    for x in [*range(2, 8), *range(58, 64), 66, 67]:
        px[(x, 27)] = OUTLINE
    for x, c in zip(range(2, 10), [OUTLINE, TEAL_GREY, SLATE, RIM_GREY, DARK_TEAL, STONE, STONE, STONE]):
        px[(x, 28)] = c
    for y in range(29, 62):
        for x, c in zip(range(2, 8), [OUTLINE, TEAL_GREY, SLATE, RIM_DARK, RIM_GREY, STONE]):
            px[(x, y)] = c
    px[(59, 28)] = px[(60, 28)] = STONE
    for x in range(62, 66):
        px[(x, 28)] = RIM_GREY
    px[(66, 28)] = OUTLINE
    for y in range(29, 63):
        x0 = 62 if RIGHT_EDGE[y] == 61 else 63
        for i, c in enumerate([RIM_GREY, RIM_DARK, RIM_DARK, RIM_GREY, OUTLINE]):
            px[(x0 + i, y)] = c
    bottom = {
        62: [(2, OUTLINE), (3, TEAL_GREY), (4, SLATE), (5, RIM_DARK), (6, RIM_GREY), ((7, 60), MINT),
             (63, RIM_GREY), ((64, 65), RIM_DARK), (66, RIM_GREY), (67, OUTLINE)],
        63: [(2, OUTLINE), (3, TEAL_GREY), (4, SLATE), ((5, 6), RIM_DARK), (7, SLATE), (8, 0x18a4),
             ((9, 60), 0x0c63), (61, 0x18a4), (62, SLATE), ((63, 65), RIM_DARK), (66, RIM_GREY), (67, OUTLINE)],
        64: [(2, OUTLINE), (3, TEAL_GREY), (4, SLATE), ((5, 65), RIM_DARK), (66, RIM_GREY), (67, OUTLINE)],
        65: [(2, OUTLINE), (3, TEAL_GREY), ((4, 65), RIM_DARK), (66, RIM_GREY), (67, OUTLINE)],
        66: [(2, OUTLINE), (3, DARK_TEAL), ((4, 66), RIM_GREY), (67, OUTLINE)],
        67: [((2, 67), OUTLINE)],
    }
    for y, row in bottom.items():
        for xs, c in row:
            a, b = xs if isinstance(xs, tuple) else (xs, xs)
            for x in range(a, b + 1):
                px[(x, y)] = c
    return set(px) - before


def paint_water(px: dict, figure: set) -> None:
    """The two strips beside the figure and the straight bands under it."""
    near_figure = set()
    for (x, y) in figure:
        for dx in range(-WATER_GAP, WATER_GAP + 1):
            for dy in (-1, 0, 1):
                near_figure.add((x + dx, y + dy))
    water = set()
    for y in range(28, 60):
        first = 10 if y == 28 else 8
        last = 58 if y == 28 else RIGHT_EDGE[y]
        for x in range(first, last + 1):
            if (x, y) in px:
                continue
            if y <= 56 and (x, y) in near_figure:
                continue
            water.add((x, y))
    fixed = {}
    for x in range(30, 40):
        fixed[(x, 57)], fixed[(x, 58)], fixed[(x, 59)] = 1, 2, 3
    for x in range(9, 59):
        fixed[(x, 60)] = 3
    for x in range(8, 60):
        fixed[(x, 61)] = 2
    for x in range(7, 61):
        fixed[(x, 62)] = 1
    fixed[(8, 60)] = fixed[(60, 60)] = fixed[(60, 61)] = 1
    fixed[(59, 60)] = 2
    # Each water position takes the level of its nearest edge: one more per
    # step from a position that is not water, or from a fixed band at that
    # band's level. The strips beside the figure shade across their width
    # (along the row); under the figure (row 57 on) the levels also come up
    # from the straight bands below.
    def ray(p, dx, dy):
        x, y = p
        for k in range(1, 70):
            n = (x + dx * k, y + dy * k)
            if n in fixed:
                return fixed[n] + k
            if n not in water:
                return k
        return 99

    level = {}
    for p in water:
        dirs = [(1, 0), (-1, 0)] + ([(0, 1)] if p[1] >= 57 else [])
        level[p] = min(ray(p, dx, dy) for dx, dy in dirs)
    for p in water | set(fixed):
        x, y = p
        d = level[p] if p not in fixed else fixed[p]
        if d >= 6 and y in DEEP_ROWS:
            c = DEEPEST.get(d, 0x4880)
        else:
            d = min(d, 5)
            cs = BANDS[d]
            # the straight bands under the figure are plain, but for the
            # flecks of the cyan row 61
            plain = p in fixed and y != 61
            c = cs[1] if len(cs) > 1 and not plain and hash01(x, y, 3) < SPRINKLE[d] else cs[0]
        px[p] = c


def paint() -> Canvas:
    px: dict = {}
    figure = paint_figure(px)
    paint_basin(px)
    paint_water(px, figure)
    cv = Canvas(W, H)
    for (x, y), c in px.items():
        cv.set(x, y, c)
    return cv


def repaint() -> None:
    cv = paint()
    out = paths.target("fairystatue", "fairystatue.png")
    cv.save(out)
    print(out, cv.stats())
    print(sorted(((hexc(c), n) for c, n in Counter(cv.px.values()).items()), key=lambda t: -t[1]))

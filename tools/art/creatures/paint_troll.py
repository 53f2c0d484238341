"""Paints the troll: a green troll seen from the side, standing, and two
walking frames that share its head and body (rows 0..36) and draw the legs
anew. Run: cd tools && /usr/bin/python3 -m art paint_troll"""
from __future__ import annotations


from .creature_kit import adjust_count, boundary, histogram, preview, save, shade_cells
from ..kit.pixart import Canvas

# the troll's outline, row by row (first and last column); rows 37 on are legs
TROLL = {2: (19, 24), 3: (16, 26), 4: (15, 27), 5: (14, 30), 6: (14, 30), 7: (13, 31), 8: (13, 31),
         9: (13, 31), 10: (13, 33), 11: (13, 33), 12: (13, 33), 13: (13, 33), 14: (13, 33), 15: (14, 32),
         16: (14, 31), 17: (15, 29), 18: (16, 28), 19: (15, 27), 20: (14, 27), 21: (13, 28), 22: (13, 28),
         23: (13, 28), 24: (12, 28), 25: (12, 28), 26: (12, 28), 27: (12, 28), 28: (12, 27), 29: (12, 26),
         30: (12, 26), 31: (12, 27), 32: (12, 27), 33: (12, 27), 34: (12, 27), 35: (12, 27), 36: (13, 26),
         37: (14, 26), 38: (14, 26), 39: (14, 26), 40: (14, 26), 41: (15, 29), 42: (14, 30), 43: (14, 31),
         44: (13, 31), 45: (13, 31), 46: (14, 30)}
GREENS = [0x00e0, 0x0160, 0x0180, 0x01a0, 0x01e0, 0x0200, 0x0220, 0x0260, 0x0260, 0x0260, 0x0260, 0x02a0]
INK, LINE, TOOTH = 0x0040, 0x00a0, 0x5ef7
# dark lines inside the figure: brow ridge, ear, mouth, the arm hanging in front
LINES = ([(x, 6) for x in range(24, 31)] + [(17, 8), (18, 8), (19, 9), (19, 10), (18, 11), (17, 11), (16, 10), (16, 9)]
         + [(x, 14) for x in range(24, 33)]
         + [(19, 21), (20, 22), (21, 23), (22, 24), (22, 25), (23, 26), (23, 27), (23, 28), (24, 29), (24, 30),
            (25, 31), (25, 32), (25, 33), (24, 34), (23, 35), (22, 35), (21, 34), (20, 33)])
STAND_LINES = [(20, 37), (21, 38), (22, 39), (23, 40), (24, 41), (25, 42), (27, 44), (27, 45), (29, 44), (29, 45)]
EYE = {(26, 7): 0x01a6, (27, 7): 0x0430, (28, 7): 0x0416, (29, 7): 0x0168,
       (26, 8): 0x0430, (27, 8): 0x0813, (28, 8): 0x0813, (29, 8): 0x0415,
       (26, 9): 0x0416, (27, 9): 0x0813, (28, 9): 0x0813, (29, 9): 0x0415,
       (26, 10): 0x0168, (27, 10): 0x0415, (28, 10): 0x0430, (29, 10): 0x01a6}
# the outline pixels the first walking frame leaves out
WALK_GAPS = [(16, 3), (30, 5), (33, 14), (31, 16), (15, 19), (13, 23), (26, 36)]
# leg pixels are edged with single greys and grey-greens, as if smudged
LEG_GREYS = [0x35ad, 0x1ce7, 0x4e73, 0x2d6b, 0x4310, 0x6bba, 0x52d4, 0x63b8, 0x2108, 0x3def, 0x5ad6,
             0x18c6, 0x294a, 0x4631, 0x56b5, 0x1d07, 0x2d8b, 0x3a0e, 0x4a91, 0x5b13, 0x6b96, 0x14e5,
             0x2547, 0x31aa, 0x420d, 0x3ded, 0x4e50, 0x5ef4]


def body_cells() -> list[tuple[int, int]]:
    return [(x, y) for y, (a, b) in TROLL.items() for x in range(a, b + 1)]


def paint_troll1() -> Canvas:
    cv = Canvas(50, 50)
    shade_cells(cv, body_cells(), GREENS, rim=0.35)
    for p in boundary(cv):
        cv.set(*p, INK)
    for p in LINES + STAND_LINES:
        cv.set(*p, LINE)
    cv.set(30, 13, TOOTH)
    for p, c in EYE.items():
        cv.set(*p, c)
    adjust_count(cv, 0x0260, 284, 0x0220)
    return cv


def leg_shape(polygons: list) -> list[tuple[int, int]]:
    shape = Canvas(50, 50)
    for poly in polygons:
        shape.polygon(poly, 1)
    return sorted(p for p in shape.px if p[1] >= 37)


def legs(top: Canvas, make_polygons, count: int, greys: list[int], colours: int = 41) -> Canvas:
    """Rows 0..36 of `top` and legs drawn from polygons, shaded on with the
    body and outlined; make_polygons(t) widens with t, and the t that gives
    the frame exactly `count` pixels is used. Every other outline pixel of
    the legs turns to one of `greys`."""
    up = sum(1 for p in top.px if p[1] <= 36)
    want = count - up
    leg = max((leg_shape(make_polygons(i / 100)) for i in range(-400, 401)),
              key=lambda cells: (len(cells) <= want, len(cells) if len(cells) <= want else -len(cells)))
    # fill the last few pixels into the notches of the outline
    while len(leg) < want:
        have = set(leg)
        notch = [(x, y) for (x, y) in {(x + dx, y + dy) for (x, y) in leg
                                       for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))}
                 if (x, y) not in have and 38 <= y <= 47
                 and sum((x + dx, y + dy) in have for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))) >= 2]
        assert notch, "no notch left to fill"
        leg = sorted(have | {min(notch, key=lambda p: (p[1], p[0]))})
    assert len(leg) == want, f"legs hold {len(leg)} pixels, want {want}"
    lit = Canvas(50, 50)
    shade_cells(lit, [p for p in body_cells() if p[1] <= 36] + leg, GREENS, rim=0.35)
    cv = Canvas(50, 50)
    cv.px = {p: c for p, c in top.px.items() if p[1] <= 36}
    for p in leg:
        cv.set(*p, lit.get(*p))
    edge = sorted((p for p in leg if any((p[0] + dx, p[1] + dy) not in cv.px
                                         for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))),
                  key=lambda p: (p[1], p[0]))
    for p in edge:
        cv.set(*p, INK)
    for p, g in zip(edge[1::2] + edge[0::2], greys):
        if len(histogram(cv)) == colours:
            break
        cv.set(*p, g)
    assert len(histogram(cv)) == colours, f"{len(histogram(cv))} colours"
    return cv


def paint_troll2(first: Canvas) -> Canvas:
    top = first.copy()
    for p in WALK_GAPS:
        top.set(*p, None)
    top.set(14, 36, 0x01e0)
    top.set(15, 36, 0x01e0)
    cv = legs(top, lambda t: [[(15.5 - t, 36.5), (27.5, 36.5), (28, 41), (32, 41), (32, 46), (27.5, 46),
                                (28, 50), (23, 50)]], 714, LEG_GREYS[:23], 41 - 5)
    for p, g in zip([(15, 41), (14, 42), (13, 43), (12, 44), (11, 45)], LEG_GREYS[23:]):
        cv.set(*p, g)                                     # the far leg, faint
    return cv


def paint_troll3(first: Canvas) -> Canvas:
    return legs(first, lambda t: [[(13, 36.5), (27.5, 36.5), (26 + t, 40), (18, 50), (13.5, 50), (16 - t, 42)],
                                  [(22, 38), (28, 40), (32, 43), (32, 47), (28, 47), (24, 44)]],
                738, LEG_GREYS)


def repaint(preview_png: str | None = None) -> None:
    """`preview_png`: also lay the pictures out over the room colours there."""
    t1 = paint_troll1()
    t2 = paint_troll2(t1)
    t3 = paint_troll3(t1)
    for n, cv in ((1, t1), (2, t2), (3, t3)):
        # pixels the erase square leaves after a step north, east and south
        left = [sum(1 for (x, y) in cv.px if y >= r or x >= c) for r, c in ((28, 30), (29, 31), (31, 29))]
        assert all(288 <= k <= 337 for k in left), f"draw_troll{n}: {left} left outside the square"
        save("troll", f"troll{n}.png", f"draw_troll{n}", cv)
    if preview_png:
        preview([t1, t2, t3], preview_png, scale=5)

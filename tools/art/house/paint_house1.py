"""Paints draw_house1, the small house front (100 x 70, every pixel stored):
a brown hip roof with orange hip and ridge lines and a grey chimney, the
eaves, and the orange wall with two black windows and a dark doorway.

Every pixel follows from ten rules applied in order, each later rule taking
the pixels it names from the earlier ones: roof field, border and edge bands;
the roof lines; their dark flanks; the chimney; light patches and specks;
three single pixels; the eaves; the wall's dark pixels; the orange ramp by
distance; and the listed exceptions. Nothing here is random.

Run: cd tools && /usr/bin/python3 -m art draw_house1
"""
from __future__ import annotations

from collections import Counter

from ..kit.bgr555 import hexc
from ..kit.pixart import Canvas, span
from ..kit import paths


W, H = 100, 70

NEAR_BLACK = 0x0421
FIELD = 0x08a8
FLANK1 = 0x08a7
FLANK2 = 0x0887
BAND0 = 0x0487
RED = 0x14ac
RED2 = 0x108d
LINE = 0x19f8
LINE_ALT = 0x19f9
GREY_DARK = 0x2529
GREY_LIGHT = 0x4631
PATCH_IN = 0x0cc9
PATCH_RIM = 0x08c9
BLUE_DOT = 0x1400
ORANGE = [None, 0x19f8, 0x1e5d, 0x225d, 0x267e, 0x2a9e, 0x32df]   # by step 1..6


def roof_lines() -> set[tuple[int, int]]:
    """Line pixels of the roof, rows 0..29."""
    pts: set[tuple[int, int]] = set()

    def rows(table):
        for ys, xs in table:
            for y in ys:
                for x in xs:
                    pts.add((x, y))

    one = lambda y: [y]  # noqa: E731
    # top-left hip
    rows([(one(0), [2]), (one(1), span(3, 4)), (one(2), [5]), (one(3), span(5, 6)),
          (one(4), span(6, 7)), (one(5), [8]), (one(6), span(8, 10)), (one(7), span(11, 12)),
          (one(8), [12]), (one(9), [13]), ([10, 11], [14])])
    # bottom-left hip
    rows([(one(16), [14]), (one(17), span(13, 14)), (one(18), [12]), (one(19), span(11, 12)),
          (one(20), span(10, 11)), (one(21), [10]), (one(22), span(8, 9)), (one(23), [7]),
          (one(24), span(6, 7)), (one(25), [6]), (one(26), span(4, 5)), (one(27), [4]),
          (one(28), [3]), (one(29), span(2, 3))])
    # top-right hip
    rows([(one(0), span(97, 99)), ([1, 2], [97]), (one(3), [96]), (one(4), span(94, 96)),
          (one(5), span(92, 93)), (one(6), [92]), (one(7), span(90, 91)), (one(8), [89]),
          (one(9), span(87, 88)), (one(10), span(85, 87)), (one(11), span(84, 85))])
    # bottom-right hip
    rows([(one(13), span(84, 86)), (one(14), span(86, 87)), (one(15), span(87, 88)),
          (one(16), span(88, 89)), (one(17), span(89, 90)), (one(18), span(90, 91)),
          (one(19), [91]), (one(20), span(91, 92)), (one(21), span(92, 93)), ([22, 23], [93]),
          (one(24), span(93, 94)), (one(25), [94]), (one(26), span(94, 95)), (one(27), [95]),
          ([28, 29], [96])])
    # ridge
    rows([(one(10), [32]), (one(11), span(32, 33)), (one(12), span(33, 36)), (one(13), span(37, 38)),
          (one(12), span(39, 58)), (one(13), span(58, 65)), (one(14), span(65, 68)),
          (one(13), span(68, 72)), (one(12), span(73, 83))])
    # line at x 47
    rows([(span(0, 20), [47]), (span(21, 29), [48])])
    # line from x 74
    rows([(span(0, 2), [74]), (span(3, 4), [73]), (span(5, 6), [72]), (span(7, 8), [71]),
          (span(9, 10), [70]), (one(11), [69]), (one(12), [68]), (span(13, 14), [68]),
          (span(15, 16), [69]), (span(17, 18), [70]), (span(19, 20), [71]), (span(20, 25), [72]),
          (span(25, 29), [73]), (one(29), [74])])
    # line below the chimney
    rows([(span(21, 22), [26]), (span(23, 27), [25]), (span(27, 29), [24]), (one(29), [23])])
    return pts


EAVES_LINES = {(x, 30) for x in (0, 1, 23, 48, 74, 97, 98)} | {(x, 31) for x in (23, 48, 74, 98)}

ALT_PIXELS = [
    (5, 2), (14, 11), (97, 2), (90, 7), (88, 9), (60, 13), (88, 16), (95, 26), (3, 28),
    (73, 3), (72, 20), (72, 22), (72, 25), (24, 27),
    (98, 30), *[(x, 32) for x in (2, 12, 32, 48, 60, 64, 75, 78, 99)],
    (1, 35), (1, 62), (36, 43), (36, 58), (36, 68), (6, 69), (20, 69), (20, 36), (22, 36), (26, 36),
    (3, 40), (5, 56), (6, 61), (13, 61),
    (61, 45), (99, 46), (99, 56), (77, 69), (76, 36), (88, 36), (66, 41), (67, 46), (67, 54),
    (67, 57), (91, 57), (91, 58), (80, 60), (86, 60),
]


def paint() -> tuple[Canvas, list[str]]:
    """The picture, and a list of places where the rules disagree with the
    colour they are said to give (empty when they all agree)."""
    px: dict[tuple[int, int], int] = {}
    notes: list[str] = []

    # 1. roof field, border and edge bands
    for y in range(30):
        for x in range(W):
            px[(x, y)] = FIELD
    red2_row0 = {1, 8, 33, 36, 39, 42, 48, *span(51, 57), 61, 66, 69, 70, 72, 73, *span(75, 77),
                 79, 80, 82, 84, 86, 94, 95}
    for x in range(W):
        px[(x, 0)] = RED2 if x in red2_row0 else RED
    red2_col0 = {1, *span(4, 6), 8, 9, *span(16, 18), *span(21, 23), 26}
    for y in range(1, 30):
        px[(0, y)] = RED2 if y in red2_col0 else RED
    for x in span(1, 98):
        px[(x, 1)] = BAND0
    for y in span(1, 29):
        px[(1, y)] = BAND0
    for x in span(2, 99):
        px[(x, 2)] = FLANK1
    for y in span(2, 28):
        px[(2, y)] = FLANK1
    for y in span(1, 29):
        px[(99, y)] = FLANK1
    for x in span(3, 98):
        px[(x, 3)] = FLANK2
    for y in span(3, 25):
        px[(3, y)] = FLANK2
    for y in span(3, 29):
        px[(98, y)] = FLANK2

    # 2. roof lines
    lines = roof_lines()
    for p in lines:
        px[p] = LINE
    px[(47, 12)] = 0x1e5d

    # 3. flanks, by distance to the nearest line pixel (roof and eaves rows)
    all_lines = lines | EAVES_LINES

    def in_chimney(x, y):
        return 15 <= x <= 31 and y <= 20

    for y in span(3, 29):
        for x in span(3, 98):
            if (x, y) in lines or in_chimney(x, y):
                continue
            d = min(abs(x - lx) + abs(y - ly) for lx, ly in all_lines)
            if d == 1:
                px[(x, y)] = FLANK1
            elif d == 2:
                px[(x, y)] = FLANK2

    # 4. chimney
    for y in span(0, 10):
        for x in span(15, 31):
            px[(x, y)] = NEAR_BLACK if 17 <= x <= 29 and 2 <= y <= 8 else GREY_DARK
    for y in span(11, 20):
        px[(15, y)] = px[(31, y)] = GREY_DARK
        for x in span(16, 30):
            px[(x, y)] = GREY_LIGHT
    for xs, ys in ((span(24, 27), span(11, 12)), (span(18, 20), span(13, 14)),
                   (span(20, 22), span(15, 16)), (span(27, 29), span(17, 18))):
        for y in ys:
            for x in xs:
                px[(x, y)] = GREY_DARK

    # 5. light patches and specks
    for p in ((8, 13), (9, 13), (8, 14), (9, 14), (8, 15), (93, 12), (93, 13)):
        px[p] = PATCH_RIM
    patches = [
        # (row, rim columns, inside columns)
        (21, [17, 19], [18]), (22, [16, 19], span(17, 18)), (23, [15, 18], span(16, 17)),
        (24, [14, 18], span(15, 17)), (25, span(13, 18), []),
        (19, [*span(34, 36), *span(39, 40)], []), (20, [34, 37, 38, 40], [35, 36, 39]),
        *[(y, [33, 41], span(34, 40)) for y in (21, 22)],
        *[(y, [32, 41], span(33, 40)) for y in (23, 24)], (25, span(32, 41), []),
        (19, span(54, 57), []), (20, [54, *span(58, 64)], span(55, 57)),
        *[(y, [55, 65], span(56, 64)) for y in span(21, 24)], (25, span(55, 65), []),
        (19, span(78, 83), []), (20, [79, 84], span(80, 83)), (21, [79, 85], span(80, 84)),
        *[(y, [79, 86], span(80, 85)) for y in span(22, 24)], (25, span(80, 87), []),
    ]
    for y, rim, inside in patches:
        for x in rim:
            if min(abs(x - lx) + abs(y - ly) for lx, ly in all_lines) <= 2:
                notes.append(f"patch pixel ({x},{y}) lies near a line")
            px[(x, y)] = PATCH_RIM
        for x in inside:
            px[(x, y)] = PATCH_IN

    # 6. three single pixels
    for p in ((81, 3), (98, 26), (71, 28)):
        px[p] = BAND0

    # 7. eaves
    for x in range(W):
        px[(x, 30)] = FLANK2
        px[(x, 31)] = FLANK1
        px[(x, 32)] = LINE
    for x in (0, 1, 23, 48, 74, 97, 98):
        px[(x, 30)] = LINE
    row30_d1 = [x for x in range(W) if (x, 30) not in EAVES_LINES and min(
        abs(x - lx) + abs(30 - ly) for lx, ly in (lines | EAVES_LINES) if ly in (29, 30)) == 1]
    if row30_d1 != [2, 3, 22, 24, 47, 49, 73, 75, 96, 99]:
        notes.append(f"row 30 distance-1 pixels are {row30_d1}")
    for x in (2, 3, 22, 24, 47, 49, 73, 75, 96, 99):
        px[(x, 30)] = FLANK1
    px[(0, 31)] = RED2
    px[(1, 31)] = BAND0
    for x in (23, 48, 74, 98):
        px[(x, 31)] = LINE

    # 8. wall: door block, shadow bands, window openings, the blue pixel
    wall_dark: dict[tuple[int, int], int] = {}
    for y in span(40, 69):
        for x in span(42, 55):
            wall_dark[(x, y)] = NEAR_BLACK

    def put(xs, ys, c):
        for y in ys:
            for x in xs:
                wall_dark[(x, y)] = c

    put(span(37, 60), [33], FLANK1)
    put([37, 60], span(33, 69), FLANK1)
    put(span(38, 59), [34], FLANK2)
    put([38, 59], span(34, 68), FLANK2)
    put(span(39, 58), span(35, 37), FIELD)
    put([*span(39, 41), *span(56, 58)], [38], FIELD)
    put([39, 40, 57, 58], [39], FIELD)
    put([39, 58], span(40, 67), FIELD)
    put(span(42, 55), [38], FLANK2)
    put([41, 56], [39], FLANK2)
    put([40, 57], span(40, 68), FLANK2)
    put(span(42, 55), [39], FLANK1)
    put([41, 56], span(40, 69), FLANK1)
    put([39, 58], [68], FLANK2)
    put([*span(37, 41), *span(56, 60)], [69], FLANK1)
    for y in span(33, 69):
        for x in span(37, 60):
            if (x, y) not in wall_dark:
                notes.append(f"door block pixel ({x},{y}) left orange")
            elif wall_dark[(x, y)] != wall_dark.get((97 - x, y)):
                notes.append(f"door block not mirrored at ({x},{y})")
    for x0 in (4, 66):
        put(range(x0, x0 + 28), [37], FLANK1)
        put([x0, x0 + 27], [38], FLANK1)
        put(range(x0 + 1, x0 + 27), [38], FLANK2)
        put(range(x0, x0 + 28), [39], FLANK1)
        put([x0 + 1, x0 + 26], [39], FLANK2)
        put([x0, x0 + 1, x0 + 26, x0 + 27], [40], FLANK1)
    put(span(6, 29), span(40, 60), NEAR_BLACK)
    put(span(68, 91), [40], NEAR_BLACK)
    put(span(68, 90), span(41, 59), NEAR_BLACK)
    wall_dark[(93, 63)] = BLUE_DOT
    px.update(wall_dark)

    # 9. orange ramp, rows 32..69
    blockers = set(wall_dark)
    blockers |= {(0, y) for y in range(H)}
    blockers |= {(x, y) for y in range(32) for x in range(W) if (x, y) not in lines | EAVES_LINES}
    blockers |= {(100, y) for y in range(H)} | {(x, 70) for x in range(W + 1)}
    blockers = list(blockers)
    steps_seen = Counter()
    for y in span(32, 69):
        for x in range(W):
            if (x, y) in wall_dark:
                continue
            if x == 0:
                d = 1
            else:
                d = min(abs(x - bx) + abs(y - by) for bx, by in blockers if abs(y - by) <= 8)
            if d > 6:
                notes.append(f"ramp distance {d} at ({x},{y})")
                d = 6
            steps_seen[d] += 1
            px[(x, y)] = ORANGE[d]

    # 10. exceptions
    for p, c in (((1, 68), 0x1e5d), ((2, 67), 0x225d), ((3, 66), 0x267e), ((4, 65), 0x2a9e)):
        px[p] = c
    for p in ALT_PIXELS:
        if px[p] != LINE:
            notes.append(f"{p} was {hexc(px[p])}, not 0x19f8, before 0x19f9")
        px[p] = LINE_ALT

    cv = Canvas(W, H)
    for (x, y), c in px.items():
        cv.set(x, y, c)
    return cv, notes


TABLE = {0x0421: 1476, 0x08a8: 1275, 0x08a7: 861, 0x19f8: 733, 0x0887: 698, 0x1e5d: 490,
         0x225d: 393, 0x267e: 219, 0x2529: 142, 0x4631: 124, 0x0487: 108, 0x0cc9: 107,
         0x2a9e: 107, 0x08c9: 103, 0x14ac: 63, 0x19f9: 52, 0x108d: 44, 0x32df: 4, 0x1400: 1}


def repaint() -> None:
    cv, notes = paint()
    for n in notes:
        print("note:", n)
    have = Counter(cv.px.values())
    for c in sorted(set(have) | set(TABLE), key=lambda c: -TABLE.get(c, 0)):
        if have.get(c, 0) != TABLE.get(c, 0):
            print(f"count {hexc(c)}: rules give {have.get(c, 0)}, table says {TABLE.get(c, 0)}")
    out = paths.target("house", "house1.png")
    cv.save(out)
    print(out, cv.stats())

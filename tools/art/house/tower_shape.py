"""Where the tower top of room 31 stores pixels, and what each place is.

`layout()` returns {(x, y): part} for the 218 x 160 frame: the near-black
floor inside the ring, the lit left side with its flat corner stone, the
shaded right side, the upper stones, the lower ring, the block at the
bottom left and the dark marks scattered outside the ring. The painter
(paint_tower.py) turns the parts into colours.
"""
from __future__ import annotations


from ..kit.pixart import hash01, lerp_table

# The floor's left edge, rows 24-93, and its right edge, rows 24-31.
FLOOR_LEFT = ([59, 58, 57, 56, 55, 54, 52, 53, 53, 52, 52, 51, 51, 49, 48, 48, 47, 47, 46, 46, 46,
               45, 44, 44, 44, 43, 43, 42] + [42] * 5 + [41] * 2 + [42] * 2 + [41] * 13
              + [42, 42, 43, 43, 43, 44, 43, 44, 45, 47, 48, 49, 50, 51, 52, 54, 55, 55, 56, 56])
FLOOR_RIGHT_TOP = [150, 151, 152, 153, 154, 155, 155, 156]

# Stored pixels per group of rows: (first row, last row, pixels).
GROUPS = [(1, 9, 965), (10, 18, 824), (19, 21, 231), (22, 29, 1123), (30, 37, 1173),
          (38, 53, 2438), (54, 69, 2493), (70, 85, 2473), (86, 93, 1238), (94, 98, 259),
          (99, 121, 2643), (122, 140, 2386), (141, 154, 987)]

# The ring's first and last column in each group of rows: (first row, last
# row, (first from, to), (last from, to)).
ROW_ENDS = [(1, 9, (48, 61), (157, 161)), (10, 18, (40, 49), (156, 167)), (19, 21, (38, 40), (168, 170)),
            (22, 29, (34, 39), (170, 174)), (30, 37, (27, 31), (173, 179)), (38, 53, (21, 27), (179, 185)),
            (54, 69, (20, 21), (182, 185)), (70, 85, (20, 23), (173, 179)), (86, 93, (23, 24), (171, 174)),
            (94, 98, (24, 25), (169, 171)), (99, 121, (25, 29), (154, 168)), (122, 140, (16, 16), (128, 151)),
            (141, 154, (16, 17), (56, 127))]


LEFT = lerp_table([(1, 61), (9, 48), (10, 49), (18, 40), (19, 39), (21, 38), (22, 39), (24, 36),
                   (29, 34), (30, 31), (37, 27), (53, 21), (69, 20), (70, 20), (85, 23),
                   (93, 24), (98, 25), (121, 29)])
RIGHT = lerp_table([(1, 157), (9, 161), (10, 156), (18, 167), (19, 168), (21, 170), (24, 172),
                    (29, 174), (30, 173), (37, 179), (53, 185), (60, 185), (69, 182), (70, 178),
                    (85, 176), (93, 171), (98, 170), (99, 168), (121, 154), (122, 151), (135, 136),
                    (140, 130), (141, 127), (144, 90), (154, 60)])


def floor_cells() -> set:
    cells = set()
    for y in range(24, 94):
        left = FLOOR_LEFT[y - 24]
        right = FLOOR_RIGHT_TOP[y - 24] if y < 32 else (156 if y in (37, 38, 80, 81, 82) else 157)
        cells |= {(x, y) for x in range(left, right + 1)}
    cells |= {(x, 22) for x in range(69, 143)}
    cells |= {(x, 23) for x in range(62, 149)}
    return cells


def layout() -> dict:
    part = {}
    floor = floor_cells()
    specks = {(70, 22), (73, 22), (77, 22), (80, 22), (89, 22), (95, 22), (101, 22), (107, 22),
              (117, 22), (123, 22), (127, 22), (131, 22), (133, 22), (137, 22), (141, 22),
              (75, 23), (110, 23), (139, 23)}
    for p in floor - specks:
        part[p] = "floor"
    for p in specks:
        part[p] = "speck"

    def put(x, y, what):
        if (x, y) not in part:
            part[(x, y)] = what

    # Upper stones, rows 1-9, with a crack and the open joints of row 6.
    for y in range(1, 10):
        crack = 115 + round(3 * hash01(0, y, 5))
        for x in range(LEFT[y], RIGHT[y] + 1):
            if x in (crack, crack + 1):
                continue
            if y == 6 and (96 <= x <= 97 or 102 <= x <= 115):
                continue
            put(x, y, "upper")
    # Rows 10-21: only the two ends of the arc; fragments of the inner edge.
    for y in range(10, 22):
        t = (y - 10) / 11
        lend = round(97 - 27 * t)
        rstart = round(118 + 26 * t)
        for x in range(LEFT[y], lend + 1):
            put(x, y, "upper" if y < 19 else "lit")
        for x in range(rstart, RIGHT[y] + 1):
            put(x, y, "upper" if y < 19 else "right")
        for x in range(lend + 3, rstart - 2):
            if y < 19 and hash01(x, y, 9) < 0.35 and (x, y - 1) in part:
                put(x, y, "fragment")
    # Rows 22-98: the lit left side, the floor, the shaded right side.
    for y in range(22, 99):
        left = LEFT[y]
        inner = FLOOR_LEFT[y - 24] if 24 <= y <= 93 else (69 if y == 22 else 62 if y == 23 else 57 + (y - 94))
        for x in range(left, inner):
            put(x, y, "lit")
        if y <= 34:
            # crescent and the right side run on from the floor
            start = max(x for x, yy in floor if yy == y) + 1 if y >= 22 else 143
            for x in range(start, RIGHT[y] + 1):
                put(x, y, "right")
        else:
            gap = 2 + round(10 * abs(((y - 35) % 40) - 20) / 20)
            start = 158 + min(gap, 11)
            if y >= 94:
                start = 160
            for x in range(start, RIGHT[y] + 1):
                if y in (58, 63) and 165 <= x <= 178:
                    continue
                put(x, y, "right")
    # The lower ring, rows 99-154, and the block.
    for y in range(99, 155):
        left = LEFT.get(y, 32) if y < 122 else 32
        for x in range(left, RIGHT[y] + 1):
            if 109 <= y <= 141 and x in (117 + round(4 * (hash01(1, y // 3, 2) - 0.5)),):
                continue
            if 126 <= y <= 146 and x == 68 + round(2 * (hash01(2, y // 3, 4) - 0.5)):
                continue
            if y == 115 and 99 <= x <= 113:
                continue
            if y <= 111:
                # the inner edge mirrors the arc's ends above the floor
                t = (121 - y - 10) / 11
                lend, rstart = round(97 - 27 * t) - 2, round(118 + 26 * t) - 2
                lip = 110 <= y and 77 <= x <= 104
                if lend < x < rstart and not lip:
                    continue
            if y > 141 and x > 68 and x > RIGHT[y] - 2:
                continue
            put(x, y, "lower")
    for y in range(122, 155):
        for x in range(16, 32):
            if (x, y) in ((16, 154), (30, 154), (31, 154)):
                continue
            part[(x, y)] = "block"
    # The long joints of rows 136 and 137 open out to the right.
    for y, (a, b) in {136: (137, 158), 137: (136, 157)}.items():
        for x in range(a, b + 1):
            part.pop((x, y), None)
        part[(b + 1, y)] = "mark"
    return part


# Regions where the dark marks lie: (x0, x1, y0, y1, pieces, length range).
MARK_AREAS = [(71, 141, 19, 21, 4, (2, 5)), (28, 42, 1, 33, 12, (4, 14)), (20, 26, 101, 121, 6, (5, 16)), (16, 17, 65, 68, 1, (4, 4)),
              (159, 175, 1, 7, 6, (6, 14)), (186, 196, 20, 29, 6, (6, 14)), (180, 193, 70, 106, 12, (10, 24)),
              (148, 187, 99, 154, 30, (10, 30)), (54, 131, 141, 154, 14, (5, 16))]


def touches(part, x, y, own):
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        q = (x + dx, y + dy)
        if q in part and q not in own:
            return True
    return False


def add_marks(part: dict, total: int, pieces: int, fixed_pieces: list, dots: tuple = ()) -> list:
    """Strokes that touch nothing else, in MARK_AREAS, until `total` pixels;
    the single dots among the fixed pieces stay one pixel."""
    marks = [set(p) for p in fixed_pieces]
    for p in fixed_pieces:
        for q in p:
            part[q] = "mark"
    have = sum(len(m) for m in marks)
    k = 0
    plan = [(a, i) for a in MARK_AREAS for i in range(a[4])]
    while len(marks) < pieces and k < 20000:
        (x0, x1, y0, y1, _, (lo, hi)), i = plan[len(marks) % len(plan)]
        k += 1
        n = lo + int((hi - lo) * hash01(k, 1, 31))
        n = min(n, total - have - (pieces - len(marks) - 1))
        if n <= 0:
            break
        x = x0 + int((x1 - x0 + 1) * hash01(k, 2, 31))
        y = y0 + int((y1 - y0 + 1) * hash01(k, 3, 31))
        stroke = []
        dx, dy = (0, 1) if hash01(k, 4, 31) < 0.6 else (1, 0)
        for s in range(n):
            stroke.append((x, y))
            if hash01(k, s, 37) < 0.3:
                x += 1 if hash01(k, s, 41) < 0.5 else -1
                stroke.append((x, y)) if len(stroke) < n else None
            x, y = x + dx, y + dy
        stroke = stroke[:n]
        own = set(stroke)
        if len(own) != n or any(q in part or q[1] in (24, 61, 93) or not (16 <= q[0] <= 196 and 1 <= q[1] <= 154) for q in own):
            continue
        if any(touches(part, qx, qy, own) for qx, qy in own):
            continue
        for q in own:
            part[q] = "mark"
        marks.append(own)
        have += n
    # lengthen the strokes at their ends until the marks hold `total` pixels
    k = 0
    while have < total and k < 200000:
        m = marks[k % len(marks)]
        k += 1
        if len(m) == 1 and next(iter(m)) in dots:
            continue
        x, y = max(m, key=lambda q: (q[1], q[0])) if k % 2 else min(m, key=lambda q: (q[1], q[0]))
        for q in ((x, y + 1), (x, y - 1), (x + 1, y), (x - 1, y)):
            if q in part or not (16 <= q[0] <= 196 and 1 <= q[1] <= 154) or q[1] in (24, 61, 93):
                continue
            if touches(part, q[0], q[1], m | {q}):
                continue
            part[q] = "mark"
            m.add(q)
            have += 1
            break
    return marks

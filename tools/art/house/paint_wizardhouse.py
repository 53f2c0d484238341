"""Paints draw_wizardhouse1, the wizard's house of room 29 seen from above:
a horn-shaped spire lying on its side across the top, a trunk of rounded
lobes, a domed chamber with six pale green lights beside a stone doorway
block, and the trunk again down to the frame's bottom edge.

The outline comes from per-row first and last columns; each place gets a
part and a tone (lit from the upper left), and the tones become colours
family by family in exact counts: near-black outline, pale green lights
with olive halos, grey door stones, then the warm ramps from very dark
brown to cream, darkest tone to darkest colour.

Run: cd tools && /usr/bin/python3 -m art paint_wizardhouse
"""
from __future__ import annotations

import math
import os
from collections import Counter

from ..kit.bgr555 import c555, channels, hexc, luma
from ..kit.pixart import Canvas, hash01, lerp_table, value_noise
from ..kit.solve import fit_counts
from ..kit import paths

DOOR = 0x0842

GROUPS = [(0, 9, 135), (10, 19, 640), (20, 29, 779), (30, 39, 635), (40, 49, 303), (50, 59, 326),
          (60, 69, 384), (70, 79, 380), (80, 89, 566), (90, 99, 656), (100, 109, 666),
          (110, 119, 618), (120, 129, 421), (130, 139, 361), (140, 149, 357), (150, 159, 264)]
# Rows whose first column is stated and must not move.
FIRST_FIXED = {7: 30, 8: 26, 12: 20, 19: 6, 23: 3, 24: 0, 25: -1, 26: -1, 27: -1, 28: 1, 31: 6,
               35: 15, 39: 20, 41: 26, 42: 28, 43: 30, 79: 25, 80: 22, 83: 19, 87: 15, 88: 15, 89: 15,
               90: 14, 91: 14, 92: 14, 93: 14, 94: 14, 95: 13, 96: 13, 97: 13, 98: 12, 99: 12,
               100: 12, 101: 12, 102: 12, 103: 12, 104: 12, 105: 12, 106: 13, 107: 13, 108: 13,
               109: 13, 110: 14, 111: 14, 112: 14, 113: 14, 114: 15, 115: 15, 116: 15, 119: 17,
               120: 19, 122: 21, 123: 25, 124: 27, 59: 30, 30: 2, 46: 46, 47: 46, 63: 27, 64: 27, 155: 46,
               158: 43, 159: 43, 68: 28, 74: 28, 9: 24}
LAST_FIXED = {9: 71, 155: 66, 6: 65, 20: 79, 21: 79, 22: 79, 23: 79, 24: 78, 25: 78, 26: 78, 27: 78, 28: 79,
              43: 67, 46: 66, 47: 66, 80: 68, 87: 77, 90: 77, 111: 77, 114: 77, 122: 68, 159: 67, 158: 67}
for _y in list(range(88, 90)) + list(range(91, 111)) + [112, 113]:
    LAST_FIXED[_y] = 78
for _y in range(50, 60):
    LAST_FIXED[_y] = 66


FIRST = lerp_table([(7, 30), (8, 26), (12, 20), (19, 6), (23, 3), (24, 0), (25, -1), (27, -1), (28, 1),
              (30, 2), (31, 6), (35, 15), (39, 20), (41, 26), (42, 28), (43, 30), (44, 40), (45, 44), (46, 46),
              (47, 46), (48, 40), (50, 36), (53, 34), (55, 34), (56, 37), (57, 33), (60, 29),
              (63, 27), (64, 27), (67, 29), (68, 28), (78, 27), (79, 25), (80, 22), (83, 19), (87, 15),
              (89, 15), (90, 14), (94, 14), (95, 13), (97, 13), (98, 12), (105, 12), (106, 13),
              (109, 13), (110, 14), (113, 14), (114, 15), (116, 15), (119, 17), (120, 19), (122, 21),
              (123, 25), (124, 27), (125, 30), (127, 28), (130, 28), (132, 31)])
LAST = lerp_table([(6, 65), (7, 67), (8, 69), (9, 71), (10, 73), (12, 76), (14, 78), (19, 78), (20, 79),
             (23, 79), (24, 78), (27, 78), (28, 79), (29, 78), (33, 78), (36, 76), (39, 73), (41, 70),
             (43, 67), (44, 66), (59, 66), (60, 67), (79, 67), (80, 68), (87, 77), (88, 78),
             (110, 78), (111, 77), (112, 78), (113, 78), (114, 77), (119, 72), (120, 71), (122, 68), (123, 67), (159, 67)])
for _y in range(133, 147):
    FIRST[_y] = FIRST[_y - 76]
FIRST.update(lerp_table([(147, 29), (152, 31), (153, 38), (155, 46), (157, 44), (158, 43), (159, 43)]))
LAST.update(LAST_FIXED)
FIRST.update(FIRST_FIXED)

SPECKS = [{(2, 13), (3, 13), (4, 13), (5, 13), (5, 14), (6, 14)}, {(73, 43), (74, 43), (73, 44)},
          {(28, 131), (29, 131), (29, 132)}, {(18, 159), (19, 159)}, {(48, 6)}, {(12, 8)},
          {(13, 11)}, {(35, 153)}]
HOLE = {(x, 69) for x in (30, 31, 32)} | {(x, 71) for x in (30, 31, 32)} | \
       {(x, y) for x in (30, 31) for y in (70, 72, 73)}

ROW26 = [(-1, 0x0ca6), (0, 0x216c), (1, 0x3233), (2, 0x3eb6), (3, 0x42d8), (4, 0x3a96), (5, 0x3254),
         (6, 0x2e12), (7, 0x29f1), (8, 0x29d0), (9, 0x3254), (10, 0x3eb7), (11, 0x3275), (12, 0x2e33),
         (13, 0x25f1), (14, 0x1d6e), (15, 0x218d), (16, 0x3a71), (17, 0x4ad3), (18, 0x52f3),
         (19, 0x4ab2), (20, 0x3a50), (21, 0x218e), (70, 0x10c7), (71, 0x10c8), (72, 0x10c8),
         (73, 0x10c8), (74, 0x10e8), (75, 0x10e8), (76, 0x10e8), (77, 0x10c7), (78, 0x0443)]
ROW93 = [(40, 0x25f2), (41, 0x150b), (42, 0x110b), (43, 0x10ea), (44, 0x152b), (45, 0x194c),
         (46, 0x1d6e), (47, 0x192b), (48, 0x10e9), (49, 0x192a), (50, 0x216d), (51, 0x216d),
         (52, 0x296c), (53, 0x212a), (54, 0x0442)] + [(x, DOOR) for x in range(55, 75)] + \
        [(75, 0x0c84), (76, 0x14e9), (77, 0x1d6d), (78, 0x10c8)]
ROW159 = [(18, 0x0021), (19, 0x0442), (43, 0x0884), (44, 0x1d6c), (45, 0x1d4c), (46, 0x1d4c),
          (47, 0x1d6c), (48, 0x216c), (49, 0x1d4b), (50, 0x1509), (51, 0x14e9), (52, 0x14e9),
          (53, 0x10e9), (54, 0x0cc7), (55, 0x10c8), (56, 0x10e8), (57, 0x150a), (58, 0x10c8),
          (59, 0x10e8), (60, 0x10e8), (61, 0x10e8), (62, 0x10c7), (63, 0x10c8), (64, 0x10c8),
          (65, 0x0885), (66, 0x0885), (67, 0x0443)]
CELLS = [(-1, 25, 0x192a), (-1, 27, 0x0001), (34, 6, 0x0001), (13, 32, 0x677a), (15, 33, 0x677a),
         (10, 28, 0x4f5c), (33, 142, 0x3e75)]
# Colours set by hand: the spots' centres, the second lobe's brightest, the
# chamber's straw arc, face, crown and brightest rim, and the groove down
# column 52 of the spire's dark part.
HAND = [(15, 18, 0x426e), (16, 19, 0x426e), (14, 32, 0x6779),
        (30, 65, 0x3a55), (31, 66, 0x3656),
        (24, 81, 0x2a14), (26, 81, 0x2e35), (23, 82, 0x2e56), (28, 80, 0x2e35),
        (25, 95, 0x1d8f), (27, 96, 0x1db0), (29, 97, 0x21d1), (30, 100, 0x2a13), (31, 101, 0x29f2)]
HAND += [(x, y, 0x4319) for x in (15, 16) for y in (93, 94, 95)]
HAND += [(52, y, c) for y, c in zip(range(18, 31), (0x0885, 0x0885, 0x0ca6, 0x0ca6, 0x0ca6, 0x0ca6, 0x0864,
                                                   0x0864, 0x0ca6, 0x0864, 0x0864, 0x0885, 0x0885))]
# The six lights' main colours, brightest first, set round each light's middle.
LIGHT_MAIN = [((16, 23, 87, 93), (0x5f99, 0x5757, 0x5337, 0x52f4)), ((36, 38, 88, 90), (0x5359, 0x4f59, 0x42b4)),
              ((13, 15, 98, 104), (0x4ef3, 0x5314, 0x4ad2, 0x46d1)), ((38, 40, 98, 104), (0x4f15, 0x4af4, 0x46f4, 0x42d3)),
              ((36, 41, 112, 116), (0x46b2, 0x4692)), ((16, 18, 113, 116), (0x3a50, 0x3a30, 0x360f, 0x320f))]
for (_x0, _x1, _y0, _y1), _cs in LIGHT_MAIN:
    _cx, _cy = (_x0 + _x1) // 2, (_y0 + _y1) // 2
    for (_dx, _dy), _c in zip(((0, 0), (0, 1), (1, 0), (0, -1)), _cs):
        HAND.append((_cx + _dx, _cy + _dy, _c))

# Doorway opening: first column per row 91-111 (last 74).
OPEN_FIRST = {91: 57, 92: 56, 93: 55, 94: 54, 95: 53, 106: 52, 107: 53, 108: 53, 109: 54, 110: 55, 111: 58}
for _y in range(96, 106):
    OPEN_FIRST[_y] = 52

FAMILIES = [("Doorway black", "c == 0x0842"), ("Near-blacks", "r <= 3 and g <= 3 and b <= 3"),
            ("Pale greens", "g > r and 15 <= g and g <= 28"), ("Olive greens", "g > r and 4 <= g and g <= 14"),
            ("Greys", "r <= b + 1"), ("Very dark browns", "4 <= r and r <= 6"), ("Dark browns", "7 <= r and r <= 9"),
            ("Bronzes", "10 <= r and r <= 13"), ("Tans", "14 <= r and r <= 17"),
            ("Light tans", "18 <= r and r <= 22"), ("Creams", "23 <= r and r <= 28")]
FAMILY_SIZE = {"Doorway black": (1, 455), "Near-blacks": (12, 319), "Pale greens": (87, 140),
               "Olive greens": (35, 103), "Greys": (10, 18), "Very dark browns": (15, 761),
               "Dark browns": (35, 2256), "Bronzes": (58, 2014), "Tans": (64, 990),
               "Light tans": (76, 324), "Creams": (47, 111)}
COMMONEST = [(0x0842, 455), (0x0ca6, 446), (0x10c8, 403), (0x10e9, 339), (0x10c7, 330), (0x150a, 325),
             (0x0ca7, 265), (0x192b, 223), (0x194c, 207), (0x1d6d, 191), (0x0cc7, 188), (0x10e8, 185)]
NAMED = {"Near-blacks": [(0x0021, 84), (0x0422, 47), (0x0001, 40), (0x0442, 40), (0x0443, 40), (0x0863, 25)],
         "Very dark browns": [(0x0885, 81), (0x0864, 70), (0x0c85, 57)],
         "Olive greens": [(0x1d69, 18), (0x1528, 8), (0x29cd, 7), (0x1d49, 7), (0x1d6a, 7)],
         "Pale greens": [(0x3a50, 7), (0x46b2, 5), (0x4692, 4)],
         "Greys": [(0x10a5, 4), (0x0c84, 3), (0x296b, 2), (0x14c6, 2)],
         "Bronzes": [(0x152b, 109), (0x1d4c, 101)],
         "Tans": [(0x218e, 135), (0x1d6e, 116), (0x21af, 94), (0x218f, 69)],
         "Light tans": [(0x25f2, 27), (0x2a13, 23), (0x2a12, 19), (0x29f2, 18)],
         "Creams": [(0x3697, 8), (0x3ed8, 7), (0x3ab7, 7), (0x42f9, 5)]}
for _c, _n in COMMONEST[1:]:
    _r = channels(_c)[0]
    _f = "Very dark browns" if _r <= 6 else "Dark browns" if _r <= 9 else "Bronzes"
    NAMED.setdefault(_f, []).append((_c, _n))


def family(c: int) -> str:
    from ..kit.pixart import rule
    for name, text in FAMILIES:
        if rule(text)(c):
            return name
    raise ValueError(hexc(c))


def family_or_none(c: int) -> str | None:
    try:
        return family(c)
    except ValueError:
        return None


def mask() -> set:
    cells = set()
    for y in range(7, 160):
        if y in (42, 43):
            continue
        for x in range(FIRST[y], LAST[y] + 1):
            cells.add((x, y))
    cells |= {(x, 6) for x in list(range(34, 38)) + list(range(54, 66))}
    cells |= {(x, 42) for x in range(28, 38)} | {(x, 42) for x in range(42, 68)}
    cells |= {(x, 43) for x in range(30, 34)} | {(x, 43) for x in range(46, 68)}
    # column 79 only in rows 20-23 and 28; the outline strip and its hole
    cells -= {(79, y) for y in range(160) if y not in (20, 21, 22, 23, 28)}
    # the top edge dips between its two humps
    cells -= {(x, 7) for x in range(40, 53)}
    cells -= HOLE
    for y in range(69, 74):
        cells.discard((32, y)) if (32, y) in HOLE else None
    cells -= {(28, 146), (29, 146)}
    for s in SPECKS:
        for x, y in s:
            for dx in (-1, 0, 1):
                for dy in (-1, 0, 1):
                    if (x + dx, y + dy) not in s:
                        cells.discard((x + dx, y + dy))
    for s in SPECKS:
        cells |= s
    return cells


def balance(cells: set) -> None:
    """Each group of ten rows to its pixel count, moving free row ends."""
    speck = set().union(*SPECKS)
    # the upper lobe, rows 57-70, holds 522 pixels, 384 of them in rows 60-69
    for rows, want in (([60, 61, 62, 65, 66, 67, 68], 384), ([57, 58, 70], 138)):
        span = range(60, 70) if want == 384 else (57, 58, 59, 70)
        k = 0
        while (have := sum(1 for (x, y) in cells if y in span)) != want:
            y = rows[k % len(rows)]
            k += 1
            x = min(x for (x, yy) in cells if yy == y and x >= 27)
            if y == 70:
                # beside the hole only the far end moves
                x = max(x for (x, yy) in cells if yy == y)
                cells.discard((x, y)) if have > want else cells.add((x + 1, y))
                continue
            if have > want:
                cells.discard((x, y))
            else:
                cells.add((x - 1, y))
    for a, b, n in GROUPS:
        if a == 130:
            # the lower trunk's second lobe repeats the upper one's, 76 rows lower
            for y in range(133, 147):
                for x in range(-1, 80):
                    cells.discard((x, y))
                    if (x, y - 76) in cells and (x, y) not in ((28, 146), (29, 146)):
                        cells.add((x, y))
        rows = [y for y in range(max(a, 7), b + 1) if y not in FIRST_FIXED and y not in (26, 93, 159)
                and not 57 <= y <= 73 and not 133 <= y <= 146]
        diff = n - sum(1 for (x, y) in cells if a <= y <= b)
        k = 0
        while diff and rows and k < 5000:
            y = rows[k % len(rows)]
            k += 1
            xs = sorted(x for (x, yy) in cells if yy == y and (x, yy) not in speck)
            x = xs[0]
            q = (x - 1, y) if diff > 0 else (x, y)
            if diff > 0:
                if q[0] < 0 or any((q[0] + dx, y + dy) in speck for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                    continue
                cells.add(q)
                diff -= 1
            else:
                cells.discard(q)
                diff += 1
        assert diff == 0, (a, b, diff)


LIGHTS = [(16, 23, 87, 93), (36, 38, 88, 90), (13, 15, 98, 104), (38, 40, 98, 104), (36, 41, 112, 116),
          (16, 18, 113, 116), (13, 18, 17, 20), (16, 20, 23, 28), (13, 17, 31, 33)]


def warm_candidates(lo: int, hi: int) -> list:
    out = []
    for r in range(lo, hi + 1):
        for g in range(int(r * 0.62), int(r * 0.95) + 1):
            for b in range(int(r * 0.35), min(g, int(r * 0.75)) + 1):
                out.append(c555(r, g, b))
    return out


# A generated colour stays below the least of its family's listed main values.
CAP = {"Near-blacks": 24, "Pale greens": 3, "Olive greens": 6, "Greys": 2, "Very dark browns": 56,
       "Dark browns": 184, "Bronzes": 100, "Tans": 68, "Light tans": 17, "Creams": 4}


def palette(name: str, used: set) -> list:
    n_colours, n_pixels = FAMILY_SIZE[name]
    named = [(c, n) for c, n in NAMED.get(name, [])]
    need = n_colours - len(named)
    used |= {c for c, _ in named}
    if name == "Near-blacks":
        pool = [c555(r, g, b) for r in range(4) for g in range(4) for b in range(4)]
        pool = [c for c in pool if c and c != DOOR and channels(c)[0] >= channels(c)[2]]
    elif name == "Pale greens":
        pool = [c555(r, g, b) for g in range(15, 29) for r in range(max(0, g - 5), g)
                for b in range(max(0, r - 6), r + 1) if r + g + b < 76]
    elif name == "Olive greens":
        pool = [c555(r, g, b) for g in range(4, 15) for r in range(max(0, g - 3), g)
                for b in range(max(0, r - 5), r - 1)]
    elif name == "Greys":
        pool = [c555(r, g, b) for r in range(3, 13) for g in (r - 1, r) for b in (r - 1, r) if b >= r - 1]
    else:
        lo, hi = {"Very dark browns": (4, 6), "Dark browns": (7, 9), "Bronzes": (10, 13), "Tans": (14, 17),
                  "Light tans": (18, 22), "Creams": (23, 28)}[name]
        pool = warm_candidates(lo, hi)
    pool = sorted({c for c in pool if c not in used and family(c) == name and c not in TOWER}, key=luma)
    # the tower's ramps first, while the shared budget lasts
    ours = sorted(c for c in TOWER if c not in used and c != DOOR and family_or_none(c) == name
                  and (channels(c)[1] >= 0.6 * channels(c)[0] or channels(c)[0] <= 3))
    take = min(len(ours), need, SHARED[0])
    SHARED[0] -= take
    mine = [ours[round(i * (len(ours) - 1) / max(1, take - 1))] for i in range(take)] if take else []
    mine = list(dict.fromkeys(mine))
    need -= len(mine)
    assert len(pool) >= need, (name, len(pool), need)
    extra = mine + [pool[round(i * (len(pool) - 1) / max(1, need - 1))] for i in range(need)] if need else mine
    need = len(extra)
    assert len(set(extra)) == len(extra), name
    used |= set(extra) | {c for c, _ in named}
    rest = n_pixels - sum(n for _, n in named)
    cap = CAP[name]
    # many colours stored once or twice, a few fuller
    counts = [1] * need
    left = rest - need
    i = 0
    while left > 0:
        k = i % need
        if counts[k] < cap:
            counts[k] += 1
            left -= 1
        i += 1
        if i > 100000:
            raise ValueError(name)
    return named + list(zip(extra, counts))


TOWER_PNG = paths.source("tower", "tower1.png")
TOWER = set(Canvas.load(TOWER_PNG).px.values()) if os.path.exists(TOWER_PNG) else set()
SHARED = [0]      # tower colours the generated ramps may still take


def tone(x: int, y: int) -> float:
    t = 0.55 - 0.011 * (x - 30) + 0.1 * value_noise(x, y, 5, 3.0) + 0.02 * hash01(x, y, 9)
    if y <= 43:
        if x < 24 and y >= 20:
            t += 0.45 * max(0, 1 - math.hypot(x - 8, y - 29) / 16)
        t -= 0.5 * min(1, max(0, (x - 40) / 14))
        t += 0.12 * (math.sin((x * 0.25) + y * 0.6) > 0.8)
        if (x == 52 and 18 <= y <= 30) or (62 <= x <= 64 and 23 <= y <= 29 and x == 62 + (y - 23) // 3):
            t -= 0.6
    elif 79 <= y <= 124 and x <= 49:
        d = math.hypot(x - 27, y - 101) / 24
        t += 0.55 * (-(x - 27) - (y - 101)) / 34 - 0.25 * d * d + (0.25 if 0.85 < d < 1.05 and y > 112 else 0)
        if 17 <= x <= 20 and 106 <= y <= 112:
            t -= 0.4
        if x >= 41:
            t -= 0.15
    elif 76 <= y <= 122 and x >= 44:
        if y <= 86:
            t -= 0.55
        elif y <= 90 or 112 <= y <= 115:
            t += 0.2
        if x >= 75:
            t -= 0.2
    else:
        first = FIRST.get(y, 30)
        t += 0.3 * max(0, 1 - (x - first) / 8)
        if x >= 60:
            t -= 0.3
        if 76 <= y <= 83 and abs(x - (38 + (y - 76) * 9 / 7)) < 1.2:
            t -= 0.6
        if 53 <= x <= 54 and 150 <= y <= 157:
            t -= 0.5
        if 147 <= y <= 152 or (155 <= y <= 158 and 44 <= x <= 52):
            t += 0.2
    return t


def settle_counts(plans: dict, pinned: Counter, once: int = 157, twice: int = 74) -> None:
    """Trades pixels between generated colours of one family until `once`
    colours are stored once and `twice` twice; family totals stay, and no
    generated colour grows past 150."""
    named = {c for plan in NAMED.values() for c, _ in plan} | set(pinned)
    for _ in range(20000):
        h = Counter(pinned)
        for plan in plans.values():
            for c, n in plan:
                h[c] += n
        n1 = sum(1 for n in h.values() if n == 1)
        n2 = sum(1 for n in h.values() if n == 2)
        if (n1, n2) == (once, twice):
            return
        done = False
        for plan in plans.values():
            gen = [i for i, (c, n) in enumerate(plan) if c not in named]
            by = {}
            for i in gen:
                by.setdefault(h[plan[i][0]], []).append(i)
            cap = CAP[next(f for f, pl in plans.items() if pl is plan)]
            sinks = sorted((i for i in gen if 4 <= h[plan[i][0]] < min(150, cap)), key=lambda i: h[plan[i][0]])

            def move(i, j, d):
                # what i gains or loses, j (and the next sinks with room) gives or takes
                ks = [j] + [k for k in reversed(sinks) if k not in (i, j)]
                # a sink gives down to four pixels at most, so no trade makes a new one, two or three
                if sum(max(0, plan[k][1] - 4 if d > 0 else cap - 1 - plan[k][1]) for k in ks) < abs(d):
                    raise NoRoom
                plan[i] = (plan[i][0], plan[i][1] + d)
                for k in ks:
                    room = plan[k][1] - 4 if d > 0 else cap - 1 - plan[k][1]
                    step = min(abs(d), max(0, room))
                    plan[k] = (plan[k][0], plan[k][1] - step if d > 0 else plan[k][1] + step)
                    d = d - step if d > 0 else d + step
                    if not d:
                        break
                assert not d

            try:
                done = settle_step(plan, by, sinks, move, h, n1, n2, once, twice)
            except NoRoom:
                done = False
            if done:
                break
        if not done:
            print("counts not settled", n1, n2)
            return
    print("counts not settled after every trade", n1, n2)


class NoRoom(Exception):
    pass


def settle_step(plan, by, sinks, move, h, n1, n2, once, twice) -> bool:
    """One trade between generated colours of a family (False: none fits)."""
    if n2 > twice and len(by.get(2, [])) >= 2:          # 2 + 2 -> 1 + 3
        move(by[2][0], by[2][1], -1)
    elif n2 > twice and by.get(2) and sinks:             # 2 -> 3
        move(by[2][0], sinks[-1], 1)
    elif n1 > once and by.get(1) and sinks and h[plan[sinks[-1]][0]] >= 7:   # 1 -> 3
        move(by[1][0], sinks[-1], 2)
    elif n1 < once and n2 < twice and by.get(3) and sinks:    # 3 -> 1 ... via 3 -> 2 first
        move(by[3][0], sinks[0], -1)
    elif n1 < once and by.get(3) and sinks:              # 3 -> 1
        move(by[3][0], sinks[0], -2)
    elif n1 < once and len(sinks) >= 2:                  # fuller -> 1
        i = sinks[0]
        move(i, sinks[-1] if sinks[-1] != i else sinks[-2], 1 - h[plan[i][0]])
    elif n2 < twice and len(sinks) >= 2:                 # fuller -> 2
        i = sinks[0]
        move(i, sinks[1], 2 - h[plan[i][0]])
    else:
        return False
    return True


def paint(cells: set) -> Canvas:
    cv = Canvas(80, 160, left_column=True)
    pinned = {}
    for y, row in ((26, ROW26), (93, ROW93), (159, ROW159)):
        for x, c in row:
            pinned[(x, y)] = c
    for x, y, c in CELLS + HAND:
        pinned[(x, y)] = c
    for x in range(50, 75):
        pinned[(x, 87)] = 0x218e if x == 59 else 0x1d6e
    for x in range(50, 76):
        pinned[(x, 114)] = 0x218e
    for y, a in OPEN_FIRST.items():
        for x in range(a, 75):
            pinned.setdefault((x, y), DOOR)
    assert set(pinned) <= cells, sorted(set(pinned) - cells)[:10]
    for p, c in pinned.items():
        cv.set(*p, c)
    left = {name: list(palette(name, set())) for name in ()}
    used = set(pinned.values())
    fixed = used | {c for plan in NAMED.values() for c, _ in plan}
    SHARED[0] = 234 - len(fixed & TOWER)
    plans = {}
    for name, _ in FAMILIES[1:]:
        plans[name] = palette(name, used)
    # pinned pixels use up their colours' counts (or stand as colours of their own)
    for c, m in Counter(pinned.values()).items():
        if c == DOOR:
            continue
        plan = plans[family(c)]
        named = {nc for nc, _ in NAMED.get(family(c), [])}
        i = next((i for i, (pc, _) in enumerate(plan) if pc == c), None)
        if i is None:
            # a colour of its own: it takes the place of a generated colour
            gen = [i for i, (pc, n) in enumerate(plan) if pc not in named and pc not in pinned.values()]
            i = min(gen, key=lambda i: plan[i][1])
            n = plan[i][1]
            plan[i] = (c, m)
            d = n - m
            while d:
                # the difference spread over the fullest generated colours, none below one pixel
                gen = [k for k, (pc, _) in enumerate(plan) if pc not in named and pc not in pinned.values()]
                step = 1 if d > 0 else -1
                k = (min(gen, key=lambda k: plan[k][1]) if d > 0 else max(gen, key=lambda k: plan[k][1]))
                plan[k] = (plan[k][0], plan[k][1] + step)
                d -= step
        plan[i] = (plan[i][0], plan[i][1] - m)
    for name, plan in plans.items():
        bad = [(hexc(c), n) for c, n in plan if n < 0 or (n == 0 and c not in pinned.values())]
        if bad:
            print("short", name, bad)
    settle_counts(plans, Counter(c for c in pinned.values() if c != DOOR))
    free = cells - set(pinned)
    speck = set().union(*SPECKS)

    def edge(p):
        x, y = p
        return sum((x + dx, y + dy) not in cells for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))

    # near-blacks: specks, the strip, the hollow, then the outline, the left and top first
    nb_need = sum(n for _, n in plans["Near-blacks"])
    order = sorted(free, key=lambda p: (
        0 if p in speck else 1 if (28 <= p[0] <= 29 and 69 <= p[1] <= 73) or (79 <= p[1] <= 124 and p[0] == FIRST[p[1]]) or (38 <= p[0] <= 43 and 124 <= p[1] <= 127)
        else 2 if edge(p) and (p[0], p[1] - 1) not in cells or (p[0] - 1, p[1]) not in cells else 3 if edge(p) else 4,
        hash01(*p, 3)))
    nb = {p: -hash01(*p, 4) for p in order[:nb_need]}
    fit_counts(cv, nb, [(c, n) for c, n in plans["Near-blacks"] if n > 0])
    free -= set(nb)
    # lights and spots
    core, halo = {}, {}
    for x0, x1, y0, y1 in LIGHTS:
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                if (x, y) in free:
                    core[(x, y)] = -math.hypot((x - cx) / (x1 - x0 + 1), (y - cy) / (y1 - y0 + 1)) - y / 400
            for x in range(x1 + 1, x1 + 5):
                if (x, y) in free:
                    halo[(x, y)] = -(x - x1) + hash01(x, y, 6)
    pg = sum(n for _, n in plans["Pale greens"])
    ol = sum(n for _, n in plans["Olive greens"])
    ranked = sorted(core, key=lambda p: -core[p])
    pale = {p: core[p] for p in ranked[:pg]}
    rest = ranked[pg:] + sorted(halo, key=lambda p: -halo[p])
    rest = [p for p in dict.fromkeys(rest) if p not in pale]
    olive = {p: 0.0 for p in rest[:ol]}
    fit_counts(cv, pale, [(c, n) for c, n in plans["Pale greens"] if n > 0])
    fit_counts(cv, olive, [(c, n) for c, n in plans["Olive greens"] if n > 0])
    free -= set(pale) | set(olive)
    # greys: the right jamb and the lintel's mottle
    gr = sum(n for _, n in plans["Greys"])
    jamb = sorted((p for p in free if p[0] in (76, 77) and 88 <= p[1] <= 113 or 51 <= p[0] <= 74 and 88 <= p[1] <= 90),
                  key=lambda p: (p[0] not in (76, 77), hash01(*p, 7)))
    greys = {p: hash01(*p, 8) for p in jamb[:gr]}
    fit_counts(cv, greys, [(c, n) for c, n in plans["Greys"] if n > 0])
    free -= set(greys)
    # the warm ramps by tone; creams only left of column 39
    tones = {p: tone(*p) for p in free}
    warm = ["Creams", "Light tans", "Tans", "Bronzes", "Dark browns", "Very dark browns"]
    for name in warm:
        n = sum(k for _, k in plans[name])
        pool = [p for p in tones if name != "Creams" or p[0] <= 38]
        pick = sorted(pool, key=lambda p: -tones[p])[:n]
        fit_counts(cv, {p: tones[p] for p in pick}, [(c, k) for c, k in plans[name] if k > 0])
        for p in pick:
            del tones[p]
    assert not tones
    gather_shade(cv, set(pinned))
    place_families(cv, set(pinned))
    echo_lobe(cv, set(pinned))
    share_tower(cv, set(pinned.values()))
    keep_lights_in_boxes(cv, set(pinned))
    return cv


def keep_lights_in_boxes(cv: Canvas, pinned: set) -> None:
    """In the chamber a pale pixel (green above red and at least 13) lies
    in one of the six lights' boxes or on the grey-green line: a halo pixel
    that paler outside them trades colours with a duller one inside."""
    boxes = LIGHTS[:6] + [(21, 22, 98, 105)]

    def inside(q):
        return any(x0 <= q[0] <= x1 and y0 <= q[1] <= y1 for x0, x1, y0, y1 in boxes)

    def pale(c):
        r, g, _ = channels(c)
        return g > r and g >= 13

    stray = [q for q, c in sorted(cv.px.items()) if 12 <= q[0] <= 49 and 79 <= q[1] <= 124
             and pale(c) and not inside(q) and q not in pinned]
    for q in stray:
        f = family(cv.get(*q))
        r = next((r for r, c in sorted(cv.px.items()) if inside(r) and r not in pinned and not pale(c)
                  and family(c) == f), None)
        if r is None:
            print("pale pixel left outside the lights", q)
            continue
        a, b = cv.get(*q), cv.get(*r)
        cv.set(*q, b)
        cv.set(*r, a)


def place_families(cv: Canvas, pinned: set, deep_right: int = 670, tans_left: int = 717) -> None:
    """Deep shade also fills the creases between the trunk's lobes on the
    left, and tan ridges and lit stones stand right of column 39: colours
    trade places so that `deep_right` of the very dark browns lie right of
    column 39 and `tans_left` of the tans left of column 40."""
    fam = {c: family(c) for c in set(cv.px.values())}
    joins = (48, 56, 68, 125, 132, 146)     # where one lobe meets the next

    def crease(q):
        return min(abs(q[1] - j) for j in joins), q[0] - FIRST.get(q[1], 0), q[1]

    creases = sorted((q for q, c in cv.px.items() if crease(q)[0] <= 4 and q[0] < 40 and q not in pinned
                      and q[0] > FIRST.get(q[1], 0) and fam[c] in ("Dark browns", "Bronzes")), key=crease)
    shade = [q for q, c in cv.px.items() if c == 0x0ca6 and ((47 <= q[0] <= 78 and 10 <= q[1] <= 19)
                                                          or (44 <= q[0] <= 78 and 76 <= q[1] <= 86))]
    def around(q):
        ns = [cv.get(q[0] + dx, q[1] + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy]
        ns = [luma(n) for n in ns if n]
        return sum(ns) / len(ns)

    # deep shade that stands among the lightest browns leaves first, and
    # takes the lightest of the colours it trades with
    deep = sorted((q for q, c in cv.px.items() if q[0] >= 40 and q not in pinned and fam[c] == "Very dark browns"
                   and q not in shade), key=lambda q: (-around(q), q))
    need = sum(1 for q, c in cv.px.items() if q[0] >= 40 and fam[c] == "Very dark browns") - deep_right
    creases = sorted(creases[:max(0, need)], key=lambda q: -luma(cv.get(*q)))
    have = sum(1 for q, c in cv.px.items() if q[0] >= 40 and fam[c] == "Very dark browns")
    for q, r in zip(creases, deep):
        if have <= deep_right:
            break
        a, b = cv.get(*q), cv.get(*r)
        cv.set(*q, b)
        cv.set(*r, a)
        have -= 1
    fam = {c: family(c) for c in set(cv.px.values())}
    # the doorway's lintel and sill stones
    lit = sorted((q for q, c in cv.px.items() if 50 <= q[0] <= 75 and (88 <= q[1] <= 90 or 112 <= q[1] <= 115)
                  and q not in pinned and fam[c] in ("Bronzes", "Dark browns")), key=lambda q: (-tone(*q), q))
    dull = sorted((q for q, c in cv.px.items() if q[0] < 40 and q not in pinned and fam[c] == "Tans"
                   and not 133 <= q[1] <= 146), key=lambda q: (tone(*q), q))
    have = sum(1 for q, c in cv.px.items() if q[0] < 40 and fam[c] == "Tans")
    for q, r in zip(dull, lit):
        if have <= tans_left:
            break
        a, b = cv.get(*q), cv.get(*r)
        cv.set(*q, b)
        cv.set(*r, a)
        have -= 1


def share_tower(cv: Canvas, pinned: set, want: int = 234) -> None:
    """The tan and bronze ramps are the tower's: a generated colour the
    tower lacks is swapped, all its pixels at once, for the nearest unused
    tower colour of its family until `want` colours are shared."""
    named = {c for plan in NAMED.values() for c, _ in plan} | pinned
    have = set(cv.px.values())
    shared = have & TOWER
    spare = sorted(c for c in TOWER - have if family_or_none(c) not in (None, "Doorway black", "Greys"))
    mine = sorted((c for c in have - TOWER - named), key=luma)
    for c in mine:
        if len(shared) >= want:
            break
        f = family(c)
        cand = [t for t in spare if family(t) == f and abs(luma(t) - luma(c)) < 40]
        if not cand:
            continue
        t = min(cand, key=lambda t: (abs(luma(t) - luma(c)), t))
        for q in [q for q, v in cv.px.items() if v == c]:
            cv.set(*q, t)
        spare.remove(t)
        shared.add(t)
    print("shared with the tower", len(shared))


def gather_shade(cv: Canvas, pinned: set, inside: int = 380) -> None:
    """The deep shade 0x0ca6 gathers in the spire's dark right part (rows
    10-19) and under the doorway block (rows 76-86): darkest brown places
    there trade colours with 0x0ca6 places elsewhere."""
    def shade_area(q):
        x, y = q
        return (47 <= x <= 78 and 10 <= y <= 19) or (44 <= x <= 78 and 76 <= y <= 86)

    here = sorted((q for q, c in cv.px.items() if shade_area(q) and q not in pinned and c != 0x0ca6
                   and family(c) in ("Very dark browns", "Dark browns")), key=lambda q: luma(cv.get(*q)))
    away = sorted(q for q, c in cv.px.items() if c == 0x0ca6 and not shade_area(q) and q not in pinned)
    have = sum(1 for q, c in cv.px.items() if c == 0x0ca6 and shade_area(q))
    for q, r in zip(here, away):
        if have >= inside:
            break
        c = cv.get(*q)
        cv.set(*r, c)
        cv.set(*q, 0x0ca6)
        have += 1


def echo_lobe(cv: Canvas, pinned: set) -> None:
    """The lower lobe takes the upper lobe's colour at 279 of its 520
    places, trading colours with other places of the lower trunk so every
    colour keeps its count."""
    lobe = sorted(p for p in cv.px if 133 <= p[1] <= 146 and (p[0], p[1] - 76) in cv.px)
    same = sum(cv.get(x, y) == cv.get(x, y - 76) for x, y in lobe)
    others = [p for p in sorted(cv.px) if 124 <= p[1] <= 159 and not 133 <= p[1] <= 146 and p not in pinned]
    for x, y in lobe:
        if same >= 279:
            break
        want = cv.get(x, y - 76)
        if (x, y) in pinned or cv.get(x, y) == want:
            continue
        r = next((r for r in others if cv.get(*r) == want), None)
        if r is None:
            continue
        cv.set(*r, cv.get(x, y))
        cv.set(x, y, want)
        same += 1
    assert same == 279, same


# Pairs of places that trade colours after painting, every count kept: row
# 26's run of 0x1d6d at columns 33 to 36 and of 0x08a7 at 56 to 58 each take
# a neighbouring shade from the row below, so columns 22 to 69 of the row
# pass in their stated 40 runs.
#
# The second groove of the spire (column 62 at row 23 down to column 64 at
# row 29) takes the groove colours 0x0864, 0x0885 and 0x0ca6 from the dark
# outer rim of the spire's right end, which takes the groove's 0x0444; the
# trunk's shaded right side (columns 64 to 67) takes 0x0ca7 and 0x10e9 from
# the shade beside it.
TRADES = [((34, 26), (32, 27)), ((57, 26), (60, 27)),
          ((62, 24), (78, 31)), ((63, 27), (77, 35)), ((64, 29), (78, 32)),
          ((64, 45), (57, 43)), ((64, 50), (59, 47))]


def trade(cv: Canvas) -> None:
    for a, b in TRADES:
        cv.px[a], cv.px[b] = cv.px[b], cv.px[a]


def repaint() -> None:
    cells = mask()
    balance(cells)
    print(len(cells))
    cv = paint(cells)
    trade(cv)
    cv.save(paths.target("wizardhouse", "wizardhouse1.png"))
    hist = Counter(cv.px.values())
    print(len(cv.px), len(hist), [(hexc(c), n) for c, n in hist.most_common(13)])

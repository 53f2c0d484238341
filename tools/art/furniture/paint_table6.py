"""Paints draw_table6: the large carved table of draw_table3 in gold and
brown: a brown top with pinkish light rims, gold scroll carvings and a
duller gold rosette outlined in dark brown, a pale yellow flame, and the
feet and shadow in dark brown and near-black, with a near-black fringe
round the grey table's silhouette.

Every cell starts from the grey table: its part and its lightness (the
tone), so the shading carries over; the families are then balanced per
band of rows and painted from their own palettes (table_colouring.py).

Run: cd tools && /usr/bin/python3 -m art paint_table6
"""
from __future__ import annotations


from ..kit.grain import noise
from ..kit.bgr555 import blue, c555, channels, green, join, luma, red
from ..kit.pixart import Canvas
from .table_colouring import balance, band_palettes, paint_band, place_region_colours
from .table_layout import parts
from ..kit.colour_trades import trade
from ..kit import paths

BANDS = [(0, 18), (19, 36), (37, 59)]
FAMILIES = ["brown", "gold", "dark brown", "near-black", "pale yellow"]
# pixels and colours per band and family, and the family's colours in all
TARGET = {
    "brown": ([402, 635, 286], [62, 89, 65], 120),
    "gold": ([277, 210, 211], [100, 84, 83], 138),
    "dark brown": ([246, 180, 253], [73, 38, 64], 88),
    "near-black": ([127, 17, 299], [24, 7, 34], 35),
    "pale yellow": ([3, 8, 0], [3, 8, 0], 10),
}
COMMON = {"brown": {0x25d3: 150, 0x21d2: 114, 0x2df5: 93, 0x3216: 62, 0x29f5: 59, 0x25d4: 58, 0x19b1: 57},
          "near-black": {0x0001: 90, 0x0022: 71, 0x0065: 36, 0x0086: 31, 0x0043: 30, 0x04a7: 24, 0x0085: 24,
                         0x0021: 12, 0x0041: 9, 0x0020: 9, 0x00e6: 6, 0x0062: 6, 0x0061: 2, 0x0083: 2,
                         0x00a4: 2, 0x00c5: 2, 0x0082: 2, 0x0040: 2, 0x00a3: 2},
          "dark brown": {0x114e: 54, 0x156f: 47, 0x08ea: 40, 0x0d2d: 40, 0x116f: 39, 0x0d2c: 36},
          "gold": {0x1235: 28, 0x1676: 16, 0x1635: 16, 0x1275: 16, 0x1636: 15, 0x1255: 15, 0x1677: 14,
                   0x1697: 14}}
CAP = {"brown": 50, "gold": 12, "dark brown": 30, "near-black": 5, "pale yellow": 1}

EXTRA = {0: [6, 11, 15, 19, 26, 31, 35, 39, 44, 45, 46, 47, 49, 52, 53, 57, 58], 1: [13], 2: [0],
         3: [55, 56, 57], 4: [1, 57, 58, 59], 7: [0], 8: [0, 59], 9: [58, 59], 10: [0], 11: [59],
         15: [0, 59], 18: [0, 49], 19: [0], 20: [59], 27: [0], 41: [58], 42: [39, 58], 46: [0], 49: [57],
         50: [0, 43], 51: [2, 57], 52: [10, 26, 27, 28, 46, 55, 56], 53: [5, 6, 7, 26, 32, 36, 37, 49, 56],
         54: [4, 19, 37, 49, 53, 56], 55: [0, 6, 9, 34, 40, 46, 50, 53], 56: [35, 52, 53, 54],
         57: [53, 54, 55], 58: [0, 55], 59: [0, 1, 2, 9, 10, 24, 25, 48, 56]}
EXTRA_0021 = [(15, 0), (35, 0), (0, 10), (0, 50), (37, 54), (13, 1), (44, 0), (45, 0), (47, 0), (52, 0),
              (53, 0), (58, 0)]


def family(c: int) -> str:
    r, g, b = channels(c)
    if r >= 28 and b >= 12:
        return "pale yellow"
    if r <= 7:
        return "near-black"
    if r <= 15:
        return "dark brown"
    return "gold" if 3 * g >= 2 * r + b else "brown"


def named() -> dict:
    n = {}

    def run(x0, y, cs, down=False):
        for i, c in enumerate(cs):
            n[(x0, y + i) if down else (x0 + i, y)] = c
    for x0 in (6, 26):
        run(x0, 0, [0x0001, 0x0022, 0x0065, 0x0043, 0x0022, 0x0001])
        run(x0 + 9, 0, [0x0021, 0x0043])
        n[(x0 + 13, 0)] = 0x0001
    run(41, 1, [0x08ea, 0x04ea, 0x04ea, 0x04c9, 0x04c9])
    run(0, 2, [0x0001, 0x0022, 0x0022, 0x0045, 0x15b1])
    run(54, 2, [0x0022] * 5)
    run(18, 2, [0x08ea, 0x0022, 0x090b])
    n[(38, 2)], n[(46, 2)], n[(53, 2)], n[(22, 2)] = 0x0d2c, 0x0d4d, 0x0d2c, 0x4699
    n[(54, 3)], n[(56, 4)], n[(57, 5)], n[(58, 6)] = 0x08e9, 0x0022, 0x0d2d, 0x090c
    run(1, 6, [0x3aba, 0x3e79, 0x3216, 0x29f5, 0x090c, 0x04a7, 0x0044, 0x0086, 0x08ea, 0x0486, 0x04c9,
               0x0d0b], down=True)
    n[(0, 11)] = n[(0, 16)] = 0x0022
    run(57, 7, [0x3a58, 0x4278, 0x3257, 0x08ea], down=True)
    run(58, 7, [0x08ea, 0x04c8, 0x0001, 0x0065, 0x04a8, 0x08ea], down=True)
    n[(59, 7)] = n[(59, 10)] = 0x0022
    run(48, 9, [0x00a4, 0x0109, 0x0061])
    n[(46, 10)], n[(45, 16)], n[(50, 17)], n[(48, 18)], n[(46, 9)] = 0x0044, 0x0043, 0x0065, 0x0065, 0x26fb
    run(19, 14, [0x0d2c, 0x0d2c, 0x0d4d])
    run(38, 14, [0x09af, 0x054a, 0x08ea])
    n[(29, 12)], n[(29, 15)], n[(30, 15)], n[(12, 15)] = 0x0084, 0x0d2d, 0x0d0c, 0x0022
    run(10, 17, [0x3636, 0x3216, 0x31f5, 0x3616])
    run(10, 18, [0x3216, 0x3636, 0x3616, 0x31f5])
    for q, c in {(30, 16): 0x269a, (29, 16): 0x098e, (29, 17): 0x1eda, (30, 17): 0x335d, (29, 18): 0x3f9e,
                 (30, 18): 0x37be, (31, 18): 0x2afb, (29, 19): 0x53df, (30, 19): 0x4fbe, (29, 20): 0x47bf,
                 (30, 20): 0x337d, (29, 21): 0x4bbf}.items():
        n[q] = c
    run(29, 22, [0x439e, 0x335d, 0x271b, 0x331c, 0x2a36, 0x3a37], down=True)
    run(30, 21, [0x1b1b, 0x16d9, 0x1697, 0x1adb, 0x22da, 0x1db1, 0x21b2], down=True)
    run(31, 19, [0x0dd1, 0x118f, 0x054d, 0x0db0, 0x1aba, 0x1ada, 0x1e18], down=True)
    run(29, 28, [0x04c9, 0x114e, 0x04a7])
    run(0, 29, [0x04a7, 0x0086, 0x0085, 0x0487, 0x04a7], down=True)
    n[(0, 36)], n[(1, 36)], n[(0, 19)], n[(0, 27)] = 0x0086, 0x4699, 0x0001, 0x0001
    n[(4, 27)], n[(2, 28)], n[(16, 26)], n[(17, 26)], n[(43, 27)] = 0x3e78, 0x4278, 0x04a7, 0x0043, 0x0086
    n[(58, 26)], n[(58, 28)], n[(58, 25)], n[(58, 33)], n[(56, 27)] = 0x0043, 0x0065, 0x1990, 0x1990, 0x04a7
    run(1, 37, [0x3a57, 0x3e58, 0x25f5, 0x25f4, 0x4278, 0x56fb, 0x56db, 0x4eba, 0x3e78, 0x3216, 0x2df5,
                0x21d2, 0x1990], down=True)
    n[(2, 45)], n[(3, 45)], n[(0, 37)], n[(0, 38)], n[(0, 46)] = 0x3aba, 0x3e78, 0x112d, 0x0086, 0x0001
    n[(58, 37)] = 0x0d0b
    for y in (38, 39, 44, 45, 46, 48):
        n[(58, y)] = [0x0065, 0x0043, 0x0086][y % 3]
    n[(39, 40)], n[(38, 41)], n[(38, 42)], n[(39, 42)], n[(37, 43)], n[(39, 43)] = \
        0x0086, 0x04ec, 0x00a4, 0x0001, 0x00e6, 0x0082
    run(50, 49, [0x0022] * 3)
    n[(56, 49)], n[(57, 49)] = 0x04a7, 0x0001
    n[(2, 50)], n[(55, 50)], n[(1, 50)], n[(3, 50)], n[(15, 50)] = 0x19b1, 0x1590, 0x0d2c, 0x0d2c, 0x0d2d
    run(3, 53, [0x090b, 0x1590, 0x21d3, 0x29f5, 0x1db1, 0x0d2c], down=True)
    run(0, 59, [0x0001, 0x0001, 0x0001, 0x0022, 0x0065, 0x0065])
    for q in ((9, 59), (10, 59), (24, 59), (25, 59), (48, 59), (56, 59), (40, 55), (41, 55), (44, 55)):
        n[q] = 0x0001
    n[(26, 54)], n[(27, 54)], n[(24, 54)], n[(35, 54)] = 0x058f, 0x0109, 0x04c8, 0x090b
    # the middle strip, the dark bar, the rims and the ring round the candle's foot
    run(29, 3, [0x25d3, 0x2df5, 0x21d3, 0x1dd2, 0x1db1, 0x2e16], down=True)
    run(28, 5, [0x050c, 0x116f, 0x04c9, 0x0d2d, 0x114e], down=True)
    run(27, 10, [0x090c, 0x0d2c, 0x090b, 0x08ea, 0x04c8])
    run(27, 11, [0x052a, 0x054b, 0x0d6d, 0x0d2c, 0x090c])
    n[(8, 20)], n[(8, 25)] = 0x0065, 0x1697
    run(51, 32, [0x15d2, 0x1696, 0x1697, 0x1df3])
    for y, c in zip((19, 20, 21, 25, 26), (0x0d0b, 0x090b, 0x0d2c, 0x08ea, 0x116f)):
        n[(1, y)] = c
    for y, c in zip((20, 21, 29, 30, 31, 32, 34), (0x156f, 0x08ea, 0x090b, 0x0d0c, 0x0d2c, 0x0d2d, 0x0d0b)):
        n[(58, y)] = c
    run(28, 25, [0x114e, 0x090b, 0x04a8], down=True)
    n[(28, 29)] = 0x0d2c
    n[(32, 26)], n[(32, 27)] = 0x04ca, 0x04c8
    n[(32, 29)], n[(33, 29)], n[(32, 30)] = 0x0d2d, 0x08ea, 0x050a
    n[(58, 40)], n[(59, 40)], n[(57, 43)], n[(57, 47)] = 0x0001, 0x0001, 0x3216, 0x04ca
    return n


# colours a region holds, besides its named cells: (columns, rows, colours); each
# colour goes to one cell of the region of its own family, by lightness
REGION_COLOURS = [
    ((4, 27), (3, 14), [0x1677, 0x1676, 0x1698, 0x1696, 0x1276, 0x1235, 0x0e34, 0x0e54, 0x09d1, 0x09f2,
                        0x09b0, 0x156f, 0x0d2d, 0x0d2c, 0x114e, 0x094d, 0x00a6, 0x0084, 0x00e6, 0x00e7,
                        0x0041, 0x0063]),
    ((30, 54), (3, 14), [0x1656, 0x1a56, 0x1255, 0x1635, 0x1696, 0x16b7]),
    ((8, 13), (10, 16), [0x092b, 0x094d, 0x050a, 0x04c9, 0x0085, 0x00a6, 0x0064, 0x0086, 0x00a5, 0x0065,
                         0x00a7, 0x0043]),
    ((14, 17), (14, 17), [0x15b0, 0x1df3, 0x19d2, 0x1a15]),
    ((44, 50), (10, 18), [0x1db1, 0x21d2, 0x2a16, 0x25f4, 0x2636, 0x2e57, 0x3257, 0x116e, 0x08ca, 0x0d0c,
                          0x0d2d, 0x114e]),
    ((14, 43), (12, 18), [0x25d3, 0x21d2, 0x25d4, 0x1dd2, 0x19b1, 0x29f4]),
    ((58, 58), (13, 24), [0x0d2c, 0x114e, 0x156f, 0x1d90, 0x1db1]),
    ((4, 7), (19, 23), [0x1235, 0x1636, 0x1697, 0x16b7, 0x1676]),
    ((4, 7), (30, 36), [0x16b8, 0x171b, 0x16d9, 0x1678, 0x1636]),
    ((51, 54), (19, 25), [0x16fa, 0x171b, 0x1697, 0x16d9, 0x1b1b]),
    ((48, 51), (19, 25), [0x04a8, 0x0d2c, 0x052c, 0x0d4d, 0x04ca]),
    ((55, 55), (19, 25), [0x0d6e, 0x114e, 0x094d, 0x116f, 0x118f]),
    ((1, 15), (26, 26), [0x08ea, 0x0d2d, 0x04c8, 0x090b]),
    ((15, 42), (21, 36), [0x1df3, 0x1e14, 0x1635, 0x2214, 0x11b0, 0x1e35, 0x114e, 0x156f, 0x116f, 0x0d2d]),
    ((25, 34), (19, 20), [0x1e58, 0x1df3, 0x2258, 0x1e35, 0x2215]),
    ((56, 57), (37, 48), [0x3636, 0x3a58, 0x3616, 0x3216, 0x2e16]),
    ((4, 53), (37, 46), [0x1235, 0x1276, 0x1275, 0x1234, 0x1636, 0x1677, 0x114e, 0x0d2d, 0x116f, 0x156f,
                         0x08ea, 0x0085, 0x00e7, 0x0063]),
    ((24, 34), (41, 41), [0x050b, 0x050a, 0x0d2d, 0x04a7]),
    ((14, 44), (47, 47), [0x00c6, 0x00c9, 0x0063, 0x0041, 0x0042, 0x0043, 0x00e7, 0x0085, 0x04a7]),
    ((1, 21), (48, 48), [0x3216, 0x3616, 0x2df5, 0x25f4, 0x21d2]),
    ((17, 41), (48, 48), [0x1e56, 0x1e35, 0x1e13]),
    ((24, 42), (49, 49), [0x156f, 0x114e, 0x090b, 0x0d0c, 0x198f]),
    ((16, 23), (49, 49), [0x2e16, 0x2615, 0x25f5]),
    ((7, 21), (51, 51), [0x08ea, 0x08eb, 0x090b, 0x04c9]),
    ((0, 11), (53, 58), [0x0d0b, 0x090b, 0x0d4e, 0x0d2d, 0x114e, 0x0d2c, 0x04c7, 0x08eb, 0x08ca, 0x0022,
                         0x0001, 0x0044, 0x0063]),
    ((19, 38), (53, 58), [0x0020, 0x0062, 0x0041, 0x0061, 0x0083, 0x00e6, 0x0040]),
    ((46, 56), (53, 58), [0x08ea, 0x08eb, 0x08ca, 0x04e8, 0x04c8, 0x04e9]),
    ((0, 59), (0, 59), [0x00a4, 0x00c5, 0x0082, 0x00a3]),
]


# gold runs of the lower carvings: every gold cell of rows 45 and 46, and runs
# that are gold throughout in the rows above
GOLD_RUNS = {45: [(7, 7), (11, 16), (22, 22), (24, 27), (30, 33), (40, 48)],
             46: [(11, 11), (14, 18), (23, 23), (34, 35), (40, 45)],
             42: [(6, 12), (22, 23), (35, 37), (46, 53)], 44: [(9, 16), (42, 51)],
             37: [(35, 37)], 38: [(22, 23), (27, 31), (35, 37)], 39: [(22, 23), (27, 31), (35, 37)],
             40: [(22, 23), (27, 31), (35, 37)], 41: [(22, 23), (35, 37)], 43: [(22, 23)]}


def start_family(q, grey, part) -> str:
    c = grey.get(q)
    if c is None:
        return "near-black"
    p = part[q]
    lvl = max(channels(c))
    r, g, b = channels(c)
    olive = b + 2 <= max(r, g) and not (r >= 22 and g >= 22)
    if p in ("edge", "shadow"):
        return "near-black" if lvl <= 6 or p == "edge" else "dark brown"
    if p == "foot":
        return "near-black" if lvl <= 5 else "dark brown"
    if olive:
        return "near-black" if lvl <= 4 else "dark brown" if lvl <= 9 else "gold"
    if p == "dark":
        return "near-black" if lvl <= 3 else "dark brown"
    return "dark brown" if lvl <= 8 else "brown"


def pools() -> dict:
    out = {f: [] for f in FAMILIES}
    for r in range(32):
        for g in range(32):
            for b in range(16):
                c = c555(r, g, b)
                if not c or b >= g or g >= r + 2:
                    continue
                f = family(c)
                if f == "brown" and 0.62 * r <= g <= 0.8 * r and 0.4 * r <= b <= 0.72 * r:
                    out[f].append(c)
                elif f == "gold" and 0.72 * r <= g <= 0.92 * r and b <= 0.45 * r and r <= 27:
                    out[f].append(c)
                elif f == "dark brown" and 0.55 * r <= g <= 0.8 * r and 0.15 * r <= b <= 0.5 * r:
                    out[f].append(c)
                elif f == "near-black" and g <= 6 and b <= 2 and (r, g) != (0, 0) and g <= r:
                    out[f].append(c)
    for f in out:
        out[f].sort(key=lambda c: (noise(join(red(c), green(c), 0), blue(c)), c))
    return out


def paint() -> Canvas:
    grey = Canvas.load(paths.source("furniture", "table3.png"))
    part = parts()
    cells = set(grey.px) | {(x, y) for y, xs in EXTRA.items() for x in xs}
    nm = {q: c for q, c in named().items() if q in cells}
    for q in cells - set(grey.px):
        nm.setdefault(q, 0x0021 if q in EXTRA_0021 else 0x0001)
    tone = {q: (luma(grey.px[q]) if q in grey.px else 0.0) + 0.3 * noise(q[0] * 3, q[1]) for q in cells}
    label = {q: family(nm[q]) if q in nm else start_family(q, grey.px, part) for q in cells}
    held = set()
    for y, runs in GOLD_RUNS.items():
        for x in range(60):
            q = (x, y)
            if q not in cells or q in nm:
                continue
            if any(a <= x <= b for a, b in runs):
                label[q] = "gold"
            elif y in (45, 46) and label[q] == "gold":
                label[q] = "dark brown"
            else:
                continue
            held.add(q)
    place_region_colours(nm, cells, label, tone, held, REGION_COLOURS, family)
    held |= set(nm)
    targets = {(i, f): TARGET[f][0][i] for f in FAMILIES for i in range(3)}
    moves = [("brown", "gold", "light"), ("gold", "brown", "dark"), ("brown", "dark brown", "dark"),
             ("dark brown", "brown", "light"), ("gold", "dark brown", "dark"), ("dark brown", "gold", "light"),
             ("dark brown", "near-black", "dark"), ("near-black", "dark brown", "light")]
    balance(label, held, tone, BANDS, targets, moves)
    cv = Canvas(60, 60)
    for q, c in nm.items():
        cv.set(*q, c)
    pool = pools()
    for f in FAMILIES:
        if f == "pale yellow":
            continue
        forced = []
        for i, (a, b) in enumerate(BANDS):
            forced.append({c for q, c in nm.items() if a <= q[1] <= b and family(c) == f})
        common = COMMON.get(f, {})
        # the commonest colours go to the bands with most of the family's cells
        share = {}
        for c, n in common.items():
            left = n - sum(1 for v in nm.values() if v == c)
            free = [sum(1 for q, g in label.items() if g == f and a <= q[1] <= b and q not in nm)
                    for a, b in BANDS]
            tot = sum(free)
            parts_ = [left * k // tot for k in free]
            parts_[free.index(max(free))] += left - sum(parts_)
            if c in (0x0020, 0x0062):   # the middle foot's dark greens
                parts_ = [0, 0, left]
            # the shadow and the middle foot take their stated near-blacks from the lower band
            need = sum(want.get(c, 0) for _, _, want in DARK_AREAS) - sum(
                1 for q, v in nm.items() if v == c and any(x0 <= q[0] <= x1 and y0 <= q[1] <= y1
                                                           for (x0, x1), (y0, y1), _ in DARK_AREAS))
            while parts_[2] < need and (parts_[0] or parts_[1]):
                j = 0 if parts_[0] >= parts_[1] else 1
                parts_[j] -= 1
                parts_[2] += 1
            for i, k in enumerate(parts_):
                if k > 0:
                    share[(i, c)] = k
                    forced[i].add(c)
        avoid = [{c for c in common if (i, c) not in share} for i in range(3)]
        bands = band_palettes(TARGET[f][2], forced, pool[f], TARGET[f][1], avoid)
        for i, (a, b) in enumerate(BANDS):
            fill = [q for q, g in label.items() if g == f and a <= q[1] <= b and q not in nm]
            exact = {c: share.get((i, c), 0) for c in bands[i] if c in common}
            present = {c for q, c in nm.items() if a <= q[1] <= b}
            paint_band(cv, fill, tone, bands[i], exact, CAP[f], seed=i + 7, present=present)
    settle_regions(cv, set(nm))
    gather_olive_blacks(cv, set(nm))
    return cv


OLIVE_BLACKS_BELOW = 31   # the olive near-blacks (green above red) of rows 54 to 58


def gather_olive_blacks(cv: Canvas, fixed: set) -> None:
    """Trades olive near-blacks from elsewhere for other near-blacks of the
    feet in rows 54 to 58 until those rows hold their stated number; a trade
    keeps every colour's count and the shadow's and middle foot's counts."""
    def olive(c):
        r, g, _ = channels(c)
        return family(c) == "near-black" and g > r

    def counted(q, c):
        return any(x0 <= q[0] <= x1 and y0 <= q[1] <= y1 and c in want
                   for (x0, x1), (y0, y1), want in DARK_AREAS)

    def below(q):
        return 54 <= q[1] <= 58
    while sum(1 for q, c in cv.px.items() if below(q) and olive(c)) < OLIVE_BLACKS_BELOW:
        a = next(q for q, c in sorted(cv.px.items()) if q not in fixed and not below(q) and olive(c)
                 and q[1] >= 37 and not counted(q, c))
        b = next(q for q, c in sorted(cv.px.items()) if q not in fixed and below(q) and family(c) == "near-black"
                 and not olive(c) and not counted(q, c) and not counted(q, cv.px[a]) and not counted(a, c))
        cv.px[a], cv.px[b] = cv.px[b], cv.px[a]


# near-blacks of the shadow band and of the middle foot: (columns, rows, counts)
DARK_AREAS = [((0, 59), (50, 52), {0x0022: 25, 0x0043: 14, 0x0065: 14, 0x0086: 12, 0x0001: 10, 0x0085: 8}),
              ((19, 38), (53, 59), {0x0001: 9, 0x0020: 9, 0x0022: 6, 0x0065: 4, 0x0043: 4, 0x0062: 4})]


def settle_regions(cv: Canvas, fixed: set) -> None:
    """Swaps near-black cells of the lower band between the shadow, the
    middle foot and the rest until each holds its stated near-blacks; a
    swap keeps every colour's count."""
    def area_of(q):
        return next((i for i, ((x0, x1), (y0, y1), _) in enumerate(DARK_AREAS)
                     if x0 <= q[0] <= x1 and y0 <= q[1] <= y1), None)
    movable = [q for q, c in sorted(cv.px.items()) if q not in fixed and q[1] >= 37 and family(c) == "near-black"]
    for _ in range(400):
        moved = False
        for i, (_, _, want) in enumerate(DARK_AREAS):
            inside = [q for q in movable if area_of(q) == i]
            have = {c: sum(1 for q, v in cv.px.items() if area_of(q) == i and v == c) for c in want}
            for c, n in want.items():
                if have[c] == n:
                    continue
                if have[c] < n:
                    # bring c in: an inside cell of an unneeded colour for an outside cell of c
                    a = next((q for q in inside if cv.px[q] not in want or have[cv.px[q]] > want[cv.px[q]]), None)
                    b = next((q for q in movable if cv.px[q] == c and area_of(q) != i and
                              (area_of(q) is None or c not in DARK_AREAS[area_of(q)][2])), None) if a else None
                else:
                    a = next((q for q in inside if cv.px[q] == c), None)
                    b = next((q for q in movable if area_of(q) is None and cv.px[q] not in want), None)
                if a and b:
                    cv.px[a], cv.px[b] = cv.px[b], cv.px[a]
                    moved = True
                    break
        if not moved:
            break
    for i, ((x0, x1), (y0, y1), want) in enumerate(DARK_AREAS):
        for c, n in want.items():
            got = sum(1 for (x, y), v in cv.px.items() if x0 <= x <= x1 and y0 <= y <= y1 and v == c)
            assert got == n, (i, hex(c), got, n)


def row_runs(cv: Canvas) -> dict:
    return {str(y): [list(r) for r in rr] for y, rr in cv.row_runs().items()}


def place_named_colours(cv: Canvas) -> None:
    """The last step: the colours the description names at cells and in
    regions trade into place (colour_trades), within each family and band
    or across families inside a band. The near-blacks the grey table leaves
    transparent, row 0 (whose runs recur) and the two darkest near-blacks,
    whose places the grey table is read against, stay, and the gold runs
    of the lower carvings stay gold."""
    grey = Canvas.load(paths.source("furniture", "table3.png"))
    fixed = {q for q in cv.px if q not in grey.px} | {q for q in cv.px if q[1] == 0}

    def band(q):
        return next(i for i, (a, b) in enumerate(BANDS) if a <= q[1] <= b)
    gold = {(x, y) for y, runs in GOLD_RUNS.items() for a, b in runs for x in range(a, b + 1)}

    def kin(p, d):
        # the two darkest near-blacks stay, and the gold runs stay gold
        if cv.px[p] in (0x0001, 0x0021) or cv.px[d] in (0x0001, 0x0021):
            return False
        return family(cv.px[p]) == family(cv.px[d]) or (p not in gold and d not in gold)
    left = trade(cv.px, paths.stated("furniture", "draw_table6"), family, band, fixed, mix=True, kin=kin)
    print("figures the trades leave unmet:", left)


def repaint() -> None:
    cv = paint()
    place_named_colours(cv)
    cv.save(paths.target("furniture", "table6.png"))
    print(cv.stats())

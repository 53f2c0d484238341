"""Paints draw_table5: the large carved table of draw_table3 in blue-grey:
a blue-violet top and rims, grey-green scroll carvings, a greyer lavender
rosette, a pale lavender-white flame, and the feet and shadow in dark
blue-grey and near-black, with a fringe of the darkest blue round the grey
table's silhouette.

As for the gold table, each cell keeps the grey table's part and
lightness; the families are balanced in the upper and lower halves and
painted from their own palettes (table_colouring.py).

Run: cd tools && /usr/bin/python3 -m art paint_table5
"""
from __future__ import annotations


from ..kit.grain import noise
from ..kit.bgr555 import blue, c555, channels, green, join, luma, red
from ..kit.pixart import Canvas
from ..kit.colour_trades import trade
from .table_colouring import balance, band_palettes, paint_band, place_region_colours
from ..kit import paths

HALVES = [(0, 27), (28, 59)]
FAMILIES = ["near-black", "pale", "blue-grey", "grey-green"]
PIXELS = {"blue-grey": [940, 946], "grey-green": [542, 451], "near-black": [60, 170], "pale": [11, 2]}
COLOURS = {"blue-grey": 100, "grey-green": 278, "near-black": 13, "pale": 13}
COMMON = {"blue-grey": {0x494a: 162, 0x4d4a: 111, 0x4129: 102, 0x514a: 80, 0x30e7: 75, 0x596b: 72,
                        0x4529: 66, 0x3908: 59},
          "grey-green": {0x31ad: 34, 0x2dac: 24, 0x31cc: 21, 0x35ad: 19, 0x31cd: 15, 0x39ce: 13, 0x28e7: 12,
                         0x39ee: 12},
          "near-black": {0x0821: 89, 0x0400: 66, 0x0421: 20, 0x0020: 17, 0x0441: 13, 0x0841: 11, 0x0001: 4,
                         0x0040: 4}}
OFF_GREEN = 80   # grey-green colours whose green is not red's or a level above
GREEN_LIKE_RED = next(r["cells"] for r in paths.stated("furniture", "draw_table5")["rule_counts"]
                      if r["where"] == "0<=g-r<=1 & g>=3 & 2*b<3*g & r<=17")
CAP = {"blue-grey": 50, "grey-green": 11, "near-black": 3, "pale": 1}
EXTRA = {0: [15, 35, 44, 45, 46, 47, 49, 53, 57], 1: [13], 3: [55], 4: [57], 9: [58, 59], 10: [0], 18: [49],
         41: [58], 42: [39, 58], 49: [57], 50: [0, 43], 51: [2, 57], 52: [10, 26, 27, 28, 46, 55, 56],
         53: [5, 6, 7, 26, 32, 36, 37, 49, 56], 54: [4, 19, 37, 49, 53, 56], 55: [6, 9, 34, 50, 53],
         56: [35, 52, 53, 54], 57: [53, 54, 55], 58: [55], 59: [9, 10, 24, 25, 48, 56]}


def family(c: int) -> str:
    r, g, b = channels(c)
    if max(r, g, b) <= 2:
        return "near-black"
    if r >= 18 and g >= 18:
        return "pale"
    if 2 * b >= 3 * max(r, g):
        return "blue-grey"
    return "grey-green"


def named() -> dict:
    n = {}

    def run(x0, y, cs, down=False):
        for i, c in enumerate(cs):
            n[(x0, y + i) if down else (x0 + i, y)] = c
    for x0 in (7, 27):
        run(x0, 0, [0x0421, 0x0c42, 0x0821, 0x0421])
        run(x0 + 8, 0, [0x0400, 0x0821])
    n[(48, 0)], n[(56, 0)] = 0x0822, 0x0001
    run(41, 1, [0x1c84] * 4)
    run(1, 2, [0x0421, 0x0421, 0x0c42])
    run(54, 2, [0x0421] * 5)
    run(18, 2, [0x2084, 0x0421, 0x20a5])
    n[(38, 2)], n[(46, 2)], n[(53, 2)], n[(22, 2)] = 0x28a5, 0x2cc6, 0x28a5, 0x6a10
    n[(57, 5)], n[(58, 6)] = 0x28c6, 0x24a5
    run(1, 6, [0x61f0, 0x65ef, 0x5d8c, 0x514b, 0x24a5, 0x1463, 0x0821, 0x1042, 0x1c84], down=True)
    n[(0, 11)] = n[(0, 16)] = 0x0421
    n[(57, 7)], n[(57, 8)], n[(57, 10)] = 0x61ae, 0x65ef, 0x1c84
    run(58, 6, [0x24a5, 0x1c84, 0x1863], down=True)
    run(58, 10, [0x0c42, 0x1863, 0x1c84], down=True)
    n[(58, 21)], n[(58, 26)], n[(59, 7)], n[(59, 10)] = 0x2084, 0x0821, 0x0421, 0x0821
    for q, c in {(30, 16): 0x55cf, (29, 17): 0x49ee, (30, 17): 0x5a93, (29, 18): 0x62b6, (30, 18): 0x52b7,
                 (31, 18): 0x5610, (29, 19): 0x6b39, (30, 19): 0x6b18, (29, 20): 0x6318, (30, 20): 0x5694,
                 (29, 21): 0x6719}.items():
        n[q] = c
    run(29, 22, [0x62d6, 0x5a73, 0x5230, 0x5a52, 0x558c, 0x61ad], down=True)
    run(30, 21, [0x4230, 0x3a0e, 0x35ee, 0x49f0, 0x4df0, 0x3d29, 0x4529], down=True)
    run(31, 19, [0x2d4a, 0x2d08, 0x1d07, 0x2929], down=True)
    n[(31, 28)], n[(29, 12)], n[(29, 15)], n[(30, 15)], n[(29, 16)] = 0x1463, 0x0861, 0x28c6, 0x28a5, 0x2527
    run(19, 14, [0x24a5, 0x28a5, 0x2cc6])
    run(38, 14, [0x2548, 0x1ce5, 0x1c84])
    run(15, 26, [0x1c84, 0x1463, 0x0822])
    n[(56, 27)], n[(13, 27)], n[(4, 27)], n[(2, 28)] = 0x1463, 0x61f0, 0x65ce, 0x65cf
    n[(1, 36)], n[(1, 41)], n[(1, 42)], n[(1, 43)], n[(1, 44)] = 0x6a10, 0x65ef, 0x7674, 0x7273, 0x6e32
    n[(39, 40)], n[(39, 43)], n[(39, 44)] = 0x1042, 0x0461, 0x1042
    n[(58, 39)], n[(58, 40)], n[(59, 40)] = 0x0821, 0x0400, 0x0001
    n[(43, 49)] = 0x0821
    run(50, 49, [0x0821] * 3)
    n[(2, 50)], n[(26, 54)], n[(26, 47)], n[(20, 47)] = 0x3d29, 0x1d27, 0x0020, 0x494a
    n[(41, 55)] = n[(44, 55)] = 0x0001
    # the dark bar, the hollow, the knob's ring, the candle's foot and the rims
    run(27, 10, [0x24a5, 0x20a5, 0x2084, 0x1863, 0x24a5])
    run(27, 11, [0x18c4, 0x18e5, 0x14c4, 0x18e5, 0x18c4])
    n[(12, 15)] = 0x0821
    run(48, 9, [0x0861, 0x10a4, 0x0040])
    n[(46, 10)], n[(45, 16)] = 0x0c22, 0x0821
    run(45, 17, [0x1884, 0x24a5, 0x20a5, 0x0c42, 0x1c84])
    run(28, 25, [0x20a5, 0x1863, 0x28a5], down=True)
    n[(32, 26)], n[(32, 27)] = 0x1c84, 0x1863
    run(1, 19, [0x24a5, 0x28a5, 0x2084, 0x38e8, 0x4129, 0x516b], down=True)
    n[(58, 33)], n[(29, 47)], n[(30, 47)] = 0x3d08, 0x516b, 0x3d08
    for y in (28, 38, 44, 45, 46, 48):
        n[(58, y)] = 0x0c42 if y % 2 == 0 else 0x1042
    run(3, 54, [0x3508, 0x494a, 0x514b, 0x4129], down=True)
    n[(2, 58)], n[(50, 56)], n[(53, 58)], n[(54, 58)] = 0x30e7, 0x0020, 0x0020, 0x0020
    return n


# colours a region holds besides its named cells: (columns, rows, colours)
REGION_COLOURS = [
    ((31, 53), (1, 1), [0x1042, 0x1463, 0x0821, 0x0c42]),
    ((4, 53), (2, 2), [0x596b, 0x598c, 0x516b, 0x554b, 0x556b, 0x5d8c, 0x61ad]),
    ((56, 57), (6, 26), [0x596b, 0x596c, 0x5d8c, 0x494a]),
    ((4, 54), (3, 14), [0x31ad, 0x2dac, 0x39ce, 0x35ce, 0x31cc, 0x35cd, 0x35ed, 0x256a, 0x2d08, 0x10a4,
                        0x14a4, 0x1083, 0x1483, 0x0c63, 0x0883, 0x0441]),
    ((28, 30), (3, 9), [0x554a, 0x4129, 0x3d29, 0x30e7]),
    ((8, 13), (10, 16), [0x1c84, 0x1cc6, 0x1042, 0x1863, 0x0c62]),
    ((44, 50), (10, 16), [0x3508, 0x30e7, 0x3d08, 0x3d29, 0x2cc6, 0x4529]),
    ((17, 20), (3, 5), [0x4d4a, 0x3d09, 0x30e7]),
    ((39, 42), (3, 5), [0x4529, 0x5dad, 0x494a]),
    ((14, 43), (12, 18), [0x494a, 0x4d4a, 0x4129, 0x514a, 0x452a, 0x3d29]),
    ((15, 42), (21, 36), [0x496b, 0x458c, 0x498d, 0x3d6b, 0x3d4a, 0x414a, 0x4dad, 0x35ad, 0x39ac, 0x358b]),
    ((25, 34), (19, 20), [0x496b, 0x498d, 0x458c]),
    ((4, 7), (19, 24), [0x35ed, 0x31cd, 0x31ad]),
    ((51, 55), (19, 25), [0x39ee, 0x3e0f, 0x420f, 0x35cd, 0x35ee]),
    ((49, 50), (19, 36), [0x1863, 0x24a5, 0x1c84, 0x2084]),
    ((4, 55), (28, 48), [0x31ad, 0x31cd, 0x31cc, 0x2dac, 0x35ad, 0x39ce, 0x1083, 0x0882, 0x14c4, 0x0c62]),
    ((15, 42), (28, 35), [0x458c, 0x414a, 0x3d4a, 0x496b, 0x418b, 0x4d6b]),
    ((0, 0), (29, 38), [0x1463, 0x1042, 0x1443, 0x2ca5]),
    ((57, 57), (28, 43), [0x5d8c, 0x596b]),
    ((15, 42), (47, 47), [0x1083, 0x0882, 0x0441, 0x0883, 0x0821]),
    ((1, 58), (48, 48), [0x5d8c, 0x596b, 0x514a, 0x494a]),
    ((1, 56), (49, 49), [0x3908, 0x30e7, 0x24a5, 0x2084]),
    ((16, 21), (49, 49), [0x556b, 0x5d8c, 0x596b]),
    ((0, 59), (50, 52), [0x0821, 0x1042, 0x0c42, 0x1863, 0x0400]),
    ((5, 10), (57, 58), [0x1483, 0x14e5, 0x0c62, 0x1062]),
    ((22, 33), (54, 58), [0x0020, 0x0040, 0x0441, 0x0461, 0x0841]),
    ((47, 50), (53, 58), [0x1c84, 0x2085, 0x1883]),
    ((0, 59), (0, 59), [0x492a, 0x454a]),
]


def start_family(c) -> str:
    if c is None:
        return "near-black"
    r, g, b = channels(c)
    if max(r, g, b) <= 2:
        return "near-black"
    if b + 2 <= max(r, g):
        return "grey-green"
    return "blue-grey"


def pools() -> dict:
    out = {f: [] for f in FAMILIES}
    for r in range(32):
        for g in range(32):
            for b in range(32):
                c = c555(r, g, b)
                if not c:
                    continue
                f = family(c)
                m = max(r, g)
                if f == "blue-grey" and abs(r - g) <= 1 and 1.5 * m <= b <= 2.1 * m and m >= 3 and b <= 28:
                    out[f].append(c)
                elif f == "grey-green" and r - 1 <= g <= r + 2 and m - 3 <= b <= m + 6 and m >= 3:
                    out[f].append(c)
                elif f == "near-black" and (r, g, b) in ((0, 1, 2), (2, 2, 2), (1, 0, 1), (0, 2, 1), (2, 1, 1)):
                    out[f].append(c)
    for f in out:
        out[f].sort(key=lambda c: (noise(join(red(c), green(c), 0), blue(c)), c))
    # most grey-greens have green equal to red or a level above it
    near = [c for c in out["grey-green"] if green(c) - red(c) in (0, 1)]
    rest = [c for c in out["grey-green"] if c not in set(near)]
    out["grey-green"] = rest[:OFF_GREEN] + near + rest[OFF_GREEN:]
    return out


def paint() -> Canvas:
    grey = Canvas.load(paths.source("furniture", "table3.png"))
    cells = set(grey.px) | {(x, y) for y, xs in EXTRA.items() for x in xs}
    nm = {q: c for q, c in named().items() if q in cells}
    for q in cells - set(grey.px):
        nm[q] = 0x0400
    tone = {q: (luma(grey.px[q]) if q in grey.px else 0.0) + 0.3 * noise(q[0] * 3, q[1]) for q in cells}
    # the grey table's commonest grey becomes 0x494a at most of its cells, else 0x4d4a, 0x492a or 0x454a
    under = sorted((q for q, c in grey.px.items() if c == 0x39ce and q not in nm), key=lambda q: (tone[q], q))
    for i, q in enumerate(under):
        nm[q] = 0x454a if i < 6 else 0x492a if i < 12 else 0x494a if i < 150 else 0x4d4a
    label = {q: family(nm[q]) if q in nm else start_family(grey.px.get(q)) for q in cells}
    place_region_colours(nm, cells, label, tone, set(), REGION_COLOURS, family)
    targets = {(i, f): PIXELS[f][i] for f in FAMILIES for i in range(2)}
    moves = [("blue-grey", "grey-green", "light"), ("grey-green", "blue-grey", "dark"),
             ("blue-grey", "near-black", "dark"), ("near-black", "blue-grey", "light"),
             ("grey-green", "near-black", "dark"), ("near-black", "grey-green", "light")]
    balance(label, set(nm), tone, HALVES, targets, moves)
    cv = Canvas(60, 60)
    for q, c in nm.items():
        cv.set(*q, c)
    pool = pools()
    for f in ("blue-grey", "grey-green", "near-black"):
        common = COMMON[f]
        forced = {c for c in nm.values() if family(c) == f} | set(common)
        colours = band_palettes(COLOURS[f], [forced], pool[f], [COLOURS[f]])[0]
        fill = [q for q, g in label.items() if g == f and q not in nm]
        exact = {c: n - sum(1 for v in nm.values() if v == c) for c, n in common.items()}
        paint_band(cv, fill, tone, colours, exact, CAP[f], seed=5, present=set(nm.values()))
    settle_green(cv, set(nm), GREEN_LIKE_RED)
    one_off_blue(cv, set(nm))
    return cv


def one_off_blue(cv: Canvas, fixed: set) -> None:
    """The one blue-grey pixel whose red and green lie two levels apart: the
    least used free blue-grey colour gives one cell to a colour with green two
    below red and its others to the nearest blue-grey, so the colours stay as
    many."""
    from collections import Counter
    h = Counter(cv.px.values())
    held = {cv.px[q] for q in fixed}
    for c in sorted((c for c in h if family(c) == "blue-grey" and c not in COMMON["blue-grey"] and c not in held),
                    key=lambda c: (h[c], c)):
        r, g, b = channels(c)
        d = c555(r, r - 2, b) if r >= 2 else None
        if d is None or d in h or family(d) != "blue-grey":
            continue
        cells = sorted(q for q, v in cv.px.items() if v == c)
        near = min((e for e in h if e != c and family(e) == "blue-grey" and e not in COMMON["blue-grey"]),
                   key=lambda e: (abs(luma(e) - luma(c)), e))
        cv.px[cells[0]] = d
        for q in cells[1:]:
            cv.px[q] = near
        return
    raise ValueError("no blue-grey colour to give up")


def green_like_red(c: int) -> bool:
    r, g, _ = channels(c)
    return family(c) == "grey-green" and g - r in (0, 1)


def settle_green(cv: Canvas, fixed: set, want: int) -> None:
    """Recolours single grey-green cells between a colour whose green is
    red's (or a level above) and its nearest other grey-green, keeping every
    colour in use, until `want` cells have such a green."""
    from collections import Counter
    while True:
        h = Counter(cv.px.values())
        have = sum(n for c, n in h.items() if green_like_red(c))
        if have == want:
            return
        src_like = have > want
        cands = [q for q, c in sorted(cv.px.items()) if q not in fixed and family(c) == "grey-green"
                 and green_like_red(c) == src_like and h[c] >= 2 and c not in COMMON["grey-green"]]
        q = cands[0]
        c = cv.px[q]
        others = [d for d in h if family(d) == "grey-green" and green_like_red(d) != src_like
                  and d not in COMMON["grey-green"]]
        cv.px[q] = min(others, key=lambda d: (abs(luma(d) - luma(c)), d))


def place_named_colours(cv: Canvas) -> None:
    """The last step: the colours the description names at cells and in
    regions, and the commonest colours of its regions, trade into place
    (colour_trades) within each family and band of rows, or across
    families inside a band. The darkest blue, the cells the grey table
    leaves transparent, and the blue-greys that stand over the grey
    table's 0x39ce stay."""
    grey = Canvas.load(paths.source("furniture", "table3.png"))
    fixed = {q for q in cv.px if q not in grey.px or grey.px[q] == 0x39ce or cv.px[q] == 0x0400}
    left = trade(cv.px, paths.stated("furniture", "draw_table5"), family, lambda q: 0 if q[1] <= 27 else 1,
                 fixed, mix=True, steps=1500)
    print("figures the trades leave unmet:", left)


def repaint() -> None:
    cv = paint()
    place_named_colours(cv)
    cv.save(paths.target("furniture", "table5.png"))
    print(cv.stats())

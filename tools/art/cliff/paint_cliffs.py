"""Paints the two cliff faces of the shore rooms (assets/cliff).

1. cliff_outline.py shapes which positions each face stores.
2. Every stored position gets a kind of material (light, mid or dark rock,
   plants, earth, slate blue) from the stated coarse sketch, blended
   between neighbouring cells with some noise so leaves and crevices have
   organic edges; an anneal keeps each sketch cell's commonest kind and the
   stated totals and placements of each kind.
3. Each kind's pixels are shaded: rock columns lit from above with dark
   crevices (the second face's right half in shadow), leaves lit on one
   side; fit_counts gives each colour its stated count, darkest tone to
   darkest colour.
4. A last anneal swaps colours within a kind until the stated agreements
   between the two faces and within the cliff row hold.
5. MEND moves three grey pixels of the first face that the search leaves
   one off: the bush at (130, 65) in room 6 keeps its sixth pixel in view,
   the row's second gap opens with one pixel at (85, 58), and the face's
   open corner keeps 117 positions below row 66; two more open the hole
   near x 66..67 of rows 59 to 65, and MEND4 closes a one-pixel gap in the
   second face's row 72.
6. BOULDER trades ten 0x3def pixels of the second face's pale boulder for
   ten 0x4a52 pixels of its lit rock elsewhere, so 0x4a52 is the boulder's
   commonest grey; every colour keeps its count.

    cd tools && /usr/bin/python3 -m art paint_cliffs
"""
import math
from collections import Counter

from . import cliff_layout as C
from .cliff_outline import shape_outlines
from ..kit.bgr555 import channels
from ..kit.bgr555 import luma
from ..kit.pixart import Canvas, hash01, pick_colours, spread_counts, value_noise
from ..kit.solve import ColourAnneal, fit_counts
from ..kit import paths


KINDS = {"R": 1, "r": 2, "s": 3, "v": 4, "b": 5, "~": 6}
SLATE = 0x3d89


def grey(n: int) -> int:
    return n * 0x0421


# -- what each face must hold ---------------------------------------------------

# Pixels of each kind, and where some of them must lie: (kind, x range,
# y range, pixels).
FACE = {
    "cliff3": {
        "totals": {"R": 960, "r": 1970, "s": 1197, "v": 1172, "b": 238, "~": 37},
        "places": [("R", (0, 79), (0, 19), 746), ("v", (-1, 79), (0, 29), 346), ("v", (-1, 79), (30, 79), 786),
                   ("v", (-1, 79), (80, 89), 40), ("b", (-1, 79), (30, 79), 180)],
        "slate_area": lambda x, y: 71 <= x <= 79 and 83 <= y <= 89,
        "fixed": {(0, 0): 0x0486, (79, 89): SLATE, (-1, 35): grey(1), (-1, 42): grey(3), (-1, 43): grey(3)},
    },
    "cliff4": {
        "totals": {"R": 520, "r": 2160, "s": 1458, "v": 968, "b": 218, "~": 4},
        "places": [("s", (36, 79), (4, 43), 597), ("R", (-1, 79), (0, 31), 495), ("R", (0, 15), (0, 31), 227),
                   ("v", (-1, 79), (0, 29), 349), ("v", (-1, 79), (30, 79), 561), ("v", (-1, 79), (80, 89), 58),
                   ("b", (-1, 79), (0, 29), 75), ("b", (-1, 79), (30, 79), 132), ("b", (-1, 79), (80, 89), 11)],
        "slate_area": lambda x, y: (x, y) in ((78, 41), (79, 41), (40, 51), (41, 51)),
        "fixed": {(0, 0): 0x4e73, (30, 89): 0x04e2, (78, 41): SLATE, (79, 41): SLATE, (40, 51): SLATE,
                  (41, 51): SLATE,
                  **{(-1, y): c for y, c in ((20, 0x5ef7), (21, 0x5ad6), (22, 0x4a52), (23, 0x318c), (24, 0x294a),
                                             (25, 0x2108), (26, 0x1ce7), (27, 0x2529), (28, 0x39ce), (29, 0x39ce),
                                             (30, 0x4210), (31, 0x2d6b), (34, 0x1ce7), (36, 0x1ce7), (39, 0x18c6),
                                             (40, 0x18c6), (43, 0x18c6))}},
    },
}


def kind_of_colour(c: int) -> str:
    r, g, b = channels(c)
    if c == SLATE:
        return "~"
    if r == g == b:
        return "R" if r >= 12 else "r" if r >= 6 else "s"
    if g > r and g > b:
        return "v"
    return "b"


# -- stage 2: kinds ----------------------------------------------------------------

def kind_weights(name: str, x: int, y: int) -> dict:
    """How much each kind belongs at (x, y): the sketch's marks of the
    nearby cells, nearer ones weighing more, with noise for ragged edges."""
    cells = C.sketch_cells(C.CLIFF3_SKETCH if name == "cliff3" else C.CLIFF4_SKETCH)
    i0, j0 = C.cell_of(max(0, x), y)
    w = Counter()
    for i in range(i0 - 1, i0 + 2):
        for j in range(j0 - 1, j0 + 2):
            mark = cells.get((i, j))
            if mark is None or mark == ".":
                continue
            cx, cy = 2 * i + 0.5, 4 * j + 1.5
            d = math.hypot((x - cx) / 1.6, (y - cy) / 2.6)
            w[mark] += math.exp(-d * d)
    seed = 0 if name == "cliff3" else 100
    for k in "Rrsvb":
        w[k] += 0.35 * value_noise(x * 1.3, y * 0.8, seed + ord(k), 2.0)
    total = sum(w.values()) or 1
    return {k: v / total for k, v in w.items()}


def assign_kinds(name: str, shape: set, steps: int) -> dict:
    face = FACE[name]
    cells = C.sketch_cells(C.CLIFF3_SKETCH if name == "cliff3" else C.CLIFF4_SKETCH)
    an = ColourAnneal(seed=11 if name == "cliff3" else 12)
    ids = {v: k for k, v in KINDS.items()}
    for x, y in shape:
        if (x, y) in face["fixed"]:
            an.cell((x, y), [KINDS[kind_of_colour(face["fixed"][(x, y)])]])
            continue
        allowed = [KINDS[k] for k in "Rrsvb"]
        if face["slate_area"](x, y):
            allowed.append(KINDS["~"])
        w = kind_weights(name, x, y)
        start = max(allowed, key=lambda k: w.get(ids[k], 0))
        an.cell((x, y), allowed, start=start, cost=lambda k, w=w: 0.8 * (1 - w.get(ids[k], 0)))
    an.group("totals", {p: 1 for p in shape}, exact={KINDS[k]: n for k, n in face["totals"].items()}, weight=3)
    for n, (k, (x0, x1), (y0, y1), want) in enumerate(face["places"]):
        an.group(f"{k} in {x0}..{x1}, {y0}..{y1}", {p: int(x0 <= p[0] <= x1 and y0 <= p[1] <= y1) for p in shape},
                 exact={KINDS[k]: want}, weight=3)
    for (i, j), mark in cells.items():
        if mark == ".":
            continue
        members = {(x, y): 1 for x in (2 * i, 2 * i + 1) for y in range(4 * j, 4 * j + 4) if (x, y) in shape}
        n = len(members)
        an.group(f"cell {i},{j}", members, bounds={KINDS[mark]: ((n + 1) // 2, n)}, weight=2)
    an.run(steps, log=print)
    for line in an.unmet():
        print(name, "kinds:", line)
    return {p: ids[k] for p, k in an.result().items()}


# -- stage 3: colours by tone -------------------------------------------------------

C3_GREYS = {1: 64, 2: 150, 3: 310, 4: 316, 5: 357, 6: 322, 7: 362, 8: 333, 9: 376, 10: 340, 11: 237, 12: 158,
            13: 142, 14: 95, 15: 90, 16: 85, 17: 75, 18: 70, 19: 60, 20: 55, 21: 45, 22: 35, 23: 27, 24: 22,
            29: 1}
C4_GREYS = dict(zip(range(1, 25), (76, 217, 369, 346, 450, 508, 616, 393, 316, 186, 141, 109, 75, 53, 57, 46,
                                   43, 61, 29, 23, 13, 6, 4, 1)))
C3_GREENS = {0x0d67: 157, 0x1188: 141, 0x15a9: 121, 0x0d45: 105, 0x0924: 97, 0x15cb: 89, 0x0903: 71,
             0x04c1: 69, 0x19ec: 57, 0x04e2: 55, 0x0040: 43, 0x0060: 31, 0x00a1: 28, 0x0080: 27, 0x1e0e: 23,
             0x222f: 18, 0x2650: 16, 0x2a71: 12, 0x0020: 8, 0x2e93: 2, 0x36b4: 1, 0x3ad5: 1}
C4_GREENS = {0x0d45: 142, 0x0924: 133, 0x0d67: 113, 0x0903: 93, 0x1188: 83, 0x04e2: 72, 0x04c1: 70, 0x15a9: 63,
             0x15cb: 34, 0x00a1: 34, 0x19ec: 30, 0x0080: 19, 0x1e0e: 16, 0x0060: 15, 0x2650: 12, 0x0040: 11,
             0x222f: 10, 0x2a71: 7, 0x2e93: 6, 0x0020: 4, 0x3ad5: 1}
# Browns: the named ones of each face, those only one face has, and the
# others both share.
C3_BROWNS_NAMED = {0x0486: 26, 0x0ca8: 17, 0x0cc9: 17, 0x192c: 15, 0x0023: 14, 0x258f: 14}
C3_BROWNS_ONLY = {0x52fa: 1, 0x571b: 1, 0x3ef7: 2, 0x4718: 1, 0x0465: 2, 0x1d4d: 1, 0x2d91: 2, 0x0843: 1}
C4_BROWNS_NAMED = {0x0cc9: 21, 0x08a7: 17, 0x0044: 16, 0x0ca8: 15, 0x192c: 14, 0x10ea: 12, 0x150b: 12,
                   0x216e: 11}
C4_BROWNS_ONLY = {0x08c9: 4, 0x4697: 3, 0x0cca: 2, 0x194f: 2, 0x4ab8: 2, 0x0024: 1, 0x150d: 1, 0x31f2: 1,
                  0x4276: 1}
BROWN_RULE = "r >= g and g >= b and r > b"


def brown_palettes() -> tuple[dict, dict]:
    """{colour: pixels} of the browns of each face."""
    shared_named = {0x0001, 0x0022, 0x0023, 0x0486, 0x0ca8, 0x0cc9, 0x192c, 0x258f, 0x08a7, 0x0044, 0x10ea,
                    0x150b, 0x216e}
    taken = shared_named | set(C3_BROWNS_ONLY) | set(C4_BROWNS_ONLY)
    more = pick_colours(BROWN_RULE, 25 - len(shared_named), exclude=taken,
                        near=[0x0445, 0x0866, 0x0887, 0x0c88, 0x0ca9, 0x10cb, 0x14ec, 0x190d, 0x1d2e, 0x214f,
                              0x2570, 0x2dd3])
    shared = sorted(shared_named | set(more), key=luma)
    # Face 3: 238 pixels in 33 colours, 16 of them under four pixels.
    c3 = dict(C3_BROWNS_NAMED)
    c3.update(C3_BROWNS_ONLY)
    rest3 = [c for c in shared if c not in c3]
    counts = spread_counts(238 - sum(c3.values()), len(rest3), hi=13, lo=4,
                           fixed=[1, 1, 2, 2, 3, 3, 2, 3], seed=3)
    c3.update(zip(rest3, counts))
    # Face 4: 218 pixels in 34 colours, 16 of them under four pixels.
    c4 = dict(C4_BROWNS_NAMED)
    c4.update(C4_BROWNS_ONLY)
    rest4 = [c for c in shared if c not in c4]
    counts = spread_counts(218 - sum(c4.values()), len(rest4), hi=10, lo=4, fixed=[1, 1, 2, 2, 3, 3, 1, 2],
                           seed=4)
    c4.update(zip(rest4, counts))
    return c3, c4


def tones(name: str, kinds: dict) -> dict:
    """0 dark .. 1 light for every stored position."""
    out = {}
    for (x, y), k in kinds.items():
        streak = value_noise(x * 1.7, y * 0.22, 21 if name == "cliff3" else 22, 1.0)
        grain = hash01(x, y, 23)
        if k in "Rrs":
            if name == "cliff3":
                # Upright columns of rock, lit from above and from the left of
                # each column; crevices between them.
                col = (x + 2.5 * math.sin(y / 11.0)) % 9.0 / 9.0
                t = 0.55 - 0.35 * (y / 89) + 0.25 * (1 - col) - 0.2 * (col > 0.85) + 0.35 * (streak - 0.5)
                if y <= 20 and (28 <= x <= 40 or 45 <= x <= 60 or 62 <= x <= 79):
                    t += 0.25                                              # lit upper ends
                elif y <= 20 and (41 <= x <= 44 or x == 61):
                    t -= 0.3                                               # crevices between them
                if 44 <= x <= 48 and 48 <= y <= 56:
                    t += 0.4                                               # the spur's lit face
                if 36 <= x <= 62 and y >= 64:
                    t -= 0.2                                               # base rock in shade
            else:
                col = (x + 2.0 * math.sin(y / 13.0)) % 11.0 / 11.0
                t = 0.6 - 0.25 * (y / 89) - 0.3 * (x > 40) + 0.2 * (1 - col) + 0.35 * (streak - 0.5)
                if x <= 15 and 12 <= y <= 31:
                    t += 0.3 - 0.02 * math.hypot(x - 6, y - 20)        # the rounded boulder
                if x <= 1 and y <= 6:
                    t += 0.5                                           # a sliver of pale rock
                if 25 <= x <= 34 and 5 <= y <= 21:
                    t += 0.35                                          # the slab's lit face
                elif 20 <= x <= 24 and y <= 41:
                    t -= 0.25                                          # the crevice beside it
                if 37 <= x <= 45 and y <= 8:
                    t += 0.35                                          # the lit rock top
                if x >= 77 and y <= 17:
                    t = 0.62 + 0.05 * (streak - 0.5)                   # lit strip at the border
            out[(x, y)] = t + 0.1 * grain
        elif k == "v":
            # Leaves: lit on their upper left.
            leaf = value_noise(x * 1.1, y * 1.1, 24, 2.2)
            out[(x, y)] = 0.3 + 0.5 * leaf - 0.2 * (y / 89) + 0.25 * (grain - 0.5)
        else:
            out[(x, y)] = value_noise(x, y, 25, 2.0) + 0.2 * grain
    return out


def colour_face(name: str, kinds: dict) -> Canvas:
    face = FACE[name]
    greys = C3_GREYS if name == "cliff3" else C4_GREYS
    greens = C3_GREENS if name == "cliff3" else C4_GREENS
    browns = brown_palettes()[0 if name == "cliff3" else 1]
    t = tones(name, kinds)
    cv = Canvas(80, 90, left_column=True)
    fixed = face["fixed"]
    for p, c in fixed.items():
        cv.set(p[0], p[1], c)
    plan = {"R": {grey(n): k for n, k in greys.items() if n >= 12},
            "r": {grey(n): k for n, k in greys.items() if 6 <= n <= 11},
            "s": {grey(n): k for n, k in greys.items() if n <= 5},
            "v": greens, "b": browns, "~": {SLATE: face["totals"]["~"]}}
    for k, counts in plan.items():
        where = {p: t[p] for p, kk in kinds.items() if kk == k and p not in fixed}
        counts = Counter(counts)
        for p, c in fixed.items():
            if kinds.get(p) == k:
                counts[c] -= 1
        fit_counts(cv, where, [(c, n) for c, n in counts.items() if n > 0])
    return cv


# -- stage 4: agreements --------------------------------------------------------------

MIRROR_SAME = 294        # equal colours where the faces meet under the mirror
PLAIN_SAME = 156         # and without it
ROW_WRAP_DIFFERS = 4839  # finished row pixels that change when frames wrap
ROW_NO4_DIFFERS = 1869   # finished row pixels that change without placement 4


def row_sources(faces: dict, wrap: bool = False, skip=()) -> dict:
    """{screen (x, y): (face, x, y)} of the top stored pixel in the cliff row."""
    top = {}
    for order, (name, ax) in enumerate(C.CLIFF_ROW):
        if order in skip:
            continue
        for x, y in faces[name]:
            o = ax + x + 240 * y
            if (not wrap and not 0 <= ax + x < 240) or o < 0:
                continue
            top[(o % 240, o // 240)] = (name, x, y)
    return top


def differ_pairs(a: dict, b: dict) -> tuple[int, list]:
    """Screen positions where two drawings of the row may differ: the count
    that always differ (one side shows nothing there) and the pairs of
    pixels whose colours decide."""
    always, pairs = 0, []
    for k in set(a) | set(b):
        if (k in a) != (k in b):
            always += 1
        elif a[k] != b[k]:
            pairs.append((a[k], b[k]))
    return always, pairs


def agree(faces: dict, steps: int) -> dict:
    """Swaps colours within each face and kind until the stated agreements
    hold; faces: {name: Canvas}."""
    an = ColourAnneal(seed=31)
    shapes = {n: set(cv.px) for n, cv in faces.items()}
    for name, cv in faces.items():
        fixed = FACE[name]["fixed"]
        by_kind = {}
        for c in set(cv.px.values()):
            by_kind.setdefault(kind_of_colour(c), []).append(c)
        for (x, y), c in cv.px.items():
            if (x, y) in fixed:
                an.cell((name, x, y), [c])
                continue
            l0 = luma(c)
            an.cell((name, x, y), by_kind[kind_of_colour(c)], start=c,
                    cost=lambda cc, l0=l0: 0.03 * (luma(cc) - l0) ** 2)
        an.group(name, {(name, x, y): 1 for x, y in cv.px}, exact=Counter(cv.px.values()), weight=5)
    c3, c4 = shapes["cliff3"], shapes["cliff4"]
    an.equal_pairs("mirror", [(("cliff3", x, y), ("cliff4", 79 - x, y)) for x, y in c3 if (79 - x, y) in c4],
                   lo=MIRROR_SAME, hi=MIRROR_SAME, weight=2)
    an.equal_pairs("plain", [(("cliff3", x, y), ("cliff4", x, y)) for x, y in c3 if (x, y) in c4],
                   lo=PLAIN_SAME, hi=PLAIN_SAME, weight=2)
    base = row_sources(shapes)
    for what, other, differs in (("wrap", row_sources(shapes, wrap=True), ROW_WRAP_DIFFERS),
                                 ("without 4", row_sources(shapes, skip=(3,)), ROW_NO4_DIFFERS)):
        always, pairs = differ_pairs(base, other)
        pairs = [(a, b) for a, b in pairs if a != b]
        equal = always + len(pairs) - differs
        an.equal_pairs(what, pairs, lo=equal, hi=equal, weight=2)
    an.run(steps, t0=0.5, log=print)
    for line in an.unmet():
        print("agree:", line)
    out = {n: Canvas(80, 90, left_column=True) for n in faces}
    for (name, x, y), c in an.result().items():
        out[name].set(x, y, c)
    return out


# (from, to) in the first face: each moved pixel keeps its colour; then
# (79, 58) and (79, 54) trade colours, which keeps the wrapped row's count
# of changed pixels. The last two open a two-pixel hole at x 66..67 of row
# 65, the band's second place for holes, and narrow row 69's gap to two.
MEND = [((25, 58), (79, 58)), ((41, 83), (43, 85)), ((66, 83), (33, 72)),
        ((66, 65), (67, 69)), ((67, 65), (68, 69))]
# The same for the second face: row 72's main part starts at x 5 without a
# one-pixel gap, and row 69 keeps its count with three pixels at its left.
MEND4 = [((0, 72), (6, 72)), ((4, 69), (2, 69))]


# (boulder, elsewhere) in the second face: the two positions trade colours.
# The boulder pixels lie beside other light greys; the others are lone light
# pixels among darker rock, three levels darker after the trade. None of the
# twenty positions changes a stated agreement of the two faces or the row.
BOULDER = [((10, 21), (25, 15)), ((0, 15), (29, 7)), ((1, 20), (26, 17)), ((1, 24), (38, 8)),
           ((3, 19), (45, 0)), ((3, 24), (32, 19)), ((12, 18), (25, 21)), ((3, 18), (29, 11)),
           ((3, 22), (30, 8)), ((2, 13), (33, 17))]


def trade_colours(cv: Canvas, pairs) -> None:
    for a, b in pairs:
        cv.px[a], cv.px[b] = cv.px[b], cv.px[a]


def move_pixels(cv: Canvas, moves) -> None:
    for a, b in moves:
        c = cv.px.pop(a)
        assert b not in cv.px
        cv.set(b[0], b[1], c)


def mend(cv: Canvas) -> None:
    move_pixels(cv, MEND[:3])
    cv.px[(79, 58)], cv.px[(79, 54)] = cv.px[(79, 54)], cv.px[(79, 58)]
    move_pixels(cv, MEND[3:])


def repaint(steps: int = 1500000) -> None:
    outlines = shape_outlines(steps, log=print)
    for line in (f"outline rules {outlines.score_parts()}",):
        print(line)
    faces = {}
    for name in ("cliff3", "cliff4"):
        kinds = assign_kinds(name, outlines.pics[name], steps)
        faces[name] = colour_face(name, kinds)
    faces = agree(faces, steps // 4)
    mend(faces["cliff3"])
    move_pixels(faces["cliff4"], MEND4)
    trade_colours(faces["cliff4"], BOULDER)
    for name, cv in faces.items():
        cv.save(paths.target("cliff", f"{name}.png"))
        print(name, cv.stats())

"""The timber house of room 14 seen from its side (draw_house2_east).

The house is the one of room 12's front (house2.png) turned a quarter
clockwise, its doorway on the left, and shaded anew, softer than the front:
each position starts from the mean of the turned front's 2 x 2 block at
columns x - 1..x, rows y..y + 1 (or the turned colour where that block is
incomplete, or its nearest stored neighbour where the turned front stores
nothing), and `solve.CountFit` then picks for every position a colour within
a step of that start so that the colour counts, families, the counts of
each area and the likeness to the turned front all hold. The outline of
the side view, its doorway and its outline colours are laid down first.

Reads assets/house/house2.png; writes assets/house/house2_east.png. The
seed is fixed, but this file is a record: the picture in assets came from
a run of 3,000,000 steps followed by runs of 800,000 to 1,500,000 steps,
each going on from the one before (`H2E_FROM`), while the fixed cells, the
stated lines and the weights below were added between them; twice rare
colours were folded by hand into the nearest used colour of their family
before the next run (0x0c42, 0x2d91, 0x2970 and 0x0c84, later 0x1484).
When the front's speckle was settled, the picture was fitted again to the
new front, each run going on from the one before: 2,000,000 steps twice,
then 2,000,000 and 3,500,000 with `H2E_FOLD=1`, 2,500,000 and 1,000,000
with `H2E_FOLD=2`, and a last 1,500,000 with `H2E_FOLD=2`. H2E_FOLD is the
folding done by hand before: where the earlier picture holds more colours
of a family than stated, its rarest colours that no figure names leave
the candidates (`H2E_FOLD=2`: and no colour the earlier picture lacks
comes in); in all runs but the last the fold counted the free cells only,
and a cell left without candidates took all of its own back.
Running it again paints a picture to the same figures, not the same
pixels. `H2E_STEPS` sets the steps, `H2E_FROM=picture.png` goes on from an
earlier result at a lower temperature, `H2E_OUT` writes elsewhere,
`H2E_SRC` reads another front, `H2E_FOLD` folds as above.
"""
from __future__ import annotations

from collections import Counter

from ..kit.bgr555 import c555, channels, distance
from ..kit.pixart import Canvas
from ..kit.solve import CountFit
from ..kit import paths
from .. import settings

SRC = settings.value("H2E_SRC") or paths.source("house", "house2.png")
OUT = settings.value("H2E_OUT") or paths.target("house", "house2_east.png")
W, H = 94, 150
# colours the side view names for its parts
INCLUDES = (0x4297, 0x4277, 0x4276, 0x4275, 0x31f3, 0x2190, 0x2590, 0x3635, 0x194f, 0x152d, 0x1d6f, 0x0cc9,
            0x31f2, 0x3def, 0x39ef, 0x0887, 0x08a7, 0x0ca8, 0x194e, 0x2df3, 0x214d, 0x152e, 0x110c, 0x0422,
            0x0021, 0x0001)


# family: pixels, colours, most pixels of one colour outside the named ones
FAMILIES = (("near-black", 1242, 11, 119), ("grey", 4078, 40, 152), ("blue", 17, 10, 1),
            ("warm", 280, 12, 32), ("tan", 1082, 31, 90), ("brown", 4359, 155, 122))


# -- silhouette ---------------------------------------------------------------
def _spans(pairs):
    out = {}
    for k, v in pairs:
        a, b = k if isinstance(k, tuple) else (k, k)
        for r in range(a, b + 1):
            out[r] = v
    return out


LEFT = _spans([((0, 1), 52), (2, 51), ((3, 4), 49), (5, 48), (6, 47), ((7, 8), 46), (9, 45), (10, 44), (11, 43),
               ((12, 14), 42), (15, 40), (16, 38), (17, 33), (18, 27), (19, 23), (20, 14), ((21, 32), 13), (33, 14),
               ((34, 38), 15), (39, 8), (40, 4), (41, 3), ((42, 102), 2), (55, 3), (57, 3), (58, 3), (90, 3),
               (103, 3), (104, 4), (105, 5), (106, 7), ((107, 108), 16), (109, 18), ((110, 112), 16), (113, 17),
               (114, 15), ((115, 116), 14), (117, 15), ((118, 123), 14), (124, 15), (125, 22), (126, 26), (127, 28),
               (128, 32), (129, 39), (130, 41), ((131, 133), 42), (134, 43), ((135, 136), 45), ((137, 138), 46),
               (139, 47), (140, 48), ((141, 144), 51), (145, 52)])
RIGHT = _spans([((0, 56), 91), (17, 92), ((24, 25), 92), ((28, 29), 92), ((34, 38), 92), (19, 90), (40, 90),
                ((57, 144), 92), (96, 91), (102, 91), (105, 91), (145, 87)])
HOLES = ([(x, 0) for x in (88, 89, 90)] + [(15, 97), (16, 97), (15, 98), (16, 98), (15, 106), (16, 106),
                                           (36, 128), (37, 128)]
         + [(x, 145) for x in (55, 56, 57, 64, 65, 71, 72, 73, 74, 80, 81, 82)])


def silhouette():
    cells = set()
    for y in range(146):
        for x in range(LEFT[y], RIGHT[y] + 1):
            cells.add((x, y))
    return cells - set(HOLES)


# -- colour families ------------------------------------------------------------
def family(c):
    r, g, b = channels(c)
    if r <= 3 and g <= 3 and b <= 3:
        return "near-black"
    if max(r, g, b) <= min(r, g, b) + 1:
        return "grey"
    if b > r:
        return "blue"
    if r == b + 2:
        return "warm"
    if r >= 15 and b + 3 <= r <= b + 6:
        return "tan"
    if r >= b + 3:
        return "brown"
    return None


def near(a, b, d=1):
    return all(abs(p - q) <= d for p, q in zip(channels(a), channels(b)))


def bright(c):
    return sum(channels(c))


# -- fixed cells: the doorway and the outline's named colours -----------------------
def fixed_cells():
    f = {}

    def rect(x0, x1, y0, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                f[(x, y)] = c

    D = 0x0842
    for x0, x1 in ((14, 15), (17, 17), (22, 23), (27, 37)):
        rect(x0, x1, 59, 59, D)
    rect(16, 40, 60, 60, D)
    rect(16, 41, 61, 61, D)
    rect(17, 41, 62, 64, D)
    rect(17, 44, 65, 70, D)
    rect(18, 44, 71, 75, D)
    rect(17, 17, 71, 75, 0x0c63)
    rect(17, 44, 76, 77, D)
    rect(17, 42, 78, 78, D)
    rect(17, 41, 79, 79, D)
    rect(17, 40, 80, 81, D)
    rect(17, 38, 82, 82, D)
    f[(16, 82)] = f[(39, 82)] = 0x0c63
    rect(2, 2, 82, 89, D)
    rect(2, 2, 91, 98, D)
    rect(7, 14, 106, 106, 0x0421)
    rect(92, 92, 28, 29, 0x0001)
    rect(92, 92, 34, 38, 0x0001)
    f[(92, 110)] = 0x0001
    f[(92, 100)] = 0x0021
    # the ridge beam's end face holds the lightest colours; the carved strip its light stones
    f[(85, 105)], f[(86, 105)], f[(87, 105)], f[(88, 104)] = 0x4276, 0x4297, 0x4277, 0x4275
    f[(72, 56)], f[(71, 88)] = 0x3def, 0x39ef
    return f


def repaint():
    steps = settings.value("H2E_STEPS")
    front = Canvas.load(SRC)
    stored = silhouette()
    assert len(stored) == 11058

    def turned(x, y):          # front (a, b) lands here at (93 - b, a)
        if 0 <= y < 150 and 0 <= 93 - x < 94:
            return front.get(y, 93 - x)
        return None

    fixed = fixed_cells()
    # the doorway is one area of 0x0842: no other 0x0842 beside it or in its rows
    no_dark = {(x, y) for x in range(13, 46) for y in range(57, 84)} - set(fixed)

    def start_colour(x, y):
        q = [turned(x - 1, y), turned(x, y), turned(x - 1, y + 1), turned(x, y + 1)]
        if all(c is not None for c in q):
            ch = [sum(channels(c)[i] for c in q) for i in range(3)]
            return c555(*[(s + 2) // 4 for s in ch])
        if turned(x, y) is not None:
            return turned(x, y)
        for d in range(1, 6):
            for dy in range(-d, d + 1):
                for dx in range(-d, d + 1):
                    if (x + dx, y + dy) in stored and turned(x + dx, y + dy) is not None:
                        return turned(x + dx, y + dy)
        raise ValueError((x, y))

    edge = {(x, y) for (x, y) in stored
            if any(q not in stored for q in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)))}
    target = {p: start_colour(*p) for p in stored}
    # the outline runs along the silhouette where the turned front has none
    for p in edge:
        if turned(*p) is None:
            target[p] = 0x0421 if p[0] >= 91 else 0x0842
    blue_zone = {(x, y) for x in range(62, 83) for y in (0, 1)}
    BLUE = [0x3d89, 0x3148, 0x2d28, 0x3569, 0x2d08, 0x3128, 0x3d69, 0x3989, 0x35a9, 0x3549]

    AREAS = (
            (0x14a5, 13, 49, 27, 31, 56), (0x18c6, 13, 49, 27, 31, 36), (0x2108, 3, 12, 40, 46, 34),
            (0x0cc9, 24, 49, 32, 39, 28), (0x10eb, 24, 49, 32, 39, 26), (0x0842, 26, 35, 40, 44, 12),
            (0x0421, 26, 35, 40, 44, 8), (0x3635, 76, 90, 27, 38, 16), (0x0421, 8, 14, 39, 39, 5),
            (0x0421, 92, 92, 57, 63, 6), (0x0422, 92, 92, 57, 63, 1), (0x1084, 2, 2, 64, 81, 10),
            (0x0422, 92, 92, 64, 81, 8), (0x1ce7, 3, 11, 64, 81, 52), (0x2108, 3, 11, 64, 81, 34),
            (0x10eb, 53, 59, 64, 81, 20), (0x152d, 62, 68, 64, 81, 29), (0x2529, 69, 76, 64, 81, 29),
            (0x3214, 78, 91, 64, 81, 22), (0x2529, 3, 9, 82, 98, 53), (0x2108, 3, 9, 82, 98, 41),
            (0x2529, 14, 50, 82, 96, 128), (0x294a, 14, 50, 82, 96, 114), (0x150c, 62, 67, 82, 98, 24),
            (0x3214, 85, 91, 82, 98, 25), (0x2529, 3, 14, 99, 105, 22), (0x1084, 27, 50, 100, 105, 34),
            (0x10eb, 24, 51, 106, 112, 30), (0x2d6b, 60, 79, 100, 117, 68), (0x194f, 46, 91, 107, 117, 12),
            (0x0001, 92, 92, 99, 117, 1), (0x0421, 92, 92, 118, 144, 22), (0x256e, 0, 93, 118, 145, 140),
            (0x298f, 0, 93, 118, 145, 98), (0x216e, 0, 93, 118, 145, 91), (0x18c6, 0, 93, 118, 145, 73),
            (0x1ce7, 0, 93, 118, 145, 69), (0x2108, 0, 93, 118, 145, 61))
    HINTS = AREAS + ((0x4297, 81, 91, 104, 106, 1), (0x4277, 81, 91, 104, 106, 1), (0x4276, 81, 91, 104, 106, 1),
                     (0x4275, 81, 91, 104, 106, 1), (0x2190, 55, 58, 27, 46, 1), (0x2590, 58, 58, 118, 128, 1),
                     (0x31f3, 67, 74, 114, 120, 1), (0x1d6f, 58, 58, 47, 63, 1), (0x0cc9, 45, 51, 66, 78, 1),
                     (0x3613, 56, 91, 1, 38, 1), (0x0864, 13, 60, 0, 145, 1), (0x2d6b, 42, 51, 49, 58, 1),
                     (0x2d6b, 60, 79, 100, 117, 1), (0x1084, 3, 51, 0, 145, 1),
                     (0x3def, 68, 77, 50, 95, 1), (0x39ef, 69, 75, 82, 98, 1), (0x0887, 24, 51, 45, 99, 1),
                     (0x08a7, 24, 51, 45, 99, 1), (0x0ca8, 24, 51, 45, 99, 1), (0x31f2, 56, 91, 1, 38, 1),
                     (0x2df3, 78, 91, 43, 103, 1), (0x194e, 62, 67, 52, 91, 1), (0x152e, 59, 77, 43, 51, 1))

    LIGHTEST = (0x4297, 0x4277, 0x4276, 0x4275)   # the ridge beam's end face, nothing lighter elsewhere

    def cands(p):
        x, y = p
        base = target[p]
        out = set()
        for src, d in ((base, 2), (turned(x, y), 1)):
            if src is None:
                continue
            r, g, b = channels(src)
            for dr in range(-d, d + 1):
                for dg in range(-d, d + 1):
                    for db in range(-d, d + 1):
                        rr, gg, bb = r + dr, g + dg, b + db
                        if 0 <= min(rr, gg, bb) and max(rr, gg, bb) <= 31 and (rr, gg, bb) != (0, 0, 0):
                            out.add(c555(rr, gg, bb))
        out = {c for c in out if family(c) is not None and (bright(c) < 56 or c in LIGHTEST)}
        for c, x0, x1, y0, y1, n in HINTS:
            if x0 <= x <= x1 and y0 <= y <= y1 and near(c, base, 4 if n > 1 else 8):
                out.add(c)
        if p in edge:
            out |= {0x0421, 0x0842, 0x0c63, 0x0001, 0x0021, 0x0422}
        if p in blue_zone:
            out |= set(BLUE)
        else:
            out = {c for c in out if family(c) != "blue"}
        if (y == 97 and 13 <= x <= 40) or (x in (15, 16) and 99 <= y <= 105):
            out = {0x0842, 0x0c63, 0x0421, 0x0843, 0x0c43, 0x0862}   # the line under the arch, the plinth's joint
        if y == 99 and 25 <= x <= 43:
            out.add(0x0887)
        if y == 47 and 24 <= x <= 44:
            out |= {0x08a7, 0x0ca8, 0x0cc9}
        if x == 2 and 47 <= y <= 63:
            out.add(0x0842)
        if x == 92 and 82 <= y <= 98:
            out = {0x0421, 0x0422}
        if x == 92 and 99 <= y <= 117:
            out = {0x0021, 0x0421, 0x0001}
        if p in no_dark:
            out.discard(0x0842)
        return sorted(out)

    free = [p for p in sorted(stored) if p not in fixed]
    candidates = {p: cands(p) for p in free}
    counts = {0x0842: 744, 0x0c63: 211, 0x0421: 120, 0x2529: 549, 0x18c6: 519, 0x2108: 516, 0x14a5: 484,
              0x1ce7: 455, 0x1084: 382, 0x294a: 301, 0x2d6b: 153, 0x3d89: 6, 0x3148: 2, 0x2d28: 2, 0x10a6: 53,
              0x0c85: 49, 0x14c7: 41, 0x0864: 33, 0x298f: 151, 0x31d1: 150, 0x2db0: 138, 0x35f2: 96, 0x3613: 91,
              0x10eb: 183, 0x150c: 178, 0x256e: 160, 0x216e: 125, 0x1d4d: 124, 0x10ea: 123}
    if settings.value("H2E_FOLD") and settings.value("H2E_FROM"):
        # fold: where the earlier picture holds more colours of a family than
        # stated, its rarest ones leave every cell's candidates (unless named
        # or the cell's only choice); H2E_FOLD=2 keeps out new colours too
        held = Counter(Canvas.load(settings.value("H2E_FROM")).get(*p) for p in stored)
        keep = set(counts) | set(INCLUDES) | set(BLUE) | set(LIGHTEST) | {h[0] for h in HINTS} | set(fixed.values())
        rare = set()
        for fam, px, n, cap in FAMILIES:
            mine = sorted((k, c) for c, k in held.items() if family(c) == fam)
            excess = len(mine) - n
            rare |= set([c for k, c in mine if c not in keep][:max(0, excess)])
        new = set()
        if settings.value("H2E_FOLD") == 2:   # and no colour the earlier picture lacks comes in
            new = {c for cs in candidates.values() for c in cs if c not in held and c not in keep}
        candidates = {p: [c for c in cs if c not in rare and c not in new] or [c for c in cs if c not in new]
                      or [c for c in cs if c not in rare] or cs for p, cs in candidates.items()}
        print("folded", len(rare), "rare colours")

    allowed = {p: frozenset(candidates[p]) for p in free}

    def cost(p, c):
        if c not in allowed[p]:     # a trade may hand a cell a colour it does not allow
            return 1e6
        t = target[p]
        return 0.4 * distance(c, t)

    fit = CountFit(free, candidates, cost, groupings=[family])
    fit.fix(fixed)
    everything = sorted(stored)

    def cells_in(x0, x1, y0, y1):
        return [p for p in everything if x0 <= p[0] <= x1 and y0 <= p[1] <= y1]

    whole = fit.region(everything, "whole", 80.0)
    whole.exact(counts).distinct(259, 259)
    for fam, px, n, cap in FAMILIES:
        whole.pixels(0, fam, px, px).distinct(n, n, 0, fam).cap(cap, 0, fam)
    for c in INCLUDES:
        whole.colour_set({c}, 1, 11058)

    blue_all = {c for p in free for c in candidates[p] if family(c) == "blue"}
    fit.region(cells_in(0, 93, 0, 0), "row 0 blue").colour_set(blue_all, 14, 14)
    fit.region(cells_in(0, 93, 1, 1), "row 1 blue").colour_set(blue_all, 3, 3)

    for c, x0, x1, y0, y1, n in AREAS:
        fit.region(cells_in(x0, x1, y0, y1), f"{c:04x} in {x0}-{x1},{y0}-{y1}").exact({c: n})
    fit.region(cells_in(2, 2, 47, 63), "outline 47-63", 150.0).colour_set({0x0842}, 8, 14)
    fit.region(cells_in(25, 43, 99, 99), "lower brace").colour_set({0x0887}, 10, 19)
    fit.region(cells_in(24, 44, 47, 47), "upper brace").colour_set({0x08a7, 0x0ca8, 0x0cc9}, 11, 21)
    fit.region(cells_in(0, 93, 118, 149), "rows 118-149").distinct(125, 125)
    fit.region(cells_in(0, 93, 64, 81), "rows 64-81").distinct(140, 140)

    def on_edge(p):
        x, y = p
        return any(q not in stored for q in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)))

    nb_cols = {c for p in free for c in candidates[p] if family(c) == "near-black"} | {0x0842, 0x0c63, 0x0421, 0x0001}
    fit.region([p for p in everything if on_edge(p)], "edge near-blacks").colour_set(nb_cols, 257, 257)

    # likeness to the turned front
    both = [p for p in everything if turned(*p) is not None]
    for y0, y1, n in ((0, 26, 191), (27, 46, 244), (47, 63, 195), (64, 81, 169), (82, 98, 214), (99, 117, 235),
                      (118, 149, 255)):
        fit.cell_sets({p: {turned(*p)} for p in both if y0 <= p[1] <= y1}, n, n, 150.0)

    def within_set(p, d):
        t = turned(*p)
        return frozenset(c for c in candidates.get(p, [fixed.get(p)]) if c is not None and near(c, t, d))

    fit.cell_sets({p: within_set(p, 1) for p in both}, 5833, 5833)
    block = {}
    for p in both:
        x, y = p
        q = [turned(x - 1, y), turned(x, y), turned(x - 1, y + 1), turned(x, y + 1)]
        if all(c is not None for c in q):
            block[p] = c555(*[(sum(channels(c)[i] for c in q) + 2) // 4 for i in range(3)])
    assert len(block) == 10496, len(block)
    fit.cell_sets({p: frozenset(c for c in candidates.get(p, [fixed.get(p)]) if c is not None and near(c, m))
                   for p, m in block.items()}, 8763, 8763)
    low = [p for p in both if p[1] >= 118]
    fit.cell_sets({p: frozenset(c for c in candidates.get(p, [fixed.get(p)]) if c is not None and c != turned(*p)
                                and near(c, turned(*p), 3)) for p in low}, 1117, 1117, 150.0)
    fit.cell_sets({p: (lambda c, t=bright(turned(*p)): bright(c) > t) for p in low}, 657, 657, 150.0)
    fit.cell_sets({p: (lambda c, t=bright(turned(*p)): bright(c) < t) for p in low}, 605, 605, 150.0)

    def diff(a, b):
        return distance(a, b)

    def pairs_in(y0, y1):
        out = []
        for (x, y) in everything:
            if not y0 <= y <= y1:
                continue
            for q in ((x + 1, y), (x, y + 1)):
                if q in stored and y0 <= q[1] <= y1:
                    out.append(((x, y), q))
        return out

    pa = pairs_in(0, 149)
    fit.pair_sum(pa, diff, 3.356 * len(pa), 3.444 * len(pa), 0.05)
    pb = pairs_in(118, 145)
    fit.pair_sum(pb, diff, 3.856 * len(pb), 3.944 * len(pb), 0.05)

    startc = {p: min(candidates[p], key=lambda c: cost(p, c)) for p in free}
    t0 = 3.0
    again = settings.value("H2E_FROM")
    if again:   # go on from an earlier picture, cooler
        prev = Canvas.load(again)
        startc = {p: prev.get(*p) if prev.get(*p) in candidates[p] else startc[p] for p in free}
        t0 = 0.3
    fit.start(startc)
    fit.run(steps, t0=t0, log=max(1, steps // 20))
    fit.keep_best()
    left = fit.violations()
    for v in left[:40]:
        print("  unmet:", v)
    cv = Canvas(W, H)
    for p, c in fit.result().items():
        cv.set(p[0], p[1], c)
    cv.save(OUT)
    print("wrote", OUT, "violations", len(left))


"""Paints the north wall piece draw_housewallnorth1 and derives from it the
second straight piece draw_wallleftcorner1.

A timber beam over plaster: the beam's near-black top edge (row 5, open
over x 21..33), lit tan wood in rows 6..9, mid brown in 10..13, dark brown
in 14..16 and its darkest row 17, with horizontal grain; a shadow line of
dark and brown-tinted greys in rows 18 and 19; mottled grey plaster below
that darkens towards the bottom. Columns 8..11 repeat columns 4..7.

The second piece shows the same art with one band moved: its columns 8..22
are this piece's columns 12..26, so its columns 19..22 repeat 23..26. Both
pictures' figures fall on this one painting, so the painting is done on
the unique columns (A 0..3, B 4..7, C 12..22, D 23..26, E 27..44), B
counted twice for this piece and D twice for the other.

Run: cd tools && /usr/bin/python3 -m art paint_wall_north
"""
from __future__ import annotations

import math
from collections import Counter

from ..kit.grain import noise, smooth_noise
from ..kit.bgr555 import channels, distance as step, grey, hexc, level, neutral, red
from ..kit.pixart import Canvas, rect
from .wall_common import allocate, clamp, dist2, quantise, rank_fill
from ..kit.solve import TermFit
from ..kit import paths

W = H = 45
B = range(4, 8)
D = range(23, 27)
ALIAS = {(x, y): (x - 4, y) for x in range(8, 12) for y in range(5, 45)}
UNIQUE = [(x, y) for y in range(5, 45) for x in range(45) if not 8 <= x <= 11 and not (y == 5 and 21 <= x <= 33)]


def wn(p) -> int:
    """Weight of a unique cell in this piece (B shows twice)."""
    return 2 if p[0] in B else 1


def ww(p) -> int:
    """Weight of a unique cell in the second piece (D shows twice)."""
    return 2 if p[0] in D else 1


ROW5 = ([0x0023] * 2 + [0x0044, 0x0045, 0x0044, 0x0044, 0x0045, 0x0866, 0x0044, 0x0044, 0x0045, 0x0866, 0x0465,
                         0x0022, 0x0422, 0x0022, 0x0444, 0x0443, 0x0443, 0x0443, 0x0022] + [None] * 13 +
        [0x0001, 0x0888, 0x0467, 0x0466, 0x0489, 0x0867, 0x0464, 0x0867, 0x0864, 0x0422, 0x0422])
ROW6_FIXED = {23: 0x21d3, 24: 0x1db5, 25: 0x25d4, 26: 0x1d6d,
              27: 0x14ea, 28: 0x10c8, 29: 0x0c86, 30: 0x0465, 31: 0x0c64, 32: 0x0864, 33: 0x0865}
LIGHTEST = 0x3ab9
BEAM_DOMINANT = [(0x110c, 25, 19), (0x0ced, 20, 21), (0x110e, 16, 19), (0x08a9, 14, 12), (0x0cec, 14, 16),
                 (0x0cca, 12, 12), (0x110d, 11, 10), (0x21d4, 10, 11), (0x152f, 10, None)]
ROW5_SHARED = [(0x0866, 2), (0x0867, 2), (0x0888, 1), (0x0467, 1), (0x0489, 1)]
BEAM_SHADOW = [(0x0ca8, 1), (0x10a6, 1)]
# shadow line greys: (colour, count here, count in the second piece)
SHADOW_GREYS = [(0x1ce7, 11, 7), (0x294a, 7, 6), (0x2529, 7, 6), (0x18c6, 5, 6), (0x2d6b, 4, 4), (0x2108, 3, 3),
                (0x318c, 1, 1), (0x14a5, 1, 2), (0x35ad, 1, 1)]
PLASTER_GREYS = {14: (2, 3), 13: (52, 60), 12: (168, 179), 11: (231, 236), 10: (239, 227), 9: (137, 135),
                 8: (114, 109), 7: (82, 77), 6: (50, 49), 5: (24, 25), 4: (10, 10), 3: (3, 4), 2: (2, 2)}
TINTED = {(5, 21): 0x296c, (6, 21): 0x2109, (15, 20): 0x31ad, (16, 20): 0x2d8d, (18, 20): 0x298b,
          (20, 20): 0x31ad, (21, 20): 0x318d, (33, 20): 0x294b, (18, 22): 0x256a}
SHADOW_SHARES_TINT = [0x2109, 0x296c, 0x294b, 0x256a, 0x298b]


def beam_ok(c: int) -> bool:
    r, g, b = channels(c)
    return 4 <= r <= 25 and 2 <= g <= 21 and b <= 14 and r >= g >= b and r > b and r + g + b <= 56


def tinted_ok(c: int) -> bool:
    r, g, b = channels(c)
    return 2 <= min(r, g, b) and max(r, g, b) <= 13 and r > b and max(r, g, b) - min(r, g, b) <= 4 and g >= b


# -- the look ---------------------------------------------------------------------

def beam_target(x: int, y: int):
    base = {6: 19.6, 7: 20.6, 8: 19.4, 9: 17.6, 10: 17.6, 11: 16.8, 12: 15.8, 13: 14.9, 14: 12.9, 15: 11.5,
            16: 9.9, 17: 8.2}[y]
    # long grain streaks along the beam, a few knots
    streak = 2.6 * smooth_noise(x * 0.22 + y * 3.1, y * 1.7, 1.6) + 0.9 * noise(x, y * 7)
    knot = 0.0
    for kx, ky, kr in ((6, 9.5, 3.2), (38, 12.0, 2.6), (17, 14.5, 2.2)):
        d = math.hypot((x - kx) / kr, (y - ky) / 1.3)
        if d < 1:
            knot -= 3.5 * (1 - d)
    if x in D and y <= 13:
        knot += 2.6
    if x in B and y <= 13:
        knot -= 1.2
    r = clamp(base + streak * (1.0 if y <= 13 else 0.6) + knot, 4, 24.5)
    g = r * (0.50 + 0.012 * r) + 0.4 * noise(x + 3, y)
    b = r * (0.20 + 0.013 * r)
    return (r, clamp(g, 2, 21), clamp(b, 0, 14))


def shadow_target(x: int, y: int):
    if y == 18:
        v = 6.3 + 1.5 * smooth_noise(x, 3, 2.5)
        return (v + 1.6, v + 0.6, v - 0.6)
    v = 8.5 + 1.8 * smooth_noise(x, 9, 2.5)
    return (v + 0.3, v, v - 0.2)


def plaster_level(x: int, y: int) -> float:
    t = (y - 20) / 24
    base = 11.3 - 1.2 * t - 2.8 * t ** 2.2
    mott = 1.4 * smooth_noise(x * 0.9, y * 1.2, 2.6) + 0.6 * noise(x * 3 + 1, y * 5)
    # darker streaks running down and across the plaster
    streak = -1.6 * max(0.0, smooth_noise(x * 0.35 + 40, y * 0.12, 1.2) - 0.35)
    if x in D:
        mott += 0.9
    if x in B:
        mott -= 0.5
    return base + mott + streak


def paint() -> Canvas:
    target = {}
    for (x, y) in UNIQUE:
        if y == 5:
            target[(x, y)] = (5.0, 2.5, 1.0)
        elif y <= 17:
            target[(x, y)] = beam_target(x, y)
        elif y <= 19:
            target[(x, y)] = shadow_target(x, y)
        else:
            v = plaster_level(x, y)
            target[(x, y)] = (v, v, v)

    # bands of the beam: move B and D so that both pieces' mean reds come out
    for rows, tn, tw in (((6, 9), 3434.5, 3486.5), ((10, 13), 2928.5, 3000.5), ((14, 16), 1543, 1527),
                         ((17, 17), 370, 370)):
        band = [p for p in target if rows[0] <= p[1] <= rows[1]]
        cur_n = sum(wn(p) * target[p][0] for p in band)
        cur_w = sum(ww(p) * target[p][0] for p in band)
        # 2 dB + dD = tn - cur_n and dB + 2 dD = tw - cur_w, spread over the
        # B, D and other cells
        en, ew = tn - cur_n, tw - cur_w
        d_b, d_d = (2 * en - ew) / 3, (2 * ew - en) / 3
        nb = sum(1 for p in band if p[0] in B)
        nd = sum(1 for p in band if p[0] in D)
        for p in band:
            off = d_b / nb if p[0] in B else d_d / nd if p[0] in D else 0.0
            r, g, b = target[p]
            r2 = r + off
            target[p] = (r2, g * r2 / r, b * r2 / r)

    fixed = {}
    for x, c in enumerate(ROW5):
        if c is not None and (x, 5) in target:
            fixed[(x, 5)] = c
    for x, c in ROW6_FIXED.items():
        fixed[(x, 6)] = c
    fixed[(2, 6)] = fixed[(28, 7)] = LIGHTEST
    fixed.update(TINTED)

    colour = dict(fixed)

    def groups_of(cells):
        return {k: [p for p in cells if group(p[0]) == k] for k in "RBD"}

    def place(cells, alloc):
        """Named colours into their column groups, nearest targets first."""
        by = groups_of(cells)
        for c, (nr, nb, nd) in alloc.items():
            for k, n in (("B", nb), ("D", nd), ("R", nr)):
                pick = sorted(by[k], key=lambda p: dist2(c, target[p]))[:n]
                if len(pick) < n:
                    raise ValueError(f"no room for {hexc(c)} in {k}")
                for p in pick:
                    colour[p] = c
                by[k] = [p for p in by[k] if p not in pick]
        return [p for k in "RBD" for p in by[k]]

    beam = [p for p in UNIQUE if 6 <= p[1] <= 17 and p not in fixed]
    named = [(c, n, w) for c, n, w in BEAM_DOMINANT] + [(c, n, n) for c, n in ROW5_SHARED + BEAM_SHADOW]
    alloc = allocate([(c, n, w) for c, n, w in named], 48, 44, free=True)
    # named colours count their cells once here
    left = place(beam, alloc)
    n_named = 12 + len(named)
    beam_used = set(ROW5) - {None} | set(ROW6_FIXED.values()) | {LIGHTEST} | {c for c, _, _ in named}
    # quantising drifts a little; move the targets against the drift and cut again
    aim = dict(target)
    goals = {(6, 9): (3434.5, 3486.5), (10, 13): (2928.5, 3000.5), (14, 16): (1543, 1527), (17, 17): (370, 370)}
    for _ in range(12):
        got = quantise(left, aim, 178 - n_named, beam_ok, used=beam_used, weight=wn,
                       key=lambda p: red_t(target[p]))
        worst = 0
        have = dict(colour)
        have.update(got)
        for rows, (tn, tw) in goals.items():
            band = [p for p in UNIQUE if rows[0] <= p[1] <= rows[1]]
            en = tn - sum(wn(p) * red(have[p]) for p in band)
            ew = tw - sum(ww(p) * red(have[p]) for p in band)
            worst = max(worst, abs(en), abs(ew))
            # spread the misses over the free cells: B cells move both
            # sums (2, 1), D cells (1, 2), the others (1, 1)
            fb = [p for p in left if rows[0] <= p[1] <= rows[1] and p[0] in B]
            fd = [p for p in left if rows[0] <= p[1] <= rows[1] and p[0] in D]
            fr = [p for p in left if rows[0] <= p[1] <= rows[1] and group(p[0]) == "R"]
            # share the common part over all cells, the difference over B or D
            common = min(en, ew) if en * ew > 0 else 0.0
            per_r = common / max(1, len(fr) + 1.5 * len(fb) + 1.5 * len(fd))
            rest_n, rest_w = en - common, ew - common
            moves = {p: per_r for p in fr + fb + fd}
            if rest_w:
                for p in fd:
                    moves[p] += rest_w / 2 / max(1, len(fd))
            if rest_n:
                for p in fb:
                    moves[p] += rest_n / 2 / max(1, len(fb))
            for p, m in moves.items():
                r, g, b = aim[p]
                aim[p] = (r + 0.8 * m, g + 0.8 * m * g / r, b + 0.8 * m * b / r)
        if worst <= 2:
            break
    print("beam quantised, worst miss", worst)
    colour.update(got)

    shadow = [p for p in UNIQUE if 18 <= p[1] <= 19]
    named = [(c, n, w) for c, n, w in SHADOW_GREYS] + [(c, 1, 1) for c in [0x0ca8, 0x10a6] + SHADOW_SHARES_TINT]
    left = place(shadow, allocate(named, 8, 8, free=True))
    colour.update(quantise(left, target, 45 - len(named), tinted_ok, used=set(colour.values())))

    plaster = [p for p in UNIQUE if p[1] >= 20 and p not in fixed]
    alloc = allocate([(grey(k), n, w) for k, (n, w) in PLASTER_GREYS.items()], 98, 100, free=False)
    by = groups_of(plaster)
    for i, k in enumerate("RBD"):
        colour.update(rank_fill(by[k], lambda p: target[p][0] + 0.01 * noise(p[0], p[1]),
                                [(c, v[i]) for c, v in alloc.items() if v[i]]))
    return fit(colour, fixed, target)


def group(x: int) -> str:
    return "B" if x in B else "D" if x in D else "R"


def red_t(t) -> float:
    return t[0]


def weighted_sum(f: Fit, rows, weight_fn, fn, lo, hi, w=10.0, name=""):
    atoms = [((p,), (lambda k: (lambda c: k * fn(c)))(weight_fn(p))) for p in UNIQUE if rows[0] <= p[1] <= rows[1]]
    return f.add_term(atoms, lo, hi, w, name)


def look(target, weight):
    def cost(p, c):
        r, g, b = channels(c)
        t = target[p]
        return weight * ((r - t[0]) ** 2 + (g - t[1]) ** 2 + (b - t[2]) ** 2)
    return cost


def run_until(f: Fit, rounds: int, iterations: int, label: str) -> None:
    for _ in range(rounds):
        f.run(iterations, t0=3.0, t1=0.01)
        v = f.violations()
        print(label, round(f.total()), len(v), v[:6])
        if not v:
            return
    raise SystemExit(f"{label}: figures not met")


def fit(colour, fixed, target) -> Canvas:
    bands = [[p for p in UNIQUE if lo <= p[1] <= hi and p not in fixed] for lo, hi in ((6, 17), (18, 19), (20, 44))]
    named = {c for c, _, _ in BEAM_DOMINANT + SHADOW_GREYS} | {c for c, _ in ROW5_SHARED} | \
        {grey(k) for k in PLASTER_GREYS} | {0x0ca8, 0x10a6} | set(SHADOW_SHARES_TINT)
    f = TermFit(colour, bands, alias=ALIAS, seed=5)
    # a named colour keeps its column group, so its counts in both pieces hold
    f.movable = lambda a, b: group(a[0]) == group(b[0]) or not ({f.col[a], f.col[b]} & named)
    # a free colour of the beam on at most four cells shows at most eight
    # times in either piece, below the named ones
    free = Counter(v for p, v in f.col.items() if 6 <= p[1] <= 17 and v not in named)
    assert max(free.values()) <= 4, free.most_common(3)
    for rows, here, there in (((6, 9), (3434, 3435), (3486, 3487)), ((10, 13), (2928, 2929), (3000, 3001)),
                              ((14, 16), (1543, 1543), (1527, 1527)), ((17, 17), (370, 370), (370, 370))):
        weighted_sum(f, rows, wn, red, *here, 20, f"red {rows}")
        weighted_sum(f, rows, ww, red, *there, 20, f"red2 {rows}")
    weighted_sum(f, (18, 18), wn, lambda c: not neutral(c), 31, 31, 50, "row 18 tinted")
    lv = lambda c: level(c) if neutral(c) else 0  # noqa: E731
    for rows, here, there in (((20, 33), (6670, 6675), (6748, 6753)), ((34, 39), (2489, 2491), (2499, 2501)),
                              ((40, 44), (1680, 1681), (1685, 1686))):
        weighted_sum(f, rows, wn, lv, *here, 20, f"level {rows}")
        weighted_sum(f, rows, ww, lv, *there, 20, f"level2 {rows}")
    # the second piece against this one: 72 equal cells in its columns 8..22
    pairs = [((x, y), (x + 4, y)) for y in range(6, 45) for x in range(8, 23)]
    f.add_pairs(pairs, lambda a, b: a == b, 72, 72, 30, "72 equal")
    # column 44 against column 0, and the seam
    f.add_pairs([((0, y), (44, y)) for y in (26, 32, 40)], lambda a, b: a == b, 3, 3, 30, "edges equal")
    f.add_pairs([((0, y), (44, y)) for y in range(5, 45) if y not in (26, 32, 40)], lambda a, b: a == b, 0, 0, 30,
                "edges differ")
    f.add_pairs([((0, y), (43, y)) for y in range(5, 45)], step, 356, 356, 5, "seam step")
    nb = [((x, y), (x + 1, y)) for y in range(5, 45) for x in range(44)
          if not (y == 5 and 20 <= x <= 33)]
    f.add_pairs(nb, step, 3.935 * len(nb), 3.945 * len(nb), 1, "neighbour steps")
    f.cost = look(target, 0.35)
    run_until(f, 4, 150000, "sums")

    cv = Canvas(W, H)
    cv.set(20, 0, 0x1062)
    cv.set(20, 1, 0x20c4)
    for y in range(5, 45):
        for x in range(45):
            p = ALIAS.get((x, y), (x, y))
            if p in f.col:
                cv.set(x, y, f.col[p])
    return cv


def derive_second(cv: Canvas) -> Canvas:
    out = Canvas(W, H)
    out.set(0, 0, 0x1062)
    out.set(20, 0, 0x1062)
    for y in range(5, 45):
        for x in range(45):
            out.set(x, y, cv.get(x + 4 if 8 <= x <= 22 else x, y))
    return out


# -- figures -------------------------------------------------------------------------

NAME, SECOND = "draw_housewallnorth1", "draw_wallleftcorner1"
BEAM, ROWS6_17, SHADOW, PLASTER = rect(0, 44, 5, 17), rect(0, 44, 6, 17), rect(0, 44, 18, 19), rect(0, 44, 20, 44)
BEAM_RANGE = "4<=r<=25 & 2<=g<=21 & b<=14 & r>=g & g>=b & r>b"


def repaint() -> None:
    cv = paint()
    second = derive_second(cv)
    cv.save(paths.target("walls", "housewallnorth1.png"))
    second.save(paths.target("walls", "wallleftcorner1.png"))

"""Paints the west wall post draw_housewallwest1; the east post,
draw_housewalleast1, is its mirror, derived by the converter from this PNG.

A post of orange-brown timber seen face on, twelve columns wide (x 8..19)
with vertical grain: light streaks down columns 9, 12, 15 and, less evenly,
17, medium columns 10, 11 and 18, dark ones 13, 14 and 16, darker knots in
the streaks; a grey-brown rim column at x 8, a dark brown inner column at
x 19 and a near-black shadow strip at x 20 over the lowest six rows. Rows
1 and 2 come back, one or two pixels a step off, at rows 17 and 18 and
again at 32 and 33. The grain breaks between rows 30 and 31.

Every pixel first gets a target colour from the column's tone, the streaks,
the knots and smooth noise; the regions are then cut into their colours
(most of them taken from the other wall pieces' palette) and `solve.TermFit`
trades colours between cells until the column means, the streak counts and
the steps between rows hold. Fixed seeds: the PNG comes out the same on
every run.

Run: cd tools && /usr/bin/python3 -m art paint_wall_posts
"""
from __future__ import annotations

from collections import Counter

from ..kit.grain import noise, smooth_noise
from ..kit.bgr555 import c555, channels, distance
from .wall_common import clamp, quantise
from ..kit.solve import TermFit
from .wall_kit import limit_counts, load, palette, save, share, tune_counts

MEANS = {8: (11.5, 9.7, 7.2), 9: (21.2, 14.3, 7.0), 10: (17.6, 11.0, 5.8), 11: (16.8, 11.6, 6.4),
         12: (21.5, 15.4, 8.0), 13: (16.3, 9.7, 4.6), 14: (14.3, 8.4, 4.0), 15: (20.2, 14.7, 7.6),
         16: (14.9, 8.6, 4.0), 17: (17.6, 12.5, 6.7), 18: (18.3, 11.6, 5.7), 19: (14.4, 8.6, 4.3)}
ROW20 = [0x14e9, 0x19d5, 0x1951, 0x1d71, 0x2a37, 0x0d0e, 0x150c, 0x2a58, 0x0d0d, 0x3678, 0x0d0d, 0x08a8]
ROW44 = [0x190a, 0x1553, 0x25f5, 0x21f5, 0x1174, 0x1d6f, 0x110f, 0x1db3, 0x1dd4, 0x150e, 0x25d6, 0x04a9, 0x0022]
SHADOW = [0x0022, 0x0443, 0x0022, 0x0022, 0x0443, 0x0022]
# (light columns) how many of their 45 pixels have green 13 or more
STREAKS = {9: 36, 12: 36, 15: 34, 17: 23}
KNOTS = [(12, range(8, 13), 8, 10), (17, range(7, 14), 4, 7), (17, range(27, 31), 4, 7), (15, range(37, 41), 5, 7)]
# rows 17/18 and 32/33 repeat rows 1/2; the cells listed here are a step off instead
NUDGE = {(11, 17): (0, 1, 0), (16, 17): (1, 0, 0), (14, 32): (0, 0, 1), (10, 18): (1, 0, 0), (19, 18): (0, 1, 0),
         (13, 33): (1, 0, 0), (9, 33): (0, 1, 1)}
REPEAT = {}
for _x in range(8, 20):
    for _src, _dsts in ((1, (17, 32)), (2, (18, 33))):
        for _d in _dsts:
            REPEAT[(_x, _d)] = (_x, _src)

KEEP = {0x296c, 0x18e9, 0x110b, 0x08a9, 0x2216, 0x2a58, 0x1dd5, 0x19b4, 0x2637, 0x2a78}
# a cell of row 1 or 2 stands for itself and its repeats
WEIGHT = {}
for (_x, _d), _src in REPEAT.items():
    if (_x, _d) not in NUDGE:
        WEIGHT[_src] = WEIGHT.get(_src, 1) + 1

OTHERS = ["housewallnorth1", "wallleftcorner1", "housewallrightcorner1", "housewallleftcorner1"]

CELLS = [(x, y) for y in range(45) for x in range(8, 20)] + [(20, y) for y in range(39, 45)]
RIM = [(8, y) for y in range(45)]
GRAIN = [(x, y) for y in range(45) for x in range(9, 19)]
INNER = [(19, y) for y in range(45)]


def rim_ok(c, p=None) -> bool:
    r, g, b = channels(c)
    if not (6 <= r <= 15 and 5 <= g <= 15 and 2 <= b <= 13 and 1 <= r - b <= 8 and r >= g >= b):
        return False
    if p is None:
        return True
    y = p[1]
    pale = y in (4, 5, 6, 24, 25, 26)
    return (14 <= g <= 15) if pale else (5 <= g <= 12) and r + g + b < 43


def grain_ok(c, p=None) -> bool:
    r, g, b = channels(c)
    if not (6 <= r <= 26 and 4 <= g <= 20 and 1 <= b <= 13 and 5 <= r - b <= 17 and r >= g >= b):
        return False
    s = r + g + b
    if not 11 < s < 57:
        return False
    if p is not None:
        for x, ys, lo, hi in KNOTS:
            if p[0] == x and p[1] in ys and not lo <= g <= hi:
                return False
    return True


def inner_ok(c, p=None) -> bool:
    r, g, b = channels(c)
    return 7 <= r <= 20 and 3 <= g <= 13 and b <= 8 and r >= g >= b and r + g + b > 10


OK = {"rim": rim_ok, "grain": grain_ok, "inner": inner_ok}


def light_rows() -> set:
    """The cells of the streak columns that carry the light grain: in each
    column the stated number, the knots and the rows by a fixed noise
    darkest left out."""
    out = set()
    for x, n in STREAKS.items():
        knots = {y for kx, ys, _, _ in KNOTS if kx == x for y in ys}
        ys = [y for y in range(45) if y not in knots]
        ys.sort(key=lambda y: -smooth_noise(x * 5 + 11, y, 3.0))
        out |= {(x, y) for y in ys[:n]}
    return out


LIGHT = light_rows()


def targets() -> dict:
    t = {}
    for (x, y) in CELLS:
        if x == 20:
            continue
        base = MEANS[x]
        # the grain: slow swell along the column, a break between rows 30 and 31
        phase = 40 if y >= 31 else 0
        swell = 0.55 * smooth_noise(x * 7 + phase, y, 5.0) + 0.25 * smooth_noise(x * 13 + 3, y + phase, 2.0)
        k = 1.0 + 0.28 * swell + 0.05 * noise(x, y)
        if x == 8:
            k = 1.0 + 0.12 * swell
            if y in (4, 5, 6, 24, 25, 26):
                k = 1.45
        for kx, ys, lo, hi in KNOTS:
            if x == kx and y in ys:
                k = (lo + hi) / 2 / base[1]
        if x in STREAKS:
            k = (14.6 if (x, y) in LIGHT else 10.5) / base[1]
            for kx, ys, lo, hi in KNOTS:
                if x == kx and y in ys:
                    k = (lo + hi) / 2 / base[1]
        t[(x, y)] = tuple(clamp(v * k) for v in base)
    for (x, y), src in REPEAT.items():
        t[(x, y)] = t[src]
    # each column's targets keep the column's stated mean
    for x, m in MEANS.items():
        col = [(x, y) for y in range(45)]
        for i in range(3):
            have = sum(t[p][i] for p in col) / 45
            for p in col:
                v = list(t[p])
                v[i] = clamp(v[i] + m[i] - have)
                t[p] = tuple(v)
    return t


def paint() -> dict:
    target = targets()
    pool = palette(*(load(n) for n in OTHERS))
    a: dict = {}
    frozen = {}
    for i, c in enumerate(ROW20):
        frozen[(8 + i, 20)] = c
    for i, c in enumerate(ROW44):
        frozen[(8 + i, 44)] = c
    for i, c in enumerate(SHADOW):
        frozen[(20, 39 + i)] = c
    frozen.update({(8, 5): 0x35ef, (8, 26): 0x35ef, (17, 31): 0x2e9a, (14, 11): 0x0486, (19, 0): 0x0067})
    # the ends of the stated channel ranges: the rim's darkest and greyest browns, the grain's reddest,
    # the inner column's lightest
    # rows 1 and 2 of the rim and the inner column hold the colours stated three times there
    frozen.update({(8, 1): 0x18e9, (8, 2): 0x296c, (19, 1): 0x110b})
    # the rim's palest stretch
    frozen.update({(8, 4): c555(14, 14, 11), (8, 6): c555(15, 14, 12), (8, 24): c555(14, 14, 12),
                   (8, 25): c555(15, 15, 12)})
    frozen.update({(8, 40): c555(6, 5, 2), (8, 12): c555(8, 8, 7), (8, 30): c555(14, 10, 6),
                   (16, 22): c555(19, 9, 2), (19, 24): c555(20, 13, 8)})
    a.update(frozen)
    fixed_counts = {"grain": [(0x2216, 18), (0x2a58, 11), (0x1dd5, 9), (0x19b4, 8), (0x2637, 8), (0x2a78, 7),
                              (0x08a9, 5)],
                    "rim": [(0x296c, 2)], "inner": [(0x08a9, 2)]}
    regions = {"grain": GRAIN, "rim": RIM, "inner": INNER}
    n_free = {"rim": 20, "grain": 165, "inner": 25}
    start = dict(a)
    for _round in range(5):
        a = dict(start)
        used = set(frozen.values())
        for name, cells in regions.items():
            free = [p for p in cells if p not in frozen and p not in REPEAT]
            ok = OK[name]
            in_pool = lambda c: True
            out = quantise(free, target, n_free[name], lambda c, ok=ok, ip=in_pool: ok(c) and ip(c),
                           used=used - {0x08a9}, fixed=fixed_counts[name], prefer=pool,
                           weight=lambda p: WEIGHT.get(p, 1))
            a.update(out)
            used |= set(out.values())
        for p, src in REPEAT.items():
            a[p] = a[src]
        for p, (dr, dg, db) in NUDGE.items():
            r, g, b = channels(a[p])
            sign = -1 if r + g + b > 30 else 1
            a[p] = c555(r + sign * dr, g + sign * dg, b + sign * db)
        # row 32 repeats row 17 and row 33 row 18, steps included
        for (x, y) in NUDGE:
            if y in (17, 18) and (x, y + 15) not in NUDGE:
                a[(x, y + 15)] = a[(x, y)]
        # move the targets of each column by what its colours miss of the column's mean
        for x, m in MEANS.items():
            col = [(x, y) for y in range(45)]
            free = [p for p in col if p not in frozen]
            for i in range(3):
                miss = m[i] * 45 - sum(channels(a[p])[i] for p in col)
                for p in free:
                    v = list(target[p])
                    v[i] = clamp(v[i] + miss / len(free) * 0.8)
                    target[p] = tuple(v)
    return a, target, frozen, pool


def region_of(p) -> str:
    return "rim" if p[0] == 8 else "inner" if p[0] == 19 else "shadow" if p[0] == 20 else "grain"


def memo(fn):
    """fn of two arguments, each answer worked out once (the annealer asks
    for the same pairs millions of times)."""
    seen: dict = {}

    def cached(u, v):
        k = (u, v)
        r = seen.get(k)
        if r is None:
            r = seen[k] = fn(u, v)
        return r
    return cached


def fit(a: dict, target: dict, fixed: set, iterations: int, seed: int) -> Fit:
    groups = [[p for p in cells if p not in fixed] for cells in (RIM, GRAIN, INNER)]
    f = TermFit(a, groups, seed=seed)
    chans = [channels(c) for c in range(1 << 15)]
    for x, m in MEANS.items():
        col = [(x, y) for y in range(45)]
        for i in range(3):
            f.add_sum(col, lambda c, i=i: chans[c][i], (m[i] - 0.045) * 45, (m[i] + 0.045) * 45, 40.0,
                      f"col {x} ch {i}")
    for x, n in STREAKS.items():
        f.add_sum([(x, y) for y in range(45)], lambda c: chans[c][1] >= 13, n, n, 30.0, f"streak {x}")
    for x, ys, lo, hi in KNOTS:
        f.add_sum([(x, y) for y in ys], lambda c, lo=lo, hi=hi: not lo <= chans[c][1] <= hi, 0, 0, 30.0, "knot")
    for p in RIM:
        f.add_sum([p], lambda c, p=p: not rim_ok(c, p), 0, 0, 30.0, "rim rule")
    step = memo(distance)
    pairs = [((x, y), (x, y + 1)) for y in range(44) for x in range(8, 20)]
    f.add_pairs(pairs, step, 5.05 * 528, 5.145 * 528, 0.2, "steps")
    f.add_pairs([((x, 30), (x, 31)) for x in range(8, 20)], step, 16.05 * 12, 16.145 * 12, 1.0, "break")
    # a post stacked on another: its row 44 against the lower post's row 0
    f.add_pairs([((x, 44), (x, 0)) for x in range(8, 20)], step, 12.45 * 12, 12.545 * 12, 1.0, "joint")
    for y in range(44):
        if y != 30:
            f.add_pairs([((x, y), (x, y + 1)) for x in range(8, 20)], step, 0, 12.45 * 12, 1.0, f"step {y}")
    # each cell's cost and grain check per colour, worked out once (swaps
    # keep the colours there are)
    colours = set(f.col.values())
    in_grain = {p: region_of(p) == "grain" for p in f.col}
    ok = {p: {c: grain_ok(c, p) for c in colours} for p in f.col if in_grain[p]}
    f.movable = lambda p, q: (in_grain[p] and ok[p][f.col[q]] and ok[q][f.col[p]]) or not in_grain[p]
    costs = {p: {c: 0.02 * sum((u - v) ** 2 for u, v in zip(channels(c), target[p])) for c in colours}
             for p in f.col}
    f.cost = lambda p, c: costs[p][c]
    f.run(iterations)
    for p, c in f.col.items():
        a[p] = c
    return f


def fix_totals(a: dict, cells, ok, fixed: set) -> None:
    """Moves whole colours of the region a step at a time until its channel
    sums match its columns' stated means; counts stay as they are."""
    xs = sorted({p[0] for p in cells})
    goal = [round(sum(MEANS[x][i] for x in xs) * 45) for i in range(3)]
    inside = set(cells)
    for i in range(3):
        for _ in range(400):
            miss = goal[i] - sum(channels(a[q])[i] for q in cells)
            if miss == 0:
                break
            cnt = Counter(a.values())
            moved = False
            for c0 in sorted({a[q] for q in cells}, key=lambda c: (cnt[c], c)):
                where = [q for q in a if a[q] == c0]
                here = sum(1 for q in where if q in inside)
                if here == 0 or here > abs(miss):
                    continue
                if cnt[c0] > 3 * abs(miss) or any(q in fixed for q in where):
                    continue
                for stepped in (1, 2):
                    v = list(channels(c0))
                    v[i] += stepped if miss > 0 else -stepped
                    if not 0 <= v[i] <= 31 or here * stepped > abs(miss):
                        continue
                    c = c555(*v)
                    if c in cnt or c == 0 or not all(ok(c, q) for q in where):
                        continue
                    for q in where:
                        a[q] = c
                    moved = True
                    break
                if moved:
                    break
            if not moved:
                break
        print("totals", xs[0], i, goal[i] - sum(channels(a[q])[i] for q in cells))


def repaint() -> None:
    a, target, frozen, pool = paint()
    fixed = set(frozen) | set(REPEAT) | set(WEIGHT) | set(NUDGE)
    for p in CELLS:
        if p[0] == 20 or (p[1] in (1, 2)):
            fixed.add(p)
    target.update({p: channels(a[p]) for p in a if p not in target})
    ok = lambda c, p: OK[region_of(p)](c, p)
    kept = lambda: {p for p in a if a[p] in KEEP}                          # noqa: E731
    share(a, RIM, GRAIN, 12, ok, fixed | kept())
    share(a, INNER, GRAIN, 13, ok, fixed | kept())
    keep = KEEP
    swappable = set(fixed)
    fixed |= {p for p in CELLS if a[p] in keep}
    ok0 = ok
    ok = lambda c, p: ok0(c, p) and c not in keep
    limit_counts(a, RIM, 2, keep, ok, target, fixed, count_in=RIM)
    limit_counts(a, INNER, 2, keep, ok, target, fixed, count_in=INNER)
    grain_colours = lambda: {a[p] for p in GRAIN}
    for name, cells, n, cap in (("rim", RIM, 30, 2), ("inner", INNER, 35, 2)):
        tune_counts(a, cells, n, None, lambda c, p: ok(c, p) and c not in grain_colours(), target, frozen=fixed,
                    cap=cap, radius=2)
    share(a, RIM, GRAIN, 12, ok, fixed | kept())
    share(a, INNER, GRAIN, 13, ok, fixed | kept())
    shared = lambda: {p for p in GRAIN if a[p] in {a[q] for q in RIM + INNER}}
    tune_counts(a, GRAIN, 192, None, ok, target, frozen=fixed | shared(), cap=6, radius=2)
    outside_grain = lambda: sum(1 for c, k in Counter(a.values()).items() if k == 1 and c not in grain_colours())
    tune_counts(a, GRAIN, 192, 102 - outside_grain(), ok, target, frozen=fixed | shared(), whole=CELLS, cap=6,
                radius=2)
    for cells in (RIM, INNER, GRAIN):
        fix_totals(a, cells, ok, fixed)
    f = fit(a, target, swappable, 400000, 3)
    print("violations", f.violations()[:20])
    cnt = Counter(a.values())
    print(cnt.most_common(9), len(cnt), sum(1 for k in cnt.values() if k == 1),
          "outside pool", len(set(cnt) - pool))
    save("housewallwest1", a)
    # the east post is derived from this one (manifest "from": mirror)

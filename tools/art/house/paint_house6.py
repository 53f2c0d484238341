"""Paints draw_house6, the tall gabled house of room 24.

The material map (house6_layout.py) gives every stored position a kind and
a tone; a small balancing pass then gives each position one of the eight
colour families so that every family holds its stated number of pixels
(moving the positions that fit their next family best), and fit_counts
turns tones into the stated colours, darkest tone to darkest colour.
Run: cd tools && /usr/bin/python3 -m art paint_house6
"""
from __future__ import annotations

from collections import Counter

import numpy as np

from .house6_features import EXAMPLES, FEATURES, GLASS_RULES, KEEP, PANES, SCARCE
from .house6_layout import FIXED, H, W, layout
from ..kit.bgr555 import c555, channels, hexc, luma
from ..kit.pixart import Canvas, hash01, pick_colours, rule, spread_counts
from ..kit.colour_trades import lead_targets, leads, trade_to_counts
from ..kit.solve import fit_counts
from ..kit import paths


NEUTRAL = "r - g <= 1 and g - r <= 1 and r - b <= 1 and b - r <= 1 and g - b <= 1 and b - g <= 1"


def _largest(lo: int, hi: int) -> str:
    """Neutral colours whose largest channel lies in lo..hi, as a rule."""
    return " or ".join(f"{NEUTRAL} and {ch} >= {lo} and r <= {hi} and g <= {hi} and b <= {hi}" for ch in "rgb")


# The eight families, tested in this order.
FAMILIES = [
    ("near-black", "r <= 4 and g <= 4 and b <= 4"),
    ("blue-tinged grey", "b > r"),
    ("pane white", _largest(20, 25)),
    ("light grey", _largest(12, 19)),
    ("stone grey", _largest(5, 11)),
    ("warm grey", "r - b <= 2"),
    ("tan", "r - b >= 3 and r >= 17"),
    ("brown", "r - b >= 3 and r <= 16"),
]
# family: (pixels, values, main values with their pixels, colours painted
# by name in the layout, how many values hold a single pixel)
PLAN = {
    "near-black": (711, 21, {0x1084: 270, 0x0c63: 135, 0x0842: 59, 0x0421: 41, 0x0001: 5}, [0x1083], 3),
    "blue-tinged grey": (45, 18, {0x2508: 7, 0x2107: 6, 0x1483: 6}, [], 8),
    "pane white": (688, 17, {0x5ef7: 311, 0x6318: 186, 0x5ad6: 74, 0x56b5: 37, 0x6739: 2}, [0x5294], 3),
    "light grey": (235, 23, {0x318c: 36, 0x4e73: 27, 0x4631: 24, 0x4210: 23, 0x3def: 22}, [0x4a52], 6),
    "stone grey": (2894, 22, {0x2529: 557, 0x2108: 447, 0x14a5: 378, 0x18c6: 370, 0x1ce7: 359, 0x294a: 286}, [0x1085],
                   1),
    "warm grey": (291, 23, {0x0c85: 50, 0x10a6: 47, 0x14c7: 41, 0x18e8: 32, 0x1d09: 32}, [0x254b], 5),
    "tan": (2786, 92, {0x31d1: 221, 0x3a34: 202, 0x3e55: 192, 0x35f2: 166, 0x3613: 141, 0x3635: 103},
            [0x3e77, 0x3e76, 0x4297, 0x4277, 0x25b2, 0x4276, 0x3a13, 0x3a56, 0x3a55, 0x3214, 0x2df3,
             0x31f3, 0x29b1, 0x2dd2, 0x25b1], 14),
    "brown": (3066, 128, {0x2db0: 218, 0x10eb: 155, 0x110c: 124, 0x150c: 103, 0x29b0: 98, 0x298f: 98},
              [0x258f, 0x2190, 0x194f, 0x0886, 0x192c, 0x1d4f, 0x14ea, 0x0cca, 0x192d, 0x0865,
               0x0885, 0x0cc9, 0x194e, 0x152d], 18),
}
NAMES = [f for f, _ in FAMILIES]
BIG = 1e6


def band(t, lo, hi):
    return max(0.0, lo - t) + max(0.0, t - hi)


def costs(kind: str, t: float) -> list[float]:
    """Cost of painting a position of this kind and tone in each family."""
    c = [BIG] * 8
    if kind == "B":
        c[1] = 0
    elif kind == "W":
        c[6] = 4 * max(0.0, 0.55 - t)
        c[7] = 4 * max(0.0, t - 0.55)
        c[0] = 0.8 + 10 * max(0.0, t - 0.04)
        c[5] = 0.9 + t
    elif kind == "S":
        c[4] = 4 * band(t, 0.12, 0.58)
        c[0] = 0.3 + 6 * max(0.0, t - 0.1)
        c[3] = 0.35 + 6 * max(0.0, 0.6 - t)
        c[5] = 0.3 + 2 * band(t, 0.1, 0.45)
        c[7] = 2.0
    elif kind == "G":
        c[2] = 4 * max(0.0, 0.78 - t)
        c[3] = 0.1 + 4 * band(t, 0.3, 0.8)
        c[4] = 0.3 + 6 * max(0.0, t - 0.3)
        c[0] = 0.5 + 8 * max(0.0, t - 0.06)
    elif kind == "H":
        c[3] = 3 * band(t, 0.4, 0.82)
        c[2] = 0.2 + 3 * max(0.0, 0.82 - t)
        c[4] = 0.2 + 4 * max(0.0, t - 0.4)
        c[0] = 1 + 6 * t
    elif kind == "D":
        c[0] = 2 * max(0.0, t - 0.1)
        c[5] = 0.2 + t
        c[7] = 0.35 + t
        c[4] = 0.6 + t
    return c


def balance(cells, kinds, tones, want):
    """Families for the cells with exactly `want` positions each: start from
    each cell's cheapest family, then move cells along the cheapest chains
    of families until every count is met."""
    cost = np.array([costs(kinds[p], tones[p]) for p in cells])
    fam = cost.argmin(axis=1)
    want = np.array(want)
    while True:
        have = np.bincount(fam, minlength=8)
        over, under = np.where(have > want)[0], np.where(have < want)[0]
        if len(over) == 0:
            return fam
        cur = cost[np.arange(len(cells)), fam]
        edge = np.full((8, 8), BIG)
        pick = np.zeros((8, 8), dtype=int)
        for f in range(8):
            idx = np.where(fam == f)[0]
            if len(idx) == 0:
                continue
            delta = cost[idx] - cur[idx, None]
            k = delta.argmin(axis=0)
            edge[f] = np.maximum(delta[k, np.arange(8)], 1e-9)
            pick[f] = idx[k]
        dist = np.full(8, BIG)
        prev = np.full(8, -1)
        dist[over] = 0
        for _ in range(8):
            for f in range(8):
                for g in range(8):
                    if f != g and edge[f, g] < BIG / 2 and dist[f] + edge[f, g] < dist[g] - 1e-12:
                        dist[g], prev[g] = dist[f] + edge[f, g], f
        g = under[np.argmin(dist[under])]
        assert dist[g] < BIG / 2, "families cannot be balanced"
        path = []
        while prev[g] >= 0:
            path.append((prev[g], g))
            g = prev[g]
        for f, g in reversed(path):
            idx = np.where(fam == f)[0]
            i = idx[(cost[idx, g] - cost[idx, f]).argmin()]
            fam[i] = g


def family_of(c: int) -> str:
    f = _FAMILY.get(c)
    if f is None:
        f = _FAMILY[c] = next(n for n, r in FAMILIES if _RULES[n](c))
    return f


def in_a_family(c: int) -> bool:
    k = _IN_A_FAMILY.get(c)
    if k is None:
        k = _IN_A_FAMILY[c] = any(_RULES[n](c) for n in NAMES)
    return k


_RULES = {n: rule(r) for n, r in FAMILIES}
# the rules are fixed, so each colour's answers are worked out once
_FAMILY: dict = {}
_IN_A_FAMILY: dict = {}


def palette(name, used):
    """(colour, pixels) for a family: its main values, the colours named in
    the layout, and further values near the same ramp."""
    pixels, values, main, named, singles = PLAN[name]
    def pred(c):
        return family_of(c) == name if in_a_family(c) else False

    for c in list(main) + named:
        assert pred(c), (name, hexc(c))
    anchors = sorted(list(main) + named, key=luma)
    extra = values - len(main) - len(named)
    targets = []
    for i in range(extra):
        u = (i + 0.5) / extra * (len(anchors) - 1)
        a, b = anchors[int(u)], anchors[min(int(u) + 1, len(anchors) - 1)]
        k = u - int(u)
        ca, cb = channels(a), channels(b)
        targets.append(c555(*[round(x + (y - x) * k) for x, y in zip(ca, cb)]))
    lo_luma = luma(0x0001)
    ok = lambda c: pred(c) and luma(c) > lo_luma and luma(c) < luma(0x6739) and max(channels(c)) <= 25
    picks = pick_colours(ok, extra, exclude=set(used) | set(main) | set(named), near=targets)
    rest = pixels - sum(main.values())
    hi = min(v for c, v in main.items() if v > 5) - 1
    counts = spread_counts(rest, len(named) + extra, hi=hi, lo=2 if len(named) + extra > singles else 1,
                           fixed=[1] * singles, seed=len(name))
    others = named + picks
    # named colours take the larger counts; the singles fall to the picks
    out = dict(main)
    for c, k in zip(others, counts):
        out[c] = k
    return out


def paint():
    m = layout()
    cells = sorted(p for p in m.stored if p not in FIXED)
    want = []
    pal = {}
    used = set()
    for name, _ in FAMILIES:
        pal[name] = palette(name, used)
        used |= set(pal[name])
    fixed_in = Counter()
    for p, c in FIXED.items():
        fixed_in[family_of(c)] += 1
    want = [PLAN[n][0] - fixed_in[n] for n in NAMES]
    fam = balance(cells, m.kind, m.tone, want)
    cv = Canvas(W, H)
    for p, c in FIXED.items():
        cv.set(p[0], p[1], c)
    for k, name in enumerate(NAMES):
        pos = {cells[i]: m.tone[cells[i]] for i in np.where(fam == k)[0]}
        counts = Counter(pal[name])
        for p, c in FIXED.items():
            if c in counts:
                counts[c] -= 1
        fit_counts(cv, pos, [(c, v) for c, v in counts.items() if v > 0])
    return cv, pal


def box_cells(boxes) -> list:
    return [(x, y) for x0, x1, y0, y1 in boxes for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)]


def lead_features(cv: Canvas) -> None:
    """Each feature in turn takes its main colours, commonest first, by
    trading colours with cells outside the features settled so far, after the
    doorway and the doorstep have taken the colours named for them. Every
    colour keeps its count."""
    frozen = set(FIXED) | set(box_cells(KEEP))
    allows = lambda p, c: p not in frozen
    # a colour fits a cell as near as it comes to the cell's neighbours as
    # first painted, in lightness and in family
    first = dict(cv.px)
    around = {}
    for (x, y) in first:
        near = [first[q] for q in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1),
                                   (x - 1, y - 1), (x + 1, y - 1), (x - 1, y + 1), (x + 1, y + 1)) if q in first]
        around[(x, y)] = (sum(luma(c) for c in near) / len(near), Counter(family_of(c) for c in near), len(near))

    def fit(p, c):
        mean, fams, n = around[p]
        return abs(luma(c) - mean) + 40.0 * (1 - fams[family_of(c)] / n) + 0.5 * hash01(p[0], p[1], 61)

    def kin(a, b):
        """Alike enough to stand in for each other: both wood (tan or brown)
        or of one family, and near in lightness."""
        wood = ("tan", "brown")
        fa, fb = family_of(a), family_of(b)
        return (fa == fb or fa in wood and fb in wood) and abs(luma(a) - luma(b)) <= 6

    # the doorway's and the doorstep's named colours first, each placed once
    # outside the features and kept there
    features = {p for f in FEATURES for p in box_cells(f[1])}
    for areas, colours in EXAMPLES:
        region = [p for p in box_cells(areas) if p in cv.px and p not in features and p not in frozen]
        pool = [p for p in sorted(cv.px) if p not in set(region) and p not in frozen]
        area = [p for p in box_cells(areas) if p in cv.px]
        for c in colours:
            if not any(cv.px[p] == c for p in area):
                trade_to_counts(cv.px, region, pool, {c: 1}, len(region), allows=allows, fit=fit)
            frozen.add(next(p for p in area if cv.px[p] == c))
    panes = set(box_cells(PANES))
    settled = set()
    done = []
    for k, (name, areas, text, order) in enumerate(FEATURES):
        where = rule(text)
        # colours later features lead with are not spent as filling here
        reserved = frozenset(c for f in FEATURES[k + 1:] for c in f[3]) - set(order)
        region = [p for p in box_cells(areas) if p in cv.px]
        inside = set(region)
        glass = set() if text in GLASS_RULES else panes
        pool = [p for p in sorted(cv.px) if p not in settled and p not in inside and p not in frozen
                and p not in glass]
        targets = lead_targets(cv.px, region, pool, order, where, least=name in SCARCE, reserved=reserved)
        assert targets, name
        trade_to_counts(cv.px, region, pool, targets[0], targets[1], where, allows=allows, reserved=reserved,
                        fit=fit)
        settled |= inside
        done.append((name, region, order, where))
    for name, region, order, where in done:
        assert leads(cv.px, region, order, where), name


# The right horseshoe frame and the right half of the lower beam band are
# painted as the left ones moved 38 columns: more than four in five of their
# pixels stay within one step of the pixel 38 to the left.
ECHOES = [(57, 74, 114, 128), (56, 75, 104, 116)]


def echo_right(cv: Canvas) -> None:
    """After the features have traded colours, the right halves swap colours
    among their own cells (cells of the same features only, so no feature's
    counts move) until enough of them are near their left partners again."""
    frozen = set(FIXED) | set(box_cells(KEEP))
    member = {}
    for name, areas, _, _ in FEATURES:
        for p in box_cells(areas):
            member.setdefault(p, []).append(name)

    def near(a, b):
        return a is not None and b is not None and all(abs(u - v) <= 1 for u, v in zip(channels(a), channels(b)))

    def ok(p):
        return near(cv.get(*p), cv.get(p[0] - 38, p[1]))

    for box in ECHOES:
        cells = [p for p in box_cells([box]) if p in cv.px and p not in frozen]
        want = len([p for p in box_cells([box]) if p in cv.px]) * 4 // 5 + 1
        have = sum(ok(p) for p in box_cells([box]) if p in cv.px)
        for p in cells:
            if have >= want:
                break
            if ok(p):
                continue
            left = cv.get(p[0] - 38, p[1])
            for q in cells:
                if q == p or member.get(q) != member.get(p) or not near(cv.get(*q), left):
                    continue
                before = ok(q)
                cv.px[p], cv.px[q] = cv.px[q], cv.px[p]
                if ok(q) or not before:
                    have += 1 + ok(q) - before
                    break
                cv.px[p], cv.px[q] = cv.px[q], cv.px[p]
        assert have >= want, (box, have, want)


def repaint():
    cv, pal = paint()
    lead_features(cv)
    echo_right(cv)
    cv.save(paths.target("house", "house6.png"))
    print(cv.stats())

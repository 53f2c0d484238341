"""Paints draw_table3: the large carved table in grey stone seen from
above, olive scroll carvings in its four quarters, a paler olive rosette
around a lit candle in the middle, and the dark feet and shadow below the
near rim.

The parts come from table_layout.py; the named pixels (rims, flame,
candle, outlines) are laid cell by cell, the rest is shaded from tones and
fitted to the stated colour counts: the greys by darkness, the carvings by
how deep each cell lies in its band.

Run: cd tools && /usr/bin/python3 -m art paint_table3
"""
from __future__ import annotations

from collections import Counter

from ..kit.grain import noise, smooth_noise
from ..kit.bgr555 import c555, channels, luma
from ..kit.pixart import Canvas, span, spread_counts
from ..kit.solve import fit_counts
from .table_layout import ROWS, parts
from ..kit.colour_trades import trade
from ..kit import paths

OLIVE_CELLS = next(f["pixels"] for f in paths.stated("furniture", "draw_table3")["families"] if f["name"] == "olive")
# olives the carvings must hold: the upper bands, their outlines, the strongest
# olive of the side bands, the lower carvings and their shaded and pale edges
CARVING_OLIVES = [0x2650, 0x2a51, 0x2610, 0x1e0e, 0x0883, 0x0ce5, 0x2e72, 0x262f, 0x2630, 0x260f,
                  0x220f, 0x25f0, 0x0ca4, 0x04a3, 0x14e6, 0x3e30, 0x3630]
ROSETTE_OLIVES = [0x3610, 0x360f, 0x3a31, 0x31ce]


def family(c: int) -> str:
    r, g, b = channels(c)
    if max(r, g, b) - min(r, g, b) <= 1:
        return "grey"
    if r >= 22 and g >= 22 and b <= min(r, g) - 2:
        return "pale"
    return "olive"


def named() -> dict:
    n = {}

    def row(x0, y, cs):
        for i, c in enumerate(cs):
            n[(x0 + i, y)] = c

    def col(x, y0, cs):
        for i, c in enumerate(cs):
            n[(x, y0 + i)] = c
    # the ragged edge and the back rim
    for x in ROWS[0]:
        n[(x, 0)] = [0x0021, 0x0421, 0x0c63][int(3 * (noise(x, 0) + 1) / 2.001)]
    for x in ROWS[1]:
        n[(x, 1)] = [0x0421, 0x0c63, 0x0021][int(3 * (noise(x, 1) + 1) / 2.001)]
    n[(8, 0)] = n[(28, 0)] = 0x0863
    row(41, 1, [0x18c6] * 3)
    row(1, 2, [0x0021, 0x0421, 0x0c63])
    row(54, 2, [0x0c63, 0x0421, 0x0021, 0x0421, 0x0021])
    row(18, 2, [0x18c6, 0x0421, 0x1ce7])
    for x in (38, 46, 53):
        n[(x, 2)] = 0x2108
    n[(22, 2)] = 0x56b5
    n[(54, 3)], n[(56, 4)], n[(57, 5)], n[(58, 6)] = 0x18c6, 0x0421, 0x2108, 0x1ce7
    col(1, 6, [0x5294, 0x5294, 0x4631, 0x3def])
    col(1, 10, [0x0842, 0x0c63, 0x1084, 0x14a5, 0x18c6, 0x1ce7, 0x18c6, 0x14a5, 0x1ce7])
    n[(0, 11)] = n[(0, 16)] = 0x0021
    n[(57, 10)] = 0x18c6
    col(58, 6, [0x1ce7, 0x1084, 0x14a5, None, 0x18c6, 0x1ce7, 0x1ce7])
    n.pop((58, 9))
    col(58, 13, [0x2108, 0x2529, 0x294a, 0x2d6b, 0x318c, 0x2d6b, 0x294a, 0x2529, 0x2d6b, 0x318c, 0x39ce,
                 0x35ad, 0x318c])
    n[(59, 7)], n[(59, 10)] = 0x0021, 0x0421
    # the dark bar, the hollow of the left curl, the knob's ring
    row(27, 10, [0x1ce7, 0x1106, 0x10e5, 0x1106, 0x1ce7])
    row(27, 11, [0x10e5, 0x1ce7, 0x1106, 0x10e5, 0x1106])
    n[(12, 15)] = 0x0421
    row(45, 9, [0x0482, 0x08c5, 0x0040, 0x08c5, 0x0482])
    n[(46, 10)], n[(45, 16)] = 0x0842, 0x0421
    row(45, 17, [0x0c63, 0x0842, 0x0c63, 0x0842, 0x0c63])
    row(46, 18, [0x0842, 0x0c63, 0x0842])
    row(19, 14, [0x1ce7, 0x2108, 0x1ce7])
    row(38, 14, [0x198a, 0x1526, 0x18c6])
    n[(29, 12)], n[(29, 15)], n[(30, 15)] = 0x0862, 0x2108, 0x2108
    # the flame and the candle
    for (x, y), c in {(30, 16): 0x4273, (29, 17): 0x3a72, (30, 17): 0x4ef6, (29, 18): 0x4f39,
                      (30, 18): 0x473a, (29, 19): 0x5f7b, (30, 19): 0x5b7b, (29, 20): 0x537b,
                      (30, 20): 0x4718, (29, 21): 0x577c, (31, 18): 0x4a73}.items():
        n[(x, y)] = c
    col(29, 22, [0x5339, 0x4ad6, 0x3eb4, 0x46d6, 0x4210, 0x4a52])
    col(30, 21, [0x32b4, 0x2e72, 0x2a51, 0x3653, 0x3a73, 0x318c, 0x35ad])
    col(31, 19, [0x218c, 0x216a, 0x1529, 0x1d6b])
    n[(31, 28)] = 0x1084
    # side rims of the middle rows
    col(1, 19, [0x1ce7, 0x2108, 0x18c6])
    n[(1, 25)], n[(1, 26)], n[(1, 34)] = 0x2108, 0x1ce7, 0x18c6
    for y in (29, 30, 31, 32, 33, 36):
        n[(0, y)] = 0x1084 if y % 2 else 0x0c63
    for y in span(28, 31):
        n[(1, y)], n[(2, y)], n[(3, y)] = 0x5294, 0x4a52, 0x4a52
    row(15, 26, [0x0c63, 0x0442, 0x0c63])
    row(2, 34, [0x14a5, 0x1084])
    col(58, 26, [0x0842, 0x0c63, 0x1ce7, 0x1ce7, 0x2108, 0x1ce7, 0x2108, 0x1ce7, 0x2108, 0x1ce7, 0x1ce7])
    n[(56, 27)] = 0x1084
    # the lower rims
    col(1, 37, [0x4e73, 0x4e73, 0x3def, 0x3def, 0x5294, 0x6318, 0x6318, 0x5ad6, 0x5294, 0x4a52, 0x4210,
                0x39ce, 0x2d6b])
    n[(0, 37)], n[(0, 38)] = 0x2108, 0x0c63
    n[(57, 41)] = 0x4e73
    n[(57, 39)] = n[(57, 40)] = n[(57, 47)] = 0x18c6
    col(57, 46, [0x2529, None, 0x1ce7])
    n.pop((57, 47 - 0))
    n[(57, 47)] = 0x18c6
    n[(56, 49)] = 0x1084
    n[(58, 37)], n[(58, 39)] = 0x1ce7, 0x0842
    for y in (38, 44, 45, 46, 48):
        n[(58, y)] = 0x0c63
    n[(58, 40)], n[(59, 40)] = 0x0001, 0x0021
    n[(39, 40)], n[(38, 41)], n[(38, 42)], n[(37, 43)], n[(39, 43)] = 0x0c63, 0x14e9, 0x0482, 0x04a3, 0x0061
    row(15, 47, [0x10a4, 0x0ce5, 0x0ca4])
    row(25, 47, [0x0041] * 3)
    row(31, 47, [0x0421, 0x04a3, 0x04a3, 0x0483, 0x0883])
    n[(23, 49)], n[(24, 49)] = 0x254b, 0x1908
    row(50, 49, [0x0421] * 3)
    # the shadow's light ends, the feet, the flecks
    n[(2, 50)], n[(1, 50)], n[(3, 50)], n[(55, 50)] = 0x318c, 0x2108, 0x2108, 0x294a
    col(3, 53, [0x18c6, 0x294a, 0x39ce, 0x3def, 0x318c, 0x1ce7])
    row(3, 59, [0x0421, 0x0c63, 0x0c63])
    n[(26, 54)], n[(24, 54)], n[(34, 54)], n[(35, 54)] = 0x1569, 0x14a5, 0x1084, 0x1ce7
    n[(50, 53)] = 0x0421
    n[(54, 54)], n[(54, 55)] = 0x0842, 0x0421
    n[(41, 55)], n[(44, 55)], n[(0, 56)] = 0x0021, 0x0001, 0x0021
    return n


TOP10 = {0x39ce: 221, 0x3def: 207, 0x35ad: 169, 0x4210: 144, 0x318c: 141, 0x2d6b: 112, 0x4631: 103,
         0x294a: 102, 0x2529: 85, 0x0c63: 81}
SHADOW = {0x0421: 34, 0x0c63: 34, 0x1084: 10, 0x0842: 9, 0x18c6: 9, 0x1ce7: 5, 0x14a5: 3, 0x0020: 1}
MIDDLE_FOOT = {0x0421: 10, 0x0020: 9, 0x0c63: 6, 0x0040: 6, 0x0041: 5}
RIGHT_FOOT = {0x18c6: 9, 0x14a5: 2, 0x10a4: 2}


def grow_olive(part: dict, fixed: dict) -> None:
    """Widens or narrows the carvings by their edge cells until the olive
    cells number exactly OLIVE_CELLS."""
    def olive_cells():
        return sum(1 for q, p in part.items() if (q in fixed and family(fixed[q]) == "olive")
                   or (q not in fixed and p in ("carving", "rosette", "shade", "oliveFoot")))
    n = olive_cells()
    edge = sorted((q for q, p in part.items() if p == "top" and q not in fixed and any(
        part.get((q[0] + dx, q[1] + dy)) == "carving" for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))),
        key=lambda q: noise(q[0] * 5, q[1]))
    while n < OLIVE_CELLS:
        part[edge.pop()] = "carving"
        n += 1
    inner = sorted((q for q, p in part.items() if p == "carving" and q not in fixed and any(
        part.get((q[0] + dx, q[1] + dy)) == "top" for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))),
        key=lambda q: noise(q[0] * 5, q[1]))
    while n > OLIVE_CELLS:
        part[inner.pop()] = "top"
        n -= 1


# the lower carvings' commonest olives, in order, and how many cells each takes
LOWER_COMMONEST = {0x2610: 17, 0x2630: 15, 0x260f: 13, 0x220f: 12, 0x25f0: 11}


def gather_lower(cv: Canvas, lower: list, upper: list) -> None:
    """Brings every cell of the lower carvings' commonest olives into the
    lower carvings, trading each with a lower cell of the nearest other
    olive, and sends surplus cells of the other olives up, so that within the
    lower carvings those olives lead in their order; counts are kept."""
    def trade(a, others):
        b = min(others, key=lambda b: (abs(luma(cv.px[b]) - luma(cv.px[a])), b))
        cv.px[a], cv.px[b] = cv.px[b], cv.px[a]
    for a in [q for q in upper if cv.px[q] in LOWER_COMMONEST]:
        trade(a, [b for b in lower if cv.px[b] not in LOWER_COMMONEST])
    cap = min(LOWER_COMMONEST.values()) - 1
    while True:
        have = Counter(cv.px[q] for q in lower)
        over = [c for c, k in have.items() if c not in LOWER_COMMONEST and k > cap]
        if not over:
            break
        a = next(q for q in lower if cv.px[q] == over[0])
        trade(a, [b for b in upper if cv.px[b] not in LOWER_COMMONEST and have[cv.px[b]] < cap])


def with_colours(cols: list, must: list, taken: set) -> list:
    """The palette `cols` with each colour of `must` (not `taken` already)
    in place of the free colour nearest it in lightness, sorted dark to light."""
    cols = list(cols)
    keep = set(must)
    for c in must:
        if c in cols or c in taken:
            continue
        i = min((i for i, k in enumerate(cols) if k not in keep), key=lambda i: abs(luma(cols[i]) - luma(c)))
        cols[i] = c
    return sorted(cols, key=lambda c: (luma(c), c))


def olive_pool(d_lo, d_hi, lo, hi, exclude):
    out = []
    for L in range(lo, hi + 1):
        for dr in (-2, -1, 0, 1, 2):
            r, g = L + dr, L
            for d in range(d_lo, d_hi + 1):
                if d > 2 + (L * 2) // 3:
                    continue
                b = max(r, g) - d
                if 0 <= r < 22 and 0 <= b and g < 32:
                    c = c555(r, g, b)
                    if c not in exclude and family(c) == "olive":
                        out.append(c)
    return sorted(set(out), key=lambda c: (luma(c), c))


def paint() -> Canvas:
    part = parts()
    fixed = {q: c for q, c in named().items() if c is not None and q in part}
    cv = Canvas(60, 60)
    for q, c in fixed.items():
        cv.set(*q, c)
    free = [q for q in part if q not in fixed]
    # -- the feet and the shadow: dark greys, near-blacks and dark olives
    def placed(c, cells=None):
        return sum(1 for q, v in fixed.items() if v == c and (cells is None or q in cells))
    shadow = [q for q in free if part[q] == "shadow"]
    cnt = {c: n - placed(c, {q for q in part if part[q] == "shadow"}) for c, n in SHADOW.items()}
    fit_counts(cv, {q: smooth_noise(q[0] / 3.0, q[1], 1.0) + 0.3 * noise(*q) for q in shadow},
               list(cnt.items()))
    mid = [q for q in free if part[q] == "foot" and 21 <= q[0] <= 38]
    right = [q for q in free if part[q] == "foot" and 47 <= q[0] <= 54]
    left = [q for q in free if part[q] == "foot" and q[0] <= 11]
    mcount = dict(MIDDLE_FOOT)
    rest = len(mid) - sum(mcount.values())
    for c, k in zip([0x0842, 0x0461, 0x0441, 0x0862, 0x0061, 0x0882, 0x1084, 0x0c83, 0x0481, 0x0442],
                    spread_counts(rest, 10, hi=4)):
        mcount[c] = mcount.get(c, 0) + k
    fit_counts(cv, {q: -(q[1] - 54) * 0.2 + 0.5 * noise(*q) for q in mid}, list(mcount.items()))
    rcount = dict(RIGHT_FOOT)
    rest = len(right) - sum(rcount.values())
    for c, k in zip([0x0c63, 0x0421, 0x0842, 0x0040, 0x0441, 0x0041, 0x0061, 0x0862], spread_counts(rest, 8, hi=3)):
        rcount[c] = k
    fit_counts(cv, {q: (1.0 if q[0] <= 50 else 0) + 0.3 * noise(*q) for q in right}, list(rcount.items()))
    lcount = {}
    for c, k in zip([0x0421, 0x0461, 0x0481, 0x0882, 0x0c83, 0x1107, 0x10c5, 0x0ca4, 0x14a5, 0x18c6, 0x2108,
                     0x2529, 0x1ce7], spread_counts(len(left), 13, hi=6)):
        lcount[c] = k
    fit_counts(cv, {q: (1.5 if q[0] in (2, 4) else 0) - 0.1 * q[0] + 0.3 * noise(*q) for q in left},
               list(lcount.items()))
    # -- the carvings and the rosette: olive, many close shades
    fixed = dict(cv.px)
    grow_olive(part, fixed)
    free = [q for q in part if q not in fixed]
    done = set(cv.px)
    used = Counter(cv.px.values())
    olive_used = {c for c in used if family(c) == "olive"}
    carv = [q for q in free if q not in done and part[q] in ("carving", "shade")]
    ros = [q for q in free if q not in done and part[q] == "rosette"]
    want_olive = 296 - len(olive_used)
    n_ros = 70
    n_carv = want_olive - n_ros
    carv_pool = olive_pool(3, 8, 2, 19, olive_used)

    def spread(pool, n):
        return [pool[round(i * (len(pool) - 1) / (n - 1))] for i in range(n)]

    def depth(q, kinds):
        x, y = q
        k = sum(1 for dx in (-1, 0, 1) for dy in (-1, 0, 1) if part.get((x + dx, y + dy)) in kinds)
        return k / 9.0
    ccols = with_colours(spread(carv_pool, n_carv), CARVING_OLIVES, olive_used)
    ccounts = dict(zip(ccols, bell_counts(len(carv), n_carv)))
    for c, k in LOWER_COMMONEST.items():
        give = k - ccounts[c]
        while give > 0:
            d = max((d for d in ccounts if d not in LOWER_COMMONEST), key=lambda d: ccounts[d])
            ccounts[d] -= 1
            ccounts[c] += 1
            give -= 1
    fit_counts(cv, {q: depth(q, ("carving",)) + 0.35 * smooth_noise(q[0] / 2.0, q[1] / 2.0, 1.0)
                    + 0.2 * noise(*q) - (0.8 if q[1] >= 50 else 0) for q in carv},
               list(ccounts.items()))
    gather_lower(cv, [q for q in carv if 37 <= q[1] <= 48], [q for q in carv if not 37 <= q[1] <= 48])
    ros_pool = olive_pool(2, 4, 9, 20, olive_used | set(ccols))
    rcols = with_colours(spread(ros_pool, n_ros), ROSETTE_OLIVES, olive_used | set(ccols))
    fit_counts(cv, {q: depth(q, ("rosette",)) + 0.3 * noise(*q) for q in ros},
               list(zip(rcols, sorted_counts(len(ros), n_ros))))
    # -- the greys: table top, rims, knob, hollows and outlines
    grey_cells = [q for q in free if q not in cv.px]
    used = Counter(cv.px.values())
    greys_named = {c for c in used if family(c) == "grey"}
    counts = {c: n - used.get(c, 0) for c, n in TOP10.items()}
    cands = sorted({c555(v, v, v) for v in span(1, 24)} | {c555(v + 1, v, v) for v in span(6, 20)}
                   | {c555(v, v + 1, v) for v in span(6, 20)})
    have = greys_named | set(TOP10)
    extra_new = [c for c in sorted(cands, key=lambda c: abs(luma(c) - 12)) if c not in have][:56 - len(have)]
    extra = sorted(set(extra_new) | (greys_named - set(TOP10)))
    extra = [c for c in extra if c not in (0x0001, 0x0020, 0x0021, 0x0421, 0x0442, 0x0862, 0x0863)]

    def grey_tone(q):
        x, y = q
        p = part[q]
        base = {"edge": -3, "dark": -2.0, "knob": 0.2, "rim": 0.6, "top": 0.0}.get(p, 0)
        if p == "rim" and (x >= 58 or y == 49 or (x <= 1 and 10 <= y <= 26)):
            base = -1.0
        return base + 0.45 * smooth_noise(x / 3.0, y / 3.0, 1.0) + 0.15 * noise(x, y) - 0.01 * y
    tones = {q: grey_tone(q) for q in grey_cells}
    # the outlines, hollows and dark rims take the dark greys, the stone the light ones
    dark = [q for q in grey_cells if tones[q] < -0.6]
    light = [q for q in grey_cells if tones[q] >= -0.6]
    dark_x = [c for c in extra if max(channels(c)) <= 8]
    light_x = [c for c in extra if max(channels(c)) > 8]
    dcounts = {0x0c63: counts.pop(0x0c63)}
    for c, k in zip(dark_x, spread_counts(len(dark) - dcounts[0x0c63], len(dark_x), hi=40)):
        dcounts[c] = k
    for c, k in zip(sorted(light_x, key=lambda c: -abs(luma(c) - 13)),
                    spread_counts(len(light) - sum(counts.values()), len(light_x), hi=60)):
        counts[c] = k
    fit_counts(cv, {q: tones[q] for q in dark}, list(dcounts.items()))
    fit_counts(cv, {q: tones[q] for q in light}, list(counts.items()))
    unmirror(cv, part, set(fixed), MIRROR_SAME)
    return cv


MIRROR_SAME = 188   # cells whose mirror about the middle holds the same colour


def mirrored(cv: Canvas) -> int:
    return sum(1 for (x, y), c in cv.px.items() if cv.px.get((59 - x, y)) == c)


def unmirror(cv: Canvas, part: dict, fixed: set, want: int) -> None:
    """The carving is drawn free-hand, not mirrored: where too many cells
    match their mirror, swap one with a nearby cell of the same part."""
    cells = sorted(cv.px, key=lambda q: noise(q[0] * 7, q[1] * 3))
    for q in cells:
        if mirrored(cv) <= want:
            break
        m = (59 - q[0], q[1])
        if q in fixed or cv.px.get(m) != cv.px[q]:
            continue
        for r in sorted((r for r in cv.px if r not in fixed and part[r] == part[q] and r != m
                         and family(cv.px[r]) == family(cv.px[q])),
                        key=lambda r: abs(r[0] - q[0]) + abs(r[1] - q[1]))[:12]:
            before = mirrored(cv)
            cv.px[q], cv.px[r] = cv.px[r], cv.px[q]
            if mirrored(cv) < before and mirrored(cv) >= want:
                break
            cv.px[q], cv.px[r] = cv.px[r], cv.px[q]
    assert mirrored(cv) == want, mirrored(cv)


def bell_counts(cells: int, n: int, width: float = 0.22) -> list[int]:
    """Counts for n colours ordered dark to light: most cells take the middle
    shades, a few the darkest and lightest."""
    import math
    w = [math.exp(-((i - (n - 1) / 2) / (width * n)) ** 2) for i in range(n)]
    counts = [1] * n
    left = cells - n
    total = sum(w)
    for i in range(n):
        counts[i] += int(left * w[i] / total)
    i = 0
    order = sorted(range(n), key=lambda i: -w[i])
    while sum(counts) < cells:
        counts[order[i % n]] += 1
        i += 1
    return counts


def sorted_counts(cells: int, n: int) -> list[int]:
    base, extra = divmod(cells, n)
    return [base + (1 if i < extra else 0) for i in range(n)]


def place_named_colours(cv: Canvas) -> None:
    """The last step: the colours the description names for a region trade
    into it (colour_trades). A trade keeps each cell's family and leaves
    0x39ce, which the blue table is read against, and the cells that match
    their mirror image where they are."""
    def mirror_free(q):
        m = (59 - q[0], q[1])
        return cv.px.get(m) is None or cv.px[m] != cv.px[q]

    def kin(p, d):
        if 0x39ce in (cv.px[p], cv.px[d]) or (59 - p[0], p[1]) == d:
            return False
        for q, new in ((p, cv.px[d]), (d, cv.px[p])):
            m = cv.px.get((59 - q[0], q[1]))
            if m is not None and (m == cv.px[q] or m == new):
                return False
        return True
    left = trade(cv.px, paths.stated("furniture", "draw_table3"), family, kin=kin, mix=True)
    print("figures the trades leave unmet:", left)


def repaint() -> None:
    cv = paint()
    place_named_colours(cv)
    print(cv.stats())
    fam = Counter()
    cols = {}
    for c in cv.px.values():
        fam[family(c)] += 1
        cols.setdefault(family(c), set()).add(c)
    print(fam, {k: len(v) for k, v in cols.items()})
    cv.save(paths.target("furniture", "table3.png"))

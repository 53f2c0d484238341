"""Settles the speckle of the timber house front (paint_house2.py).

The annealed front holds its stated counts but scatters its colours: a
dark pixel alone among light ones, a brown among tans. settle() swaps the
colours of two nearby positions of the same part when the swap makes the
part's neighbours more alike, so like colours gather into patches (stone
faces and joints, shingle runs, grain). A swap never changes what a stated
figure counts: both positions lie in the same part and in the same stated
rectangles (so every rectangle keeps its colours), neither is a fixed or
named cell nor lies in the doorway's drawn grid, and every 2 x 2 block
keeps the class its map states.
"""
from __future__ import annotations

import random

from ..kit.bgr555 import distance
from ..kit.solve import metropolis, schedule
from ..kit import paths


def _rects(node, out):
    """Every stated rectangle ("x": [a, b], "y": [c, d]) in a figure tree."""
    if isinstance(node, dict):
        x, y = node.get("x"), node.get("y")
        if isinstance(x, list) and isinstance(y, list) and len(x) == 2 and len(y) == 2 \
                and all(isinstance(v, int) for v in x + y):
            out.append((x[0], x[1], y[0], y[1]))
        for v in node.values():
            _rects(v, out)
    elif isinstance(node, list):
        for v in node:
            _rects(v, out)


def stated_areas(name="draw_house2"):
    """The stated rectangles of the picture, and the positions no swap may
    touch (drawn grids, joined areas, named cells)."""
    pics = paths.manifest("house")["pictures"]
    figs = next(p for p in pics if p["name"] == name)["figures"]
    rects = []
    _rects(figs, rects)
    keep, joined = set(), []
    for g in figs.get("rule_grid", []):
        x0, y0 = g["origin"]
        for j, row in enumerate(g["rows"]):
            for i in range(len(row)):
                keep.add((x0 + i, y0 + j))
    for c in figs.get("connected", []):
        for y in range(c["rows"][0], c["rows"][1] + 1):
            for x in range(c["columns"][0], c["columns"][1] + 1):
                keep.add((x, y))
        joined.append(tuple(c["at"]))
    for c in figs.get("cells", []):
        keep.add(tuple(c["at"]))
    return sorted(set(rects)), keep, joined


def settle(colours, lab, class_of, class_map, fixed, steps, grain=None, seed=3, radius=2, t0=2.0, t1=0.05, log=None):
    """Swaps colours of nearby positions (see the module's text); returns
    the new colours and how many swaps were kept. grain: part letter ->
    (weight of a difference to the left and right neighbours, to the
    neighbours above and below); runs of like colour form across the
    heavier weight."""
    grain = grain or {}
    rng = random.Random(seed)
    col = dict(colours)
    rects, keep, joined = stated_areas()
    # a joined area keeps its size: no position beside it takes its class
    area = set()
    for at in joined:
        todo = [at]
        while todo:
            p = todo.pop()
            if p in area or p not in col or class_of(col[p]) != class_of(col[at]):
                continue
            area.add(p)
            todo += [(p[0] + 1, p[1]), (p[0] - 1, p[1]), (p[0], p[1] + 1), (p[0], p[1] - 1)]
    beside = {(x + dx, y + dy) for (x, y) in area for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))} - area
    join_class = {class_of(col[at]) for at in joined}
    sig = {}
    for (x, y) in col:
        sig[(x, y)] = (lab[y][x], tuple(i for i, (x0, x1, y0, y1) in enumerate(rects)
                                        if x0 <= x <= x1 and y0 <= y <= y1))
    free = sorted(p for p in col if p not in fixed and p not in keep)
    mates = {}
    for p in free:
        x, y = p
        mates[p] = [q for q in ((x + dx, y + dy) for dy in range(-radius, radius + 1) for dx in range(-radius, radius + 1))
                    if q != p and q in sig and q not in fixed and q not in keep and sig[q] == sig[p]]
    free = [p for p in free if mates[p]]

    def nbrs(p):
        x, y = p
        l = lab[y][x]
        across, along = grain.get(l, (1.0, 1.0))
        return [(q, w) for q, w in (((x + 1, y), across), ((x - 1, y), across), ((x, y + 1), along), ((x, y - 1), along))
                if q in col and lab[q[1]][q[0]] == l]
    near = {p: nbrs(p) for p in col}

    diffs = {}      # distance(a, b) by (a << 15) | b: a few hundred colours meet again and again

    def block_ok(bx, by):
        n = {}
        cells = [(2 * bx + i, 2 * by + j) for j in (0, 1) for i in (0, 1)]
        for q in cells:
            k = class_of(col[q]) if q in col else "."
            n[k] = n.get(k, 0) + 1
        best = max(n.values())
        for m in "kgGbto.":
            if n.get(m, 0) == best:
                return m == class_map[by][bx]
        return False

    # the loop works on positions by number: their colours in a list (col
    # follows every kept swap), their neighbours and mates as numbers, and
    # rng.choice's draws made by hand (seq[r] for r = getrandbits(
    # len(seq).bit_length()) drawn until r < len(seq))
    pos = list(col)
    num = {p: i for i, p in enumerate(pos)}
    colv = list(col.values())
    near_i = [[(num[q], w) for q, w in near[p]] for p in pos]
    free_i = [num[p] for p in free]
    mates_i = [[num[q] for q in mates[p]] if p in mates else [] for p in pos]
    getrandbits = rng.getrandbits
    nfree = len(free_i)
    kfree = nfree.bit_length()

    def rough_i(i, c, skip):
        """rough(pos[i], c, pos[skip]), the same sum in the same order."""
        r = 0
        for j, w in near_i[i]:
            if j != skip:
                b = colv[j]
                k = (c << 15) | b
                v = diffs.get(k)
                if v is None:
                    v = diffs[k] = distance(c, b)
                r += w * v
        return r

    kept = 0
    every = max(1, steps // 10)
    for s, t in schedule(steps, t0, t1):
        r = getrandbits(kfree)
        while r >= nfree:
            r = getrandbits(kfree)
        i = free_i[r]
        ms = mates_i[i]
        n = len(ms)
        k = n.bit_length()
        r = getrandbits(k)
        while r >= n:
            r = getrandbits(k)
        j = ms[r]
        a, b = colv[i], colv[j]
        if a == b:
            continue
        before = rough_i(i, a, j) + rough_i(j, b, i)
        after = rough_i(i, b, j) + rough_i(j, a, i)
        d = after - before
        if not metropolis(rng, d, t):
            continue
        p, q = pos[i], pos[j]
        if (p in beside and class_of(b) in join_class) or (q in beside and class_of(a) in join_class):
            continue
        col[p], col[q] = b, a
        if class_of(a) != class_of(b):
            blocks = {(p[0] // 2, p[1] // 2), (q[0] // 2, q[1] // 2)}
            if not all(block_ok(*bb) for bb in blocks):
                col[p], col[q] = a, b
                continue
        colv[i], colv[j] = b, a
        kept += 1
        if log and s % every == 0:
            log("settle step %d: %d swaps kept" % (s, kept))
    return col, kept

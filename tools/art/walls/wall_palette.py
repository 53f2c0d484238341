"""Moving the colours of wall pieces' regions as a whole.

`merge_slots` gives the free colours of several regions colours so that a
stated number are shared by just those regions; `fix_sums` moves whole
colours a step at a time until regions' channel sums land in range. A
colour's count within a region never changes."""
from __future__ import annotations

from collections import defaultdict

from ..kit.bgr555 import c555, channels


def merge_slots(slots: list, need: dict, used=(), radius: int = 4, order=None) -> dict:
    """Gives colours to the free colours ("slots") of several regions so
    that exactly need[frozenset(regions)] colours are shared by just those
    regions. A slot is (region, cells, target (r, g, b), ok); slots of one
    region never merge, and only slots that some colour near both targets
    suits can merge. Triples first, then pairs, each time the closest
    slots; each merged group takes the valid unused colour nearest its
    cells' mean target. Returns {cell: colour}."""
    from .wall_common import dist2, nearest
    used = set(used)
    near = []
    for region, cells, t, ok in slots:
        r0, g0, b0 = (int(round(v)) for v in t)
        near.append({c555(r, g, b) for r in range(max(0, r0 - radius), min(31, r0 + radius) + 1)
                     for g in range(max(0, g0 - radius), min(31, g0 + radius) + 1)
                     for b in range(max(0, b0 - radius), min(31, b0 + radius) + 1)
                     if c555(r, g, b) and c555(r, g, b) not in used and ok(c555(r, g, b))})
    left = list(range(len(slots)))
    groups = []

    def spread(ids):
        ts = [slots[i][2] for i in ids]
        m = [sum(t[k] for t in ts) / len(ts) for k in range(3)]
        return sum((t[k] - m[k]) ** 2 for t in ts for k in range(3))

    kinds = order or sorted(need, key=len, reverse=True)
    for regs_set, count in ((k, need[k]) for k in kinds):
        if len(regs_set) < 2:
            continue
        regs = sorted(regs_set)
        for _ in range(count):
            best = None
            for i in left:
                if slots[i][0] != regs[0]:
                    continue
                ids, common = [i], near[i]
                for r in regs[1:]:
                    cand = [j for j in left if slots[j][0] == r and j not in ids and not common.isdisjoint(near[j])]
                    if not cand:
                        ids = None
                        break
                    j = min(cand, key=lambda j: dist2_t(slots[i][2], slots[j][2]))
                    ids.append(j)
                    common = common & near[j]
                if ids is None:
                    continue
                s = spread(ids)
                if best is None or s < best[0]:
                    best = (s, ids)
            if best is None:
                raise ValueError(f"merge_slots: no slots left for {regs}")
            groups.append(best[1])
            left = [i for i in left if i not in best[1]]
    groups += [[i] for i in left]
    out, taken = {}, set(used)
    # the most constrained groups choose first
    groups.sort(key=lambda ids: len(set.intersection(*[near[i] for i in ids])))
    for ids in groups:
        cells = [p for i in ids for p in slots[i][1]]
        n = len(cells)
        t = [sum(slots[i][2][k] * len(slots[i][1]) for i in ids) / n for k in range(3)]
        pool = set.intersection(*[near[i] for i in ids]) - taken
        if pool:
            c = min(pool, key=lambda c: dist2(c, t))
        else:
            c = nearest(t, lambda c, ids=ids: all(slots[i][3](c) for i in ids), taken)
        taken.add(c)
        for p in cells:
            out[p] = c
    return out


def dist2_t(a, b) -> float:
    return sum((x - y) ** 2 for x, y in zip(a, b))


def fix_sums(assign: dict, sums: list, ok_cell, frozen=(), reach: int = 1, steps: int = 500) -> bool:
    """Moves whole colours (every cell of colour X, wherever it stands) to
    an unused colour a step away until each sum (cells, fn, lo, hi) lies
    in its range; the colours the regions share stay shared. ok_cell(cell,
    colour) says whether a cell may hold a colour."""
    frozen = set(frozen)
    by_colour: dict = defaultdict(list)
    for p, c in assign.items():
        by_colour[c].append(p)

    def gap(v, lo, hi):
        return lo - v if v < lo else v - hi if v > hi else 0.0

    for _ in range(steps):
        vals = [sum(fn(assign[p]) for p in cells) for cells, fn, lo, hi in sums]
        total = sum(gap(v, s[2], s[3]) for v, s in zip(vals, sums))
        if total == 0:
            return True
        best = None
        for x, ps in by_colour.items():
            if x in frozen or not ps:
                continue
            xr, xg, xb = channels(x)
            for dr in range(-reach, reach + 1):
                for dg in range(-reach, reach + 1):
                    for db in range(-reach, reach + 1):
                        r, g, b = xr + dr, xg + dg, xb + db
                        if not (0 <= r < 32 and 0 <= g < 32 and 0 <= b < 32):
                            continue
                        y = c555(r, g, b)
                        if y == 0 or y == x or by_colour.get(y) or not all(ok_cell(p, y) for p in ps):
                            continue
                        t = 0.0
                        for (cells, fn, lo, hi), v in zip(sums, vals):
                            k = sum(1 for p in ps if p in cells)
                            t += gap(v + k * (fn(y) - fn(x)), lo, hi)
                        if t < total and (best is None or (t, dr * dr + dg * dg + db * db) < best[0]):
                            best = ((t, dr * dr + dg * dg + db * db), x, y)
        if best is None:
            return False
        _, x, y = best
        for p in by_colour[x]:
            assign[p] = y
        by_colour[y] = by_colour.pop(x)
    return False

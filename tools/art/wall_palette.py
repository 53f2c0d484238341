"""Tuning which colours the regions of a picture share.

Figures state how many colours two regions of a picture have in common
(the block and the post of a corner piece share 102), how many a picture
shares with another one, and the mean of a channel over a region. After
a region has been cut into colours (wall_common.quantise), `Tuner` trades
the identity of its free colours: every cell of colour X in region R takes
colour Y instead, where Y lies close to X, keeps the region's rule and is
either used by another region (the two now share it) or unused (they no
longer share X). A colour's count within a region never changes, so the
region keeps its number of colours. Greedy steps, each the move that best
closes the gaps to the targets, closest colours first.

    t = Tuner(assign, region_of, frozen={0x1972, ...})
    t.overlap({"block", "post"}, 102)
    t.distinct(312)
    t.sum([cells], red, 4524, 4525)
    t.run(ok=lambda region, y: ...)
"""
from __future__ import annotations

from collections import Counter, defaultdict

from .pixart import c555, channels


class Tuner:
    def __init__(self, assign: dict, region_of: dict, frozen=(), outside: dict | None = None):
        """assign: {cell: colour}; region_of: {cell: region name} for every
        cell that may change (others keep their colours but count for
        presence under their region name, or "fixed"); frozen: colours that
        never change and that no move may take up (colours whose counts
        are stated); outside: {name: set of colours} of other pictures,
        which count for overlaps but never change."""
        self.assign = dict(assign)
        self.region_of = dict(region_of)
        self.frozen = set(frozen)
        self.outside = {k: set(v) for k, v in (outside or {}).items()}
        self.cells = defaultdict(list)           # (region, colour) -> cells
        for p, c in self.assign.items():
            self.cells[(self.region_of.get(p, "fixed"), c)].append(p)
        self.presence = defaultdict(Counter)     # colour -> region -> cells
        for (r, c), ps in self.cells.items():
            self.presence[c][r] += len(ps)
        self.targets = []                        # (kind, args, lo, hi, weight)

    # -- targets -------------------------------------------------------------
    def overlap(self, regions, n: int, hi: int | None = None, weight: float = 1.0) -> None:
        """Colours present in every one of the regions (names, or names of
        outside pictures)."""
        self.targets.append(("overlap", frozenset(regions), n, n if hi is None else hi, weight))

    def overlap_any(self, regions, others, n: int, weight: float = 1.0, *more) -> None:
        """Colours present in any of `regions` and in any of `others` (and
        in any of each further group given)."""
        groups = (frozenset(regions), frozenset(others)) + tuple(frozenset(g) for g in more)
        self.targets.append(("overlap_any", groups, n, n, weight))

    def distinct(self, n: int, regions=None, weight: float = 1.0) -> None:
        """Colours present in any of the regions (all of this picture's by
        default)."""
        self.targets.append(("distinct", None if regions is None else frozenset(regions), n, n, weight))

    def sum(self, cells, fn, lo: float, hi: float, weight: float = 0.05) -> None:
        cells = set(cells)
        self.targets.append(("sum", (cells, fn), lo, hi, weight))

    # -- evaluation -----------------------------------------------------------
    def _present(self, c: int, changes: dict | None = None) -> set:
        p = {r for r, n in self.presence[c].items() if n > 0}
        if changes and c in changes:
            for r, d in changes[c].items():
                n = self.presence[c][r] + d
                if n > 0:
                    p.add(r)
                else:
                    p.discard(r)
        return p | {k for k, v in self.outside.items() if c in v}

    def _value(self, t, colours=None, changes=None) -> float:
        kind, args, lo, hi, w = t
        mine = lambda r: r not in self.outside  # noqa: E731
        if kind == "overlap":
            pool = colours if colours is not None else list(self.presence)
            return sum(1 for c in pool if args <= self._present(c, changes))
        if kind == "overlap_any":
            pool = colours if colours is not None else list(self.presence)
            return sum(1 for c in pool if all(self._present(c, changes) & g for g in args))
        if kind == "distinct":
            pool = colours if colours is not None else list(self.presence)
            regs = lambda c: {r for r in self._present(c, changes) if mine(r)}  # noqa: E731
            return sum(1 for c in pool if (regs(c) & args if args is not None else regs(c)))
        cells, fn = args
        return sum(fn(self.assign[p]) for p in cells)

    @staticmethod
    def _gap(v, lo, hi) -> float:
        return lo - v if v < lo else v - hi if v > hi else 0.0

    def score(self) -> float:
        return sum(t[4] * self._gap(self._value(t), t[2], t[3]) for t in self.targets)

    def report(self) -> list:
        out = []
        for t in self.targets:
            v = self._value(t)
            if self._gap(v, t[2], t[3]):
                out.append((t[0], sorted(t[1]) if t[0] == "overlap" else "", v, t[2], t[3]))
        return out

    def _move_delta(self, region, x, y, base: dict) -> float:
        n = len(self.cells[(region, x)])
        changes = {x: {region: -n}, y: {region: n}}
        d = 0.0
        for i, t in enumerate(self.targets):
            kind, args, lo, hi, w = t
            if kind == "sum":
                cells, fn = args
                k = sum(1 for p in self.cells[(region, x)] if p in cells)
                if not k:
                    continue
                v = base[i] + k * (fn(y) - fn(x))
            else:
                before = self._value(t, [x, y])
                after = self._value(t, [x, y], changes)
                if before == after:
                    continue
                v = base[i] + after - before
            d += w * (self._gap(v, lo, hi) - self._gap(base[i], lo, hi))
        return d

    def apply(self, region, x, y) -> None:
        ps = self.cells.pop((region, x))
        for p in ps:
            self.assign[p] = y
        self.cells[(region, y)].extend(ps)
        self.presence[x][region] -= len(ps)
        self.presence[y][region] += len(ps)

    def _rebuild(self, assign: dict) -> None:
        self.assign = dict(assign)
        self.cells = defaultdict(list)
        for p, c in self.assign.items():
            self.cells[(self.region_of.get(p, "fixed"), c)].append(p)
        self.presence = defaultdict(Counter)
        for (r, c), ps in self.cells.items():
            self.presence[c][r] += len(ps)

    def run(self, ok, steps: int = 400, reach: int = 2, taboo=(), sample: int = 80, seed: int = 1,
            kicks: int = 60) -> bool:
        """ok(region, colour): may the region's cells take this colour.
        taboo: colours no move may take up. When no move improves, the
        least bad one is taken (up to `kicks` times) to leave a dead end;
        the best state seen is kept. Returns True when every target is
        met."""
        import random
        rng = random.Random(seed)
        taboo = set(taboo) | self.frozen
        best_state, best_score = dict(self.assign), self.score()
        full = False
        for _ in range(steps):
            base = [self._value(t) for t in self.targets]
            score = sum(t[4] * self._gap(v, t[2], t[3]) for v, t in zip(base, self.targets))
            if score < best_score - 1e-9:
                best_state, best_score = dict(self.assign), score
            if score == 0:
                return True
            movable = [(k, ps) for k, ps in self.cells.items() if ps and k[0] != "fixed" and k[1] not in self.frozen]
            pool = movable if full else rng.sample(movable, min(sample, len(movable)))
            best = None
            for (region, x), ps in pool:
                xr, xg, xb = channels(x)
                for dr in range(-reach, reach + 1):
                    for dg in range(-reach, reach + 1):
                        for db in range(-reach, reach + 1):
                            r, g, b = xr + dr, xg + dg, xb + db
                            if not (0 <= r < 32 and 0 <= g < 32 and 0 <= b < 32) or (dr, dg, db) == (0, 0, 0):
                                continue
                            y = c555(r, g, b)
                            if y == 0 or y in taboo or self.presence[y][region] > 0 or not ok(region, y):
                                continue
                            d = self._move_delta(region, x, y, base)
                            key = (d, dr * dr + dg * dg + db * db, rng.random())
                            if best is None or key < best[0]:
                                best = (key, region, x, y)
            if best is None:
                break
            if best[0][0] >= 0:
                if not full:
                    full = True
                    continue
                if kicks <= 0:
                    break
                kicks -= 1
            full = False
            self.apply(*best[1:])
        if self.score() > best_score:
            self._rebuild(best_state)
        return not self.report()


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
                    cand = [j for j in left if slots[j][0] == r and j not in ids and common & near[j]]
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

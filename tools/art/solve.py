"""Colour-count solving: a colour for every cell so that stated colour
counts, sums and means hold (per region or group) while each cell stays
near the tone painted for it.

One core, several configurations of it. The core is the range distance
`out_of` (and its square, `squared_out`), the temperature `schedule`, and
`Anneal`: a fixed-seed RNG, the Metropolis rule `accept` and the loop
`anneal`, which walks the schedule and hands every step to the solver's
own `step`. The solvers differ in their moves and in what they count:

    ColourAnneal  sets one cell's colour, swaps two cells' colours, or
                  chains two or three cells; weighted totals per group
                  (exact, bounds, distinct colours) and equal pairs.
    CountFit      sets one cell's colour, trades a colour with a cell that
                  holds it, swaps within a group, and repair moves aimed at
                  a broken count; regions of exact counts, caps, distinct
                  colours per group, pixels per group, colour sets.
    SwapFit       swaps two cells of one group (every group keeps its
                  multiset); sums of a per-cell measure, disallowed colours
                  priced out.
    TermFit       swaps two cells of one group; terms summing atoms that
                  read one or two cells (aliases allowed), with moves
                  focused on a term out of range.

A solver's step keeps its own order of RNG calls, so a picture painted with
it comes out the same on every run.

Ranked fills need no search: `rank_assign` hands a multiset of colours to
cells in order of a target (darkest colour to darkest tone).
"""
from __future__ import annotations

import math
import random
from collections import Counter

from .pixart import hexc


# -- the core ---------------------------------------------------------------------

def out_of(v, lo, hi):
    """How far v lies outside lo..hi; 0 inside."""
    return lo - v if v < lo else v - hi if v > hi else 0


def squared_out(v, lo, hi, w):
    """w times the square of how far v lies outside lo..hi."""
    d = out_of(v, lo, hi)
    return w * d * d


def schedule(steps: int, t0: float, t1: float):
    """(step, temperature) for every step, falling geometrically from t0
    to t1."""
    for it in range(steps):
        yield it, t0 * (t1 / t0) ** (it / max(1, steps - 1))


class Anneal:
    """The annealing skeleton a solver builds on: its RNG, the Metropolis
    rule and the loop. A solver defines step(it, t) for one move."""

    def __init__(self, seed: int = 1):
        self.rng = random.Random(seed)

    def accept(self, d: float, t: float) -> bool:
        """Keeps a change of cost d at temperature t: always when it does
        not get worse, else with probability exp(-d / t). Draws from the
        RNG only when d > 0."""
        return d <= 0 or self.rng.random() < math.exp(-d / t)

    def anneal(self, steps: int, t0: float, t1: float) -> None:
        for it, t in schedule(steps, t0, t1):
            self.step(it, t)

    def step(self, it: int, t: float) -> None:
        raise NotImplementedError


# -- weighted totals per group ------------------------------------------------------

class ColourAnneal(Anneal):
    """Chooses colours for many cells at once so that stated totals hold
    where plain fit_counts cannot reach: totals weighted by how often a cell
    is shown (a texture repeated across a picture, or shown in two
    pictures), distinct-colour counts per row, bounds on single colours and
    how many of a set of cell pairs are equal, while every cell stays close
    to the colour its own cost function prefers (a tone, a texture).

        an = ColourAnneal(seed=1)
        an.cell("a", [c1, c2, c3], cost=lambda c: (luma(c) - 8) ** 2)
        an.group("strip", {"a": 3, "b": 1}, exact={c1: 4}, distinct=2)
        an.run(200000)
        colours = an.result()          # {"a": c1, ...}
        assert not an.unmet()

    A group sums its members' weights per colour, plus `fixed` (a Counter of
    contributions from pixels that are not cells). `exact` colours must
    reach their totals, `bounds` colours must stay in (lo, hi), `distinct`
    is the number of colours with a positive total. equal_pairs() bounds
    how many pairs of cells (or a cell and a fixed colour) are equal.
    Penalties count pixels; `weight` scales a group's."""

    def __init__(self, seed: int = 1):
        super().__init__(seed)
        self.keys: list = []
        self.index: dict = {}
        self.allowed: list[list[int]] = []
        self.value: list[int] = []
        self.cost: list = []
        self.memberships: list[list[tuple[int, int]]] = []
        self.pairs_of: list[list[int]] = []
        self.groups: list[dict] = []
        self.pairsets: list[dict] = []

    # -- building ---------------------------------------------------------
    def cell(self, key, allowed: list[int], start: int | None = None, cost=None) -> None:
        if not allowed:
            raise ValueError(f"ColourAnneal: cell {key!r} allows no colour")
        self.index[key] = len(self.keys)
        self.keys.append(key)
        self.allowed.append(list(allowed))
        self.value.append(start if start is not None else allowed[0])
        self.cost.append(cost or (lambda c: 0.0))
        self.memberships.append([])
        self.pairs_of.append([])

    def group(self, name: str, members: dict, fixed: Counter | None = None, exact: dict | None = None,
              bounds: dict | None = None, distinct: int | None = None, weight: float = 1.0) -> None:
        g = {"name": name, "fixed": Counter(fixed or {}), "exact": dict(exact or {}),
             "bounds": dict(bounds or {}), "distinct": distinct, "weight": weight, "total": Counter()}
        gi = len(self.groups)
        self.groups.append(g)
        for key, w in members.items():
            if w:
                self.memberships[self.index[key]].append((gi, w))

    def equal_pairs(self, name: str, pairs: list, lo: int = 0, hi: int = 1 << 30, weight: float = 1.0) -> None:
        """pairs: [(key, key) or (key, colour)]; the number of equal pairs
        must lie in lo..hi."""
        ps = {"name": name, "pairs": [], "lo": lo, "hi": hi, "weight": weight, "equal": 0}
        si = len(self.pairsets)
        self.pairsets.append(ps)
        for a, b in pairs:
            ia = self.index[a]
            ib = self.index[b] if b in self.index else None
            ps["pairs"].append((ia, ib, None if ib is not None else b))
            self.pairs_of[ia].append((si, len(ps["pairs"]) - 1))
            if ib is not None:
                self.pairs_of[ib].append((si, len(ps["pairs"]) - 1))

    # -- scoring ----------------------------------------------------------
    @staticmethod
    def _term(g, c, t):
        e = g["exact"].get(c)
        p = abs(t - e) if e is not None else 0
        b = g["bounds"].get(c)
        if b is not None:
            p += max(0, b[0] - t) + max(0, t - b[1])
        return p

    def _distinct(self, g):
        return sum(1 for n in g["total"].values() if n > 0)

    def _group_penalty(self, g):
        p = sum(self._term(g, c, g["total"][c]) for c in set(g["exact"]) | set(g["bounds"]))
        if g["distinct"] is not None:
            p += abs(g["ndistinct"] - g["distinct"])
        return p * g["weight"]

    def _pair_value(self, ia, ib, fixed, override=None):
        va = override[1] if override and override[0] == ia else self.value[ia]
        vb = fixed if ib is None else (override[1] if override and override[0] == ib else self.value[ib])
        return va == vb

    @staticmethod
    def _set_penalty(ps, equal):
        return (max(0, ps["lo"] - equal) + max(0, equal - ps["hi"])) * ps["weight"]

    def _recount(self):
        for g in self.groups:
            g["total"] = Counter(g["fixed"])
        for i, ms in enumerate(self.memberships):
            for gi, w in ms:
                self.groups[gi]["total"][self.value[i]] += w
        for g in self.groups:
            g["ndistinct"] = self._distinct(g)
        for ps in self.pairsets:
            ps["equal"] = sum(self._pair_value(a, b, f) for a, b, f in ps["pairs"])

    def score(self) -> float:
        self._recount()
        return (sum(self._group_penalty(g) for g in self.groups)
                + sum(self._set_penalty(ps, ps["equal"]) for ps in self.pairsets)
                + sum(self.cost[i](self.value[i]) for i in range(len(self.keys))))

    def _delta(self, i, new):
        old = self.value[i]
        d = self.cost[i](new) - self.cost[i](old)
        for gi, w in self.memberships[i]:
            g = self.groups[gi]
            t_old, t_new = g["total"][old], g["total"][new]
            d += (self._term(g, old, t_old - w) - self._term(g, old, t_old)
                  + self._term(g, new, t_new + w) - self._term(g, new, t_new)) * g["weight"]
            if g["distinct"] is not None:
                nd = g["ndistinct"] - (t_old - w <= 0 < t_old) + (t_new <= 0 < t_new + w)
                d += (abs(nd - g["distinct"]) - abs(g["ndistinct"] - g["distinct"])) * g["weight"]
        seen = set()
        for si, pi in self.pairs_of[i]:
            if (si, pi) in seen:
                continue
            seen.add((si, pi))
            ps = self.pairsets[si]
            a, b, f = ps["pairs"][pi]
            before = self._pair_value(a, b, f)
            after = self._pair_value(a, b, f, (i, new))
            if before != after:
                ps.setdefault("_d", 0)
                ps["_d"] += after - before
        for ps in self.pairsets:
            dd = ps.pop("_d", 0)
            if dd:
                d += self._set_penalty(ps, ps["equal"] + dd) - self._set_penalty(ps, ps["equal"])
        return d

    def _apply(self, i, new):
        old = self.value[i]
        for si, pi in set(self.pairs_of[i]):
            ps = self.pairsets[si]
            a, b, f = ps["pairs"][pi]
            ps["equal"] += self._pair_value(a, b, f, (i, new)) - self._pair_value(a, b, f)
        for gi, w in self.memberships[i]:
            g = self.groups[gi]
            t_old, t_new = g["total"][old], g["total"][new]
            g["ndistinct"] += -(t_old - w <= 0 < t_old) + (t_new <= 0 < t_new + w)
            g["total"][old] -= w
            g["total"][new] += w
        self.value[i] = new

    # -- solving ----------------------------------------------------------
    def _chain(self, i, movable, t):
        """A joint move of two or three cells: the first takes a new colour,
        each next one the colour the one before held. It moves a colour's
        pixels between cells shown a different number of times, which single
        recolours and swaps cannot do without passing through worse states."""
        cells = [i] + [self.rng.choice(movable) for _ in range(self.rng.choice((1, 2)))]
        if len(set(cells)) != len(cells):
            return
        done, d = [], 0.0
        new = self.rng.choice(self.allowed[i])
        for c in cells:
            old = self.value[c]
            if new == old or new not in self.allowed[c]:
                break
            d += self._delta(c, new)
            self._apply(c, new)
            done.append((c, old))
            new = old
        if done and self.accept(d, t):
            return
        for c, old in reversed(done):
            self._apply(c, old)

    def run(self, steps: int, t0: float = 2.0, t1: float = 0.02, log=None, chains: float = 0.0) -> float:
        """Simulated annealing: recolours and swaps, temperature from t0 down
        to t1; with `chains` that share of the moves are joint moves of two
        or three cells. Returns the final score (0 plus the cells' costs when
        every count is met)."""
        self.chains = chains
        self._recount()
        n = len(self.keys)
        self._movable = [i for i in range(n) if len(self.allowed[i]) > 1]
        if not self._movable:
            return self.score()
        self._log, self._steps = log, steps
        self.anneal(steps, t0, t1)
        return self.score()

    def step(self, s: int, t: float) -> None:
        """A recolour or a swap (or, with `chains`, a chain) at cell i."""
        movable = self._movable
        i = self.rng.choice(movable)
        if self.rng.random() < self.chains:
            self._chain(i, movable, t)
            return
        if self.rng.random() < 0.5:
            new = self.rng.choice(self.allowed[i])
            if new == self.value[i]:
                return
            d = self._delta(i, new)
            if self.accept(d, t):
                self._apply(i, new)
        else:
            j = self.rng.choice(movable)
            a, b = self.value[i], self.value[j]
            if a == b or b not in self.allowed[i] or a not in self.allowed[j]:
                return
            d1 = self._delta(i, b)
            self._apply(i, b)
            d2 = self._delta(j, a)
            if self.accept(d1 + d2, t):
                self._apply(j, a)
            else:
                self._apply(i, a)
        if self._log and s % max(1, self._steps // 10) == 0:
            self._log(f"step {s}: {self.unmet_count()} unmet")

    def result(self) -> dict:
        return {k: self.value[i] for i, k in enumerate(self.keys)}

    def unmet_count(self) -> float:
        return (sum(self._group_penalty(g) for g in self.groups)
                + sum(self._set_penalty(ps, ps["equal"]) for ps in self.pairsets))

    def unmet(self) -> list[str]:
        """One line per total, bound, distinct count or pair set missed."""
        self._recount()
        out = []
        for g in self.groups:
            for c in sorted(set(g["exact"]) | set(g["bounds"])):
                if self._term(g, c, g["total"][c]):
                    out.append(f"{g['name']}: {hexc(c)} {g['total'][c]}, want "
                               f"{g['exact'].get(c, g['bounds'].get(c))}")
            if g["distinct"] is not None and g["ndistinct"] != g["distinct"]:
                out.append(f"{g['name']}: {g['ndistinct']} colours, want {g['distinct']}")
        for ps in self.pairsets:
            if self._set_penalty(ps, ps["equal"]):
                out.append(f"{ps['name']}: {ps['equal']} equal pairs, want {ps['lo']}..{ps['hi']}")
        return out

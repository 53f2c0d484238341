"""Colour-count solving: a colour for every cell so that stated colour
counts, sums and means hold (per region or group) while each cell stays
near the tone painted for it.

One core, several configurations of it. The core is the range distance
`out_of` (and its square, `squared_out`), the temperature `schedule`, the
Metropolis rule `metropolis`, and `Anneal`: a fixed-seed RNG, that rule as
`accept` and the loop `anneal`, which walks the schedule and hands every
step to the solver's own `step`. The solvers differ in their moves and in what they count:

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
                  focused on a term out of range. SwapFit and TermFit share
                  one state, GroupSwap.
    LinkedFit     swaps the colours of two linked groups of one size, or of
                  a group and as many single cells of one colour; weighted
                  counts of per-colour tests.

A solver's step keeps its own order of RNG calls, so a picture painted with
it comes out the same on every run.

Ranked fills need no search: `rank_assign` hands a multiset of colours to
cells in order of a target (darkest colour to darkest tone), `fit_counts`
paints stated colour counts over tones that way, and `trade_counts` trades
the cells of two colours until a count of pixels lands.
"""
from __future__ import annotations

import math
import random
from collections import Counter, defaultdict

from .bgr555 import hexc, luma
from .pixart import Canvas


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


def metropolis(rng: random.Random, d: float, t: float) -> bool:
    """The Metropolis rule: keeps a change of cost d at temperature t
    always when it does not get worse, else with probability exp(-d / t).
    Draws from rng only when d > 0, so a loop's draws depend on its costs
    alone."""
    return d <= 0 or rng.random() < math.exp(-d / t)


def falling(steps: int, t0: float, floor: float):
    """(step, temperature) for every step, falling in a straight line from
    t0 to 0 over the first half of the steps (the first step already one
    step down), never below floor."""
    for it in range(steps):
        yield it, max(floor, t0 * (1 - 2 * (it + 1) / steps))


def metropolis_tie(rng: random.Random, d: float, t: float, keep_tie) -> bool:
    """`metropolis`, except that a change of cost exactly 0 is kept only
    when keep_tie() says so (it may draw from rng: a tie-break toward the
    state a preference favours)."""
    return metropolis(rng, d, t) and (d != 0 or keep_tie())


class Anneal:
    """The annealing skeleton a solver builds on: its RNG, the Metropolis
    rule and the loop. A solver defines step(it, t) for one move."""

    def __init__(self, seed: int = 1):
        self.rng = random.Random(seed)

    def accept(self, d: float, t: float) -> bool:
        """`metropolis` on the solver's own RNG."""
        return metropolis(self.rng, d, t)

    def anneal(self, steps: int, t0: float, t1: float) -> None:
        for it, t in schedule(steps, t0, t1):
            self.step(it, t)

    def step(self, it: int, t: float) -> None:
        raise NotImplementedError


# -- the cooling curves and acceptance rule some loops were tuned on ------------------

def cooling(steps: int, t0: float, t1: float):
    """(step, temperature) for every step, falling geometrically from t0
    towards t1 without reaching it: step it at t0 * (t1 / t0) ** (it /
    steps)."""
    for it in range(steps):
        yield it, t0 * (t1 / t0) ** (it / steps)


def square_cooling(steps: int, t0: float, t1: float):
    """(step, temperature) for every step, falling as a square from t0 + t1
    towards t1: t0 * (1 - it / steps) ** 2 + t1."""
    for it in range(steps):
        yield it, t0 * (1 - it / steps) ** 2 + t1


def metropolis_base(rng: random.Random, d: float, t: float, base: float) -> bool:
    """`metropolis` with base ** (-d / t) for exp(-d / t), for loops tuned
    with a rounded e (2.718). Draws from rng only when d > 0."""
    return d <= 0 or rng.random() < base ** (-d / t)


# -- ranked fills ---------------------------------------------------------------------

def rank_assign(cells: list, target, colours: list, key) -> dict:
    """Hands out `colours` (a multiset, one per cell) so that the cell with
    the lowest target gets the colour with the lowest key, and so on; ties
    keep the order they are given in."""
    assert len(cells) == len(colours), (len(cells), len(colours))
    order = sorted(cells, key=target)
    return dict(zip(order, sorted(colours, key=key)))


def fit_counts(cv: Canvas, tones: dict, counts: list[tuple[int, int]], key=luma) -> None:
    """Paints the positions of `tones` ({(x, y): tone}) with exactly the
    colour counts given ([(colour, pixels)], which must add up to the
    number of positions): the darkest tones take the darkest colours (by
    key), so shading drawn as tones comes out in the stated palette. Ties
    are broken by position, top-left first."""
    need = sum(n for _, n in counts)
    if need != len(tones):
        raise ValueError(f"fit_counts: {len(tones)} positions for {need} colour pixels")
    colours = [c for c, n in counts for _ in range(n)]
    for p, c in rank_assign(list(tones), lambda p: (tones[p], p[1], p[0]), colours, key).items():
        cv.set(p[0], p[1], c)


def trade_counts(px: dict, groups, pred, target: int) -> int:
    """Trades all the cells of two colours of one group ({cell: colour} in
    px; groups are lists of colours), one colour keeping `pred` and one not,
    taking the trade that lands nearest, until `target` cells keep it or no
    trade helps. Every colour count survives as the count of some colour of
    the group. Returns how many cells keep pred."""
    def total():
        return sum(1 for c in px.values() if pred(c))
    have = total()
    while have != target:
        best = None
        for cols in groups:
            cells = {c: [p for p, v in px.items() if v == c] for c in cols}
            for a in cols:
                for b in cols:
                    if pred(a) and not pred(b):
                        gain = len(cells[b]) - len(cells[a])  # a takes b's cells
                        if gain and abs(target - have - gain) < abs(target - have):
                            if best is None or abs(target - have - gain) < best[0]:
                                best = (abs(target - have - gain), a, b, cells[a], cells[b])
        if best is None:
            break
        _, a, b, ca, cb = best
        for q in ca:
            px[q] = b
        for q in cb:
            px[q] = a
        have = total()
    return have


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
        self._memo: dict = {}               # cell -> (its cost function, {colour: cost})
        self._joined = None                 # cell -> its groups' parts, see _groups_of_cells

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
        self._joined = None

    def group(self, name: str, members: dict, fixed: Counter | None = None, exact: dict | None = None,
              bounds: dict | None = None, distinct: int | None = None, weight: float = 1.0) -> None:
        g = {"name": name, "fixed": Counter(fixed or {}), "exact": dict(exact or {}),
             "bounds": dict(bounds or {}), "distinct": distinct, "weight": weight, "total": Counter()}
        # colour -> (exact total or None, bounds or None), for the colours with either
        g["rules"] = {c: (g["exact"].get(c), g["bounds"].get(c)) for c in list(g["exact"]) + list(g["bounds"])}
        gi = len(self.groups)
        self.groups.append(g)
        for key, w in members.items():
            if w:
                self.memberships[self.index[key]].append((gi, w))
        self._joined = None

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
        self._joined = None

    def _groups_of_cells(self):
        """For every cell, its groups as (group, total, rules, weight,
        distinct, the cell's weight in it): what _delta and _apply read, held
        until the groups or their totals are made anew."""
        groups = self.groups
        self._joined = [[(groups[gi], groups[gi]["total"], groups[gi]["rules"], groups[gi]["weight"],
                          groups[gi]["distinct"], w) for gi, w in ms] for ms in self.memberships]
        return self._joined

    def score(self) -> float:
        self._recount()
        return (sum(self._group_penalty(g) for g in self.groups)
                + sum(self._set_penalty(ps, ps["equal"]) for ps in self.pairsets)
                + sum(self.cost[i](self.value[i]) for i in range(len(self.keys))))

    def _cost_of(self, i, c):
        """self.cost[i](c), remembered for as long as the cell keeps that
        cost function (a cost is a function of the colour alone)."""
        fn = self.cost[i]
        memo = self._memo.get(i)
        if memo is None or memo[0] is not fn:
            memo = self._memo[i] = (fn, {})
        v = memo[1].get(c)
        if v is None:
            v = memo[1][c] = fn(c)
        return v

    def _delta(self, i, new):
        old = self.value[i]
        # self._cost_of(i, new) - self._cost_of(i, old), inline
        fn = self.cost[i]
        memo = self._memo.get(i)
        if memo is None or memo[0] is not fn:
            memo = self._memo[i] = (fn, {})
        costs = memo[1]
        cn = costs.get(new)
        if cn is None:
            cn = costs[new] = fn(new)
        co = costs.get(old)
        if co is None:
            co = costs[old] = fn(old)
        d = cn - co
        joined = self._joined or self._groups_of_cells()
        for g, total, rules, weight, distinct, w in joined[i]:
            t_old, t_new = total.get(old, 0), total.get(new, 0)
            ro, rn = rules.get(old), rules.get(new)
            if ro is not None or rn is not None:
                eo, bo = ro or (None, None)
                en, bn = rn or (None, None)
                # _term(g, old, t_old - w) - _term(g, old, t_old) + _term(g, new, t_new + w) - _term(g, new, t_new)
                t, u = t_old - w, t_old
                p1 = abs(t - eo) if eo is not None else 0
                p2 = abs(u - eo) if eo is not None else 0
                if bo is not None:
                    p1 += max(0, bo[0] - t) + max(0, t - bo[1])
                    p2 += max(0, bo[0] - u) + max(0, u - bo[1])
                t, u = t_new + w, t_new
                p3 = abs(t - en) if en is not None else 0
                p4 = abs(u - en) if en is not None else 0
                if bn is not None:
                    p3 += max(0, bn[0] - t) + max(0, t - bn[1])
                    p4 += max(0, bn[0] - u) + max(0, u - bn[1])
                d += (p1 - p2 + p3 - p4) * weight
            if distinct is not None:
                nd = g["ndistinct"] - (t_old - w <= 0 < t_old) + (t_new <= 0 < t_new + w)
                d += (abs(nd - distinct) - abs(g["ndistinct"] - distinct)) * weight
        if not self.pairs_of[i]:
            return d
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
        if self.pairs_of[i]:
            for si, pi in set(self.pairs_of[i]):
                ps = self.pairsets[si]
                a, b, f = ps["pairs"][pi]
                ps["equal"] += self._pair_value(a, b, f, (i, new)) - self._pair_value(a, b, f)
        joined = self._joined or self._groups_of_cells()
        for g, total, _, _, _, w in joined[i]:
            t_old, t_new = total.get(old, 0), total.get(new, 0)
            g["ndistinct"] += -(t_old - w <= 0 < t_old) + (t_new <= 0 < t_new + w)
            total[old] = t_old - w
            total[new] = total.get(new, 0) + w
        self.value[i] = new

    # -- solving ----------------------------------------------------------
    def _chain(self, i, movable, t):
        """A joint move of two or three cells: the first takes a new colour,
        each next one the colour the one before held. It moves a colour's
        pixels between cells shown a different number of times, which single
        recolours and swaps cannot do without passing through worse states."""
        rng = self.rng
        if type(rng) is random.Random:
            # the draws of rng.choice, inline (see _walk)
            getrandbits = rng.getrandbits
            r = getrandbits(2)
            while r >= 2:
                r = getrandbits(2)
            n = len(movable)
            k = n.bit_length()
            cells = [i]
            for _ in range(r + 1):
                r = getrandbits(k)
                while r >= n:
                    r = getrandbits(k)
                cells.append(movable[r])
            if len(set(cells)) != len(cells):
                return
            al = self.allowed[i]
            n = len(al)
            k = n.bit_length()
            r = getrandbits(k)
            while r >= n:
                r = getrandbits(k)
            new = al[r]
        else:
            cells = [i] + [rng.choice(movable) for _ in range(rng.choice((1, 2)))]
            if len(set(cells)) != len(cells):
                return
            new = rng.choice(self.allowed[i])
        done, d = [], 0.0
        value, allowed, delta, apply = self.value, self.allowed, self._delta, self._apply
        for c in cells:
            old = value[c]
            if new == old or new not in allowed[c]:
                break
            d += delta(c, new)
            apply(c, new)
            done.append((c, old))
            new = old
        if done and (d <= 0 or rng.random() < math.exp(-d / t)):
            return
        for c, old in reversed(done):
            apply(c, old)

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
        if type(self.rng) is random.Random and type(self).step is ColourAnneal.step \
                and type(self)._chain is ColourAnneal._chain:
            self._walk(steps, t0, t1)
        else:
            self.anneal(steps, t0, t1)
        return self.score()

    def _walk(self, steps: int, t0: float, t1: float) -> None:
        """anneal() with step() inline: the same moves and the same draws
        (rng.choice(seq) is seq[r] for r = getrandbits(len(seq).bit_length())
        drawn until r < len(seq), as random.Random._randbelow draws it; accept
        is metropolis), without a call and the attribute lookups per step."""
        rng = self.rng
        getrandbits, random_ = rng.getrandbits, rng.random
        exp = math.exp
        movable = self._movable
        n = len(movable)
        k = n.bit_length()
        allowed, value = self.allowed, self.value
        allowed_set = [frozenset(a) for a in allowed]
        delta, apply, chain = self._delta, self._apply, self._chain
        chains = self.chains
        log, every = self._log, max(1, steps // 10)
        for s, t in schedule(steps, t0, t1):
            r = getrandbits(k)
            while r >= n:
                r = getrandbits(k)
            i = movable[r]
            if random_() < chains:
                chain(i, movable, t)
                continue
            if random_() < 0.5:
                al = allowed[i]
                m = len(al)
                km = m.bit_length()
                r = getrandbits(km)
                while r >= m:
                    r = getrandbits(km)
                new = al[r]
                if new == value[i]:
                    continue
                d = delta(i, new)
                if d <= 0 or random_() < exp(-d / t):
                    apply(i, new)
            else:
                r = getrandbits(k)
                while r >= n:
                    r = getrandbits(k)
                j = movable[r]
                a, b = value[i], value[j]
                if a == b or b not in allowed_set[i] or a not in allowed_set[j]:
                    continue
                d1 = delta(i, b)
                apply(i, b)
                d2 = delta(j, a)
                d = d1 + d2
                if d <= 0 or random_() < exp(-d / t):
                    apply(j, a)
                else:
                    apply(i, a)
            if log and s % every == 0:
                log(f"step {s}: {self.unmet_count()} unmet")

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


# -- counts per region -------------------------------------------------------------
# A large picture with many counts at once (the houses): a target gives every
# cell a start colour and candidates near it, and CountFit hands every cell one
# of its candidates, trading colours until the counts of every Region hold.
#
#     fit = CountFit(cells, candidates, cost)
#     r = fit.region(all_cells, "whole picture")
#     r.exact({0x0421: 750}); r.distinct(412, 412); r.cap(92)
#     fit.run(2_000_000)
#     assert not fit.violations()

class Region:
    """The counts of one set of cells. Rules (each with a weight):
    exact colour counts, a cap for the colours `exact` does not name (or
    per group), distinct colours (overall or per group), pixels per group,
    and pixels whose colour lies in a given set."""

    def __init__(self, name: str, cells, groupings):
        self.name = name
        self.cells = list(cells)
        self.groupings = groupings          # list of functions colour -> group key
        self.hist: dict[int, int] = {}
        self.exact_n: dict[int, int] = {}
        self.caps: list = []                # (grouping index or None, group or None, cap, except set)
        self.distinct_rules: list = []      # (grouping index or None, group, lo, hi)
        self.pixel_rules: list = []         # (grouping index, group, lo, hi)
        self.set_rules: list = []           # (colour set, lo, hi)
        self.tally_rules: dict = {}         # pixels a colour fills -> (lo, hi) colours filling that many
        self.weight = 1.0
        # running values
        self.n_distinct: dict = {}          # (gi, group) -> distinct colours; (None, None) overall
        self.n_pixels: dict = {}            # (gi, group) -> pixels
        self.n_set: list = []
        self._gcache: dict = {}
        self._capmin: dict = {}
        self._rule: dict = {}               # colour -> (exact count or None, cap or None)
        self._keys: dict = {}               # colour -> what change() reads of it (_keys_of)
        self._tally_top = 0                 # the largest pixel count a tally rule names
        self._n_over = None                 # colours past their cap (None: not counted)

    # -- rules ------------------------------------------------------------------
    def exact(self, counts: dict[int, int]) -> "Region":
        self.exact_n.update(counts)
        self._rule = {}
        self._keys = {}
        self._n_over = None
        return self

    def cap(self, n: int, grouping: int | None = None, group=None, unless=()) -> "Region":
        """No colour (of the group) other than the exact ones and `unless`
        may fill more than n cells."""
        self.caps.append((grouping, group, n, frozenset(unless)))
        return self

    def distinct(self, lo: int, hi: int, grouping: int | None = None, group=None) -> "Region":
        self.distinct_rules.append((grouping, group, lo, hi))
        return self

    def pixels(self, grouping: int, group, lo: int, hi: int) -> "Region":
        self.pixel_rules.append((grouping, group, lo, hi))
        return self

    def colour_set(self, colours, lo: int, hi: int) -> "Region":
        self.set_rules.append((frozenset(colours), lo, hi))
        return self

    def tally(self, counts: dict[int, int]) -> "Region":
        """Exactly counts[n] colours fill n cells each (say {1: 32, 2: 13})."""
        self.tally_rules.update({n: (k, k) for n, k in counts.items()})
        self._tally_top = max(self.tally_rules)
        return self

    # -- bookkeeping ------------------------------------------------------------
    _out = staticmethod(out_of)

    def _groups_of(self, c):
        """The (grouping, group) keys of colour c that some rule counts,
        (None, None) standing for the whole region."""
        got = self._gcache.get(c)
        if got is None:
            keys = [(None, None)] + [(gi, f(c)) for gi, f in enumerate(self.groupings) if gi in self._used]
            got = self._gcache[c] = [k for k in keys if k in self._counted]
        return got

    def reset(self, colours: dict) -> None:
        self.hist = {}
        for cell in self.cells:
            c = colours[cell]
            self.hist[c] = self.hist.get(c, 0) + 1
        self.n_distinct = {}
        self.n_pixels = {}
        for c, n in self.hist.items():
            for k in self._groups_of(c):
                self.n_distinct[k] = self.n_distinct.get(k, 0) + 1
                self.n_pixels[k] = self.n_pixels.get(k, 0) + n
        self.n_set = [sum(self.hist.get(c, 0) for c in s) for s, _, _ in self.set_rules]
        self.n_tally = {n: sum(1 for v in self.hist.values() if v == n) for n in self.tally_rules}
        self._cap_lookup = {}
        self._capmin = {}
        self._rule = {}
        self._keys = {}
        self._n_over = 0
        for c, n in self.hist.items():
            e, cap = self._rule_of(c)
            if e is None and cap is not None and n > cap:
                self._n_over += 1

    def _cap_of(self, c):
        """The caps that apply to colour c: list of caps."""
        got = self._cap_lookup.get(c)
        if got is None:
            got = []
            if c not in self.exact_n:
                for gi, g, n, unless in self.caps:
                    if c in unless:
                        continue
                    if gi is None or self.groupings[gi](c) == g:
                        got.append(n)
            self._cap_lookup[c] = got
        return got

    def colour_penalty(self, c: int, n: int) -> float:
        """Penalty of colour c filling n cells of the region."""
        e = self.exact_n.get(c)
        if e is not None:
            return abs(n - e)
        cap = self._capmin.get(c, -1)
        if cap == -1:
            caps = self._cap_of(c)
            cap = self._capmin[c] = min(caps) if caps else None
        return 0 if cap is None or n <= cap else n - cap

    def penalty(self) -> float:
        p = 0.0
        for c, n in self.hist.items():
            p += self.colour_penalty(c, n)
        for c, n in self.exact_n.items():
            if c not in self.hist:
                p += n
        for gi, g, lo, hi in self.distinct_rules:
            p += self._out(self.n_distinct.get((gi, g), 0), lo, hi)
        for gi, g, lo, hi in self.pixel_rules:
            p += self._out(self.n_pixels.get((gi, g), 0), lo, hi)
        for (s, lo, hi), v in zip(self.set_rules, self.n_set):
            p += self._out(v, lo, hi)
        for n, (lo, hi) in self.tally_rules.items():
            p += self._out(self.n_tally[n], lo, hi)
        return p * self.weight

    def _distinct_pen(self, key, v):
        p = 0.0
        for gi, g, lo, hi in self._drules.get(key, ()):
            p += self._out(v, lo, hi)
        return p

    def prepare(self) -> None:
        self._used = {gi for gi, _, _, _ in self.distinct_rules + self.pixel_rules if gi is not None}
        self._counted = {(gi, g) for gi, g, _, _ in self.distinct_rules + self.pixel_rules}
        self._gcache = {}
        self._drules = {}
        for gi, g, lo, hi in self.distinct_rules:
            self._drules.setdefault((gi, g), []).append((gi, g, lo, hi))
        self._prules = {}
        for gi, g, lo, hi in self.pixel_rules:
            self._prules.setdefault((gi, g), []).append((lo, hi))
        self._srules = {}
        for i, (s, lo, hi) in enumerate(self.set_rules):
            for c in s:
                self._srules.setdefault(c, []).append(i)
        self._rule = {}
        self._keys = {}

    def _rule_of(self, c):
        """(exact count or None, cap or None) of colour c, as colour_penalty
        reads them."""
        e = self.exact_n.get(c)
        if e is not None:
            got = (e, None)
        else:
            cap = self._capmin.get(c, -1)
            if cap == -1:
                caps = self._cap_of(c)
                cap = self._capmin[c] = min(caps) if caps else None
            got = (None, cap)
        self._rule[c] = got
        return got

    def _keys_of(self, c):
        """What change() reads of colour c: its exact count or None, its
        cap or None, the _groups_of(c) keys each with the (lo, hi) of its
        distinct-colour rules and of its pixel rules, and the colour sets
        holding it (or None)."""
        e, cap = self._rule.get(c) or self._rule_of(c)
        keys = [(k, [(lo, hi) for _, _, lo, hi in self._drules.get(k, ())],
                 self._prules.get(k, ())) for k in self._groups_of(c)]
        got = self._keys[c] = (e, cap, keys, self._srules.get(c), tuple(k for k, _, _ in keys))
        return got

    def change(self, a: int, b: int) -> float:
        """One cell goes from colour a to colour b: updates the counts and
        returns the change of penalty. (Every rule's penalty is a whole
        number, so the sum is too: it is worked out in ints, on rule
        tables kept per colour, and scaled by the weight once.)"""
        if a == b:
            return 0.0
        hist = self.hist
        na, nb = hist.get(a, 0), hist.get(b, 0)
        keys = self._keys
        ea, ca, ka, sa, sig_a = keys.get(a) or self._keys_of(a)
        eb, cb, kb, sb, sig_b = keys.get(b) or self._keys_of(b)
        # colour_penalty(a, na - 1) - colour_penalty(a, na), and b's from nb to nb + 1
        if ea is not None:
            d = 1 if na <= ea else -1
        else:
            d = -1 if ca is not None and na > ca else 0
        if eb is not None:
            d += 1 if nb >= eb else -1
        elif cb is not None and nb >= cb:
            d += 1
        if self._n_over is not None:
            if ea is None and ca is not None and na - 1 == ca:
                self._n_over -= 1
            if eb is None and cb is not None and nb == cb:
                self._n_over += 1
        if self.tally_rules and (na <= self._tally_top + 1 or nb <= self._tally_top):
            out = self._out
            for n, dv in ((na, -1), (na - 1, 1), (nb, -1), (nb + 1, 1)):
                lohi = self.tally_rules.get(n)
                if lohi:
                    v = self.n_tally[n]
                    d += out(v + dv, *lohi) - out(v, *lohi)
                    self.n_tally[n] = v + dv
        if na == 1:
            del hist[a]
        else:
            hist[a] = na - 1
        hist[b] = nb + 1
        # a cell moving between two colours of the same groups, neither
        # colour appearing or vanishing, leaves every group's counts as
        # they were
        if (ka or kb) and (sig_a != sig_b or na == 1 or nb == 0):
            n_distinct, n_pixels = self.n_distinct, self.n_pixels
            for k, dr, pr in ka:
                if na == 1:
                    v = n_distinct.get(k, 0)
                    w = v - 1
                    for lo, hi in dr:
                        d += (lo - w if w < lo else w - hi if w > hi else 0) - (lo - v if v < lo else v - hi if v > hi else 0)
                    n_distinct[k] = w
                v = n_pixels.get(k, 0)
                w = v - 1
                for lo, hi in pr:
                    d += (lo - w if w < lo else w - hi if w > hi else 0) - (lo - v if v < lo else v - hi if v > hi else 0)
                n_pixels[k] = w
            for k, dr, pr in kb:
                if nb == 0:
                    v = n_distinct.get(k, 0)
                    w = v + 1
                    for lo, hi in dr:
                        d += (lo - w if w < lo else w - hi if w > hi else 0) - (lo - v if v < lo else v - hi if v > hi else 0)
                    n_distinct[k] = w
                v = n_pixels.get(k, 0)
                w = v + 1
                for lo, hi in pr:
                    d += (lo - w if w < lo else w - hi if w > hi else 0) - (lo - v if v < lo else v - hi if v > hi else 0)
                n_pixels[k] = w
        if sa or sb:
            set_rules, n_set = self.set_rules, self.n_set
            for i in sa or ():
                _, lo, hi = set_rules[i]
                v = n_set[i]
                w = v - 1
                d += (lo - w if w < lo else w - hi if w > hi else 0) - (lo - v if v < lo else v - hi if v > hi else 0)
                n_set[i] = w
            for i in sb or ():
                _, lo, hi = set_rules[i]
                v = n_set[i]
                w = v + 1
                d += (lo - w if w < lo else w - hi if w > hi else 0) - (lo - v if v < lo else v - hi if v > hi else 0)
                n_set[i] = w
        return float(d) * self.weight

    def undo(self, a: int, b: int) -> None:
        """change(a, b) for a move being taken back: the same updates of
        the counts, without working out the change of penalty."""
        if a == b:
            return
        hist = self.hist
        na, nb = hist.get(a, 0), hist.get(b, 0)
        keys = self._keys
        ea, ca, ka, sa, sig_a = keys.get(a) or self._keys_of(a)
        eb, cb, kb, sb, sig_b = keys.get(b) or self._keys_of(b)
        if self._n_over is not None:
            if ea is None and ca is not None and na - 1 == ca:
                self._n_over -= 1
            if eb is None and cb is not None and nb == cb:
                self._n_over += 1
        if self.tally_rules and (na <= self._tally_top + 1 or nb <= self._tally_top):
            for n, dv in ((na, -1), (na - 1, 1), (nb, -1), (nb + 1, 1)):
                if n in self.tally_rules:
                    self.n_tally[n] += dv
        if na == 1:
            del hist[a]
        else:
            hist[a] = na - 1
        hist[b] = nb + 1
        if (ka or kb) and (sig_a != sig_b or na == 1 or nb == 0):
            n_distinct, n_pixels = self.n_distinct, self.n_pixels
            for k, _, _ in ka:
                if na == 1:
                    n_distinct[k] = n_distinct.get(k, 0) - 1
                n_pixels[k] = n_pixels.get(k, 0) - 1
            for k, _, _ in kb:
                if nb == 0:
                    n_distinct[k] = n_distinct.get(k, 0) + 1
                n_pixels[k] = n_pixels.get(k, 0) + 1
        if sa or sb:
            n_set = self.n_set
            for i in sa or ():
                n_set[i] -= 1
            for i in sb or ():
                n_set[i] += 1

    def wanted(self) -> tuple[list, list]:
        """Colours the region lacks and colours it holds too often (by
        its exact counts and caps), for targeted moves."""
        short, over = [], []
        for c, n in self.exact_n.items():
            have = self.hist.get(c, 0)
            if have < n:
                short.append(c)
            elif have > n:
                over.append(c)
        if self._n_over == 0:       # no colour past its cap
            return short, over
        rule = self._rule
        for c, n in self.hist.items():
            e, cap = rule.get(c) or self._rule_of(c)
            # colour_penalty(c, n) > 0 for a colour without an exact count
            if e is None and cap is not None and n > cap:
                over.append(c)
        return short, over

    def broken(self) -> bool:
        return self.penalty() > 1e-9

    def report(self) -> list[str]:
        out = []
        for c, n in self.exact_n.items():
            if self.hist.get(c, 0) != n:
                out.append(f"{self.name}: 0x{c:04x} fills {self.hist.get(c, 0)}, want {n}")
        for c, n in self.hist.items():
            caps = self._cap_of(c)
            if caps and n > min(caps):
                out.append(f"{self.name}: 0x{c:04x} fills {n}, at most {min(caps)}")
        for gi, g, lo, hi in self.distinct_rules:
            v = self.n_distinct.get((gi, g), 0)
            if not lo <= v <= hi:
                out.append(f"{self.name}: {v} colours{'' if g is None else ' of ' + str(g)}, want {lo}..{hi}")
        for gi, g, lo, hi in self.pixel_rules:
            v = self.n_pixels.get((gi, g), 0)
            if not lo <= v <= hi:
                out.append(f"{self.name}: {v} pixels of {g}, want {lo}..{hi}")
        for (s, lo, hi), v in zip(self.set_rules, self.n_set):
            if not lo <= v <= hi:
                out.append(f"{self.name}: {v} pixels in a colour set of {len(s)}, want {lo}..{hi}")
        for n, (lo, hi) in self.tally_rules.items():
            if not lo <= self.n_tally[n] <= hi:
                out.append(f"{self.name}: {self.n_tally[n]} colours fill {n} cells each, want {lo}..{hi}")
        return out


class CountFit(Anneal):
    """Cells, each with candidate colours and a cost per colour; regions
    of cells with their counts; optional pair terms between neighbours."""

    def __init__(self, cells, candidates: dict, cost, groupings=(), seed: int = 1):
        super().__init__(seed)
        self.cells = list(cells)
        self.candidates = {c: list(candidates[c]) for c in self.cells}
        self._cost = cost                    # (cell, colour) -> float
        self._cost_cache: dict = {}
        self.groupings = list(groupings)
        self.regions: list[Region] = []
        self.of_cell: dict = {c: [] for c in self.cells}
        self.colour: dict = {}
        self.fixed: dict = {}
        self.swap_groups: list = []
        self._best = None
        self.pair_terms: list = []           # (cells, neighbour pairs, fn(a, b), lo, hi, weight)
        self.blocks: list = []               # [cells, wanted mark, mark function, order, weight, ok]
        self.cell_terms: list = []
        self.cell_terms_of: dict = {}
        self.block_of: dict = {}

    def cost(self, cell, colour) -> float:
        key = (cell, colour)
        v = self._cost_cache.get(key)
        if v is None:
            v = self._cost_cache[key] = self._cost(cell, colour)
        return v

    def scale(self, factor: float) -> None:
        """Multiplies the weight of every count (regions, pair sums and
        blocks) by factor: low weights while the colours settle, high ones
        at the end."""
        for r in self.regions:
            r.weight *= factor
        for t in self.pair_terms:
            t["w"] *= factor
        for b in self.blocks:
            b[4] *= factor
        for term in self.cell_terms:
            term["w"] *= factor

    def fix(self, colours: dict) -> None:
        """Cells whose colour is given: they count in every region but
        never move."""
        self.fixed.update(colours)

    def region(self, cells, name: str, weight: float = 50.0) -> Region:
        r = Region(name, cells, self.groupings)
        r.weight = weight
        self.regions.append(r)
        for c in r.cells:
            if c in self.of_cell:
                self.of_cell[c].append(r)
        return r

    def swaps_within(self, groups) -> None:
        """Groups of cells whose colours may be traded among each other."""
        self.swap_groups += [list(g) for g in groups if len(g) > 1]

    def pair_sum(self, pairs, fn, lo: float, hi: float, weight: float = 1.0) -> None:
        """Keeps sum(fn(colour a, colour b)) over neighbour pairs in lo..hi."""
        term = {"pairs": list(pairs), "fn": fn, "lo": lo, "hi": hi, "w": weight, "v": 0.0, "of": {}}
        for i, (a, b) in enumerate(term["pairs"]):
            term["of"].setdefault(a, []).append(i)
            term["of"].setdefault(b, []).append(i)
        self.pair_terms.append(term)

    @staticmethod
    def _in(colour, s) -> int:
        return int(bool(s(colour)) if callable(s) else colour in s)

    def cell_sets(self, sets: dict, lo: int, hi: int, weight: float = 50.0) -> None:
        """Keeps the number of cells whose colour lies in that cell's own
        set ({cell: set of colours, or a test colour -> bool}) within lo..hi."""
        term = {"sets": sets, "lo": lo, "hi": hi, "w": weight, "v": 0}
        for c in sets:
            self.cell_terms_of.setdefault(c, []).append(term)
        self.cell_terms.append(term)

    def block_marks(self, blocks, mark, order: str, weight: float = 50.0) -> None:
        """Blocks of cells, each with the mark that most of its cells must
        take: blocks is [(cells, wanted)], mark(colour or None) -> one
        character ('.' for a transparent cell), ties going to the mark that
        comes first in `order`."""
        for cells, want in blocks:
            i = len(self.blocks)
            self.blocks.append([list(cells), want, mark, order, weight, True])
            for c in cells:
                self.block_of.setdefault(c, []).append(i)

    def _block_ok(self, i) -> bool:
        cells, want, mark, order, _, _ = self.blocks[i]
        n: dict = {}
        for c in cells:
            m = mark(self._all(c))
            n[m] = n.get(m, 0) + 1
        best = max(n.values())
        got = min((m for m, k in n.items() if k == best), key=order.index)
        return got == want

    # -- state ------------------------------------------------------------------
    def _all(self, cell):
        return self.colour.get(cell, self.fixed.get(cell))

    def _index_add(self, cell, c):
        lst = self.where.setdefault(c, [])
        self.where_pos[cell] = len(lst)
        lst.append(cell)

    def _index_remove(self, cell, c):
        lst = self.where[c]
        i = self.where_pos.pop(cell)
        last = lst.pop()
        if last != cell:
            lst[i] = last
            self.where_pos[last] = i

    def start(self, colours: dict) -> None:
        self.colour = {c: colours[c] for c in self.cells}
        self.where: dict = {}
        self.where_pos: dict = {}
        for cell, c in self.colour.items():
            self._index_add(cell, c)
        every = dict(self.fixed)
        every.update(self.colour)
        for r in self.regions:
            r.prepare()
            r.reset(every)
        for t in self.pair_terms:
            t["v"] = sum(t["fn"](every[a], every[b]) for a, b in t["pairs"])
        for i, b in enumerate(self.blocks):
            b[5] = self._block_ok(i)
        for term in self.cell_terms:
            term["v"] = sum(1 for c, s in term["sets"].items() if self._in(every.get(c), s))

    _out = staticmethod(out_of)

    def _pair_delta(self, cell, old, new):
        d = 0.0
        for t in self.pair_terms:
            idx = t["of"].get(cell)
            if not idx:
                continue
            dv = 0.0
            for i in idx:
                a, b = t["pairs"][i]
                other = b if a == cell else a
                oc = self._all(other)
                dv += t["fn"](new, oc) - t["fn"](old, oc)
            v = t["v"]
            d += t["w"] * (self._out(v + dv, t["lo"], t["hi"]) ** 2 - self._out(v, t["lo"], t["hi"]) ** 2)
            t["v"] = v + dv
        return d

    def _set(self, cell, new) -> float:
        colour = self.colour
        old = colour[cell]
        if old == new:
            return 0.0
        cache = self._cost_cache
        c_new = cache.get((cell, new))
        if c_new is None:
            c_new = self.cost(cell, new)
        c_old = cache.get((cell, old))
        if c_old is None:
            c_old = self.cost(cell, old)
        d = c_new - c_old
        for r in self.of_cell[cell]:
            d += r.change(old, new)
        if self.pair_terms:
            d += self._pair_delta(cell, old, new)
        colour[cell] = new
        self._reindex(cell, old, new)
        for term in self.cell_terms_of.get(cell, ()):
            s = term["sets"][cell]
            dv = self._in(new, s) - self._in(old, s)
            if dv:
                v = term["v"]
                d += term["w"] * (self._out(v + dv, term["lo"], term["hi"]) - self._out(v, term["lo"], term["hi"]))
                term["v"] = v + dv
        for i in self.block_of.get(cell, ()):
            b = self.blocks[i]
            ok = self._block_ok(i)
            if ok != b[5]:
                d += b[4] if b[5] else -b[4]
                b[5] = ok
        return d

    def _reindex(self, cell, old, new) -> None:
        """The index of cells by colour: cell out of old's list (the last
        cell taking its place), onto the end of new's."""
        where, where_pos = self.where, self.where_pos
        lst = where[old]
        i = where_pos.pop(cell)
        last = lst.pop()
        if last != cell:
            lst[i] = last
            where_pos[last] = i
        lst = where.get(new)
        if lst is None:
            lst = where[new] = []
        where_pos[cell] = len(lst)
        lst.append(cell)

    def _undo(self, cell, new) -> None:
        """_set(cell, new) for a move being taken back: the same updates,
        without working out the change of cost."""
        colour = self.colour
        old = colour[cell]
        if old == new:
            return
        if self.pair_terms or self.cell_terms_of or self.block_of:
            self._set(cell, new)
            return
        for r in self.of_cell[cell]:
            r.undo(old, new)
        colour[cell] = new
        self._reindex(cell, old, new)

    def total(self) -> float:
        t = sum(self.cost(c, self.colour[c]) for c in self.cells)
        t += sum(r.penalty() for r in self.regions)
        for p in self.pair_terms:
            t += p["w"] * self._out(p["v"], p["lo"], p["hi"]) ** 2
        t += sum(b[4] for b in self.blocks if not b[5])
        t += sum(term["w"] * self._out(term["v"], term["lo"], term["hi"]) for term in self.cell_terms)
        return t

    def violations(self) -> list[str]:
        out = []
        for r in self.regions:
            out += r.report()
        for p in self.pair_terms:
            if self._out(p["v"], p["lo"], p["hi"]):
                out.append(f"pair sum {p['v']:.1f}, want {p['lo']}..{p['hi']}")
        for b in self.blocks:
            if not b[5]:
                out.append(f"block at {min(b[0])}: not {b[1]}")
        for term in self.cell_terms:
            if self._out(term["v"], term["lo"], term["hi"]):
                out.append(f"{term['v']} cells in their sets, want {term['lo']}..{term['hi']}")
        return out

    def _try(self, changes, t: float) -> None:
        """Applies [(cell, colour)] together, keeping them by the
        Metropolis rule."""
        before = [(c, self.colour[c]) for c, _ in changes]
        d = 0.0
        for c, v in changes:
            d += self._set(c, v)
        if not self.accept(d, t):
            for c, v in reversed(before):
                self._undo(c, v)

    def _trade(self, a, cb, t: float) -> None:
        """Cell a takes colour cb, from a cell that holds it when there is
        one (so that overall counts stay), else outright."""
        ca = self.colour[a]
        if cb == ca:
            return
        holders = self.where.get(cb)
        if holders and self.rng.random() < 0.7:
            b = holders[self.rng.randrange(len(holders))]
            if b != a:
                self._try([(a, cb), (b, ca)], t)
            return
        self._try([(a, cb)], t)

    def _repair_block(self, t: float) -> None:
        bad = [b for b in self.blocks if not b[5]]
        if not bad:
            return
        cells, want, mark, _, _, _ = self.rng.choice(bad)
        free = [c for c in cells if c in self.colour]
        if not free:
            return
        a = self.rng.choice(free)
        options = [v for v in self.candidates[a] if mark(v) == want] or self.candidates[a]
        self._trade(a, self.rng.choice(options), t)

    def _rename(self, t: float) -> None:
        """Every cell of one colour takes another colour that no cell
        holds yet: moves a colour between families or classes without
        changing how many colours any region shows."""
        if not hasattr(self, "_used_list") or self.rng.random() < 0.01:
            self._used_list = [v for v, cells in self.where.items() if 0 < len(cells) <= 30]
        if not self._used_list:
            return
        x = self.rng.choice(self._used_list)
        holders = list(self.where.get(x, ()))
        if not holders or len(holders) > 30:
            return
        a = self.rng.choice(holders)
        options = [v for v in self.candidates[a] if not self.where.get(v)]
        if not options:
            return
        y = self.rng.choice(options)
        if any(c in self.fixed for c in holders):
            return
        self._try([(c, y) for c in holders], t)

    def _repair_move(self, t: float) -> None:
        """A move aimed at a region whose counts are off: bring in a colour
        it lacks, move out a colour it holds too often, add or drop a
        colour of a group whose distinct colours are off, or move a colour
        of a set whose pixels are off."""
        if self.blocks and (not self._broken or self.rng.random() < 0.2):
            self._repair_block(t)
            return
        if self.rng.random() < 0.15:
            self._rename(t)
            return
        r = self.rng.choice(self._broken)
        if not hasattr(r, "_free"):
            r._free = [c for c in r.cells if c in self.colour]
            r._cellset = set(r._free)
        free = r._free

        def holders_of(v):
            return [c for c in self.where.get(v, ()) if c in r._cellset]
        if not free:
            return
        short, over = r.wanted()
        u = self.rng.random()
        if short and u < 0.4:
            self._trade(self.rng.choice(free), self.rng.choice(short), t)
            return
        if over and u < 0.7:
            cb = self.rng.choice(over)
            holders = holders_of(cb)
            if holders:
                a = self.rng.choice(holders)
                self._trade(a, self.rng.choice(self.candidates[a]), t)
            return
        # distinct colours of a group, or pixels of a colour set
        off = [rule for rule in r.distinct_rules if not rule[2] <= r.n_distinct.get((rule[0], rule[1]), 0) <= rule[3]]
        if off and self.rng.random() < 0.7:
            off = [self.rng.choice(off)]
        for gi, g, lo, hi in off:
            have = r.n_distinct.get((gi, g), 0)
            fits = (lambda v: True) if gi is None else (lambda v, gi=gi, g=g: self.groupings[gi](v) == g)
            if have < lo:
                # a cell of a colour of the group that fills several cells
                # takes a colour of the group that no cell holds yet
                many = [v for v, n in r.hist.items() if n > 1 and fits(v)]
                if not many:
                    return
                holders = holders_of(self.rng.choice(many))
                if not holders:
                    return
                a = self.rng.choice(holders)
                new = [v for v in self.candidates[a] if fits(v) and v not in r.hist]
                if new:
                    self._try([(a, self.rng.choice(new))], t)
                return
            # too many: fold the rarest colour of the group into others
            used = [v for v in r.hist if fits(v)]
            rare = min(used, key=lambda v: r.hist[v] + self.rng.random())
            holders = holders_of(rare)
            changes = []
            for c in holders:
                opts = [v for v in self.candidates[c] if v != rare and fits(v) and v in r.hist]
                if not opts:
                    return
                changes.append((c, self.rng.choice(opts)))
            if changes:
                self._try(changes, t)
            return
        for (cset, lo, hi), v in zip(r.set_rules, r.n_set):
            if lo <= v <= hi:
                continue
            a = self.rng.choice(free)
            if v < lo:
                opts = [x for x in self.candidates[a] if x in cset]
            else:
                if self.colour[a] not in cset:
                    return
                opts = [x for x in self.candidates[a] if x not in cset]
            if opts:
                self._trade(a, self.rng.choice(opts), t)
            return
        a = self.rng.choice(free)
        self._trade(a, self.rng.choice(self.candidates[a]), t)

    def run(self, iterations: int, t0: float = 3.0, t1: float = 0.02, swap_share: float = 0.3,
            log: int = 0, trade_share: float = 0.3, repair_share: float = 0.1) -> float:
        self._best = None
        self._broken = [r for r in self.regions if r.broken()]
        self._blocks_broken = any(not b[5] for b in self.blocks)
        self._gweights = [len(g) for g in self.swap_groups]
        self._steps, self._log = iterations, log
        self._shares = (trade_share, swap_share, repair_share)
        self.anneal(iterations, t0, t1)
        return self.total()

    def step(self, it: int, t: float) -> None:
        """A repair move while a count is broken, else a trade, a swap within
        a group or a new colour for one cell."""
        trade_share, swap_share, repair_share = self._shares
        cells = self.cells
        groups = self.swap_groups
        if it % 20000 == 0:
            self._broken = [r for r in self.regions if r.broken()]
            self._blocks_broken = any(not b[5] for b in self.blocks)
        u = self.rng.random()
        if (self._broken or self._blocks_broken) and u < repair_share:
            self._repair_move(t)
            return
        u = self.rng.random()
        if u < trade_share:
            # trade: a cell takes one of its candidates from a cell that holds it
            a = self.rng.choice(cells)
            cb = self.rng.choice(self.candidates[a])
            ca = self.colour[a]
            holders = self.where.get(cb)
            if cb == ca or not holders:
                return
            b = holders[self.rng.randrange(len(holders))]
            d = self._set(a, cb) + self._set(b, ca)
            if not self.accept(d, t):
                self._undo(b, cb)
                self._undo(a, ca)
        elif groups and u < trade_share + swap_share:
            g = self.rng.choices(groups, self._gweights)[0]
            a, b = self.rng.sample(g, 2)
            ca, cb = self.colour[a], self.colour[b]
            if ca == cb:
                return
            d = self._set(a, cb) + self._set(b, ca)
            if not self.accept(d, t):
                self._undo(b, cb)
                self._undo(a, ca)
        else:
            a = self.rng.choice(cells)
            cand = self.candidates[a]
            if len(cand) < 2:
                return
            new = self.rng.choice(cand)
            old = self.colour[a]
            if new == old:
                return
            d = self._set(a, new)
            if not self.accept(d, t):
                self._undo(a, old)
        iterations, log = self._steps, self._log
        if it % 50000 == 0 or it == iterations - 1:
            pen = self.constraint_penalty()
            if self._best is None or pen < self._best[0] - 1e-9:
                self._best = (pen, dict(self.colour))
        if log and it % log == 0:
            print(f"  {it}: t {t:.3f} total {self.total():.1f} broken {len(self.violations())}")

    def keep_best(self) -> None:
        """Goes back to the state whose counts were nearest to the figures."""
        if self._best is not None and self._best[0] < self.constraint_penalty() - 1e-9:
            self.start(self._best[1])

    def constraint_penalty(self) -> float:
        return self.total() - sum(self.cost(c, self.colour[c]) for c in self.cells)

    def result(self) -> dict:
        out = dict(self.fixed)
        out.update(self.colour)
        return out


# -- swaps within groups -------------------------------------------------------------
# Two configurations share one state: SwapFit (the tiles and doors) and
# TermFit (the wall pieces).

class GroupSwap(Anneal):
    """One colour per cell, traded only between cells of one group, so
    every group keeps its multiset of colours; terms each sum atoms that
    read one or two cells and should land in lo..hi, priced by the square
    of how far they miss, plus each cell's `cost` of its colour. Cells may
    be aliases of others: an atom naming an alias reads the cell it
    repeats. The moves are the solver's own (SwapFit, TermFit)."""

    def __init__(self, start: dict, groups: list, alias: dict | None = None, seed: int = 1):
        super().__init__(seed)
        self.alias = dict(alias or {})
        self.col = {c: v for c, v in start.items() if c not in self.alias}
        self.groups = [[self.canon(c) for c in g] for g in groups]
        self.groups = [g for g in self.groups if len(g) > 1]
        self.terms: list[list] = []        # [lo, hi, weight, value, name]
        self.term_atoms: list[list] = []
        self.atoms: list[tuple] = []       # (term, cells, fn)
        self.aval: list[float] = []
        self.by_cell: dict = defaultdict(list)
        self.cost = lambda cell, c: 0.0
        # may cells a and b trade colours? (the groups say who may meet)
        self.movable = lambda a, b: True

    def canon(self, p):
        return self.alias.get(p, p)

    def colour(self, p) -> int:
        return self.col[self.canon(p)]

    # -- terms -----------------------------------------------------------
    def add_term(self, atoms, lo: float, hi: float, weight: float = 10.0, name: str = "") -> int:
        t = len(self.terms)
        total = 0.0
        self.term_atoms.append([])
        for cells, fn in atoms:
            cells = tuple(self.canon(c) for c in cells)
            a = len(self.atoms)
            v = fn(*(self.col[c] for c in cells))
            self.term_atoms[t].append(a)
            self.atoms.append((t, cells, fn))
            self.aval.append(v)
            total += v
            for c in set(cells):
                self.by_cell[c].append(a)
        self.terms.append([lo, hi, weight, total, name])
        return t

    def add_sum(self, cells, fn, lo, hi, weight=10.0, name=""):
        return self.add_term([((c,), fn) for c in cells], lo, hi, weight, name)

    def add_pairs(self, pairs, fn, lo, hi, weight=10.0, name=""):
        return self.add_term([((a, b), fn) for a, b in pairs], lo, hi, weight, name)

    _pen = staticmethod(squared_out)

    def total(self) -> float:
        t = sum(self.cost(c, v) for c, v in self.col.items())
        return t + sum(self._pen(v, lo, hi, w) for lo, hi, w, v, _ in self.terms)

    def value(self, t: int) -> float:
        return self.terms[t][3]

    # -- one swap ----------------------------------------------------------
    def _delta(self, a, b):
        ca, cb = self.col[a], self.col[b]
        d = self.cost(a, cb) + self.cost(b, ca) - self.cost(a, ca) - self.cost(b, cb)
        self.col[a], self.col[b] = cb, ca
        changes: dict = {}
        touched = {}
        for i in self.by_cell.get(a, []) + self.by_cell.get(b, []):
            if i in touched:
                continue
            t, cells, fn = self.atoms[i]
            nv = fn(*(self.col[c] for c in cells))
            touched[i] = nv
            if nv != self.aval[i]:
                changes[t] = changes.get(t, 0.0) + nv - self.aval[i]
        self.col[a], self.col[b] = ca, cb
        for t, dv in changes.items():
            lo, hi, w, v, _ = self.terms[t]
            d += self._pen(v + dv, lo, hi, w) - self._pen(v, lo, hi, w)
        return d, changes, touched

    def _apply(self, a, b, changes, touched) -> None:
        self.col[a], self.col[b] = self.col[b], self.col[a]
        for i, nv in touched.items():
            self.aval[i] = nv
        for k, dv in changes.items():
            self.terms[k][3] += dv


# -- swaps that keep every group's colours ---------------------------------------------
# The figures fix how often each colour occurs and where sums or means of a
# measure must land (a column's mean level, a row's brightness). Paint a
# target, hand every cell a colour from the exact multiset the figures allow
# (rank_assign), then SwapFit trades colours between cells of one group: the
# counts never change, cells only take colours they allow (a colour a cell
# does not allow is priced out rather than forbidden, so any start works),
# and the sums move into their ranges near the target.
#
#     fit = SwapFit(start, groups=[rock_cells, moss_cells],
#                   allowed=lambda cell, c: ..., cost=lambda cell, c: ...)
#     fit.add_sum(column_cells, level, 135, 10**9)
#     fit.run(200000)
#     assert not fit.violations()

class SwapFit(GroupSwap):
    """Sums of a per-cell measure; a cell's colour it does not allow is
    priced out; moves now and then start from such a cell."""

    def __init__(self, start: dict, groups: list, allowed=None, cost=None, seed: int = 1):
        super().__init__(start, groups, seed=seed)
        self.allowed = allowed or (lambda cell, c: True)
        base = cost or (lambda cell, c: 0.0)
        # A colour a cell does not allow costs so much that the swaps move
        # it away; the start may hold such placements.
        self.cost = lambda cell, c: base(cell, c) + (0.0 if self.allowed(cell, c) else 1000.0)

    @property
    def colour(self) -> dict:
        """{cell: colour}"""
        return self.col

    def add_sum(self, cells, fn, lo: float, hi: float, weight: float = 10.0) -> int:
        """Keeps sum(fn(colour) for cells) within lo..hi (inclusive)."""
        cells = list(cells)
        return super().add_sum(cells, fn, lo, hi, weight, cells[:3])

    def violations(self) -> list:
        out = [(name, v, lo, hi) for lo, hi, w, v, name in self.terms if not lo <= v <= hi]
        for cell, c in self.col.items():
            if not self.allowed(cell, c):
                out.append((cell, c, "not allowed"))
        return out

    def canvas(self, width: int, height: int, fixed=None):
        """The fitted colours on a canvas, with `fixed` {cell: colour} over them."""
        cv = Canvas(width, height)
        for cell, c in {**self.col, **(fixed or {})}.items():
            cv.set(*cell, c)
        return cv

    def run(self, iterations: int, t0: float = 2.0, t1: float = 0.01) -> float:
        if not self.groups:
            return self.total()
        self._weights = [len(g) for g in self.groups]
        self._group_of = {cell: g for g in self.groups for cell in g}
        self._stuck = []
        self.anneal(iterations, t0, t1)
        return self.total()

    def step(self, it: int, t: float) -> None:
        """A swap within a group; now and then one that starts from a cell
        holding a colour it does not allow."""
        group_of = self._group_of
        if it % 500 == 0:   # cells holding a colour they do not allow
            self._stuck = [c for c, col in self.col.items() if c in group_of and not self.allowed(c, col)]
        stuck = self._stuck
        if stuck and self.rng.random() < 0.3:
            a = self.rng.choice(stuck)
            b = self.rng.choice(group_of[a])
            if a == b:
                return
        else:
            g = self.rng.choices(self.groups, self._weights)[0]
            a, b = self.rng.sample(g, 2)
        ca, cb = self.col[a], self.col[b]
        if ca == cb:
            return
        d, changes, touched = self._delta(a, b)
        if self.accept(d, t):
            self._apply(a, b, changes, touched)


# -- swaps under terms of one or two cells (the wall pieces) ----------------------------
# Placing the colours of a wall piece under many exact figures at once.
#
# The wall pieces come with figures that tie cells together: sums over rows
# (a band's mean level), counts of one colour in part of the picture, how
# many cells equal the cell four columns along, how far apart two columns
# are. `TermFit` holds one colour per cell and trades colours between cells of
# a group (so every group keeps its multiset of colours) while it drives
# every term into its range and keeps each cell close to the look painted
# for it (`cost`).
#
# A term is a sum of atoms; an atom reads one or two cells. Cells may be
# aliases of others (a column that repeats another): an atom naming an
# alias reads the cell it repeats.
#
#     fit = TermFit(start, groups=[beam_cells, plaster_cells], alias={(8, 6): (4, 6)})
#     fit.add_sum(row_cells, lambda c: red(c), 3434, 3435)
#     fit.add_pairs([((x, y), (x + 4, y)) for ...], lambda a, b: a == b, 72, 72)
#     fit.cost = lambda cell, c: (luma(c) - target[cell]) ** 2
#     fit.run(300000)
#     assert not fit.violations()

class TermFit(GroupSwap):
    """The wall pieces' configuration: any term, cost and `movable` set by
    the caller, and moves focused on a term out of range."""

    def violations(self) -> list:
        return [(name, v, lo, hi) for lo, hi, w, v, name in self.terms if not lo - 1e-9 <= v <= hi + 1e-9]

    def _focused(self, bad, group_of, tries=24):
        """The best of a few swaps that start from a cell of a term out of
        range: (delta, a, b, changes, touched) or None."""
        k = self.rng.choice(bad)
        cells = self.atoms[self.rng.choice(self.term_atoms[k])][1]
        a = self.rng.choice(cells)
        g = group_of.get(a)
        if g is None:
            return None
        best = None
        for b in self.rng.sample(g, min(tries, len(g))):
            if b == a or self.col[a] == self.col[b] or not self.movable(a, b):
                continue
            d, changes, touched = self._delta(a, b)
            if best is None or d < best[0]:
                best = (d, a, b, changes, touched)
        return best

    def _bad(self) -> list[int]:
        return [k for k, (lo, hi, w, v, _) in enumerate(self.terms) if not lo - 1e-9 <= v <= hi + 1e-9]

    def run(self, iterations: int, t0: float = 1.0, t1: float = 0.002, focus: float = 0.3) -> float:
        """Simulated annealing over swaps. With probability `focus` a move
        starts from a cell of a term that is out of range and tries a
        handful of partners, taking the best; now and then two such swaps
        are tried together, to step over a term that one swap alone
        would break."""
        if not self.groups:
            return self.total()
        self._weights = [len(g) for g in self.groups]
        self._group_of = {c: g for g in self.groups for c in g}
        self._focus = focus
        self._bad_terms: list[int] = []
        self.anneal(iterations, t0, t1)
        return self.total()

    def step(self, it: int, t: float) -> None:
        group_of = self._group_of
        if it % 300 == 0:
            self._bad_terms = self._bad()
        bad = self._bad_terms
        if bad and self.rng.random() < self._focus:
            best = self._focused(bad, group_of)
            if best is None:
                return
            d, a, b, changes, touched = best
            if d > 0 and self.rng.random() < 0.5:
                # try a second swap on top of this one
                self._apply(a, b, changes, touched)
                second = self._focused(self._bad() or bad, group_of)
                if second is not None and d + second[0] < 0:
                    self._apply(*second[1:])
                    return
                self._apply(a, b, *self._delta(a, b)[1:])   # undo
                return
        else:
            g = self.rng.choices(self.groups, self._weights)[0]
            a, b = self.rng.sample(g, 2)
            if self.col[a] == self.col[b] or not self.movable(a, b):
                return
            d, changes, touched = self._delta(a, b)
        if self.accept(d, t):
            self._apply(a, b, changes, touched)


# -- swaps between linked cells ----------------------------------------------------------
# Cells that must share one colour (a stone and its repeats) form a group;
# LinkedFit trades colours between groups, keeping every colour's count, until
# counts of per-colour tests over sets of cells land in range.

class LinkedFit(Anneal):
    """Trades colours between groups of cells that share one colour, keeping
    every colour's count: two groups of one size swap, or a group of size m
    swaps with m single cells of one colour."""

    def __init__(self, groups, start, allowed, cost, seed=3):
        super().__init__(seed)
        self.groups = groups
        self.colour = list(start)
        self.allowed = allowed
        self.cost = cost
        self.sums = []
        self.by_size: dict = {}
        for i, g in enumerate(groups):
            self.by_size.setdefault(len(g), []).append(i)
        self.singles = self.by_size.get(1, [])
        self.of_group: dict = {}

    def add_count(self, cells, fn, lo, hi, w=50.0):
        cells = set(cells)
        weight = [sum(1 for c in g if c in cells) for g in self.groups]
        v = sum(weight[i] * fn(self.colour[i]) for i in range(len(self.groups)))
        k = len(self.sums)
        self.sums.append([weight, fn, lo, hi, w, v])
        for i, wt in enumerate(weight):
            if wt:
                self.of_group.setdefault(i, []).append((k, wt))

    pen = staticmethod(squared_out)

    def gcost(self, i, c):
        return sum(self.cost(cell, c) for cell in self.groups[i])

    def delta(self, changes):
        """changes: list of (group, new colour)."""
        d = 0.0
        sd = {}
        for i, c in changes:
            old = self.colour[i]
            d += self.gcost(i, c) - self.gcost(i, old)
            for k, wt in self.of_group.get(i, ()):
                fn = self.sums[k][1]
                sd[k] = sd.get(k, 0) + wt * (fn(c) - fn(old))
        for k, dv in sd.items():
            _, _, lo, hi, w, v = self.sums[k]
            d += self.pen(v + dv, lo, hi, w) - self.pen(v, lo, hi, w)
        return d, sd

    def run(self, iterations, t0=20.0, t1=0.05):
        self._sizes = list(self.by_size)
        self.anneal(iterations, t0, t1)

    def step(self, it, t):
        m = self.rng.choice(self._sizes)
        a = self.rng.choice(self.by_size[m])
        if m > 1 and self.rng.random() < 0.5:
            # one group against m singles of one colour
            cb = self.colour[self.rng.choice(self.singles)]
            same = [s for s in self.singles if self.colour[s] == cb]
            if len(same) < m or cb == self.colour[a]:
                return
            picks = self.rng.sample(same, m)
            changes = [(a, cb)] + [(s, self.colour[a]) for s in picks]
        else:
            b = self.rng.choice(self.by_size[m])
            if self.colour[a] == self.colour[b]:
                return
            changes = [(a, self.colour[b]), (b, self.colour[a])]
        d, sd = self.delta(changes)
        if self.accept(d, t):
            for i, c in changes:
                self.colour[i] = c
            for k, dv in sd.items():
                self.sums[k][5] += dv

    def violations(self):
        out = [(k, s[5], s[2], s[3]) for k, s in enumerate(self.sums) if not s[2] <= s[5] <= s[3]]
        for i, g in enumerate(self.groups):
            for cell in g:
                if not self.allowed(cell, self.colour[i]):
                    out.append((cell, hexc(self.colour[i])))
        return out

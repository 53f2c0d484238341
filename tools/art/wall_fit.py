"""Placing a picture's colours under many exact figures at once.

The wall pieces come with figures that tie cells together: sums over rows
(a band's mean level), counts of one colour in part of the picture, how
many cells equal the cell four columns along, how far apart two columns
are. `Fit` holds one colour per cell and trades colours between cells of
a group (so every group keeps its multiset of colours) while it drives
every term into its range and keeps each cell close to the look painted
for it (`cost`).

A term is a sum of atoms; an atom reads one or two cells. Cells may be
aliases of others (a column that repeats another): an atom naming an
alias reads the cell it repeats.

    fit = Fit(start, groups=[beam_cells, plaster_cells], alias={(8, 6): (4, 6)})
    fit.add_sum(row_cells, lambda c: red(c), 3434, 3435)
    fit.add_pairs([((x, y), (x + 4, y)) for ...], lambda a, b: a == b, 72, 72)
    fit.cost = lambda cell, c: (luma(c) - target[cell]) ** 2
    fit.run(300000)
    assert not fit.violations()
"""
from __future__ import annotations

import math
import random
from collections import defaultdict


class Fit:
    def __init__(self, start: dict, groups: list, alias: dict | None = None, seed: int = 1):
        self.alias = dict(alias or {})
        self.col = {c: v for c, v in start.items() if c not in self.alias}
        self.groups = [[self.canon(c) for c in g] for g in groups]
        self.groups = [g for g in self.groups if len(g) > 1]
        self.rng = random.Random(seed)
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

    @staticmethod
    def _pen(v, lo, hi, w):
        d = lo - v if v < lo else v - hi if v > hi else 0.0
        return w * d * d

    def total(self) -> float:
        t = sum(self.cost(c, v) for c, v in self.col.items())
        return t + sum(self._pen(v, lo, hi, w) for lo, hi, w, v, _ in self.terms)

    def violations(self) -> list:
        return [(name, v, lo, hi) for lo, hi, w, v, name in self.terms if not lo - 1e-9 <= v <= hi + 1e-9]

    def value(self, t: int) -> float:
        return self.terms[t][3]

    # -- swapping ----------------------------------------------------------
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
        weights = [len(g) for g in self.groups]
        group_of = {c: g for g in self.groups for c in g}
        bad: list[int] = []
        for it in range(iterations):
            t = t0 * (t1 / t0) ** (it / max(1, iterations - 1))
            if it % 300 == 0:
                bad = self._bad()
            if bad and self.rng.random() < focus:
                best = self._focused(bad, group_of)
                if best is None:
                    continue
                d, a, b, changes, touched = best
                if d > 0 and self.rng.random() < 0.5:
                    # try a second swap on top of this one
                    self._apply(a, b, changes, touched)
                    second = self._focused(self._bad() or bad, group_of)
                    if second is not None and d + second[0] < 0:
                        self._apply(*second[1:])
                        continue
                    self._apply(a, b, *self._delta(a, b)[1:])   # undo
                    continue
            else:
                g = self.rng.choices(self.groups, weights)[0]
                a, b = self.rng.sample(g, 2)
                if self.col[a] == self.col[b] or not self.movable(a, b):
                    continue
                d, changes, touched = self._delta(a, b)
            if d <= 0 or self.rng.random() < math.exp(-d / t):
                self._apply(a, b, changes, touched)
        return self.total()

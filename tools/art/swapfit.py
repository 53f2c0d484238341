"""Fitting a picture's colours to exact counts and sums by swapping.

Many figures fix how often each colour occurs and where sums or means of
a measure must land (a column's mean level, a row's brightness). Paint a
target first (what each cell should look like), hand every cell a colour
from the exact multiset the figures allow, then let `SwapFit` trade colours
between cells of one group: the counts never change, cells only take
colours they allow, and the sums move into their ranges while the picture
stays as close to the target as it can. A colour a cell does not allow
is priced out rather than forbidden, so any start works.

    fit = SwapFit(start, groups=[rock_cells, moss_cells],
                  allowed=lambda cell, c: ..., cost=lambda cell, c: ...)
    fit.add_sum(column_cells, level, 135, 10**9)
    fit.run(200000)
    assert not fit.violations()
"""
from __future__ import annotations

import math
import random

from .pixart import Canvas


class SwapFit:
    def __init__(self, start: dict, groups: list, allowed=None, cost=None, seed: int = 1):
        self.colour = dict(start)
        self.groups = [list(g) for g in groups if len(g) > 1]
        self.allowed = allowed or (lambda cell, c: True)
        base = cost or (lambda cell, c: 0.0)
        # A colour a cell does not allow costs so much that the swaps move
        # it away; the start may hold such placements.
        self.cost = lambda cell, c: base(cell, c) + (0.0 if self.allowed(cell, c) else 1000.0)
        self.rng = random.Random(seed)
        self.sums = []            # [cells, fn, lo, hi, weight, value]
        self.of_cell: dict = {}   # cell -> indices into sums

    def add_sum(self, cells, fn, lo: float, hi: float, weight: float = 10.0) -> None:
        """Keeps sum(fn(colour) for cells) within lo..hi (inclusive)."""
        cells = list(cells)
        i = len(self.sums)
        self.sums.append([cells, fn, lo, hi, weight, sum(fn(self.colour[c]) for c in cells)])
        for c in cells:
            self.of_cell.setdefault(c, []).append(i)

    @staticmethod
    def _penalty(v, lo, hi, w):
        d = lo - v if v < lo else v - hi if v > hi else 0
        return w * d * d

    def total(self) -> float:
        t = sum(self.cost(cell, c) for cell, c in self.colour.items())
        for cells, fn, lo, hi, w, v in self.sums:
            t += self._penalty(v, lo, hi, w)
        return t

    def violations(self) -> list:
        out = []
        for cells, fn, lo, hi, w, v in self.sums:
            if not lo <= v <= hi:
                out.append((cells[:3], v, lo, hi))
        for cell, c in self.colour.items():
            if not self.allowed(cell, c):
                out.append((cell, c, "not allowed"))
        return out

    def _delta(self, a, b):
        ca, cb = self.colour[a], self.colour[b]
        d = self.cost(a, cb) + self.cost(b, ca) - self.cost(a, ca) - self.cost(b, cb)
        changes = {}
        for i in self.of_cell.get(a, ()):
            changes[i] = changes.get(i, 0) + self.sums[i][1](cb) - self.sums[i][1](ca)
        for i in self.of_cell.get(b, ()):
            changes[i] = changes.get(i, 0) + self.sums[i][1](ca) - self.sums[i][1](cb)
        for i, dv in changes.items():
            cells, fn, lo, hi, w, v = self.sums[i]
            d += self._penalty(v + dv, lo, hi, w) - self._penalty(v, lo, hi, w)
        return d, changes

    def canvas(self, width: int, height: int, fixed=None):
        """The fitted colours on a canvas, with `fixed` {cell: colour} over them."""
        cv = Canvas(width, height)
        for cell, c in {**self.colour, **(fixed or {})}.items():
            cv.set(*cell, c)
        return cv

    def run(self, iterations: int, t0: float = 2.0, t1: float = 0.01) -> float:
        if not self.groups:
            return self.total()
        weights = [len(g) for g in self.groups]
        group_of = {cell: g for g in self.groups for cell in g}
        stuck = []
        for it in range(iterations):
            t = t0 * (t1 / t0) ** (it / max(1, iterations - 1))
            if it % 500 == 0:   # cells holding a colour they do not allow
                stuck = [c for c, col in self.colour.items() if c in group_of and not self.allowed(c, col)]
            if stuck and self.rng.random() < 0.3:
                a = self.rng.choice(stuck)
                b = self.rng.choice(group_of[a])
                if a == b:
                    continue
            else:
                g = self.rng.choices(self.groups, weights)[0]
                a, b = self.rng.sample(g, 2)
            ca, cb = self.colour[a], self.colour[b]
            if ca == cb:
                continue
            d, changes = self._delta(a, b)
            if d <= 0 or self.rng.random() < math.exp(-d / t):
                self.colour[a], self.colour[b] = cb, ca
                for i, dv in changes.items():
                    self.sums[i][5] += dv
        return self.total()


def rank_assign(cells: list, target, colours: list, key) -> dict:
    """Hands out `colours` (a multiset, one per cell) so that the cell with
    the lowest target gets the colour with the lowest key, and so on."""
    assert len(cells) == len(colours), (len(cells), len(colours))
    order = sorted(cells, key=target)
    return dict(zip(order, sorted(colours, key=key)))

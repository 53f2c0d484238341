"""Colouring a large picture to many counts at once, by annealing.

A picture whose figures fix the counts of dozens of colours, the number of
distinct colours in each band of rows, the commonest colours of each part,
the pixels and colours of each colour family and so on is painted here in
two steps: a target (what each cell should look like, as a colour and a
list of candidate colours near it) and a `Fit`, which hands every cell one
of its candidates and then trades colours until every count holds, staying
as close to the target as the counts allow.

Counts are kept per `Region` (a set of cells): exact counts of named
colours, a cap on every other colour, the number of distinct colours and
the pixels and distinct colours of colour groups (classes, families), and
the cells whose colour lies in a given set. A region's rules are checked
incrementally, so a move costs only the rules its two colours touch.

    fit = Fit(cells, candidates, cost)
    r = fit.region(all_cells, "whole picture")
    r.exact({0x0421: 750}); r.distinct(412, 412); r.cap(92)
    fit.run(2_000_000)
    assert not fit.violations()
"""
from __future__ import annotations

import math
import random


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

    # -- rules ------------------------------------------------------------------
    def exact(self, counts: dict[int, int]) -> "Region":
        self.exact_n.update(counts)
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
        return self

    # -- bookkeeping ------------------------------------------------------------
    @staticmethod
    def _out(v, lo, hi):
        return lo - v if v < lo else v - hi if v > hi else 0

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

    def change(self, a: int, b: int) -> float:
        """One cell goes from colour a to colour b: updates the counts and
        returns the change of penalty."""
        if a == b:
            return 0.0
        d = 0.0
        na, nb = self.hist.get(a, 0), self.hist.get(b, 0)
        d += self.colour_penalty(a, na - 1) - self.colour_penalty(a, na)
        d += self.colour_penalty(b, nb + 1) - self.colour_penalty(b, nb)
        if self.tally_rules:
            for n, dv in ((na, -1), (na - 1, 1), (nb, -1), (nb + 1, 1)):
                lohi = self.tally_rules.get(n)
                if lohi:
                    v = self.n_tally[n]
                    d += self._out(v + dv, *lohi) - self._out(v, *lohi)
                    self.n_tally[n] = v + dv
        if na == 1:
            del self.hist[a]
        else:
            self.hist[a] = na - 1
        self.hist[b] = nb + 1
        ga = self._groups_of(a)
        gb = self._groups_of(b)
        for k in ga:
            if na == 1:
                v = self.n_distinct.get(k, 0)
                d += self._distinct_pen(k, v - 1) - self._distinct_pen(k, v)
                self.n_distinct[k] = v - 1
            v = self.n_pixels.get(k, 0)
            for lo, hi in self._prules.get(k, ()):
                d += self._out(v - 1, lo, hi) - self._out(v, lo, hi)
            self.n_pixels[k] = v - 1
        for k in gb:
            if nb == 0:
                v = self.n_distinct.get(k, 0)
                d += self._distinct_pen(k, v + 1) - self._distinct_pen(k, v)
                self.n_distinct[k] = v + 1
            v = self.n_pixels.get(k, 0)
            for lo, hi in self._prules.get(k, ()):
                d += self._out(v + 1, lo, hi) - self._out(v, lo, hi)
            self.n_pixels[k] = v + 1
        for i in self._srules.get(a, ()):
            s, lo, hi = self.set_rules[i]
            v = self.n_set[i]
            d += self._out(v - 1, lo, hi) - self._out(v, lo, hi)
            self.n_set[i] = v - 1
        for i in self._srules.get(b, ()):
            s, lo, hi = self.set_rules[i]
            v = self.n_set[i]
            d += self._out(v + 1, lo, hi) - self._out(v, lo, hi)
            self.n_set[i] = v + 1
        return d * self.weight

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
        for c, n in self.hist.items():
            if c not in self.exact_n and self.colour_penalty(c, n) > 0:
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


class Fit:
    """Cells, each with candidate colours and a cost per colour; regions
    of cells with their counts; optional pair terms between neighbours."""

    def __init__(self, cells, candidates: dict, cost, groupings=(), seed: int = 1):
        self.cells = list(cells)
        self.candidates = {c: list(candidates[c]) for c in self.cells}
        self._cost = cost                    # (cell, colour) -> float
        self._cost_cache: dict = {}
        self.groupings = list(groupings)
        self.regions: list[Region] = []
        self.of_cell: dict = {c: [] for c in self.cells}
        self.colour: dict = {}
        self.fixed: dict = {}
        self.rng = random.Random(seed)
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

    @staticmethod
    def _out(v, lo, hi):
        return lo - v if v < lo else v - hi if v > hi else 0.0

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
        old = self.colour[cell]
        if old == new:
            return 0.0
        d = self.cost(cell, new) - self.cost(cell, old)
        for r in self.of_cell[cell]:
            d += r.change(old, new)
        d += self._pair_delta(cell, old, new)
        self.colour[cell] = new
        self._index_remove(cell, old)
        self._index_add(cell, new)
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
        if d > 0 and self.rng.random() >= math.exp(-d / t):
            for c, v in reversed(before):
                self._set(c, v)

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
        cells = self.cells
        self._best = None
        self._broken = [r for r in self.regions if r.broken()]
        blocks_broken = any(not b[5] for b in self.blocks)
        groups = self.swap_groups
        gweights = [len(g) for g in groups]
        for it in range(iterations):
            t = t0 * (t1 / t0) ** (it / max(1, iterations - 1))
            if it % 20000 == 0:
                self._broken = [r for r in self.regions if r.broken()]
                blocks_broken = any(not b[5] for b in self.blocks)
            u = self.rng.random()
            if (self._broken or blocks_broken) and u < repair_share:
                self._repair_move(t)
                continue
            u = self.rng.random()
            if u < trade_share:
                # trade: a cell takes one of its candidates from a cell that holds it
                a = self.rng.choice(cells)
                cb = self.rng.choice(self.candidates[a])
                ca = self.colour[a]
                holders = self.where.get(cb)
                if cb == ca or not holders:
                    continue
                b = holders[self.rng.randrange(len(holders))]
                d = self._set(a, cb) + self._set(b, ca)
                if d > 0 and self.rng.random() >= math.exp(-d / t):
                    self._set(b, cb)
                    self._set(a, ca)
            elif groups and u < trade_share + swap_share:
                g = self.rng.choices(groups, gweights)[0]
                a, b = self.rng.sample(g, 2)
                ca, cb = self.colour[a], self.colour[b]
                if ca == cb:
                    continue
                d = self._set(a, cb) + self._set(b, ca)
                if d > 0 and self.rng.random() >= math.exp(-d / t):
                    self._set(b, cb)
                    self._set(a, ca)
            else:
                a = self.rng.choice(cells)
                cand = self.candidates[a]
                if len(cand) < 2:
                    continue
                new = self.rng.choice(cand)
                old = self.colour[a]
                if new == old:
                    continue
                d = self._set(a, new)
                if d > 0 and self.rng.random() >= math.exp(-d / t):
                    self._set(a, old)
            if it % 50000 == 0 or it == iterations - 1:
                pen = self.constraint_penalty()
                if self._best is None or pen < self._best[0] - 1e-9:
                    self._best = (pen, dict(self.colour))
            if log and it % log == 0:
                print(f"  {it}: t {t:.3f} total {self.total():.1f} broken {len(self.violations())}")
        return self.total()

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

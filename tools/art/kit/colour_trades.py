"""Colour trades: exchanges of two cells' colours that put colours into
place while every colour keeps its count, so the counts, commonest colours
and families a script painted stay as they were. Two kinds live here.

`trade`, the last step of a painting script, works towards the figures the
manifest names:

- `cells` and `strips`: a named colour at a named cell;
- `colour_in` with `"min"`: a colour that occurs in an area;
- `commonest_in`: the commonest colours of a region, in order;

and it keeps, cell for cell, every `colour_in` count (`"pixels"`). A
script says which two cells may trade (`kin`, e.g. one family and one band
of rows) and which cells stay (`fixed`). Each step makes
the trade that misses fewest figures, then places the incoming colour
where it fits best: a trade between two colours close to each other and
a cell whose neighbours are close to the colour it takes.

`trade_to_counts` brings a region's counts of some colours to stated
numbers, and every other colour of the region (among those a rule selects)
under a cap, by swapping a cell inside the region with a cell of a pool
outside it; `lead_targets` finds counts that put listed colours at the
head of a region (`leads`, `ranked`). Each of these trades picks the cells
whose new colour lies nearest the tone they were painted for, so the same
picture and the same arguments always give the same trades.
"""
from __future__ import annotations

from collections import Counter, defaultdict
from typing import Callable

from .bgr555 import brightness, distance
from .colour_rules import rule as colour_rule

Cell = tuple[int, int]


def _cells_of(areas, px) -> set:
    return {(x, y) for x0, x1, y0, y1 in areas for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)
            if (x, y) in px}


def _colour(s) -> int:
    return int(s, 16)


def _remembered(f: Callable) -> Callable:
    """f with its answers kept (f must depend on its argument alone: a
    colour's family or rule, a cell's band)."""
    memo = {}

    def g(c):
        try:
            return memo[c]
        except KeyError:
            v = memo[c] = f(c)
            return v
    return g


class _Target:
    """One figure as a measure of how far the canvas misses it (0: met).
    `hist` counts the colours of its cells (those `where` selects); a
    colour once moved through it keeps its key, at zero when gone. The
    miss is kept until the counts change, and `miss_if` tells it for one
    cell's change of colour without making it."""

    def __init__(self, cells: set, where=None):
        self.cells = cells
        self.where = where
        self.hist = Counter()
        self.size = 0
        self._miss = None

    def fill(self, px):
        self.hist = Counter(px[q] for q in self.cells if self.where is None or self.where(px[q]))
        self.size = sum(self.hist.values())
        self._miss = None

    def move(self, old: int, new: int):
        if self.where is None or self.where(old):
            self.hist[old] -= 1
            self.size -= 1
        if self.where is None or self.where(new):
            self.hist[new] += 1
            self.size += 1
        self._miss = None

    def touch(self, c: int):
        """The key a colour passing through leaves behind."""
        if c not in self.hist:
            self.hist[c] = 0
            self._miss = None

    def miss(self):
        if self._miss is None:
            self._miss = self.measure()
        return self._miss


class _Cell(_Target):
    def __init__(self, q, colour):
        super().__init__({q})
        self.colour = colour

    def measure(self):
        return 0 if self.hist[self.colour] else 1

    def miss_if(self, dec, inc):
        k = self.colour
        return 0 if self.hist[k] - (k == dec) + (k == inc) else 1


class _Occurs(_Target):
    def __init__(self, cells, colour, least):
        super().__init__(cells)
        self.colour, self.least = colour, least

    def measure(self):
        return max(0, self.least - self.hist[self.colour])

    def miss_if(self, dec, inc):
        k = self.colour
        return max(0, self.least - (self.hist[k] - (k == dec) + (k == inc)))


class _Count(_Target):
    """A count the trades keep: it weighs far more than any other figure.
    `colour`: the one colour it counts, else None (every colour)."""
    def __init__(self, cells, where, n, colour=None):
        super().__init__(cells, where)
        self.n = n
        self.colour = colour

    def measure(self):
        return 1000 * abs(self.size - self.n)

    def miss_if(self, dec, inc):
        return 1000 * abs(self.size - (dec is not None) + (inc is not None) - self.n)


class _Order(_Target):
    """The listed colours lead, each ahead of the next: the gaps between
    neighbours in the list, and how far each other colour (a key of the
    counts, even at zero) reaches up to the last listed one."""
    def __init__(self, cells, where, order):
        super().__init__(cells, where)
        self.order = order
        self.listed = frozenset(order)
        self.pairs = list(zip(order, order[1:]))

    def measure(self):
        h, listed = self.hist, self.listed
        self._gap = sum(max(0, h[b] - h[a] + 1) for a, b in self.pairs)
        self._last = last = h[self.order[-1]]
        # the reach of the other colours, and how many of them reach the
        # last listed count and one below it (for a change of that count)
        rest = reach = near = 0
        for c, n in h.items():
            if c not in listed and n >= last - 1:
                near += 1
                if n >= last:
                    reach += 1
                    rest += n - last + 1
        self._rest, self._reach, self._near = rest, reach, near
        return self._gap + rest

    def miss_if(self, dec, inc):
        if dec == inc:
            return self.miss()
        self.miss()
        h, listed = self.hist, self.listed
        if dec in listed or inc in listed:
            gap = 0
            for a, b in self.pairs:
                gap += max(0, h[b] - (b == dec) + (b == inc) - h[a] + (a == dec) - (a == inc) + 1)
        else:
            gap = self._gap
        # one of the two colours may be an unlisted one; the last listed count
        # changes only when the other is the last listed colour, so only the
        # tally the change of that count reads needs the unlisted one's change
        last, rest, reach, near = self._last, self._rest, self._reach, self._near
        if dec is not None and dec not in listed:
            n = h[dec]
            rest += max(0, n - last) - max(0, n - last + 1)
            reach -= n == last
        if inc is not None and inc not in listed:
            if inc in h:
                n = h[inc]
                rest += max(0, n - last + 2) - max(0, n - last + 1)
                near += n == last - 2
            else:
                rest += max(0, 2 - last)
                near += last <= 2
        end = self.order[-1]
        if inc == end:   # the last listed count rises by one
            rest -= reach
        elif dec == end:   # and falls by one
            rest += near
        return gap + rest


def _targets(px: dict, figures: dict) -> list:
    out = []
    for c in figures.get("cells", []):
        if "colour" in c and tuple(c["at"]) in px:
            out.append(_Cell(tuple(c["at"]), _colour(c["colour"])))
    for s in figures.get("strips", []):
        x, y = s["at"]
        for i, c in enumerate(s["colours"]):
            q = (x + i, y) if s.get("dir", "right") == "right" else (x, y + i)
            if c is not None and q in px:
                out.append(_Cell(q, _colour(c)))
    for f in figures.get("colour_in", []):
        areas = f.get("areas") or [[*f.get("x", [-1, 999]), *f.get("y", [-1, 999])]]
        cells = _cells_of(areas, px)
        if "colour" not in f:
            if "pixels" in f:
                out.append(_Count(cells, None, f["pixels"]))
            continue
        colour = _colour(f["colour"])
        if "pixels" in f:
            out.append(_Count(cells, lambda c, k=colour: c == k, f["pixels"], colour))
        elif "min" in f:
            out.append(_Occurs(cells, colour, f["min"]))
    for f in figures.get("commonest_in", []):
        rects = f["in"] if isinstance(f["in"], list) else [f["in"]]
        cells = _cells_of([[*r["x"], *r["y"]] for r in rects], px)
        where = _remembered(colour_rule(f["where"])) if "where" in f else None
        out.append(_Order(cells, where, [_colour(c) for c in f["order"]]))
    return out


def trade(px: dict, figures: dict, family: Callable[[int], str], band: Callable[[Cell], int] = lambda q: 0,
          fixed: set = frozenset(), kin: Callable[[Cell, Cell], bool] = lambda p, d: True,
          mix: bool = False, steps: int = 400) -> int:
    """Trades colours of cells in `px` (position -> colour) towards the
    figures; returns how far the canvas still misses them (0: all met).

    Two cells trade only within one `family` of colours; a trade between
    two `band`s of rows must keep the number of colours each family holds
    in each band, else a second trade that restores them goes with it.
    With `mix`, two cells of one band may trade across families (each
    family keeps its cells and colours there). `family` and `band` are
    asked once per colour and cell: they must depend on nothing else."""
    family, band = _remembered(family), _remembered(band)
    targets = _targets(px, figures)
    for t in targets:
        t.fill(px)
    named = {next(iter(t.cells)) for t in targets if isinstance(t, _Cell)}
    at = {}
    for t in targets:
        for q in t.cells:
            at.setdefault(q, []).append(t)
    at_set = {q: set(ts) for q, ts in at.items()}
    # for the deltas: a figure of one colour (a named cell, an area that
    # holds the colour, a count of it) moves only where a trade brings in or
    # takes out that colour, and a count of all colours never (its cell keeps
    # a colour); only the orders read every colour, and the keys of their counts
    orders, keyed = {}, {}
    for q, ts in at.items():
        orders[q] = [t for t in ts if type(t) is _Order]
        for t in ts:
            if type(t) is not _Order and t.colour is not None:
                keyed.setdefault(q, {}).setdefault(t.colour, []).append(t)
    beside = {q: [n for n in ((q[0] + 1, q[1]), (q[0] - 1, q[1]), (q[0], q[1] + 1), (q[0], q[1] - 1)) if n in px]
              for q in px}
    far = {}

    def dist(a, b):
        k = a << 15 | b
        try:
            return far[k]
        except KeyError:
            v = far[k] = distance(a, b)
            return v

    free = sorted(q for q in px if q not in fixed and q not in named)
    free_set = set(free)
    held = {}   # (band, family) -> Counter of colours
    families = {family(c) for c in px.values()}
    for q in px:
        for f in families:
            held.setdefault((band(q), f), Counter())
    for q, c in px.items():
        held.setdefault((band(q), family(c)), Counter())[c] += 1

    stated = {_colour(c) for c, _ in figures.get("commonest", [])} | {_colour(c) for c in figures.get("counts", {})}
    lowest = min([n for _, n in figures.get("commonest", [])] + [1 << 30])
    total = Counter(px.values())

    def neighbour_fit(q, c):
        return min((dist(c, px[n]) for n in beside[q]), default=0)

    def swap(a, b):
        ca, cb = px[a], px[b]
        for t in at.get(a, []):
            t.move(ca, cb)
        for t in at.get(b, []):
            t.move(cb, ca)
        held[(band(a), family(ca))][ca] -= 1
        held[(band(a), family(cb))][cb] += 1
        held.setdefault((band(b), family(cb)), Counter())[cb] -= 1
        held.setdefault((band(b), family(ca)), Counter())[ca] += 1
        px[a], px[b] = cb, ca

    def spread(a, b):
        """How the trade of a and b changes the colours held per band:
        {band: change}, within their family."""
        if band(a) == band(b):
            return {}
        ca, cb = px[a], px[b]
        f = family(ca)
        ha, hb = held[(band(a), f)], held[(band(b), f)]
        return {band(a): (ha[cb] == 0) - (ha[ca] == 1), band(b): (hb[ca] == 0) - (hb[cb] == 1)}

    def delta(a, b):
        """How many more figures the trade of a and b would miss (the
        canvas stays as it is)."""
        ca, cb = px[a], px[b]
        gain = 0
        for cell, old, new, other in ((a, ca, cb, b), (b, cb, ca, a)):
            both = at_set.get(other, ())
            for t in orders.get(cell, ()):
                if t in both:   # the trade leaves its counts as they are
                    continue
                where = t.where
                dec = old if where is None or where(old) else None
                inc = new if where is None or where(new) else None
                if dec is None and inc is None:
                    continue
                gain += t.miss_if(dec, inc) - t.miss()
                if inc is not None:
                    t.touch(inc)
            by_colour = keyed.get(cell)
            if by_colour:
                for t in by_colour.get(old, ()):
                    if t not in both:
                        gain += t.miss_if(old, None) - t.miss()
                for t in by_colour.get(new, ()):
                    if t not in both:
                        gain += t.miss_if(None, new) - t.miss()
        return gain

    def ok_pair(p, d):
        return p != d and p in px and d in px and px[p] != px[d] and kin(p, d) and (
            family(px[p]) == family(px[d]) or mix and band(p) == band(d))

    def mend(p, d):
        """A second trade that undoes what the trade of p and d did to the
        colours held per band, missing no more figures; None if none."""
        change = spread(p, d)
        if not any(change.values()):
            return ()
        swap(p, d)
        f = family(px[p])
        bands = sorted(change)
        def side(k):
            # a band that gained a colour must lose one: a cell whose colour it holds once
            h = held[(k, f)]
            return [q for q in free if q not in (p, d) and band(q) == k and family(px[q]) == f
                    and (change[k] <= 0 or h[px[q]] == 1)]
        best = None
        for a in side(bands[0]):
            for b in side(bands[1]):
                if not ok_pair(a, b):
                    continue
                back = spread(a, b)
                if any(back.get(k, 0) + v for k, v in change.items()):
                    continue
                gain = delta(a, b)
                if gain <= 0 and (best is None or (gain, dist(px[a], px[b])) < best[:2]):
                    best = (gain, dist(px[a], px[b]), a, b)
        if best is None:
            best = absorb(change, f, (p, d))
            swap(p, d)
            return best
        swap(p, d)
        return None if best is None else (best[2], best[3])

    def absorb(change, f, busy):
        """Recolours that take back a colour a band gained: in each such
        band every cell of the band's rarest colour that the picture holds
        elsewhere as well takes the nearest colour the band holds already."""
        moves = []
        for k, v in change.items():
            if v <= 0:
                if v < 0:
                    return None
                continue
            h = held[(k, f)]
            found = None
            for n, u in sorted((n, u) for u, n in h.items() if n > 0):
                if u in stated or total[u] <= n or any(px[q] == u for q in busy):
                    continue
                cells = [q for q in free if band(q) == k and px[q] == u]
                if len(cells) != n:
                    continue
                plan = []
                for q in cells:
                    best = None
                    for w, m in h.items():
                        if m <= 0 or w == u or w in stated or total[w] + n >= lowest:
                            continue
                        before = sum(t.miss() for t in at.get(q, []))
                        for t in at.get(q, []):
                            t.move(u, w)
                        worse = sum(t.miss() for t in at.get(q, [])) > before
                        for t in at.get(q, []):
                            t.move(w, u)
                        if not worse and (best is None or (dist(u, w), w) < best[:2]):
                            best = (dist(u, w), w, q)
                    if best is None:
                        break
                    plan.append((best[2], best[1]))
                if len(plan) == n:
                    found = plan
                    break
            if found is None:
                return None
            moves += found
        return ("recolour", moves)

    def paint(q, w):
        u = px[q]
        for t in at.get(q, []):
            t.move(u, w)
        held[(band(q), family(u))][u] -= 1
        held[(band(q), family(w))][w] += 1
        total[u] -= 1
        total[w] += 1
        px[q] = w


    def recolour(missing) -> bool:
        """Where no trade serves, a cell takes a wanted colour outright: a
        colour of its own family that the picture holds already, for one
        no figure counts and that stays elsewhere, so the families, the
        colours per band and every stated count stay as they were."""
        for t in missing:
            if not isinstance(t, (_Cell, _Occurs)) or t.colour in stated or total[t.colour] + 1 >= lowest:
                continue
            x = t.colour
            for p in sorted(t.cells & free_set) if isinstance(t, _Occurs) else sorted(t.cells):
                y = px[p]
                if y in stated or total[y] < 2 or family(y) != family(x) or not total[x]:
                    continue
                h = held[(band(p), family(x))]
                gains = h[x] == 0 and h[y] > 1   # the band gains a colour: another cell gives one up
                if (h[x] > 0) != (h[y] > 1) and not gains:
                    continue
                before = sum(u.miss() for u in at.get(p, []))
                paint(p, x)
                back = absorb({band(p): 1}, family(x), {p}) if gains else ("recolour", [])
                if back is None or sum(u.miss() for u in at.get(p, [])) >= before:
                    paint(p, y)
                    continue
                for q, w in back[1]:
                    paint(q, w)
                return True
            if not mix or not isinstance(t, _Occurs):
                continue
            # no cell of the area has the colour's family: one trades its colour
            # for one of that family from elsewhere in its band, then takes x
            for p in sorted(t.cells & free_set):
                if family(px[p]) == family(x):
                    continue
                for d in free:
                    y = px[d]
                    if d in t.cells or band(d) != band(p) or family(y) != family(x) or y == x or y in stated \
                            or total[y] < 2 or not kin(p, d):
                        continue
                    h = held[(band(p), family(x))]
                    if (h[x] > 0) != (h[y] > 1):
                        continue
                    touched = {id(u): u for u in at.get(p, []) + at.get(d, [])}.values()
                    before = sum(u.miss() for u in touched)
                    swap(p, d)
                    paint(p, x)
                    if sum(u.miss() for u in touched) < before:
                        return True
                    paint(p, y)
                    swap(p, d)
        return False

    def candidates(t):
        """Pairs (cell of the figure's area, cell outside it) whose trade may help."""
        if isinstance(t, _Cell):
            q = next(iter(t.cells))
            return [(q, d) for d in free if px[d] == t.colour and d != q]
        if isinstance(t, _Occurs):
            givers = [d for d in free if px[d] == t.colour and d not in t.cells]
            return [(p, d) for p in sorted(t.cells & free_set) for d in givers]
        if isinstance(t, _Order):
            h, order = t.hist, t.order
            come, leave = set(), set()
            for a, b in zip(order, order[1:]):
                if h[b] >= h[a]:
                    come.add(a)
                    leave.add(b)
            for c, n in h.items():
                if c not in order and n >= h[order[-1]]:
                    leave.add(c)
                    come.add(order[-1])
            inside = sorted(t.cells & free_set)
            outside = [d for d in free if d not in t.cells]
            out = [(p, d) for p in inside if px[p] in leave for d in outside if px[d] not in order]
            out += [(p, d) for p in inside if px[p] not in come for d in outside if px[d] in come]
            return out
        return []

    for _ in range(steps):
        missing = [t for t in targets if t.miss() and not isinstance(t, _Count)]
        if not missing:
            break
        done = False
        for t in missing:
            scored = []
            for p, d in candidates(t):
                if not ok_pair(p, d):
                    continue
                gain = delta(p, d)
                if gain < 0:
                    scored.append((gain, dist(px[p], px[d]) + neighbour_fit(d, px[p]), p, d))
            for gain, _, p, d in sorted(scored)[:30]:
                second = mend(p, d)
                if second is None:
                    continue
                swap(p, d)
                if second and second[0] == "recolour":
                    for q, w in second[1]:
                        paint(q, w)
                elif second:
                    swap(*second)
                done = True
                break
            if done:
                break
        if not done:
            done = recolour(missing)
        if not done:
            break
    return sum(t.miss() for t in targets)


# leading colours of a region

def ranked(px: dict, region, where: Callable[[int], bool]) -> list[tuple[int, int]]:
    """(colour, count) of the selected colours of the region, commonest
    first, ties by colour value."""
    counts = Counter(px[p] for p in region if p in px and where(px[p]))
    return sorted(counts.items(), key=lambda cn: (-cn[1], cn[0]))


def leads(px: dict, region, order: list[int], where: Callable[[int], bool] = lambda c: True) -> bool:
    """Whether the region's commonest selected colours are `order`, each
    strictly ahead of the next."""
    r = ranked(px, region, where)
    n = lambda i: r[i][1] if i < len(r) else 0
    return all(i < len(r) and r[i][0] == c and n(i) > n(i + 1) for i, c in enumerate(order))


def trade_to_counts(px: dict, region: list[Cell], pool: list[Cell], targets: dict[int, int], cap: int,
                    where: Callable[[int], bool] = lambda c: True,
                    tone: Callable[[Cell], float] | None = None,
                    allows: Callable[[Cell, int], bool] = lambda p, c: True,
                    reserved: frozenset = frozenset(),
                    fit: Callable[[Cell, int], float] | None = None,
                    kin: Callable[[int, int], bool] = lambda a, b: True) -> list[tuple[Cell, Cell]]:
    """Trades until the region holds each colour of `targets` exactly so
    often and every other selected colour at most `cap` times. Region and
    pool trade only selected colours; the `reserved` colours are never
    brought in to fill the region. `fit(cell, colour)` prices a colour at a
    cell (by default against the tone); each trade takes the cheapest pair.
    A colour brought in only to fill the region is one `kin` to the colour it
    replaces where any such trade is left.
    Returns the trades (region cell, pool cell)."""
    inside = set(region)
    region = sorted(p for p in region if p in px)
    pool = sorted(p for p in pool if p in px and p not in inside)
    tone = tone or (lambda p: brightness(px[p]))
    tones = {p: tone(p) for p in region + pool}
    by_colour = [defaultdict(set), defaultdict(set)]   # region, pool: colour -> cells
    for side, cells in enumerate((region, pool)):
        for p in cells:
            by_colour[side][px[p]].add(p)
    done = []

    def trade(give: int, take: int) -> bool:
        """A region cell of colour `give` takes `take` from a pool cell."""
        here = [p for p in by_colour[0][give] if allows(p, take)]
        there = [q for q in by_colour[1][take] if allows(q, give)]
        if not here or not there:
            return False
        price = fit or (lambda p, c: abs(tones[p] - brightness(c)))
        p = min(here, key=lambda p: (price(p, take), p))
        q = min(there, key=lambda q: (price(q, give), q))
        px[p], px[q] = take, give
        by_colour[0][give].discard(p)
        by_colour[0][take].add(p)
        by_colour[1][take].discard(q)
        by_colour[1][give].add(q)
        done.append((p, q))
        return True

    while True:
        h = Counter({c: len(cells) for c, cells in by_colour[0].items() if cells and where(c)})
        over = [c for c in sorted(h) if (h[c] > targets[c] if c in targets else h[c] > cap)]
        under = [c for c in sorted(targets) if h[c] < targets[c]]
        if not over and not under:
            return done
        spare = [c for c in sorted(h) if c not in targets]
        room = sorted(c for c, cells in by_colour[1].items()
                      if cells and where(c) and c not in targets and c not in reserved and h[c] < cap)
        gives = over or spare
        takes = under or room
        near = lambda a: (lambda b: (abs(brightness(a) - brightness(b)), b))
        pairs = [(g, t) for t in takes for g in sorted(gives, key=near(t))]
        if not any(trade(g, t) for g, t in pairs if under or kin(g, t)) and not any(trade(g, t) for g, t in pairs):
            raise ValueError("cannot reach the counts " + str({hex(c): n for c, n in targets.items()}))


def lead_targets(px: dict, region: list[Cell], pool: list[Cell], order: list[int],
                 where: Callable[[int], bool], least: bool = False,
                 reserved: frozenset = frozenset()) -> tuple[dict[int, int], int] | None:
    """Counts for the listed colours and a cap for the others that put
    `order` at the head of the region with the fewest trades the search
    below finds, or None when the pool cannot supply them."""
    inside = set(region)
    h = Counter(px[p] for p in region if p in px and where(px[p]))
    spare = Counter(px[q] for q in pool if q in px and q not in inside and where(px[q]))
    size = sum(h.values())
    others = sorted((n for c, n in h.items() if c not in order), reverse=True)
    caps = range(others[0] if others else 0, -1, -1)
    for cap in (reversed(caps) if least else caps):
        t = [0] * len(order)
        for i in range(len(order) - 1, -1, -1):
            t[i] = max(h[order[i]], (t[i + 1] + 1) if i + 1 < len(order) else cap + 1)
        for i, c in enumerate(order):
            t[i] = min(t[i], h[c] + spare[c], t[i - 1] - 1 if i else size)
        if t[-1] <= cap or any(a <= b for a, b in zip(t, t[1:])):
            continue
        room = sum(min(cap, h[c] + (0 if c in reserved else spare[c])) for c in set(h) | set(spare) if c not in order)
        if sum(t) > size or sum(t) + room < size:
            continue
        return dict(zip(order, t)), cap
    return None

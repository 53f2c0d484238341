"""Leading colours of a region by trades that keep every colour's count.

`trade_to_counts` brings a region's counts of some colours to stated
numbers, and every other colour of the region (among those a rule selects)
under a cap, by swapping the colours of a cell inside the region and a cell
of a pool outside it. Every colour keeps its count over the picture; only
where the colours stand changes. Each trade picks the cells whose new colour
lies nearest the tone they were painted for, so the same picture and the
same arguments always give the same trades.
"""
from __future__ import annotations

from collections import Counter, defaultdict
from typing import Callable

from .pixart import brightness

Cell = tuple[int, int]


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

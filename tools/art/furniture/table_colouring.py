"""Recolours the large carved table: given each cell's family (from the
grey table's parts and a few rules), moves cells between neighbouring
families until every band of rows holds its stated number of pixels per
family, then paints each band's cells of a family from its own colours,
darkest tone to darkest colour, with exact counts.

Used by paint_table6.py and paint_table5.py.
"""
from __future__ import annotations

from collections import Counter

from ..kit.bgr555 import luma
from ..kit.solve import fit_counts

NEIGHBOURS = [((0, 1)), ((0, -1)), ((1, 0)), ((-1, 0))]


def balance(label: dict, fixed: set, tone: dict, bands: list, targets: dict, moves: list) -> None:
    """label: {cell: family}. bands: [(first row, last row)]. targets:
    {(band index, family): pixels}. moves: [(from, to, 'dark' or 'light')]
    the allowed changes and which end of the tones they take."""
    def band_of(y):
        return next(i for i, (a, b) in enumerate(bands) if a <= y <= b)

    for bi, (a, b) in enumerate(bands):
        for _ in range(5000):
            have = Counter(f for (x, y), f in label.items() if a <= y <= b)
            surplus = [f for f in have if have[f] > targets.get((bi, f), 0)]
            deficit = [f for f in set(have) | {f for (i, f) in targets if i == bi}
                       if have.get(f, 0) < targets.get((bi, f), 0)]
            if not surplus and not deficit:
                break
            done = False
            for src, dst, end in moves:
                if src in surplus and dst in deficit:
                    pool = [q for q, f in label.items() if f == src and a <= q[1] <= b and q not in fixed]
                    near = [q for q in pool if any(label.get((q[0] + dx, q[1] + dy)) == dst
                                                   for dx, dy in NEIGHBOURS)]
                    pool = near or pool
                    if not pool:
                        continue
                    q = (min if end == "dark" else max)(pool, key=lambda q: (tone[q], q))
                    label[q] = dst
                    done = True
                    break
            if not done:
                # go through a middle family: take from the surplus into any family
                for src, dst, end in moves:
                    if src in surplus and any(m[0] == dst and m[1] in deficit for m in moves):
                        pool = [q for q, f in label.items() if f == src and a <= q[1] <= b and q not in fixed]
                        if pool:
                            q = (min if end == "dark" else max)(pool, key=lambda q: (tone[q], q))
                            label[q] = dst
                            done = True
                            break
            if not done:
                raise ValueError(f"band {bi}: cannot balance {dict(have)}")
        else:
            raise ValueError(f"band {bi}: no balance reached")


def band_palettes(fam_total: int, forced: list, extra_pool: list, sizes: list, avoid=None) -> list:
    """Colours of one family for each band: `forced[i]` are the colours band
    i must use and `avoid[i]` those it must not take on; the family has
    `fam_total` colours in all and band i uses `sizes[i]` of them. Returns
    [set per band]."""
    all_forced = set().union(*forced)
    fillers = [c for c in extra_pool if c not in all_forced][:fam_total - len(all_forced)]
    if len(all_forced) + len(fillers) != fam_total:
        raise ValueError("colour pool too small")
    bands = [set(f) for f in forced]
    # every filler somewhere, then top each band up with colours of the others
    for c in fillers:
        room = [i for i in range(len(bands)) if len(bands[i]) < sizes[i]]
        if not room:
            raise ValueError("bands too small for the family's colours")
        i = max(room, key=lambda i: sizes[i] - len(bands[i]))
        bands[i].add(c)
    palette = sorted(all_forced | set(fillers), key=luma)
    for i in range(len(bands)):
        for c in palette:
            if len(bands[i]) >= sizes[i]:
                break
            if not avoid or c not in avoid[i]:
                bands[i].add(c)
        if len(bands[i]) != sizes[i]:
            raise ValueError(f"band {i}: {len(bands[i])} colours, want {sizes[i]}")
    return bands


def paint_band(cv, cells: list, tone: dict, colours: set, exact: dict, cap: int, seed: int,
               present=frozenset()) -> None:
    """Fills `cells` so that the colours of `exact` take exactly so many
    cells and every other colour of `colours` at most `cap`, at least one
    unless it is `present` in the picture already."""
    free = sorted((c for c in colours if c not in exact), key=luma)
    rest = len(cells) - sum(exact.values())
    counts = dict(exact)
    need = [c for c in free if c not in present]
    if rest < len(need) or rest > cap * len(free):
        raise ValueError(f"{rest} cells for {len(free)} colours")
    for c in free:
        counts[c] = 1 if c in need else 0
    left = rest - len(need)
    order = sorted(free, key=lambda c: abs(free.index(c) - (len(free) - 1) / 2))
    i = 0
    while left:
        c = order[i % len(order)]
        if counts[c] < cap:
            counts[c] += 1
            left -= 1
        i += 1
    fit_counts(cv, {q: tone[q] for q in cells}, [(c, k) for c, k in counts.items() if k])


def place_region_colours(nm: dict, cells: set, label: dict, tone: dict, held: set, regions: list,
                         family) -> None:
    """regions: [((x0, x1), (y0, y1), colours)], colours a region holds
    besides its named cells. Names one cell for each colour not yet in its
    region: a free cell labelled with the colour's family (else any free cell
    not `held` to its label), the darker colours on the darker cells."""
    for (x0, x1), (y0, y1), cols in regions:
        inside = [q for q in cells if x0 <= q[0] <= x1 and y0 <= q[1] <= y1]
        have = {nm[q] for q in inside if q in nm}
        todo = sorted((c for c in dict.fromkeys(cols) if c not in have), key=luma)
        for i, c in enumerate(todo):
            free = sorted((q for q in inside if q not in nm), key=lambda q: (tone[q], q))
            same = [q for q in free if label[q] == family(c)] or [q for q in free if q not in held]
            q = same[min(len(same) - 1, round(i * (len(same) - 1) / max(1, len(todo) - 1)))]
            nm[q] = c
            label[q] = family(c)

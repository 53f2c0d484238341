"""Paints the bench table (table2.png), one pale grained plank on a dark
apron with two legs, and the bar counter (bar.png), whose top is that plank
laid twice end to end over a tan front panel with coloured stripes and an
orange emblem. The counter's top is cut from the table, so the two agree by
construction. The counter sorts the plank's colours into classes of its own:
each plank class spreads its colours over the counter classes its cells
show in (GROUP_COLOURS), each colour within one of them, the surplus on the
apron and legs, which the counter never shows.

Run: cd tools && /usr/bin/python3 -m art paint_bench_and_bar"""
from __future__ import annotations

from collections import Counter

from .furniture_grids import BAR, TABLE2
from .furniture_kit import Painter, report
from ..kit.bgr555 import hexc
from ..kit.pixart import Canvas
from ..kit.solve import fit_counts
from ..kit import paths

# letter: (main colour, distinct colours, colours pinned by count)
CLASSES = {
    "A": (0x0421, 6, {0x0421: 28, 0x0442: 17, 0x0422: 12}),
    "B": (0x0443, 14, {0x0443: 5, 0x0842: 5}),
    "C": (0x14c7, 22, {0x14c7: 8}),
    "D": (0x192b, 14, {}),
    "E": (0x194c, 17, {}),
    "F": (0x1d6d, 22, {0x1d6d: 4, 0x1d8c: 4}),
    "G": (0x218e, 28, {}),
    "H": (0x3233, 18, {0x3233: 7, 0x3253: 7}),
    "I": (0x3654, 13, {0x3654: 15, 0x3655: 8}),
    "J": (0x3a75, 9, {0x3a75: 23}),
    "K": (0x3e96, 9, {0x3e96: 30, 0x3e76: 16}),
    "L": (0x3eb6, 8, {0x3eb6: 8}),
    "M": (0x42b7, 13, {0x42b7: 24, 0x4297: 18}),
    "N": (0x42d8, 10, {0x42d8: 8}),
    "O": (0x46d8, 12, {0x46d8: 10}),
    "P": (0x4af9, 15, {0x4af9: 4, 0x531a: 4}),
}
SHIFTED_ROWS = (7, 12, 14)  # plank rows drawn one column further left on the counter

# The counter's classes of its top are the plank's colours grouped anew:
# every colour of the plank that the counter shows lies in one counter class.
# Colours of each plank class by the counter class its cells show in (None:
# colours of the apron and legs alone, which the counter never shows).
GROUP_COLOURS = {
    "B": {"A": 11, None: 3}, "C": {"A": 2, "B": 11, None: 9}, "D": {"B": 8, None: 6},
    "E": {"B": 10, "C": 2, None: 5}, "F": {"C": 14, None: 8}, "G": {"C": 12, "D": 13, None: 3},
    "H": {"D": 14, "F": 4}, "I": {"F": 10, "G": 3}, "J": {"F": 1, "G": 4, "H": 4}, "K": {"G": 3, "H": 6},
    "L": {"I": 1, "J": 6, "M": 1}, "M": {"H": 3, "I": 3, "J": 4, "K": 3}, "N": {"K": 8, "N": 2},
    "O": {"J": 1, "K": 4, "N": 7}, "P": {"N": 15},
}
# colours that stand in a given counter class (the commonest of several)
HOME = {0x0842: None, 0x14c7: "B", 0x1d8c: "C", 0x1d6d: "C", 0x3654: "F", 0x3655: "G", 0x3e96: "H",
        0x3e76: "H", 0x3a75: "H", 0x4297: "I", 0x3eb6: "J", 0x42b7: "K", 0x46d8: "N", 0x3233: "F",
        0x3253: "F", 0x42d8: "K"}
# colours that show on one cell of the counter only, the rest on the apron
LEAN = {0x1d6d}
# counts of the free colours of some plank classes, so each counter class
# can be filled from the colours it holds
COUNTS = {"H": [6, 6] + [2] * 12 + [1] * 2, "I": [6, 6] + [3] * 8 + [2], "J": [5, 5, 4, 4, 4, 4, 4, 2],
          "K": [6, 5, 5, 5, 2, 2, 1], "L": [6, 3, 3, 3, 2, 2, 2], "M": [5, 4, 4, 4, 3, 3, 3, 2, 1, 1, 1],
          "N": [5, 5, 5, 4, 4, 4, 4, 2, 2], "O": [4] * 9 + [3, 1]}

# The counter's front: one colour a class, the emblem's inner loop apart.
FRONT = {"I": 0x4297, "L": 0x1a7f, "M": 0x36ba, "O": 0x1b3f, "P": 0x33ff, "D": 0x39ce, "E": 0x1999}
EMBLEM = {(36, 17): 0x019f, (35, 18): 0x019f, (34, 18): 0x027f, (36, 21): 0x027f, (36, 23): 0x027f}
SEAM = {(31, 15): 0x1db0, (71, 15): 0x1570, (81, 15): 0x1b3f}


def plank_source(x: int, y: int) -> tuple[int, int]:
    """The table cell that counter cell (x, y), y < 16, repeats."""
    ty = y + 3
    if ty in SHIFTED_ROWS:
        return (x + 1, ty) if x < 40 else (x - 39, ty)
    return (x + 2, ty) if x < 40 else (x - 38, ty)


def multiplicity() -> Counter:
    m = Counter()
    for y in range(16):
        for x in range(82):
            if BAR[y][x] != "." and (x, y) not in SEAM:
                m[plank_source(x, y)] += 1
    return m


def place(cv: Canvas, cells: list, colour: int, where, n: int, keep: tuple) -> None:
    """Trades pixels within `cells` until exactly n pixels of `colour` lie on
    cells that `where` accepts; colours in `keep` and pixels already placed
    stay."""
    def inside():
        return [q for q in cells if where(q) and cv.px[q] == colour]
    while len(inside()) < n:
        src = next(q for q in cells if cv.px[q] == colour and not where(q))
        dst = next(q for q in cells if where(q) and cv.px[q] != colour and cv.px[q] not in keep)
        cv.px[src], cv.px[dst] = cv.px[dst], cv.px[src]
    while len(inside()) > n:
        src = inside()[-1]
        dst = next(q for q in cells if not where(q) and cv.px[q] != colour and cv.px[q] not in keep)
        cv.px[src], cv.px[dst] = cv.px[dst], cv.px[src]


def unlike(cv: Canvas, p: Painter, shown: dict, other: Canvas) -> None:
    """Where a cell holds the long table's colour at the same place, trades
    colours with a cell of its class and counter class so neither does."""
    cls = {q: ch for ch, qs in p.cells.items() for q in qs}
    for q in sorted(cv.px):
        if other.px.get(q) != cv.px[q]:
            continue
        r = next(r for r in sorted(p.cells[cls[q]]) if shown.get(r) == shown.get(q) and cv.px[r] != cv.px[q]
                 and other.px.get(r) != cv.px[q] and other.px.get(q) != cv.px[r]
                 and (r[1] != 3 or cls[q] not in "AB"))
        cv.px[q], cv.px[r] = cv.px[r], cv.px[q]


def counter_class() -> dict:
    """The counter's class of each plank cell the counter repeats."""
    out = {}
    for y in range(16):
        for x in range(82):
            if BAR[y][x] != "." and (x, y) not in SEAM:
                out[plank_source(x, y)] = BAR[y][x]
    return out


def regroup(cv: Canvas, cells: list, groups: dict, shown: dict, tone, other=None) -> None:
    """Gives the colours of one plank class to its cells anew, each visible
    colour within the cells of one counter class (and, past their number,
    on the apron), so that each counter class holds the stated colours; the
    colours' counts stay."""
    count = Counter(cv.px[q] for q in cells)
    by_group = {}
    for q in cells:
        by_group.setdefault(shown.get(q), []).append(q)
    chosen = {g: [c for c in count if HOME.get(c, "?") == g] for g in groups}
    left = sorted((c for c in count if c not in HOME), key=lambda c: (-count[c], c))
    order = sorted((g for g in groups if g is not None), key=lambda g: -len(by_group[g]) / groups[g])
    slots = {g: groups[g] - len(chosen[g]) for g in groups}
    need = {g: len(by_group[g]) - sum(1 if c in LEAN else count[c] for c in chosen[g]) for g in order}

    def place_from(i):
        # colours left[i:] into the groups' free slots, each group filled to its cells
        if i == len(left):
            return all(slots[g] == 0 and need.get(g, 0) <= 0 for g in groups)
        rest = left[i:]
        for g in order:
            top = sum(count[c] for c in rest[:slots[g]])
            if need[g] > top:
                return False
        c = left[i]
        for g in order + ([None] if None in groups else []):
            if slots[g] <= 0 or (g is not None and other is not None and len(by_group[g]) <= 3
                                 and any(other.px.get(q) == c for q in by_group[g])):
                continue
            slots[g] -= 1
            if g is not None:
                need[g] -= count[c]
            chosen[g].append(c)
            if place_from(i + 1):
                return True
            chosen[g].pop()
            if g is not None:
                need[g] += count[c]
            slots[g] += 1
        return False
    assert place_from(0), (groups, dict(count))
    left = []
    assert not left and all(len(chosen[g]) == n for g, n in groups.items()), (groups, chosen)
    hidden = list(by_group.get(None, []))
    spill = Counter()
    for g in order:
        gc = by_group[g]
        share = {c: 1 for c in chosen[g]}
        room = len(gc) - len(share)
        for c in sorted(chosen[g], key=lambda c: (c in LEAN, -count[c], c)):
            k = 0 if c in LEAN else min(room, count[c] - 1)
            share[c] += k
            room -= k
        assert room == 0, (g, room)
        fit_counts(cv, {q: tone(*q) for q in gc}, list(share.items()))
        for c in chosen[g]:
            spill[c] += count[c] - share[c]
    for c in chosen.get(None, []):
        spill[c] += count[c]
    fit_counts(cv, {q: tone(*q) for q in hidden}, [(c, k) for c, k in spill.items() if k])


def paint_table() -> Canvas:
    mult = multiplicity()
    p = Painter(TABLE2, 45, 28, seed=23, cap=15)
    p.reserve([c for main, _, pin in CLASSES.values() for c in [main, *pin]] + list(FRONT.values())
              + list(EMBLEM.values()) + [0x1db0, 0x1570])
    for letter, (main, distinct, pin) in CLASSES.items():
        p.paint_class(letter, main, distinct, pin, counts=COUNTS.get(letter))
    cv = p.cv
    shown = counter_class()
    long_table = Canvas.load(paths.source("furniture", "table1.png"), left_column=True)
    for letter, groups in GROUP_COLOURS.items():
        regroup(cv, p.cells[letter], groups, shown, p.tone, long_table)
    # the back edge's four near-black browns are three colours: two of them
    # take the class's commonest colour shown on the counter, by trades
    edge = sorted(q for q in p.cells["B"] if q[1] == 3)
    shown_b = [q for q in sorted(p.cells["B"]) if shown.get(q) == shown.get(edge[0]) and q not in edge]
    main = Counter(cv.px[q] for q in shown_b).most_common(1)[0][0]
    for t, m in zip(edge[-2:], [q for q in shown_b if cv.px[q] == main]):
        cv.px[m], cv.px[t] = cv.px[t], cv.px[m]
    cls = {q: ch for ch, qs in p.cells.items() for q in qs}

    def cells(ch):
        return p.cells[ch]

    # The back edge: 18 of the darkest, 7 and 5 of the next two, the three
    # other near-blacks once each; the darkest goes nowhere else the counter
    # repeats.
    a_cells = sorted(cells("A"), key=lambda q: p.tone(*q))
    a_more = p.free["A"]
    back = [q for q in a_cells if q[1] == 3]
    back_plan = [0x0421] * 18 + [0x0442] * 7 + [0x0422] * 5 + a_more
    rest = [q for q in a_cells if q[1] != 3]
    hidden = [q for q in rest if mult[q] == 0]
    rest_plan = [0x0442] * 10 + [0x0422] * 7 + [a_more[0]] * 4 + [a_more[1]] * 3 + [a_more[2]] * 3
    for q, c in zip(back[::2] + back[1::2], back_plan):
        cv.px[q] = c
    for q in hidden[:10]:
        cv.px[q] = 0x0421
    for q, c in zip([q for q in rest if q not in hidden[:10]], rest_plan):
        cv.px[q] = c
    # The pale woods that the counter shows twice over.
    def group(ch, counter):
        return [q for q in cells(ch) if shown.get(q) == counter]
    place(cv, group("M", "I"), 0x4297, lambda q: mult[q] == 2, 18, (0x42b7,))
    place(cv, group("M", "K"), 0x42b7, lambda q: mult[q] == 2, 24, (0x4297,))
    place(cv, group("K", "H"), 0x3e96, lambda q: mult[q] == 2, 29, ())
    place(cv, group("K", "H"), 0x3e96, lambda q: mult[q] == 1, 1, ())
    place(cv, group("J", "H"), 0x3a75, lambda q: mult[q] == 2, 22, ())
    place(cv, group("J", "H"), 0x3a75, lambda q: mult[q] == 1, 1, ())
    # Colours kept to the apron and legs.
    # The first pixel drawn is the darkest, the last a near-black brown.
    for (x, y), c in [((2, 3), 0x0421), ((40, 25), 0x0842)]:
        p.pin_cell(x, y, c, keep={(2, 3)} | {q for q in p.cells["A"] if q[1] == 3})
    # the plank's cell under the counter's two seam pixels is a near-black grey;
    # it takes one from a cell the counter does not show
    src = next(q for q in sorted(p.cells["B"]) if cv.px[q] == 0x0842 and mult[q] == 0 and q != (40, 25))
    cv.px[src], cv.px[(33, 18)] = cv.px[(33, 18)], 0x0842
    unlike(cv, p, shown, long_table)
    return cv, p, mult


def paint_bar(table: Canvas) -> Canvas:
    cv = Canvas(90, 30)
    for y in range(16):
        for x in range(82):
            if BAR[y][x] != ".":
                cv.set(x, y, SEAM.get((x, y)) or table.px[plank_source(x, y)])
    for y in range(16, 30):
        for x in range(82):
            cv.set(x, y, EMBLEM.get((x, y)) or FRONT[BAR[y][x]])
    return cv


def repaint() -> None:
    table, p, mult = paint_table()
    bar = paint_bar(table)
    report("draw_table2", table)
    report("draw_bar", bar)
    row0 = Counter(c for (x, y), c in bar.px.items() if y == 0)
    print("counter back edge", sorted(((hexc(c), n) for c, n in row0.items()), key=lambda t: -t[1]))
    table.save(paths.target("furniture", "table2.png"))
    bar.save(paths.target("furniture", "bar.png"))

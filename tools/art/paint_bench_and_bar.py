"""Paints the bench table (table2.png), one pale grained plank on a dark
apron with two legs, and the bar counter (bar.png), whose top is that plank
laid twice end to end over a tan front panel with coloured stripes and an
orange emblem. The counter's top is cut from the table, so the two agree by
construction."""
from __future__ import annotations

import os
import sys
from collections import Counter

sys.path.insert(0, os.path.dirname(__file__))
from creature_kit import asset, manifest  # noqa: E402
from furniture_grids import BAR, TABLE2  # noqa: E402
from furniture_kit import Painter, cells_by_class, report, silhouette  # noqa: E402
from pixart import Canvas, hexc  # noqa: E402

# letter: (main colour, distinct colours, colours pinned by count)
CLASSES = {
    "A": (0x0421, 6, {0x0421: 28, 0x0442: 17, 0x0422: 12}),
    "B": (0x0443, 14, {0x0443: 5, 0x0842: 5}),
    "C": (0x14c7, 22, {}),
    "D": (0x192b, 14, {}),
    "E": (0x194c, 17, {}),
    "F": (0x1d6d, 22, {0x1d6d: 4, 0x1d8c: 4}),
    "G": (0x218e, 28, {}),
    "H": (0x3233, 18, {0x3233: 5, 0x3253: 5}),
    "I": (0x3654, 13, {0x3654: 15}),
    "J": (0x3a75, 9, {0x3a75: 23}),
    "K": (0x3e96, 9, {0x3e96: 30, 0x3e76: 16}),
    "L": (0x3eb6, 8, {}),
    "M": (0x42b7, 13, {0x42b7: 24, 0x4297: 18}),
    "N": (0x42d8, 10, {}),
    "O": (0x46d8, 12, {}),
    "P": (0x4af9, 15, {0x4af9: 4, 0x531a: 4}),
}
TABLE_COMMONEST = [["0x3e96", 30], ["0x0421", 28], ["0x42b7", 24], ["0x3a75", 23], ["0x4297", 18],
                   ["0x0442", 17], ["0x3e76", 16], ["0x3654", 15]]
BAR_COMMONEST = [["0x4297", 798], ["0x36ba", 163], ["0x1a7f", 90], ["0x1b3f", 73], ["0x3e96", 59],
                 ["0x42b7", 48], ["0x3a75", 45], ["0x0421", 36]]
SHIFTED_ROWS = (7, 12, 14)  # plank rows drawn one column further left on the counter
APRON_ONLY = 34  # colours of the apron and legs that the counter never shows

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


def apron_only(cv: Canvas, p: Painter, mult: Counter) -> None:
    """Gathers the rarest free colours of the dark classes onto the cells the
    counter never shows, until APRON_ONLY colours live only there."""
    def hidden_only():
        seen = Counter()
        for q, c in cv.px.items():
            seen[c] |= 1 if mult[q] == 0 else 2
        return {c for c, v in seen.items() if v == 1}
    for ch in "GFEDCB":
        cells = p.cells[ch]
        hid = [q for q in cells if mult[q] == 0]
        for c in sorted(p.free[ch], key=lambda c: sum(1 for q in cells if cv.px[q] == c)):
            if len(hidden_only()) >= APRON_ONLY:
                return
            n = sum(1 for q in cells if cv.px[q] == c)
            chosen = hidden_only()
            room = [q for q in hid if cv.px[q] not in chosen and cv.px[q] != c]
            if n > len(room) + sum(1 for q in hid if cv.px[q] == c):
                continue
            for src in [q for q in cells if cv.px[q] == c and mult[q] != 0]:
                dst = next(q for q in hid if cv.px[q] not in hidden_only() and cv.px[q] != c)
                cv.px[src], cv.px[dst] = cv.px[dst], cv.px[src]
    assert len(hidden_only()) == APRON_ONLY, len(hidden_only())


def paint_table() -> Canvas:
    mult = multiplicity()
    p = Painter(TABLE2, 45, 28, seed=23, cap=15)
    p.reserve([c for main, _, pin in CLASSES.values() for c in [main, *pin]] + list(FRONT.values())
              + list(EMBLEM.values()) + [0x1db0, 0x1570])
    for letter, (main, distinct, pin) in CLASSES.items():
        p.paint_class(letter, main, distinct, pin)
    cv = p.cv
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
    place(cv, cells("M"), 0x4297, lambda q: mult[q] == 2, 18, (0x42b7,))
    place(cv, cells("M"), 0x42b7, lambda q: mult[q] == 2, 24, (0x4297,))
    place(cv, cells("K"), 0x3e96, lambda q: mult[q] == 2, 29, ())
    place(cv, cells("K"), 0x3e96, lambda q: mult[q] == 1, 1, ())
    place(cv, cells("J"), 0x3a75, lambda q: mult[q] == 2, 22, ())
    place(cv, cells("J"), 0x3a75, lambda q: mult[q] == 1, 1, ())
    # Colours kept to the apron and legs.
    apron_only(cv, p, mult)
    # The first pixel drawn is the darkest, the last a near-black brown.
    for (x, y), c in [((2, 3), 0x0421), ((40, 25), 0x0842)]:
        p.pin_cell(x, y, c, keep={(2, 3)} | {q for q in p.cells["A"] if q[1] == 3})
    # the plank's cell under the counter's two seam pixels is a near-black grey;
    # it takes one from a cell the counter does not show
    src = next(q for q in sorted(p.cells["B"]) if cv.px[q] == 0x0842 and mult[q] == 0 and q != (40, 25))
    cv.px[src], cv.px[(33, 18)] = cv.px[(33, 18)], 0x0842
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


def table_figures() -> dict:
    return {
        "stored": 851, "columns": [0, 44], "rows": [3, 25], "colours": 230, "commonest": TABLE_COMMONEST,
        "grid": silhouette(TABLE2),
        "cells": [{"at": [2, 3], "colour": "0x0421"}, {"at": [40, 25], "colour": "0x0842"}],
        "shares": {"of": "draw_table1", "both": 741, "same": 0},
    }


def bar_figures() -> dict:
    seam = [list(q) for q in SEAM]
    areas = []
    for y in range(16):
        ty = y + 3
        left = [[1, 0, 1 if ty in SHIFTED_ROWS else 2], [0, 1, 3]]
        right = [[1, 0, -39 if ty in SHIFTED_ROWS else -38], [0, 1, 3]]
        ex = [q for q in seam if q[1] == y]
        areas.append({"of": "draw_table2", "x": [0, 39], "y": [y, y], "map": left,
                      "except": [q for q in ex if q[0] < 40]})
        areas.append({"of": "draw_table2", "x": [40, 81], "y": [y, y], "map": right,
                      "except": [q for q in ex if q[0] >= 40]})
    front = {"origin": [0, 16], "legend": {**{k: hexc(v) for k, v in FRONT.items()}, "r": "0x019f",
                                           "b": "0x027f", ".": None},
             "rows": []}
    for y in range(16, 30):
        row = ""
        for x in range(90):
            c = EMBLEM.get((x, y))
            row += ("r" if c == 0x019f else "b") if c else BAR[y][x]
        front["rows"].append(row)
    return {
        "stored": 2452, "columns": [0, 81], "rows": [0, 29], "colours": 206, "commonest": BAR_COMMONEST,
        "grid": silhouette(BAR),
        "cells": [{"at": list(q), "colour": hexc(c)} for q, c in SEAM.items()],
        "copy_area": areas + [{"of": "draw_bar", "x": [64, 81], "y": [16, 29], "map": [[1, 0, -64], [0, 1, 0]]}],
        "pixels": front,
    }


if __name__ == "__main__":
    table, p, mult = paint_table()
    bar = paint_bar(table)
    ok = report("draw_table2", table, TABLE_COMMONEST, 230, 851)
    ok &= report("draw_bar", bar, BAR_COMMONEST, 206, 2452)
    row0 = Counter(c for (x, y), c in bar.px.items() if y == 0)
    print("counter back edge", sorted(((hexc(c), n) for c, n in row0.items()), key=lambda t: -t[1]))
    table.save(asset("furniture", "table2.png"))
    bar.save(asset("furniture", "bar.png"))

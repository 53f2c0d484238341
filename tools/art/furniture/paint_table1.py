"""Paints the long low table with the carved grey top (table1.png): a grey
top with a pale rim, olive and khaki scrollwork, a dark front edge and three
dark feet. The class grid fixes the drawing; the colours of each class lie
around its main colour, and many are the large grey table's own colours.

Run: cd tools && /usr/bin/python3 -m art paint_table1"""
from __future__ import annotations

from collections import Counter

from .furniture_grids import TABLE1
from .furniture_kit import Painter, report
from ..kit.bgr555 import channels, chebyshev
from ..kit.pixart import Canvas
from ..kit import paths

# letter: (main colour, distinct colours, colours pinned by count)
CLASSES = {
    "A": (0x14a5, 14, {0x0421: 2, 0x14a5: 18, 0x1084: 8, 0x18c6: 7, 0x0c63: 6}),
    "B": (0x1ce7, 16, {0x1ce7: 18}),
    "C": (0x2529, 8, {0x2529: 41, 0x2108: 33}),
    "D": (0x294a, 3, {0x294a: 13}),
    "E": (0x2d6b, 25, {0x2d6b: 18, 0x35ad: 4, 0x39ce: 4}),
    "F": (0x318c, 12, {0x318c: 18}),
    "G": (0x4210, 12, {0x4210: 22, 0x3def: 20}),
    "H": (0x29ef, 23, {}),
    "I": (0x4631, 7, {0x4631: 25}),
    "J": (0x3273, 18, {}),
    "K": (0x3e31, 14, {}),
    "L": (0x4a52, 11, {0x4a52: 26}),
    "M": (0x3694, 9, {0x3694: 15}),
    "N": (0x5294, 12, {0x5294: 25, 0x4e73: 22, 0x5ad6: 4}),
    "O": (0x3ab5, 12, {}),
    "P": (0x56b5, 6, {0x6318: 2, 0x56b5: 12}),
}
# The large grey table holds 128 of this table's colours, and they fill 603
# of its pixels; 350 pixels are greys with red, green and blue equal.
SHARED_COLOURS, SHARED_PIXELS = 128, 603


def paint():
    p = Painter(TABLE1, 45, 26, left_column=True, seed=11, cap=16)
    p.reserve([c for main, _, pin in CLASSES.values() for c in [main, *pin]])
    for letter, (main, distinct, pin) in CLASSES.items():
        p.paint_class(letter, main, distinct, pin)
    share_with(p.cv, Canvas.load(paths.source("furniture", "table3.png")))
    return p.cv


def share_with(cv: Canvas, other: Canvas) -> None:
    """Gives free colours of this table the nearest colour of the other
    table (as grey or as tinted as before, a step or two away) until the two
    share SHARED_COLOURS colours filling SHARED_PIXELS pixels here; the
    chosen colours are picked so both totals land exactly."""
    pinned = {c for main, _, pin in CLASSES.values() for c in [main, *pin]}
    theirs = set(other.px.values())
    count = Counter(cv.px.values())

    def grey(c):
        r, g, b = channels(c)
        return r == g == b

    def dist(a, b):
        return chebyshev(a, b)
    shared = [c for c in count if c in theirs]
    need_c = SHARED_COLOURS - len(shared)
    need_p = SHARED_PIXELS - sum(count[c] for c in shared)
    taken = set(count)
    cands = []
    for c in sorted((c for c in count if c not in theirs and c not in pinned), key=lambda c: (count[c], c)):
        near = sorted((t for t in theirs if t not in taken and grey(t) == grey(c) and dist(t, c) <= 2
                       and 3 <= sum(channels(t)) <= 72), key=lambda t: (dist(t, c), t))
        if near:
            cands.append((c, near[0]))
            taken.add(near[0])
    # exactly need_c of the candidates, their pixels adding to need_p (closest first)
    best = {(0, 0): []}
    for c, _ in cands:
        for (k, n), chosen in sorted(best.items(), reverse=True):
            key = (k + 1, n + count[c])
            if key[0] <= need_c and key[1] <= need_p and key not in best:
                best[key] = chosen + [c]
    assert (need_c, need_p) in best, (need_c, need_p)
    near_of = dict(cands)
    for c in best[(need_c, need_p)]:
        t = near_of[c]
        for q, v in list(cv.px.items()):
            if v == c:
                cv.px[q] = t


def repaint() -> None:
    cv = paint()
    report("draw_table1", cv)
    cv.save(paths.target("furniture", "table1.png"))

"""Paints draw_door2: a doorway of rough grey stone, a lintel across the
top, an arched opening left open, two jambs of stacked stones, a threshold
slab with worn dark marks and a sill at the foot.

The outline and the marks on the threshold are drawn cell by cell; the
stones are laid out by joints below and lit from the upper left, the cells
along the opening darkest. The colours (neutral, warm and cool greys in
exact counts) are placed by SwapFit so the warm ones gather in the lintel
and the left jamb as the figures ask.

Run: cd tools && /usr/bin/python3 -m art paint_door2
"""
from __future__ import annotations


from ..kit.grain import noise, smooth_noise
from ..kit.bgr555 import c555, channels, grey, level
from ..kit.pixart import Canvas, span
from ..kit.solve import SwapFit, rank_assign
from ..kit import paths

N = 45


# The open cells of each row (the arch, the opening, the slit), and the one
# further gap of rows 3, 7 and 41 (a chip between two stones).
OPEN = {3: span(20, 23), 4: span(15, 31), 5: span(15, 31), 6: span(13, 32), 7: span(12, 33), 8: span(8, 34), 9: span(8, 36),
        10: span(9, 37), 11: span(8, 38), 12: span(8, 38), 13: span(7, 38), 14: span(5, 38), 15: span(7, 39), 22: span(6, 38),
        23: span(6, 38), 27: span(7, 38), 31: span(7, 38), 32: span(7, 38), 33: span(5, 38), 34: span(7, 39), 35: span(8, 38),
        36: span(8, 38), 37: span(8, 17) + span(19, 23) + span(25, 38), 38: span(7, 11) + span(16, 17) + span(20, 23) + span(34, 38),
        39: span(7, 15) + span(19, 26) + span(28, 38), 40: span(8, 9) + span(13, 16) + span(37, 38), 41: span(7, 9), 42: [7],
        43: [7], 44: [7]}
for y in range(16, 22):
    OPEN[y] = span(7, 38)
for y in (24, 25, 26):
    OPEN[y] = span(6, 39)
for y in (28, 29, 30):
    OPEN[y] = span(8, 38)
CHIPS = {3: 40, 7: 41, 41: 26}

GREYS = {1: 26, 2: 18, 3: 18, 4: 5, 5: 15, 6: 51, 7: 45, 8: 200, 9: 41, 10: 231, 11: 29, 12: 28, 13: 6}
# Warm greys (r, g, b), blue <= green <= red: count.
WARMS = {
    (1, 0, 0): 2, (1, 1, 0): 3, (2, 1, 1): 2, (2, 2, 1): 2, (3, 2, 2): 2, (3, 3, 2): 2, (5, 4, 4): 4,
    (5, 5, 4): 3, (6, 5, 5): 4, (6, 6, 5): 3, (7, 6, 6): 7, (7, 7, 6): 3, (8, 7, 7): 8, (8, 8, 7): 4,
    (9, 8, 8): 8, (9, 9, 8): 4, (10, 9, 9): 9, (11, 10, 10): 5, (12, 11, 11): 3,
    (2, 1, 0): 2, (3, 2, 1): 2, (5, 4, 3): 2, (6, 5, 4): 3, (7, 6, 5): 3, (8, 7, 6): 6, (8, 8, 6): 2,
    (9, 8, 7): 5, (10, 9, 8): 4, (10, 10, 8): 2, (11, 10, 9): 4, (12, 11, 10): 3, (13, 12, 11): 2,
    (14, 13, 12): 1,
    (6, 4, 3): 1, (5, 3, 2): 2, (6, 5, 3): 2, (7, 5, 4): 3, (7, 6, 4): 2, (8, 6, 5): 3, (9, 7, 6): 3,
    (9, 8, 6): 2, (10, 8, 7): 3, (11, 9, 8): 3, (12, 10, 9): 2, (13, 11, 10): 1,
    (6, 4, 2): 1, (7, 5, 3): 2, (8, 6, 4): 2, (8, 7, 4): 1, (9, 7, 5): 2, (10, 8, 6): 2, (11, 9, 7): 2,
    (12, 10, 8): 1, (13, 11, 9): 1,
    (8, 6, 3): 1, (10, 8, 5): 1, (12, 10, 7): 1,
}
# Cool greys: blue one above red, green equal to one of them.
COOLS = {
    (0, 0, 1): 2, (1, 1, 2): 2, (2, 2, 3): 2, (3, 3, 4): 2, (5, 5, 6): 3, (7, 7, 8): 3, (8, 8, 9): 3,
    (9, 9, 10): 3, (11, 11, 12): 2,
    (0, 1, 1): 2, (1, 2, 2): 2, (2, 3, 3): 2, (3, 4, 4): 2, (4, 5, 5): 3, (6, 7, 7): 3, (7, 8, 8): 5,
    (8, 9, 9): 4, (9, 10, 10): 4, (10, 11, 11): 4, (12, 13, 13): 2,
}

# The worn marks on the threshold, and row 40's cells between the jambs.
MARKS = {(18, 37): 0x0421, (24, 37): 0x0421,
         (12, 38): 0x0421, (13, 38): 0x0842, (14, 38): 0x0842, (15, 38): 0x0421, (18, 38): 0x0c63,
         (19, 38): 0x0421, (24, 38): 0x2108, (25, 38): 0x2108, (26, 38): 0x1ce7, (27, 38): 0x1ce7,
         (28, 38): 0x2108, (29, 38): 0x0842, (30, 38): 0x0421, (31, 38): 0x0421, (32, 38): 0x0421,
         (33, 38): 0x0421, (16, 39): 0x0421, (17, 39): 0x0021, (18, 39): 0x0421, (27, 39): 0x0421,
         (7, 40): 0x0001, (10, 40): 0x14a5, (11, 40): 0x0842, (12, 40): 0x14a5, (30, 40): 0x0842,
         (31, 40): 0x0421, (32, 40): 0x0421, (33, 40): 0x0c63, (26, 3): 0x0c86}
# Cells along the opening that stay near-black: row 3 beside the crown,
# the inner column of each jamb.
RIM = ([(x, 3) for x in span(14, 19)] + [(x, 3) for x in span(24, 31) if x != 26]
       + [(39, y) for y in span(12, 14) + span(16, 23)] + [(6, y) for y in span(15, 21)])


def stored() -> set:
    cells = {(x, y) for y in range(N) for x in range(N)}
    for y, xs in OPEN.items():
        cells -= {(x, y) for x in xs}
    return cells - {(x, y) for y, x in CHIPS.items()}


def palette() -> dict:
    p = {grey(k): n for k, n in GREYS.items()}
    for d in (WARMS, COOLS):
        for k, n in d.items():
            c = c555(*k)
            assert c not in p
            p[c] = n
    return p


def family(c: int) -> str:
    r, g, b = channels(c)
    if r == g == b:
        return "neutral"
    return "warm" if b <= g <= r else "cool"


# Joints between the stones: rows (x0, x1, y) and columns (x, y0, y1).
JOINT_ROWS = [(0, 44, 2), (0, 8, 9), (0, 7, 16), (0, 6, 23), (0, 7, 29), (0, 7, 35), (39, 44, 8),
              (38, 44, 15), (39, 44, 21), (40, 44, 28), (39, 44, 34), (0, 44, 40), (8, 44, 42)]
JOINT_COLS = [(12, 0, 1), (29, 0, 1), (10, 3, 7), (34, 3, 7), (4, 3, 8), (41, 3, 7), (3, 10, 15), (2, 24, 28),
              (42, 16, 20), (41, 29, 33), (3, 36, 39), (41, 35, 39), (25, 41, 41), (20, 43, 44), (33, 43, 44)]


def joint(x: int, y: int) -> bool:
    return any(x0 <= x <= x1 and y == yy for x0, x1, yy in JOINT_ROWS) or \
        any(x == xx and y0 <= y <= y1 for xx, y0, y1 in JOINT_COLS)


def target(x: int, y: int, cells: set) -> float:
    """The level a cell should show."""
    n = 0.7 * smooth_noise(x, y, 2.5) + 0.5 * noise(x, y)
    rim = any((x + dx, y + dy) not in cells and 0 <= x + dx < N and 0 <= y + dy < N
              and (x + dx, y + dy) not in {(cx, cy) for cy, cx in CHIPS.items()}
              for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
    if rim and y < 41:
        return 2.0 + n
    if joint(x, y):
        return 5.0 + n
    if y == 44 and 18 <= x <= 39:
        return 7.0 + 0.3 * n
    # stones lit from the upper left: lighter just below and right of a joint
    up = next((d for d in range(1, 8) if joint(x, y - d) or (x, y - d) not in cells), 8)
    left = next((d for d in range(1, 8) if joint(x - d, y) or (x - d, y) not in cells), 8)
    t = 10.6 - 0.35 * (up - 1) - 0.2 * (left - 1) + n
    if up == 1 or left == 1:
        t += 1.3
    return t


def allows(cell, c) -> bool:
    x, y = cell
    if y == 44 and 18 <= x <= 39:
        return 6 <= level(c) <= 8
    return True


def regions():
    top = [(x, y) for y in span(0, 3) for x in range(N)]
    left = [(x, y) for y in span(4, 40) for x in span(0, 12)]
    sill = [(x, y) for y in span(41, 44) for x in range(N)]
    return {"top": (top, 36), "left": (left, 77), "sill": (sill, 14)}


def paint() -> Canvas:
    cells = stored()
    assert len(cells) == 931, len(cells)
    bag = palette()
    fixed = dict(MARKS)
    for c in RIM:
        fixed[c] = None                 # near-black, chosen below
    free = [c for c in sorted(cells) if c not in MARKS]
    for c in MARKS.values():
        bag[c] -= 1
    colours = [c for c, n in bag.items() for _ in range(n)]
    tgt = {c: target(*c, cells) for c in free}
    start = rank_assign(free, lambda c: tgt[c], colours, level)
    fit = SwapFit(start, [free], allowed=lambda cell, c: allows(cell, c) and (cell not in RIM or level(c) <= 4),
                  cost=lambda cell, c: 0.6 * (level(c) - tgt[cell]) ** 2, seed=9)
    is_warm = lambda c: 1 if family(c) == "warm" else 0
    for name, (area, n) in regions().items():
        n -= sum(is_warm(MARKS[c]) for c in area if c in MARKS)
        fit.add_sum([c for c in area if c in start], is_warm, n, n, 20.0)
    fit.run(400000, t0=2.0, t1=0.02)
    bad = fit.violations()
    assert not bad, bad
    return fit.canvas(N, N, MARKS)


def repaint() -> None:
    cv = paint()
    cv.save(paths.target("doors", "door2.png"))
    print(cv.stats())

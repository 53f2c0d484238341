"""The ring of cobblestones that frames both draw_gnome_door and draw_cave2:
eighteen rounded grey stones across the top five rows and down both sides,
parted by near-black joints with cracks and notches left open.

ring() gives (x, y) -> colour for every stored cell of the ring (rows 0 to 4
of the whole width; columns 0 to 18 and 66 to 79 below), OPEN its 97
transparent cells. The stones are drawn by the spans below; their greys come
from an exact multiset, handed out after light from the upper left.
"""
from __future__ import annotations

from ..kit.bgr555 import channels, grey
from ..kit.grain import noise, smooth_noise
from ..kit.pixart import span
from ..kit.solve import rank_assign

GREY = grey
RED = lambda k: grey(k) + 0x0001       # a touch warmer
VIOLET = lambda k: grey(k) + 0x0401    # a touch cooler

# Every colour of the ring with its count.
COUNTS = {GREY(k): n for k, n in {1: 41, 2: 34, 3: 40, 4: 39, 5: 20, 6: 22, 7: 52, 8: 72, 9: 104, 10: 115,
                                  11: 64, 12: 68, 13: 43, 14: 36, 15: 33, 16: 30, 17: 25, 18: 18, 19: 10,
                                  20: 2, 21: 6, 22: 2}.items()}
COUNTS.update({RED(k): n for k, n in {2: 2, 3: 3, 4: 4, 5: 8, 6: 7, 7: 8, 8: 52, 9: 103, 10: 64, 11: 30,
                                      12: 27, 13: 24, 14: 20, 15: 17, 16: 13, 17: 8, 18: 5, 19: 3, 20: 2}.items()})
COUNTS.update({VIOLET(k): n for k, n in {0: 2, 4: 3, 5: 5, 6: 7, 7: 8, 8: 14, 9: 73, 10: 17, 11: 15, 12: 12,
                                         13: 10, 14: 7, 15: 5, 16: 2, 17: 1, 18: 1}.items()})

# Cells the drawing fixes: the foot of the left side, and the light tops of
# the two lower stones.
ROW_39 = [0x2108, 0x1084, 0x14a5, 0x4a52, 0x3df0, 0x35ae, 0x2d6c, 0x292a, 0x292a, 0x292a, 0x2529, 0x2109,
          0x2108, 0x0421, 0x4210, 0x5294, 0x4a53, 0x4631, 0x4210]
FIXED = {(x, 39): c for x, c in enumerate(ROW_39)}
FIXED.update({(15, 38): 0x5ad6, (16, 38): 0x5295, (71, 30): 0x5ad6, (72, 30): 0x5295, (71, 31): 0x5294})


def _stones() -> dict:
    st = {}

    def add(letter, rows, cols):
        for y in rows:
            for x in (cols(y) if callable(cols) else cols):
                st[(x, y)] = letter
    # the left side: three large stones at the edge, three narrow ones
    # along the door, a small one at the top
    add("A", span(0, 15), lambda y: span(0, 11) if y <= 3 else span(0, 9))
    add("A", [16], span(0, 4))
    add("A", [17], span(0, 3))
    add("A", [18], span(0, 2))
    add("A", [19], span(0, 1))
    add("G", span(0, 3), span(13, 18))
    add("D", span(5, 22), span(11, 18))
    add("B", span(17, 28), lambda y: [x for x in span(0, 12) if x > {17: 4, 18: 3, 19: 2, 20: 1}.get(y, -1)
                                   and x <= (9 if y <= 23 else {24: 13, 25: 12, 26: 11, 27: 11, 28: 10}[y])])
    add("E", span(24, 35), lambda y: span({24: 15, 25: 14, 26: 13, 27: 13}.get(y, 12), 18))
    add("C", span(30, 39), lambda y: span(0, 10) if y <= 36 else span(0, 12))
    add("F", span(37, 39), span(14, 18))
    # the top: two small stones, the lintel, two more to its right
    add("H", span(0, 1), span(20, 28))
    add("I", span(3, 4), span(20, 27))
    add("J", span(0, 4), lambda y: span(33, 47) if y == 0 else span(29, 47))
    add("K", span(3, 4), span(50, 58))
    add("L", span(0, 1), span(52, 59))
    add("L", span(0, 3), span(60, 67))
    # the right side
    add("M", span(0, 12), lambda y: span(69, 79) if y <= 4 else span(70, 79) if y <= 10 else span(70, 74))
    add("S", span(12, 16), span(76, 79))
    add("P", span(7, 12), span(66, 68))
    add("N", span(14, 26), lambda y: span(66, 74) if y <= 17 else span(66, 79) if y <= 24 else span(70, 79))
    add("Q", span(26, 35), span(66, 68))
    add("O", span(28, 39), lambda y: span(70, 79) if y <= 36 else span(66, 79))
    return st


OPEN = {(x, y) for y, xs in {
    0: [7, 8, 29, 30, 31, 32, 50], 1: [59], 2: span(19, 28) + span(50, 59), 3: [14, 15, 28, 29, 48, 49],
    4: [0, 1, 16, 17, 30, 31, 67, 68], 5: [10], 6: [66, 67], 11: [77, 78], 12: [71, 10], 15: [10],
    16: span(5, 9) + [75], 17: [4, 76], 18: [3, 10], 19: [2], 20: [0, 1], 21: [10], 22: [1], 23: [16, 17],
    24: [14], 25: [13], 26: [69], 27: [12, 77, 78], 28: [77, 78], 29: [70, 7], 30: [5, 6, 11],
    31: [2, 79, 11], 32: [69, 11], 33: [10, 11], 34: [11, 12], 35: [0], 36: [1, 2, 17, 18, 67],
    37: [14, 66]}.items() for x in xs}
STONES = {c: s for c, s in _stones().items() if c not in OPEN}


def in_ring(x: int, y: int) -> bool:
    return 0 <= x < 80 and 0 <= y < 40 and (y <= 4 or x <= 18 or x >= 66)


def ring_cells() -> list:
    return [(x, y) for y in range(40) for x in range(80) if in_ring(x, y) and (x, y) not in OPEN]


def k_of(c: int) -> int:
    """The grey step of a ring colour (its smallest channel)."""
    return min(channels(c))


def target(x: int, y: int) -> float:
    stone = STONES.get((x, y))
    n = 0.9 * noise(x, y) + 1.2 * smooth_noise(x, y, 2.5)
    if stone is None:                       # a joint
        return 1.5 + 0.6 * n
    cells = [c for c, s in STONES.items() if s == stone]
    xs = [c[0] for c in cells]
    ys = [c[1] for c in cells]
    u = (x - min(xs)) / max(1, max(xs) - min(xs)) + (y - min(ys)) / max(1, max(ys) - min(ys))
    t = 15.5 - 4.5 * u + n
    same = lambda dx, dy: STONES.get((x + dx, y + dy)) == stone or not in_ring(x + dx, y + dy)
    if not same(1, 0) or not same(0, 1) or not same(1, 1):
        t -= 5.5                            # the shaded lower right rim
    elif not same(-1, 0) or not same(0, -1):
        t += 3.0                            # the lit upper left rim
    return t


def ring() -> dict:
    cells = [c for c in ring_cells() if c not in FIXED]
    bag = dict(COUNTS)
    for c in FIXED.values():
        bag[c] -= 1
    assert min(bag.values()) >= 0, {hex(c): n for c, n in bag.items() if n < 0}
    colours = [c for c, n in bag.items() for _ in range(n)]
    out = rank_assign(cells, lambda c: target(*c), colours, lambda c: (k_of(c), c))
    out.update(FIXED)
    return out

"""Paints the olive chair in its three views: from the side facing left
(chair1.png), its mirror facing right (chair2.png) and turned a quarter with
the backrest along the bottom (chairup1.png). The side view is painted from
its class grid; the mirror and the turned view take its colours."""
from __future__ import annotations

import random
from collections import Counter

from .furniture_grids import CHAIR1, CHAIRUP1
from .furniture_kit import Painter, cells_by_class, report
from ..kit.bgr555 import luma
from ..kit.pixart import Canvas
from ..kit import paths

# letter: (main colour, distinct colours, pinned counts, colours seen three
# times among the rest). The counts make one palette of 186 colours: seven
# colours of 5 to 18 pixels, eight of 4, 17 of 3, 37 of 2 and 117 of 1.
CLASSES = {
    "A": (0x0421, 6, {0x0421: 15, 0x0021: 4}, 0),
    "B": (0x0842, 4, {0x0842: 18}, 0),
    "C": (0x0c63, 15, {0x0c63: 6, 0x0c64: 5, 0x1084: 4}, 1),
    "D": (0x14a5, 12, {0x14a5: 5}, 1),
    "E": (0x10e7, 14, {0x10e7: 4}, 1),
    "F": (0x1929, 13, {0x1929: 3}, 1),
    "G": (0x192a, 11, {0x192a: 4}, 1),
    "H": (0x1d4c, 17, {0x1d4c: 3}, 1),
    "I": (0x25ce, 18, {0x25ce: 3}, 0),
    "J": (0x25f0, 11, {0x25f0: 4}, 1),
    "K": (0x2a10, 11, {0x2a10: 4, 0x2a31: 4}, 2),
    "L": (0x3253, 14, {0x3253: 5, 0x2e11: 4}, 1),
    "M": (0x3694, 11, {0x3694: 3}, 1),
    "N": (0x3a95, 10, {0x3a95: 3}, 0),
    "O": (0x3ed6, 6, {0x3ed6: 3}, 0),
    "P": (0x42f7, 13, {0x42f7: 6}, 0),
}
# The detached mark right of the seat.
MARK = {(23, 21): 0x0021, (22, 22): 0x0021, (23, 22): 0x1084, (22, 23): 0x0843, (23, 23): 0x0c83,
        (23, 24): 0x0421}
EXTRA = {"C": [0x0843, 0x0c83]}
# Rows that the mirror moves one more column left (whole rows, or a stretch).
MIRROR_SHIFTED = {14: None, 28: None, 30: None, 24: (3, 17)}


def free_counts(pixels: int, colours: int, threes: int) -> list[int]:
    twos = pixels - colours - 2 * threes
    assert twos >= 0 and threes + twos <= colours, (pixels, colours, threes)
    return [3] * threes + [2] * twos + [1] * (colours - threes - twos)


def paint_side() -> Canvas:
    p = Painter(CHAIR1, 25, 35, seed=5)
    p.reserve([c for main, _, pin, _ in CLASSES.values() for c in [main, *pin]])
    for letter, (main, distinct, pin, threes) in CLASSES.items():
        n = len(p.cells[letter])
        extra = EXTRA.get(letter, [])
        counts = free_counts(n - sum(pin.values()), distinct - len(pin), threes)
        if extra:  # the named mark colours are among the single ones
            counts = [1] * len(extra) + counts[:-len(extra)]
        p.paint_class(letter, main, distinct, pin, extra=extra, counts=counts)
    for (x, y), c in MARK.items():
        p.pin_cell(x, y, c, keep=set(MARK))
    return p.cv


def mirrored(side: Canvas) -> Canvas:
    cv = Canvas(25, 35)
    for (x, y), c in side.px.items():
        shift = y in MIRROR_SHIFTED and (MIRROR_SHIFTED[y] is None
                                         or MIRROR_SHIFTED[y][0] <= x <= MIRROR_SHIFTED[y][1])
        cv.set(24 - x - (1 if shift else 0), y, c)
    return cv


# rows that keep the exact turn, rows whose cells take the colour one cell to
# their right, and columns whose cells take the colour one cell above them
EXACT_ROWS = {2, 3, 5, 6, 7, 22, 23}
RIGHT_ROWS = {4, 8, 9, 10, 11, 12, 13, 17, 21}
ABOVE_COLUMNS = {4, 6, 10, 20}
# how many cells do which: the same colour as the exact turn, the colour to the
# right, the colour above, neither
TURN_COUNTS = (200, 115, 18, 1)


def turned(side: Canvas) -> Canvas:
    """The quarter turn drawn from the side view: each cell takes the colour
    the exact turn holds there, or one cell to the right (in the rows that
    shift), or one above (in the columns that shift), when that colour is of
    its class and still unused; the colours left over go to the remaining
    cells of their class, dark to light by shade. Trades between cells of a
    class then bring the four kinds of cell to their stated numbers."""
    exact = side.turn_cw()  # (x, y) -> (34 - y, x)
    side_class = {p: ch for ch, ps in cells_by_class(CHAIR1).items() for p in ps}
    turn_class = {(34 - y, x): ch for (x, y), ch in side_class.items()}
    pool: dict[str, Counter] = {}
    for p, ch in side_class.items():
        pool.setdefault(ch, Counter())[side.px[p]] += 1
    cv = Canvas(35, 25)
    up = cells_by_class(CHAIRUP1)

    def prefer(x, y):
        if y in EXACT_ROWS:
            return [(x, y)]
        if y in RIGHT_ROWS and x not in ABOVE_COLUMNS:
            return [(x + 1, y), (x, y), (x, y - 1)]
        if x in ABOVE_COLUMNS:
            return [(x, y - 1), (x, y), (x + 1, y)]
        return [(x, y), (x, y - 1), (x + 1, y)]
    waiting = []
    for ch, (x, y) in sorted(((ch, q) for ch, qs in up.items() for q in qs), key=lambda t: (t[1][1], t[1][0])):
        for q in prefer(x, y):
            c = exact.px.get(q)
            if c is not None and turn_class.get(q) == ch and pool[ch][c] > 0:
                cv.set(x, y, c)
                pool[ch][c] -= 1
                break
        else:
            waiting.append((ch, x, y))
    for ch in sorted({w[0] for w in waiting}):
        cells = sorted([(x, y) for c, x, y in waiting if c == ch], key=lambda p: (p[1] + p[0] * 0.3))
        left = sorted(pool[ch].elements(), key=luma, reverse=True)
        for p, c in zip(cells, left):
            cv.set(p[0], p[1], c)
    settle_turn(cv, exact, up)
    return cv


def turn_cost(cv: Canvas, exact: Canvas) -> int:
    t = exact.px
    kinds = [0, 0, 0, 0]
    bad = 0
    for (x, y), c in cv.px.items():
        if c == t.get((x, y)):
            kinds[0] += 1
            continue
        bad += y in EXACT_ROWS
        if t.get((x + 1, y)) == c:
            kinds[1] += 1
            bad += y not in RIGHT_ROWS
        elif t.get((x, y - 1)) == c:
            kinds[2] += 1
            bad += x not in ABOVE_COLUMNS
        else:
            kinds[3] += 1
    return sum(abs(k - n) for k, n in zip(kinds, TURN_COUNTS)) + 2 * bad


def settle_turn(cv: Canvas, exact: Canvas, up: dict) -> None:
    """Swaps the colours of two cells of one class (so every count stays)
    when that brings the cells nearer their stated kinds; fixed seed."""
    start = dict(cv.px)
    for seed in range(1, 40):
        cv.px.clear()
        cv.px.update(start)
        if _settle(cv, exact, up, random.Random(seed)) == 0:
            return
    raise AssertionError("turned chair: no seed reaches the stated cells")


def _settle(cv: Canvas, exact: Canvas, up: dict, rnd) -> int:
    letters = [ch for ch in up if len(up[ch]) >= 2]
    cur = turn_cost(cv, exact)
    for _ in range(20000):
        if cur == 0:
            return 0
        ch = rnd.choice(letters)
        p, q = rnd.sample(up[ch], 2)
        if cv.px[p] == cv.px[q]:
            continue
        cv.px[p], cv.px[q] = cv.px[q], cv.px[p]
        new = turn_cost(cv, exact)
        if new <= cur:
            cur = new
        else:
            cv.px[p], cv.px[q] = cv.px[q], cv.px[p]
    return cur


def repaint() -> None:
    side = paint_side()
    left = mirrored(side)
    up = turned(side)
    for name, cv in [("draw_chair1", side), ("draw_chair2", left), ("draw_chairup1", up)]:
        report(name, cv)
        hist = Counter(Counter(cv.px.values()).values())
        print(name, sorted(hist.items()))
    side.save(paths.target("furniture", "chair1.png"))
    left.save(paths.target("furniture", "chair2.png"))
    up.save(paths.target("furniture", "chairup1.png"))

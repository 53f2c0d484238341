"""Paints draw_stairsdown (the converter derives draw_stairsdown2, the same
picture, from its PNG): the frame and back wall of draw_stairs with the
steps cut down so that they fall to the right. Everything outside the
descent area is the rising picture's own pixels; inside it the wall runs
down to each lowered step, the step tops catch the light and the fourth
step is one row on the beam.

Run: cd tools && /usr/bin/python3 -m art paint_stairsdown
"""
from __future__ import annotations


from ..kit.grain import noise, smooth_noise
from ..kit.pixart import Canvas, span
from ..kit.solve import fit_counts
from ..kit import paths


def descent_area() -> list[tuple[int, int]]:
    return [(x, y) for y in span(13, 48) for x in span(20, 49)
            if not (x <= 29 and y >= 39) and not (30 <= x <= 37 and y >= 45)]


WALL = {0x2529: 434, 0x294a: 264, 0x2108: 107, 0x2d6b: 25, 0x1ce7: 7}
NEUTRAL = (0x2529, 0x2108, 0x294a, 0x2d6b)
TOP_LEFT = [0x1d09] * 4 + [0x2109] * 3 + [0x18e9, 0x1d0a, 0x1d2a] * 2 + [0x1ce8, 0x1d08, 0x2129, 0x1909,
                                                                         0x190a, 0x252b]


def paint(rising: Canvas) -> Canvas:
    cv = rising.copy()
    area = descent_area()
    for q in area:
        cv.set(*q, None)
    # the wall's dark top row, the right edge column and the step tops
    for x, c in zip(sorted(span(20, 38), key=lambda x: noise(x, 113)), TOP_LEFT):
        cv.set(x, 13, c)
    for x, c in zip(span(39, 48), [0x190b, 0x190b, 0x192b, 0x190b, 0x190b, 0x190b, 0x192b, 0x190b, 0x190b,
                                0x190b]):
        cv.set(x, 13, c)
    edge = [0x08a7, 0x10e9, 0x10c9, 0x10e9, 0x10c9, 0x0c85, 0x10e9, 0x10c9, 0x10c9] + [0x0842] * 16 \
        + [0x14a5, 0x18c6, 0x14a5, 0x14a5, 0x18c6, 0x14a5, 0x0c63] + [0x0842] * 3
    for i, c in enumerate(edge):
        cv.set(49, 13 + i, c)
    for i, c in enumerate([0x212a, 0x258e, 0x216e, 0x216e, 0x216e, 0x216e, 0x1d4e]):
        cv.set(20, 32 + i, c)
    for x, c in zip(span(21, 29), [0x212a, 0x298d, 0x298d, 0x256d, 0x298d, 0x258d, 0x298d, 0x296d, 0x298d]):
        cv.set(x, 38, c)
    for i, c in enumerate([0x1d2a, 0x1d2a, 0x1d0a, 0x1d0a, 0x18e9]):
        cv.set(30, 39 + i, c)
    for x, c in zip(span(30, 38), [0x150c, 0x2637, 0x2a9b, 0x2ebb, 0x32db, 0x2ebb, 0x269b, 0x2a9b, 0x1d6e]):
        cv.set(x, 44, c)
    for i, c in enumerate([0x1d90, 0x1990, 0x1990, 0x19b2]):
        cv.set(38, 45 + i, c)
    for x, c in zip(span(39, 48), [0x1d70, 0x32b8, 0x2e98, 0x2e78, 0x2a79, 0x2e99, 0x2698, 0x2a78, 0x2a78,
                                0x25f4]):
        cv.set(x, 48, c)
    cv.set(49, 48, 0x0443)
    # two rows laid out in full, and the two odd greys
    row35 = [0x2529] * 17 + [0x294a] * 10 + [0x2108]
    for x, c in zip(sorted(span(21, 48), key=lambda x: smooth_noise(x / 2.0, 35, 1.0)), sorted(row35)):
        cv.set(x, 35, c)
    for x, c in zip(span(39, 48), [0x2529, 0x294a, 0x2529, 0x2529, 0x294a, 0x2529, 0x2529, 0x294a, 0x2529,
                                0x2529]):
        cv.set(x, 46, c)
    cv.set(42, 29, 0x252a)
    cv.set(33, 40, 0x254a)
    # the wall: where the rising picture shows its wall, 69 of those greys
    # stay; the rest is fitted from tones to the wall's counts
    same = [q for q in area if q[1] <= 30 and cv.get(*q) is None and rising.get(*q) in NEUTRAL
            and not (q[1] == 20 and rising.get(*q) == 0x2d6b)]
    same = sorted(same, key=lambda q: noise(q[0] * 3, q[1]))[:69]
    want = dict(WALL)
    want[0x2529] -= 17 + 7
    want[0x294a] -= 10 + 3
    want[0x2108] -= 1
    for q in same:
        cv.set(*q, rising.get(*q))
        want[rising.get(*q)] -= 1
    free = [q for q in area if cv.get(*q) is None]

    def tone(x, y):
        t = 0.5 * smooth_noise(x / 3.0, y / 3.0, 1.0) + 0.15 * noise(x, y) - 0.02 * (y - 13)
        if x >= 46:
            t -= 0.4 * (x - 45)
        return t
    fit_counts(cv, {q: tone(*q) for q in free}, list(want.items()))
    fix(cv, rising, set(same), free)
    return cv


def fix(cv: Canvas, rising: Canvas, same: set, free: list) -> None:
    """Swaps wall colours between free cells until no free cell repeats the
    rising picture's colour and row 20 holds only the three common greys."""
    def bad(q, c):
        return rising.get(*q) == c or (q[1] == 20 and c not in (0x2108, 0x2529, 0x294a))
    for _ in range(4):
        for q in free:
            c = cv.get(*q)
            if not bad(q, c):
                continue
            for r in sorted(free, key=lambda r: abs(r[0] - q[0]) + abs(r[1] - q[1])):
                d = cv.get(*r)
                if d != c and not bad(q, d) and not bad(r, c):
                    cv.set(*q, d)
                    cv.set(*r, c)
                    break
    assert not any(bad(q, cv.get(*q)) for q in free), "wall could not be fitted"


def repaint() -> None:
    rising = Canvas.load(paths.source("stairs", "stairs.png"))
    cv = paint(rising)
    cv.save(paths.target("stairs", "stairsdown.png"))
    print(cv.stats())

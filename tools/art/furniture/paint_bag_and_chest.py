"""Paints the two items: the wooden chest with its iron bands (assets/chest)
and the tied sack (assets/bag).

Both are shaded per pixel from a few base colours with a fixed grain, so
they hold many colours; `fit_distinct` then merges or splits single colours
until the number of distinct colours is the stated one. Run with Debian's
Python from the repository root:

    cd tools && /usr/bin/python3 -m art paint_bag_and_chest
"""
from __future__ import annotations

import math
from collections import Counter

from ..kit.bgr555 import brightness, c555, channels
from ..kit.pixart import Canvas, hash01, value_noise
from ..kit import paths


def jitter(c: int, x: int, y: int, seed: int, amount: int = 1) -> int:
    """c with each channel moved by -amount..amount, fixed per position."""
    out = []
    for k, v in enumerate(channels(c)):
        d = round((hash01(x, y, seed * 7 + k) * 2 - 1) * amount)
        out.append(max(0, min(31, v + d)))
    return c555(*out) or c555(1, 1, 1)


def blend(a: int, b: int, t: float) -> int:
    ca, cb = channels(a), channels(b)
    return c555(*(round(p + (q - p) * t) for p, q in zip(ca, cb))) or c555(1, 1, 1)


def dist(a: int, b: int) -> int:
    return sum((p - q) ** 2 for p, q in zip(channels(a), channels(b)))


def fit_distinct(cv: Canvas, target: int, keep: set[int], most: int) -> None:
    """Merges single colours into their nearest neighbour, or splits a
    pixel of a shared colour off into a new near colour, until `target`
    colours remain. Colours in `keep` are never touched, and no colour
    grows past `most` pixels."""
    for _ in range(2000):
        hist = Counter(cv.px.values())
        if len(hist) == target:
            return
        if len(hist) > target:
            c = min((c for c in hist if c not in keep), key=lambda c: (hist[c], c))
            others = [o for o in hist if o != c and hist[o] + hist[c] <= most]
            to = min(others, key=lambda o: (dist(o, c), o))
            for p, v in list(cv.px.items()):
                if v == c:
                    cv.px[p] = to
        else:
            c = max((c for c in hist if c not in keep and hist[c] > 1), key=lambda c: (hist[c], c))
            p = max(q for q, v in cv.px.items() if v == c)
            for step in range(1, 200):
                n = jitter(c, p[0] + step, p[1], 99 + step, 1 + step // 20)
                if n not in hist and n != 0:
                    cv.px[p] = n
                    break
    raise RuntimeError("fit_distinct: no fit")


def runs(layout: dict[int, list[tuple[int, int]]]) -> list[tuple[int, int]]:
    return [(x, y) for y, rr in layout.items() for a, b in rr for x in range(a, b + 1)]


# ---- chest --------------------------------------------------------------
# A chest seen from above and in front: a lid of olive and khaki planks
# crossed by two iron bands, a black seam, the front in shadow and the feet.

CHEST_ROWS = {3: [(4, 6), (18, 20)], 4: [(2, 24)], 5: [(2, 24)], 6: [(1, 25)], 7: [(1, 25)], 8: [(2, 25)],
              **{y: [(1, 26)] for y in range(9, 16)}, 16: [(2, 25)], 17: [(2, 25)], 18: [(2, 25)],
              19: [(3, 23)], **{y: [(2, 24)] for y in range(20, 25)},
              25: [(2, 5), (9, 9), (15, 15), (21, 24)], 26: [(2, 4), (12, 12), (18, 18), (22, 24)]}
PLANKS = [0x21cf, 0x25ce, 0x2610, 0x1dcd]            # olive and khaki
IRON = [0x4210, 0x4a52, 0x4631, 0x3def]
SHADOW = [0x0421, 0x0842, 0x0c63, 0x14a5, 0x1ce7, 0x294a]
NEAR_BLACK = 0x0421
BANDS = [(4, 6), (19, 21)]


def in_band(x: int) -> int | None:
    for i, (a, b) in enumerate(BANDS):
        if a <= x <= b:
            return x - a
    return None


def chest() -> Canvas:
    cv = Canvas(27, 27)
    for x, y in runs(CHEST_ROWS):
        if y == 3:                                   # tops of the bands
            c = jitter(0x1ce7, x, y, 1)
        elif y <= 18:                                # the lid
            plank = (y - 4) // 3
            joint = (y - 4) % 3 == 2                 # the dark joint under each plank
            band = in_band(x)
            if band is not None:
                c = [0x3def, 0x4a52, 0x4210][band]   # lit from the left, shaded right
                if (y - 4) % 3 == 1 and band == 1:
                    c = 0x294a                       # a rivet
                c = jitter(c, x, y, 2)
            else:
                c = PLANKS[plank % 4]
                grain = value_noise(x * 0.6, y * 4, 3 + plank, 2.5)
                c = blend(c, 0x3a94, 0.3 * grain)
                if joint:
                    c = blend(c, 0x0c86, 0.45)
                if x <= 2 or x >= 24:
                    c = blend(c, 0x0c86, 0.25)       # the lid's rounded sides
                c = jitter(c, x, y, 4)
            if y >= 17:                              # the lid's front rim, darker
                c = blend(c, 0x0842, 0.4)
        elif y == 19:                                # the seam
            c = NEAR_BLACK if hash01(x, y, 5) < 0.75 else jitter(0x0842, x, y, 6)
        elif y <= 24:                                # the front in shadow
            c = SHADOW[2 + (y - 20) // 2] if x not in (2, 24) else SHADOW[1]
            if in_band(x) is not None or x in (18,):
                c = SHADOW[4]                        # the bands run down the front
            if hash01(x, y, 8) < 0.1:
                c = 0x1547                           # dark olive
            c = jitter(c, x, y, 10)
            if 12 <= x <= 14 and 20 <= y <= 23:
                c = jitter(0x294a, x, y, 11)          # the lock plate
        else:                                         # feet and dirt
            c = jitter(0x0842, x, y, 12)
        cv.set(x, y, c)
    # The near-black: the seam, the lock's keyhole and the corners.
    placed = sum(1 for v in cv.px.values() if v == NEAR_BLACK)
    for p in [(13, 22), (2, 24), (24, 24), (2, 25), (24, 25), (3, 26), (23, 26), (2, 20), (24, 20),
              (3, 25), (23, 25), (2, 26), (22, 26)]:
        if placed >= 23:
            break
        if cv.get(*p) != NEAR_BLACK:
            cv.set(*p, NEAR_BLACK)
            placed += 1
    for p, v in list(cv.px.items()):                 # only the places above are 0x0421
        if v == NEAR_BLACK and placed > 23:
            cv.px[p] = 0x0842
            placed -= 1
    named = PLANKS + IRON + SHADOW
    for c in named:                                   # each named colour stands somewhere exactly
        if c not in cv.px.values():
            p = min((q for q, v in cv.px.items() if v not in named), key=lambda q: (dist(cv.px[q], c), q))
            cv.px[p] = c
    fit_distinct(cv, 284, set(named), 22)
    return cv


# ---- bag ------------------------------------------------------------------
# A bulging sack lying tilted, its gathered neck at the upper right tied with
# a grey cord whose loose end runs down across the sack, lit from the upper
# left; a slate stone shows under its lower left corner.

BAG_LIGHT = [0x3e97, 0x3235, 0x2e14, 0x29f4]
BAG_MID = [0x1d90, 0x154e, 0x112d, 0x110d]
BAG_DARK = [0x08ca, 0x0ceb, 0x0488, 0x0487, 0x0465]
CORD = [0x2108, 0x318c, 0x4631]
SLATE = [0x2d28, 0x20e7]
TAN = 0x3235
BAG_STORED = paths.stated("bag", "draw_bag1")["stored"]


def bag_shape() -> tuple[set, set, set]:
    """The body, the neck and the slate positions."""
    body, neck, slate = set(), set(), set()
    # the neck: tied narrow above the body, flaring up and to the right into
    # a gathered, ruffled mouth
    for y, (x0, x1) in enumerate([(17, 23), (16, 23), (15, 22), (15, 20), (14, 18), (14, 17), (13, 17)]):
        for x in range(x0, x1 + 1):
            if not (y == 0 and x % 2 == 0):
                neck.add((x, y))
    for x, y in [(0, 21), (0, 22), (1, 22), (0, 23), (1, 23), (2, 23), (0, 24), (1, 24), (2, 24), (3, 24)]:
        slate.add((x, y))
    # the body: a tilted ellipse, the positions nearest its middle, as many
    # as make up the stated pixel count
    a = math.radians(28)

    def reach(x, y):
        u, v = x - 10.5, y - 15.5
        ru, rv = u * math.cos(a) - v * math.sin(a), u * math.sin(a) + v * math.cos(a)
        return (ru / 11.6) ** 2 + (rv / 8.6) ** 2
    free = [(x, y) for y in range(7, 25) for x in range(0, 23) if (x, y) not in slate and (x, y) not in neck]
    free.sort(key=lambda p: (reach(*p), p[1], p[0]))
    body = set(free[:BAG_STORED - len(neck) - len(slate)])
    return body, neck, slate


def cord_path() -> list[tuple[int, int]]:
    """The cord: twice round the neck, then its loose end down the sack."""
    tie = [(x, 5) for x in range(13, 17)] + [(x, 6) for x in range(12, 16)]
    end = [(15, 7), (15, 8), (14, 9), (14, 10), (13, 11), (13, 12), (12, 13), (12, 14), (13, 15)]
    return tie + end


def bag_palette(n: int) -> list[int]:
    """n distinct browns from the darkest to the tan highlight, through the
    named browns, each step a nudge of one channel."""
    anchors = BAG_DARK[::-1] + BAG_MID[::-1] + BAG_LIGHT[::-1]
    anchors = sorted(set(anchors), key=brightness)
    out: list[int] = []
    per = n / (len(anchors) - 1)
    for i in range(len(anchors) - 1):
        k = round(per * (i + 1)) - round(per * i)
        for j in range(k):
            c = blend(anchors[i], anchors[i + 1], j / k)
            step = 0
            while c in out:
                step += 1
                c = jitter(c, i, j, 40 + step)
            out.append(c)
    for a in anchors:
        if a not in out:
            out[min(range(len(out)), key=lambda k: (out[k] in anchors, dist(out[k], a)))] = a
    return sorted(out, key=brightness)


def bag() -> Canvas:
    cv = Canvas(25, 25)
    body, neck, slate = bag_shape()
    cord = [p for p in cord_path() if p in body or p in neck]
    tones = {}
    for x, y in body | neck:
        if (x, y) in cord:
            continue
        if (x, y) in body:
            # an ellipsoid lit from the upper left, darker at its rim
            u, v = (x - 10.5) / 11.6, (y - 15.5) / 8.6
            r = min(1.0, math.hypot(u, v))
            nz = math.sqrt(max(0.0, 1 - r * r))
            t = 0.55 * (-u * 0.6 - v * 0.7) + 0.6 * nz - 0.25 * r ** 4
        else:
            # the gathered neck: broad folds running up it, lighter to the left
            across = x - 14 - (6 - y) * 0.9
            t = 0.45 + 0.2 * math.cos(across * 1.4) - 0.06 * across - (0.2 if y <= 1 else 0)
        t += 0.12 * (value_noise(x, y, 21, 2.5) - 0.5)
        tones[(x, y)] = t
    colours = bag_palette(80 - len(CORD) - len(SLATE))
    counts = [1] * len(colours)
    left = len(tones) - len(colours)
    tan = colours.index(TAN)
    counts[tan] += 16
    left -= 16
    k = 0
    while left:                                       # the rest, brightest shades first
        i = len(colours) - 1 - (k % len(colours))
        if i != tan and counts[i] < 15:
            counts[i] += 1
            left -= 1
        k += 1
    from ..kit.solve import fit_counts
    fit_counts(cv, tones, list(zip(colours, counts)), key=brightness)
    for i, p in enumerate(cord):
        cv.set(*p, CORD[2] if p[1] <= 6 else CORD[i % 2])
    for i, p in enumerate(sorted(slate)):
        cv.set(*p, SLATE[i % 2])
    return cv


def repaint() -> None:
    cv = chest()
    cv.save(paths.target("chest", "chest1.png"))
    print("draw_chest1", cv.stats())
    cv = bag()
    cv.save(paths.target("bag", "bag1.png"))
    print("draw_bag1", cv.stats())

"""Paints draw_house3, the corner of a large timber-framed house in room 14.

The parts come from house3_layout; each pixel gets a target colour from
its part and the light on it (light from the upper left: timbers lit along
their top and left edges), and countfit picks the colours so that the
picture keeps its palette: 281 colours in eight families with their pixel
counts, the twenty commonest colours, every neutral grey from level 4 to
22, the thirteen near-blacks, the flat glass only in the panes, and the
named reference pixels.

Run: /usr/bin/python3 tools/art/paint_house3.py [iterations]
"""
from __future__ import annotations

import functools
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import house3_layout as lay  # noqa: E402
from countfit import Fit  # noqa: E402
from grain import noise, smooth_noise  # noqa: E402
from pixart import Canvas, channels  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
PNG = os.path.join(ROOT, "assets", "house", "house3.png")

NEAR_BLACKS = [0x0001, 0x0021, 0x0421, 0x0022, 0x0422, 0x0023, 0x0442, 0x0043, 0x0443, 0x0842, 0x0843, 0x0863, 0x0c63]
GREEN_GREYS = {(60, 9): 0x14c5, (31, 47): 0x35cd}


@functools.lru_cache(maxsize=None)
def family(c: int) -> str:
    r, g, b = channels(c)
    if max(r, g, b) <= 3:
        return "near-black"
    if r == g == b:
        return "neutral grey"
    if g > r:
        return "green grey"
    if max(r, g, b) - min(r, g, b) <= 1:
        return "near-neutral grey"
    if 4 * (max(r, g, b) - min(r, g, b)) <= r:
        return "warm grey"
    return "light brown" if r >= 16 else "mid brown" if r >= 12 else "dark brown"


# family: (colours, pixels)
FAMILIES = {"near-black": (13, 443), "neutral grey": (19, 3412), "near-neutral grey": (36, 601),
            "warm grey": (41, 237), "light brown": (68, 1815), "mid brown": (40, 2560), "dark brown": (62, 1642),
            "green grey": (2, 2)}
COMMONEST = [(0x56b5, 554), (0x2529, 360), (0x2108, 348), (0x18c6, 331), (0x14a5, 314), (0x1ce7, 294),
             (0x1084, 279), (0x256e, 264), (0x214d, 248), (0x1d4d, 243), (0x216e, 222), (0x2df3, 202),
             (0x294a, 191), (0x3214, 175), (0x3635, 161), (0x5294, 159), (0x0c63, 155), (0x150c, 143),
             (0x2d6b, 134), (0x298f, 132)]
REFERENCE = {(0, 0): 0x298f, (130, 0): 0x0421, (129, 1): 0x0ca6, (9, 4): 0x0864, (20, 7): 0x56b5,
             (78, 9): 0x4a73, (81, 10): 0x5294, (87, 15): 0x0842, (107, 22): 0x2dd2, (130, 25): 0x0421,
             (126, 26): 0x0886, (84, 30): 0x0443, (84, 35): 0x1d08, (77, 38): 0x0023, (49, 38): 0x3e56,
             (111, 48): 0x0421, (85, 52): 0x294a, (74, 60): 0x0001, (28, 73): 0x152d, (5, 78): 0x29d2,
             (23, 86): 0x0ca7, (27, 94): 0x14a5, (53, 104): 0x0421, (57, 105): 0x0421, (47, 112): 0x0421,
             (74, 66): 0x0001}


def allowed(c: int) -> bool:
    """The palette's rules: red 1..23, green and blue 0..22, red at least
    green at least blue (but for the two faintly green greys)."""
    if c == 0 or c in GREEN_GREYS.values():
        return False
    r, g, b = channels(c)
    if not (r >= g >= b and 1 <= r <= 23 and g <= 22 and b <= 22):
        return False
    if r + g + b >= 66 and c != 0x5ad6:     # 0x5ad6 is the lightest colour
        return False
    f = family(c)
    return f != "near-black" or c in NEAR_BLACKS


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def grey(v):
    return (v, v, v)


LIT = ((17.0, 13.5, 10.5), (21.5, 17.5, 13.5))      # lit timber, tan
SHADE = ((7.0, 4.5, 2.0), (13.0, 9.5, 6.0))        # timber in shade, brown
THATCH = ((12.5, 9.5, 7.0), (15.5, 12.5, 10.5))


def thatch(x, y):
    v = 0.5 + 0.45 * noise(x * 3 + 11, y * 5 + 2) + 0.2 * smooth_noise(x, y, 2.0)
    if noise(x + 91, y + 17) > 0.82:
        return mix(*SHADE, 0.3)
    if noise(x + 5, y + 43) > 0.9:
        return mix(*LIT, 0.3)
    return mix(*THATCH, v)


def stone(x, y, base, spread=2.5, joint=None):
    """Rough stones: a tone per stone, darker at the joints."""
    v = base + spread * (0.6 * smooth_noise(x * 0.9 + 3, y * 1.3, 2.5) + 0.4 * noise(x * 7 + 1, y * 3))
    if joint and joint(x, y):
        return grey(max(1.5, base - 4.0))
    return grey(v)


def wall_joint(x, y):
    """Near-black joints of the rough stones: staggered courses."""
    course = (y + 1) // 4
    if (y + 1) % 4 == 0:
        return noise(x, y) > -0.2
    offset = 5 * (course % 3)
    return (x + offset) % 9 == 0 and noise(x + 3, y) > -0.5


def target(k: str, x: int, y: int) -> tuple[float, float, float]:
    gv = 0.15 * smooth_noise(x * 2.5, y * 0.3, 2.0) + 0.08 * noise(x, y)    # grain up a post
    gh = 0.15 * smooth_noise(x * 0.3, y * 2.5, 2.0) + 0.08 * noise(x, y)    # grain along a beam
    if k == "P":
        if x == 0:
            return (14.5, 11.5, 9.5)
        if x == 7:
            return mix(*SHADE, 0.45)
        return mix(*LIT, 0.85 - 0.08 * (x - 1) + gv)
    if k == "F":
        if x == 8:
            return mix(*SHADE, 0.35)
        if y in (3, 22, 41):
            return (8.0, 7.0, 6.0)                     # dark bottom rows of rails, warm grey
        if x == 25 and y > 3:
            return (15.0, 13.5, 12.0)                  # the mullion's pale edge
        return mix(*LIT, 0.7 + gh + gv)
    if k == "g":
        return pane(x, y)
    if k == "p":
        return mix(*LIT, 0.95 + gv) if x <= 49 else mix(*SHADE, 0.85 - 0.15 * (x - 50) + gv)
    if k in "TR":
        return thatch(x, y)
    if k == "e":
        if 68 <= x <= 70 or 87 <= x <= 89:
            return mix(*SHADE, 0.35 + gh)
        if y <= 3 or 104 <= x <= 105:
            return mix(*LIT, 0.75 - 0.05 * y + gh)
        if y == 4:
            return mix(*SHADE, 0.9 + gh)
        return mix(*SHADE, 0.75 - 0.12 * (y - 5) + gh)
    if k == "o":
        return head(x, y)
    if k == "f":
        return mix(*SHADE, 0.2 + gh)
    if k == "u":
        return mix(*SHADE, 0.45 + gh)
    if k == "c":
        return grey(8.0 if y == 19 else 10.5 + 1.2 * noise(x, y))
    if k == "x":
        if y in (19, 24):
            return mix(*SHADE, 0.05 if y == 24 else 0.2)
        if x == 120:
            return mix(*LIT, 0.35)
        if x >= 121:
            return mix(*SHADE, 0.15)
        return mix(*SHADE, 0.55 + gh)
    if k == "w":
        return stone(x, y, 6.0, 2.5, wall_joint)
    if k == "l":
        return mix(*SHADE, 0.5 + gh)
    if k == "n":
        return (3.0, 2.5, 2.0) if x >= 102 or x <= 109 and y <= 7 else (2.5, 2.0, 1.5)
    if k == "q":
        return mix(*SHADE, 0.7 - 0.12 * (x - 106) + gv)
    if k == "d":
        if x == 77 or y == 30:
            return (1.5, 1.0, 0.5)
        groove = (x - 78) % 4 == 3
        v = 0.35 + gv - (0.2 if y >= 42 else 0.0)
        return (2.0, 1.5, 1.0) if groove else mix(*SHADE, v)
    if k == "k":
        d = math.hypot(x - 84.5, y - 35)
        return grey(8.0) if 1.0 <= d <= 2.2 else mix(*SHADE, 0.3)
    if k == "h":
        if y == 48:
            return grey(4.0)
        if y == 55:
            return grey(5.0)
        return grey(8.5 + 1.2 * noise(x, y) - 0.2 * (y - 49))
    if k == "s":
        return mix(*LIT, 0.8 + gh) if y <= 60 else mix(*SHADE, 0.8 + gh)
    if k == "b":
        if x <= 14 or x >= 41:
            return mix(*SHADE, 0.3 + gv)
        if y == 65:
            return mix(*SHADE, 0.6)
        if y <= 70:
            return stone(x, y, 8.5, 2.5)
        if y <= 74:
            return mix(*SHADE, 0.45 + (0.25 if y > 71 else 0.0) + gh)
        if y == 75:
            return (3.0, 2.0, 1.5)
        return grey(9.5)
    if k == "S":
        if x <= 9:
            if 5 <= x <= 6 and y <= 66:
                return mix(*LIT, 0.4)
            return stone(x, y, 7.0, 2.5, wall_joint)
        return stone(x, y, 10.5, 1.5)
    if k == "B":
        if 2 <= x <= 7 or 49 <= x <= 54:
            return mix(*LIT, 0.3 + gh)
        return mix(*SHADE, 0.45 - 0.05 * (y - 77) + gh)
    if k == "a":
        return stone(x, y, 8.5, 2.5, lambda x, y: (y - 83) % 5 == 0 and noise(x, y) > 0.3)
    if k == "r":
        return mix(*SHADE, 0.25 + gv)
    if k == "z":
        return grey(4.5 + 0.8 * noise(x, y))
    if k == "G":
        return mix(*SHADE, 0.4 + gv) if y not in (81, 97) else mix(*SHADE, 0.55)
    if k == "m":
        return stone(x, y, 7.0, 2.5, wall_joint)
    if k == "L":
        if y == 99:
            return grey(9.0)
        if y <= 104:
            return grey(6.5 - 0.5 * (y - 100) + 0.8 * noise(x, y))
        if (y <= 107 and (16 <= x <= 17 or x == 39)) or (y >= 108 and x == 25):
            return grey(3.0)
        return grey(7.0 + 0.5 * (y - 105) + 0.8 * noise(x, y))
    if k == "K":
        return (1.0, 0.8, 0.6)
    return (5.0, 5.0, 5.0)


def pane(x, y):
    for i, (x0, x1, y0, y1) in enumerate(lay.PANES):
        if x0 <= x <= x1 and y0 <= y <= y1:
            break
    left = i % 2 == 0
    if y == y0:
        return grey(3.0 + 0.5 * (x - x0)) if x - x0 < 6 else grey(7.5)
    if y == y0 + 1:
        return grey(20.0)
    if y == y1:
        return (19.0, 18.0, 17.0)
    margin = 5 if left else 3
    if x - x0 < margin:
        ramp = [8, 11, 12, 15, 18] if left else [12, 17, 18]
        return grey(ramp[x - x0])
    return grey(21.0)


def head(x, y):
    """The carved stone head and the band it sits in."""
    if not (76 <= x <= 91):
        return grey(6.0 + 1.5 * noise(x, y))
    if (x, y) in ((78, 9), (90, 9)):
        return grey(18.0)
    cx = 83.5
    if y <= 11 and abs(x - cx) <= 4:
        return grey(17.0 - abs(x - cx) * 1.2)       # brow
    if 12 <= y <= 13 and abs(x - cx) in (2.5, 3.5):
        return grey(3.0)                           # eyes
    if 12 <= y <= 15 and abs(x - cx) <= 1:
        return grey(14.0)                           # nose ridge
    if y >= 15:
        return grey(4.0 + 1.5 * noise(x, y))       # jaw in shadow
    return grey(9.0 + 1.5 * noise(x, y))


# -- the fit ---------------------------------------------------------------------------

def universe() -> list[int]:
    return [c for c in range(1, 1 << 15) if allowed(c)]


def fixed_pixels() -> dict:
    fixed = dict(REFERENCE)
    fixed.update(GREEN_GREYS)
    return fixed


def in_panes(x: int, y: int) -> bool:
    return any(x0 <= x <= x1 and y0 <= y <= y1 for x0, x1, y0, y1 in lay.PANES)


def build(seed: int = 1, start=None) -> Fit:
    import numpy as np
    lab = lay.labels()
    cells_all = set(lab)
    fixed = fixed_pixels()
    free = sorted(c for c in cells_all if c not in fixed)
    uni = universe()
    arr = np.array([channels(c) for c in uni], dtype=float)
    ufam = np.array([family(c) for c in uni])
    glass = {0x56b5, 0x5ad6}
    targets = {}
    cand = {}
    for (x, y) in free:
        k = lab[(x, y)]
        t = target(k, x, y)
        targets[(x, y)] = t
        d = ((arr - np.array(t)) ** 2).sum(axis=1)
        if not in_panes(x, y):
            for c in glass:
                d[uni.index(c)] = 1e9
        if not (14 <= x <= 46 and 6 <= y <= 55):
            d[uni.index(0x56b5)] = 1e9
        order = np.argsort(d)[:30]
        picks = [uni[j] for j in order if d[j] < 1e8]
        # the commonest colours within reach
        picks += [c for c, _ in COMMONEST if d[uni.index(c)] < 20]
        if k == "K" or (k in "nd" and max(t) <= 3.5):
            picks += NEAR_BLACKS
        cand[(x, y)] = sorted(set(picks))

    def cost(cell, c):
        t = targets[cell]
        r, g, b = channels(c)
        if not allowed(c) or (c in glass and not in_panes(*cell)) or (
                c == 0x56b5 and not (14 <= cell[0] <= 46 and 6 <= cell[1] <= 55)):
            return 500.0
        return 0.08 * ((r - t[0]) ** 2 + (g - t[1]) ** 2 + (b - t[2]) ** 2)

    fit = Fit(free, cand, cost, groupings=[family], seed=seed)
    fit.fix(fixed)
    whole = fit.region(cells_all, "picture", weight=60)
    whole.exact(dict(COMMONEST))
    whole.cap(131)
    whole.distinct(281, 281)
    for f, (nv, npx) in FAMILIES.items():
        whole.distinct(nv, nv, 0, f)
        whole.pixels(0, f, npx, npx)
    whole.colour_set([c for c in uni if channels(c)[0] == 23], 1, 10 ** 6)
    panes = [c for c in cells_all if in_panes(*c)]
    fit.region(panes, "panes", weight=60).exact({0x5ad6: 116})
    fit.swaps_within([[c for c in free if lab[c] == k] for k in set(lab.values())])
    first = {c: min(cand[c], key=lambda v: cost(c, v)) for c in free}
    if start:
        # a painted colour stays unless the palette's rules now forbid it there
        first.update({c: v for c, v in start.items() if c in first and allowed(v)
                      and (v not in glass or in_panes(*c)) and (v != 0x56b5 or 14 <= c[0] <= 46 and 6 <= c[1] <= 55)})
    fit.start(first)
    return fit


def main() -> None:
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    iterations = int(args[0]) if args else 1_500_000
    if "--polish" in sys.argv:
        fit = build(start=Canvas.load(PNG).px)
        print("start", fit.total(), len(fit.violations()))
        fit.run(iterations, t0=float(os.environ.get("POLISH_T0", "0.3")), t1=0.01, log=max(1, iterations // 10),
                repair_share=0.5)
    else:
        fit = build()
        print("start", fit.total(), len(fit.violations()))
        fit.scale(0.15)
        fit.run(iterations, t0=3.0, t1=0.1, log=max(1, iterations // 10))
        fit.scale(1 / 0.15)
        fit.run(iterations // 3, t0=0.5, t1=0.01, log=max(1, iterations // 10))
    fit.keep_best()
    bad = fit.violations()
    print(len(bad), "broken")
    for b in bad[:60]:
        print(" ", b)
    cv = Canvas(lay.W, lay.H)
    for c, v in fit.result().items():
        cv.set(c[0], c[1], v)
    cv.save(PNG)
    print(cv.stats())


if __name__ == "__main__" and "--figures" not in sys.argv:
    main()


# -- figures -----------------------------------------------------------------------------

FAMILY_RULES = [
    ("near-black", "r <= 3 and g <= 3 and b <= 3"),
    ("neutral grey", "r == g and g == b"),
    ("faintly green grey", "g > r"),
    ("near-neutral grey", "r - b <= 1 and r - g <= 1 and g - b <= 1"),
    ("warm grey", "3*r <= 4*b"),
    ("light brown", "r >= 16"),
    ("mid brown", "r >= 12"),
    ("dark brown", "r >= 4"),
]
FAMILY_COUNTS = {"near-black": (13, 443), "neutral grey": (19, 3412), "faintly green grey": (2, 2),
                 "near-neutral grey": (36, 601), "warm grey": (41, 237), "light brown": (68, 1815),
                 "mid brown": (40, 2560), "dark brown": (62, 1642)}


def figures() -> dict:
    from pixart import hexc, row_runs_figure
    pane_rects = [{"x": [x0, x1], "y": [y0, y1]} for x0, x1, y0, y1 in lay.PANES]
    return {
        "stored": 10712, "columns": [0, 130], "rows": [0, 112], "colours": 281,
        "row_runs": row_runs_figure(lay.row_runs()),
        "commonest": [[hexc(c), n] for c, n in COMMONEST],
        "families": [{"name": n, "rule": r, "colours": FAMILY_COUNTS[n][0], "pixels": FAMILY_COUNTS[n][1]}
                     for n, r in FAMILY_RULES],
        # every neutral grey from level 4 to 22, and these thirteen near-blacks
        "includes": [hexc(0x0421 * k) for k in range(4, 23)] + [hexc(c) for c in NEAR_BLACKS],
        "cells": [{"at": list(p), "colour": hexc(c)} for p, c in sorted(REFERENCE.items())]
        + [{"at": list(p), "colour": hexc(c)} for p, c in sorted(GREEN_GREYS.items())],
        "rule_counts": [
            {"where": "r>=24", "none": True}, {"where": "g>=23", "none": True}, {"where": "b>=23", "none": True},
            {"where": "r=23", "at_least": 1}, {"where": "g=22", "at_least": 1}, {"where": "b=22", "at_least": 1},
            {"where": "r=1", "at_least": 1}, {"where": "g=0", "at_least": 1}, {"where": "b=0", "at_least": 1},
            {"where": "b>g", "none": True}, {"where": "g>r", "cells": 2, "colours": 2},
            # the lightest colour is 0x5ad6, the darkest 0x0001
            {"where": "sum>=66", "colours": 1}, {"where": "sum>66", "none": True},
            {"where": "sum<=1", "colours": 1},
            # the flat glass and the lightest flecks only in the panes
            {"where": "r=21 & g=21 & b=21", "in": pane_rects, "cells": 554},
            {"where": "r=22 & g=22 & b=22", "in": pane_rects, "cells": 116},
            {"where": "r=22 & g=22 & b=22", "cells": 116},
        ],
        "colour_in": [{"colour": "0x56b5", "x": [14, 46], "y": [6, 55], "pixels": 554}],
        "note": "Light from the upper left; stored positions as drawn.",
    }


"""Paints draw_tile3stairs: a stone arch on two jambs over four steps that
lead down into the dark, in the sixteen greys of the brick tiles.

The outline, the steps and the colour counts are fixed; the arch and the
jambs are drawn as stones (lit from the upper left, parted by dark joints
and open gaps) whose greys SwapFit places to meet the counts of each part.
The left jamb repeats its stones every ten rows, the right jamb once.

Run: cd tools && /usr/bin/python3 -m art paint_tile3_stairs
"""
from __future__ import annotations

from ..kit.grain import nearest_stone, noise, smooth_noise
from ..kit.bgr555 import grey, level
from ..kit.pixart import Canvas, spans
from ..kit.solve import SwapFit, rank_assign
from ..kit import paths


# Stored spans per row; rows 1, 3, 5 and 8 lose one more cell (ONE_MORE).
OUTLINE = {1: "0-5, 7-10, 15-25, 32-39", 2: "0-10, 13-24, 27-28, 31-36, 38-39", 3: "0-5, 10-30, 34-39",
           4: "0-5, 8-35, 38-39", 5: "0-22, 25-39", 6: "0-2, 4-35, 38-39",
           7: "0-6, 9-16, 18-22, 24-36, 38-39", 8: "0-2, 4-15, 25-39", 9: "0-2, 4-14, 26-35, 38-39",
           10: "0-9, 30-38", 11: "2-4, 6-9, 32-38", 12: "1-6, 34-39", 16: "2-6, 17-23, 34-38",
           17: "1-6, 34-39", 20: "2-6, 14-26, 34-39", 21: "2-6, 14-26, 34-38", 22: "1-6, 34-39",
           25: "2-6, 11-29, 34-39", 26: "2-6, 11-29, 34-38", 27: "1-6, 11-29, 34-39", 28: "0-5, 34-39",
           29: "0-5, 9-31, 34-39", 30: "2-6, 9-31, 34-39", 31: "2-6, 9-31, 34-38", 32: "1-6, 9-31, 34-39",
           35: "2-6, 9-31, 34-39", 36: "2-6, 9-31, 34-38", 37: "1-6, 9-31, 34-39", 38: "0-5, 8-38",
           39: "1-31, 34-39"}
for y in (13, 14, 15):
    OUTLINE[y] = "0-6, 16-24, 33-39"
for y in (18, 19):
    OUTLINE[y] = "0-5, 14-26, 34-39"
for y in (23, 24):
    OUTLINE[y] = "0-5, 11-29, 34-39"
for y in (33, 34):
    OUTLINE[y] = "0-5, 9-31, 34-39"
ONE_MORE = {1: 35, 3: 36, 5: 37, 8: 36}   # the gap each of these rows adds, between two stones (where the brown stairwell opens its own)

COUNTS = {1: 51, 2: 95, 3: 54, 4: 56, 5: 43, 6: 64, 7: 66, 8: 157, 9: 122, 10: 149, 11: 67, 12: 76, 13: 43,
          14: 22, 15: 24, 16: 3}
FAMILY = lambda k: "near" if k <= 2 else "dark" if k <= 7 else "light"
PARTS = {  # box and near-black / dark grey / light grey counts
    "arch": ((0, 39, 1, 11), (51, 94, 181)),
    "left jamb": ((0, 6, 12, 39), (35, 48, 79)),
    "right jamb": ((33, 39, 12, 39), (44, 33, 89)),
    "step 1": ((16, 24, 13, 16), (6, 28, 0)),
    "step 2": ((14, 26, 18, 21), (0, 28, 24)),
    "step 3": ((11, 29, 23, 27), (10, 0, 85)),
    "step 4": ((7, 32, 29, 39), (0, 52, 205)),
}
JAMB_JOINT_ROWS = (15, 16, 20, 21, 25, 26, 30, 31, 35, 36)

# The steps, row by row: (end cells from the outside in, middle grey), the
# ends mirrored about x = 20; row 39 runs from 7 to 31.
STEPS = {
    13: (16, [1, 6], 5), 14: (16, [1], 6), 15: (16, [1], 6), 16: (17, [], 4),
    18: (14, [5, 8], 7), 19: (14, [6, 9], 8), 20: (14, [6, 9], 8), 21: (14, [4, 6], 5),
    23: (11, [2, 10], 9), 24: (11, [2, 11], 10), 25: (11, [2], 10), 26: (11, [2, 11], 10), 27: (11, [2, 10], 9),
    29: (9, [6, 9, 9, 8], 9), 30: (9, [9, 14], 13), 31: (9, [9, 13], 12), 32: (9, [9, 13], 12),
    33: (9, [9, 13], 12), 34: (9, [5, 8], 7), 35: (9, [5, 7], 6), 36: (9, [6, 9], 8), 37: (9, [6], 8),
    38: (8, [7], 8),
}


def stored_cells() -> set:
    cells = {(x, y) for y, t in OUTLINE.items() for x in spans(t)}
    return cells - {(x, y) for y, x in ONE_MORE.items()}


def step_levels() -> dict:
    out = {}
    for y, (x0, ends, mid) in STEPS.items():
        x1 = 40 - x0
        for x in range(x0, x1 + 1):
            d = min(x - x0, x1 - x)
            out[(x, y)] = ends[d] if d < len(ends) else mid
    for x in range(7, 32):
        out[(x, 39)] = 8
    return out


def part_of(x: int, y: int) -> str:
    for name, ((x0, x1, y0, y1), _) in PARTS.items():
        if x0 <= x <= x1 and y0 <= y <= y1:
            return name
    raise KeyError((x, y))


# Stones of the arch as seeds (x, y, x-stretch, y-stretch): nearest seed
# wins; where two are nearly as near, the cell is a joint.
ARCH_STONES = [(2.5, 2.5, 1.0, 1.2), (1.5, 8.5, 1.2, 1.0), (6.5, 8.5, 1.0, 1.1), (8.5, 1.0, 1.0, 1.4),
               (11.0, 6.0, 1.0, 0.9), (20.0, 3.0, 0.65, 1.0), (28.0, 5.5, 1.0, 0.9), (27.5, 2.0, 1.2, 1.6),
               (33.5, 1.5, 1.0, 1.5), (37.5, 6.0, 1.0, 0.9), (33.0, 9.5, 0.9, 1.0), (37.5, 10.5, 1.2, 1.0)]


def arch_stone(x: int, y: int):
    return nearest_stone(ARCH_STONES, x, y)


def target(x: int, y: int) -> float:
    n = 0.8 * smooth_noise(x, y, 2.0) + 0.5 * noise(x, y)
    part = part_of(x, y)
    if part == "arch":
        if y == 1:
            return 2.6 + n
        i, margin = arch_stone(x, y)
        if margin < 0.9:
            return 2.0 + 0.5 * n
        sx, sy, _, _ = ARCH_STONES[i]
        return 10.5 - 0.7 * (x - sx) - 0.9 * (y - sy) + 1.5 * n
    # the jambs: stones of three face rows over two joint rows
    r = (y - 12) % 5
    if r >= 3:
        return 4.0 + 1.6 * n
    inner = x == 6 if part == "left jamb" else x == 33 or x == 34
    edge = (x == 0 or x == 39)
    return 13.0 - 2.2 * r + 1.2 * n - (3.5 if inner else 0) - (1.0 if edge else 0)


def allows(cell, c) -> bool:
    x, y = cell
    k = level(c)
    if y == 1:
        return k <= 4
    if part_of(x, y) != "arch" and y in JAMB_JOINT_ROWS:
        return k <= 6
    return True


def paint() -> Canvas:
    cells = stored_cells()
    steps = step_levels()
    assert set(steps) <= cells
    bag = dict(COUNTS)
    for k in steps.values():
        bag[k] -= 1
    assert min(bag.values()) >= 0, bag
    # cells whose stone repeats: left jamb rows 27-36 are rows 17-26 again,
    # right jamb rows 32-36 are rows 22-26 again
    copy_of = {(x, y + 10): (x, y) for (x, y) in cells if x <= 6 and 17 <= y <= 26}
    copy_of.update({(x, y + 10): (x, y) for (x, y) in cells if x >= 33 and 22 <= y <= 26})
    art = sorted(c for c in cells if c not in steps)
    leads = [c for c in art if c in copy_of.values()]
    singles = [c for c in art if c not in copy_of and c not in leads]
    # colours for the repeated stones come in pairs: each takes the grey of
    # its rank among all cells, a repeated cell counting twice
    pool = sorted((grey(k) for k, n in bag.items() for _ in range(n)), key=level)
    ranked = sorted([(target(*c), c) for c in singles] + [(target(*c), c) for c in leads for _ in range(2)])
    left = {}
    for c in pool:
        left[c] = left.get(c, 0) + 1
    pair_bag, seen = [], set()
    for pos, (_, cell) in enumerate(ranked):
        if cell in leads and cell not in seen:
            seen.add(cell)
            want = level(pool[pos])
            c = min((c for c, n in left.items() if n >= 2), key=lambda c: abs(level(c) - want))
            pair_bag.append(c)
            left[c] -= 2
    remaining = [c for c, n in left.items() for _ in range(n)]
    start = rank_assign(leads, lambda c: target(*c), pair_bag, level)
    start.update(rank_assign(singles, lambda c: target(*c), remaining, level))
    # what each cell allows and costs in each colour, worked out once: the
    # annealer asks for the same pairs millions of times (swaps keep the
    # start's colours)
    colours = set(start.values())
    ok = {cell: {c: allows(cell, c) for c in colours} for cell in start}
    cost = {cell: {c: 0.4 * (level(c) - want) ** 2 for c in colours} for cell in start for want in (target(*cell),)}
    fit = SwapFit(start, [leads, singles], lambda cell, c: ok[cell][c], lambda cell, c: cost[cell][c], seed=11)
    for part, (_, (near, dark, light)) in PARTS.items():
        if part.startswith("step"):
            continue
        members = []
        for c in art:
            if part_of(*c) == part:
                members.append(copy_of.get(c, c))
        for fam, n in (("near", near), ("dark", dark)):
            fit.add_sum(members, {c: 1 if FAMILY(level(c)) == fam else 0 for c in colours}.__getitem__, n, n, 40.0)
    fit.run(400000, t0=3.0, t1=0.02)
    bad = fit.violations()
    assert not bad, bad
    cv = Canvas(40, 40)
    for cell, k in steps.items():
        cv.set(*cell, grey(k))
    for cell in art:
        cv.set(*cell, fit.colour[copy_of.get(cell, cell)])
    return cv


def repaint() -> None:
    cv = paint()
    cv.save(paths.target("tiles", "tile3stairs.png"))
    print(cv.stats())

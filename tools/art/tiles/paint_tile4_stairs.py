"""Paints draw_tile4stairs: an arch of brown stones over four steps going
down, with the columns of stones at both sides, in a ramp of 48 browns.

The outline, the steps, the keystone and the colour counts are fixed. The
arch and the side columns are drawn as stones lit from the upper left,
parted by dark joints and open gaps; `LinkedFit` hands out the exact
colour multiset so that each part gets its tiers (near-black joints, dark
shading, mid faces, light highlights) while the picture stays close to
that light. The left column repeats its stones every ten rows, the right
column once, with a few stones of its own.

Run: cd tools && /usr/bin/python3 -m art paint_tile4_stairs
"""
from __future__ import annotations

from ..kit.grain import nearest_stone, noise, smooth_noise
from ..kit.bgr555 import brightness, hexc
from ..kit.pixart import Canvas, spans
from ..kit.solve import LinkedFit
from ..kit import paths


# The ramp, darkest first, with the cells painted in each colour.
COUNTS = {
    0x0001: 40, 0x0021: 10, 0x0022: 31, 0x0422: 5, 0x0423: 13, 0x0443: 52, 0x0444: 33, 0x0464: 17, 0x0465: 15,
    0x0865: 25, 0x0866: 8, 0x0886: 38, 0x0887: 12, 0x0ca7: 13, 0x0ca8: 25, 0x0cc8: 10, 0x0cc9: 23, 0x10c9: 28,
    0x10e9: 7, 0x10ea: 51, 0x10eb: 8, 0x110b: 6, 0x150b: 103,
    0x150c: 32, 0x152c: 74, 0x192d: 47, 0x194d: 57, 0x194e: 58, 0x196e: 7, 0x1d6e: 53, 0x1d6f: 39, 0x1d8f: 4,
    0x1d90: 20,
    0x1db1: 66, 0x1db2: 8, 0x1dd2: 31, 0x1dd3: 5, 0x1dd4: 4, 0x21d3: 4, 0x1df4: 8, 0x1df5: 7, 0x1df6: 13,
    0x1df7: 4, 0x1df8: 4, 0x1e17: 3, 0x1e18: 3, 0x1e19: 2, 0x1e39: 1,
}


def tier(c: int) -> str:
    s = brightness(c)
    return "near" if s <= 9 else "dark" if s <= 24 else "mid" if s <= 35 else "light"


# Stored spans per row (one open cell in row 1 at 35; in rows 3 and 8
# column 36 is open, in row 5 column 37).
OUTLINE = {1: "0-10, 15-25, 31-34, 36-39", 2: "0-10, 12-24, 27-35, 38-39", 3: "0-6, 10-31, 34-35, 37-39",
           4: "0-5, 8-35, 38-39", 5: "0-22, 25-36, 38-39", 6: "0-2, 4-35, 38-39", 7: "0-15, 18-35, 38-39",
           8: "0-14, 18-22, 25-35, 37-39", 9: "0-2, 4-15, 25-35, 38-39", 10: "0-9, 30-38", 11: "2-9, 31-38",
           12: "1-6, 34-39", 13: "0-6, 16-24, 33-39", 14: "0-7, 16-24, 32-39", 15: "0-6, 16-24, 33-39",
           16: "0-5, 16-24, 34-38", 17: "1-6, 15, 25, 34-39", 21: "2-6, 14-26, 34-39",
           22: "0-5, 12-13, 27-28, 34-39", 26: "0-5, 11-29, 34-38", 27: "1-6, 11-29, 34-39", 28: "0-5, 34-39",
           31: "2-6, 9-31, 34-39", 36: "0-5, 9-31, 34-38", 37: "1-6, 9-31, 34-39", 38: "0-5, 8-32, 34-39",
           39: "1-6, 8-32, 34-39"}
for _y in (18, 19, 20):
    OUTLINE[_y] = "0-5, 14-26, 34-39"
for _y in (23, 24, 25):
    OUTLINE[_y] = "0-5, 11-29, 34-39"
for _y in (29, 30, 32, 33, 34, 35):
    OUTLINE[_y] = "0-5, 9-31, 34-39"

# The steps and the floor, row by row: first column and the colours from
# that end inwards, the last one filling the middle; mirrored about x = 20.
STEPS = {
    13: (16, [0x0022, 0x0cc8, 0x0ca8]), 14: (16, [0x0022, 0x10c9, 0x0cc9]), 15: (16, [0x0022, 0x10c9, 0x0cc9]),
    16: (16, [0x0001, 0x0886]),
    18: (14, [0x0ca8, 0x150b, 0x10eb, 0x10ea]), 19: (14, [0x0cc9, 0x152c, 0x150c]),
    20: (14, [0x0cc9, 0x192d, 0x152c]), 21: (14, [0x0886, 0x0cc8, 0x0ca8]),
    23: (11, [0x0443, 0x194d, 0x194d, 0x192d]), 24: (11, [0x0444, 0x1d6f, 0x1d6e]),
    25: (11, [0x0444, 0x1d6e, 0x194e]), 26: (11, [0x0444, 0x1d6f, 0x1d6e]),
    27: (11, [0x0443, 0x194d, 0x194d, 0x192d]),
    29: (9, [0x10c9, 0x194d, 0x152c]), 30: (9, [0x194d, 0x1df4, 0x1dd2]), 31: (9, [0x152c, 0x1dd2, 0x1db1]),
    32: (9, [0x152c, 0x1dd2, 0x1db1]), 33: (9, [0x192d, 0x21d3, 0x1db1]), 34: (9, [0x0ca8, 0x150b, 0x10ea]),
    35: (9, [0x0887, 0x10ea, 0x10c9]), 36: (9, [0x0cc8, 0x152c, 0x150b]), 37: (9, [0x0cc9, 0x152c, 0x150b]),
    38: (8, [0x10ea, 0x150b]), 39: (8, [0x110b, 0x150c, 0x150b]),
}
MARKS = [(15, 17), (25, 17), (12, 22), (13, 22), (27, 22), (28, 22)]
KEYSTONE = {2: (15, [0x1e19, 0x1dd2, 0x1df7, 0x21d3, 0x1db1, 0x21d3, 0x1df7, 0x1dd2]),
            7: (18, [0x152c, 0x194d, 0x194d, 0x194d, 0x152c]), 8: (18, [0x0001] * 5)}
STRIP_JOINT = {(38, 5): 0x0422, (39, 5): 0x0443, (38, 6): 0x0423, (39, 6): 0x0422}
# Where the columns' repeated stones break the repeat.
ODD_CELLS = {(5, 18): 0x110b, (5, 28): 0x110b, (5, 38): 0x10ea, (34, 28): 0x1d8f, (34, 38): 0x1d6f}
# Near-black outline of the opening below the keystone.
OUTLINE_DARK = ([(x, 9) for x in range(11, 16)] + [(x, 9) for x in range(25, 29)]
                + [(9, 10), (9, 11), (30, 10), (31, 11)])
# The right column's rows 27 to 30 take rows 17 to 20 but for these cells.
RIGHT_OWN = [(36, 27), (38, 27), (35, 28), (37, 28), (34, 28), (35, 29), (38, 29), (39, 29), (36, 30), (39, 30)]

SHADOW_ROWS = (15, 20, 25, 30, 35)
JOINT_ROWS = (16, 21, 26, 31, 36)
OUTER_LIT = (0x0443, 0x0444, 0x0464, 0x0465, 0x0865, 0x0866)


def stored_cells() -> set:
    return {(x, y) for y, t in OUTLINE.items() for x in spans(t)}


def fixed_cells() -> dict:
    out = {}
    for y, (x0, cols) in STEPS.items():
        x1 = 40 - x0
        for x in range(x0, x1 + 1):
            d = min(x - x0, x1 - x)
            out[(x, y)] = cols[min(d, len(cols) - 1)]
    for cell in MARKS:
        out[cell] = 0x0001
    for y, (x0, cols) in KEYSTONE.items():
        for i, c in enumerate(cols):
            out[(x0 + i, y)] = c
    out.update(STRIP_JOINT)
    out.update(ODD_CELLS)
    return out


def part_of(x: int, y: int) -> str:
    if y == 1:
        return "edge"
    if y <= 11:
        return "arch"
    if x > 7 and x < 32:
        return "steps"
    if y in JOINT_ROWS:
        return "joint"
    if y in SHADOW_ROWS:
        return "shadow"
    return "lit"


def outer(x: int, y: int, cells) -> bool:
    if part_of(x, y) != "lit":
        return False
    row = [c for c, r in cells if r == y]
    return x == (min(row) if x < 20 else max(row))


# Stones of the arch as seeds (x, y, x-stretch, y-stretch): the nearest seed
# wins; where two are nearly as near, the cell is a joint.
ARCH_STONES = [(2.5, 3.0, 1.0, 1.2), (1.0, 8.0, 1.2, 1.0), (6.5, 8.0, 1.0, 1.1), (9.0, 2.0, 1.0, 1.4),
               (11.5, 6.0, 1.0, 0.9), (19.5, 4.0, 0.65, 1.0), (28.5, 6.0, 1.0, 0.9), (28.0, 2.5, 1.2, 1.6),
               (33.5, 2.0, 1.0, 1.5), (33.5, 7.0, 1.0, 0.9), (38.5, 3.0, 1.0, 1.0), (38.5, 8.5, 1.0, 1.0),
               (4.5, 10.5, 1.3, 1.0), (34.0, 10.5, 1.3, 1.0)]


def arch_stone(x: int, y: int):
    return nearest_stone(ARCH_STONES, x, y)


def target(x: int, y: int) -> float:
    """The channel sum a cell should have, for the light from the upper left."""
    n = 0.8 * smooth_noise(x, y, 2.0) + 0.5 * noise(x, y)
    part = part_of(x, y)
    if part == "edge":
        return 7.0 + 3 * n
    if part == "arch":
        if (x, y) in OUTLINE_DARK:
            return 3.0
        i, margin = arch_stone(x, y)
        if margin < 0.9:
            return 7.0 + 1.5 * n
        sx, sy, _, _ = ARCH_STONES[i]
        return 31.5 - 2.1 * (x - sx) - 2.7 * (y - sy) + 4.5 * n
    r = (y - 12) % 5
    if part == "joint":
        return 4.0 + 2 * n
    if part == "shadow":
        return 12.0 + 4 * n
    inner = x >= 6 if x < 20 else x <= 34
    edge = x == 0 or x == 39 or (x == 1 and y in (17, 27, 37, 12, 39)) or (x == 2 and y in (21, 31))
    return 39.0 - 6.6 * r + 3.6 * n - (12 if inner else 0) - (25 if edge else 0)


def allows(cell, c) -> bool:
    x, y = cell
    part = part_of(x, y)
    t = tier(c)
    if part == "edge":
        return t == "near" or c in (0x0865, 0x0866)
    if part == "joint":
        return t == "near"
    if part == "shadow":
        return t in ("near", "dark")
    if cell in OUTLINE_DARK:
        return t == "near"
    if cell in OUTER_CELLS:
        return c in OUTER_LIT
    if brightness(c) >= 42:
        return part in ("arch", "lit")
    return True


OUTER_CELLS: set = set()


def classes(cells, fixed) -> list:
    """Groups of cells that must share a colour (a stone and its repeats)."""
    link = {}
    for (x, y) in cells:
        if x <= 7 and 27 <= y <= 38:
            link[(x, y)] = (x, y - 10)
        if x >= 32 and 31 <= y <= 38:
            link[(x, y)] = (x, y - 10)
        if x >= 32 and 27 <= y <= 30 and (x, y) not in RIGHT_OWN:
            link[(x, y)] = (x, y - 10)

    def root(c):
        while c in link and c not in fixed:
            c = link[c]
        return c
    groups: dict = {}
    for c in cells:
        if c in fixed:
            continue
        groups.setdefault(root(c), []).append(c)
    return list(groups.values())


def paint() -> Canvas:
    cells = stored_cells()
    fixed = fixed_cells()
    assert set(fixed) <= cells, set(fixed) - cells
    OUTER_CELLS.update(c for c in cells if outer(*c, cells))
    groups = classes(cells, fixed)
    bag = dict(COUNTS)
    for c in fixed.values():
        bag[c] -= 1
    assert min(bag.values()) >= 0, {hexc(c): n for c, n in bag.items() if n < 0}
    # start: the biggest groups first, each taking the colour nearest its
    # target among those with enough cells left
    order = sorted(range(len(groups)), key=lambda i: -len(groups[i]))
    start = [0] * len(groups)
    for i in order:
        g = groups[i]
        want = sum(target(*c) for c in g) / len(g)
        ok = [c for c, n in bag.items() if n >= len(g) and all(allows(cell, c) for cell in g)]
        if not ok:
            ok = [c for c, n in bag.items() if n >= len(g)]
        c = min(ok, key=lambda c: abs(brightness(c) - want))
        start[i] = c
        bag[c] -= len(g)
    # each cell's cost for each colour, worked out once: the annealer asks
    # for the same few thousand pairs millions of times
    costs = {cell: {c: 0.05 * (brightness(c) - want) ** 2 + (0 if allows(cell, c) else 400.0) for c in COUNTS}
             for cell in cells for want in (target(*cell),)}
    fit = LinkedFit(groups, start, allows, lambda cell, c: costs[cell][c])
    arch = [c for c in cells if part_of(*c) == "arch"]
    edge = [c for c in cells if part_of(*c) == "edge"]
    lit = [c for c in cells if part_of(*c) == "lit"]
    shadow = [c for c in cells if part_of(*c) == "shadow"]
    joint = [c for c in cells if part_of(*c) == "joint"]
    tiers = {c: tier(c) for c in COUNTS}
    is_t = lambda name: {c: 1 if t == name else 0 for c, t in tiers.items()}.__getitem__
    is_c = lambda col: {c: 1 if c == col else 0 for c in COUNTS}.__getitem__
    for name, n in (("near", 57), ("dark", 89), ("mid", 130), ("light", 36)):
        fit.add_count(arch, is_t(name), n - sum(1 for c in arch if c in fixed and tier(fixed[c]) == name),
                      n - sum(1 for c in arch if c in fixed and tier(fixed[c]) == name))
    fit.add_count(edge, is_t("near"), 24, 24)
    fix_in = lambda part, name: sum(1 for c in part if c in fixed and tier(fixed[c]) == name)
    fit.add_count(lit, is_t("mid"), 119 - fix_in(lit, "mid"), 119 - fix_in(lit, "mid"))
    fit.add_count(lit, is_t("light"), 43 - fix_in(lit, "light"), 43 - fix_in(lit, "light"))
    fit.add_count(shadow, is_c(0x0865), 14, 14)
    fit.add_count(shadow, is_c(0x0886), 14, 14)
    fit.add_count(joint, is_c(0x0443), 15, 15)
    fit.add_count(joint, is_c(0x0022), 14, 14)
    # the shadow rows lead with 0x0865 and 0x0886: no other colour there
    # holds more than 13 cells
    for col in COUNTS:
        if col not in (0x0865, 0x0886):
            fit.add_count(shadow, is_c(col), 0, 8)
    for col in COUNTS:
        if col not in (0x0443, 0x0022):
            fit.add_count(joint, is_c(col), 0, 12)
    fit.run(400000)
    bad = fit.violations()
    assert not bad, bad
    # the right column's own cells in rows 27 to 30 must set those rows
    # apart from rows 17 to 20: at least two differ in each row; a same
    # colour is traded with a single cell of the same part, which keeps
    # every count of that part
    group_of = {cell: i for i, g in enumerate(groups) for cell in g}
    col = lambda c: fixed[c] if c in fixed else fit.colour[group_of[c]] if c in group_of else None
    for y in range(27, 31):
        def differ():
            return [(x, y) for x in range(32, 40) if col((x, y)) != col((x, y - 10))]
        while len(differ()) < 2:
            own = [c for c in RIGHT_OWN if c[1] == y and c not in differ() and c in group_of]
            best = None
            for c in own:
                a = group_of[c]
                for b in fit.singles:
                    cell = groups[b][0]
                    ca, cb = fit.colour[a], fit.colour[b]
                    if (part_of(*cell) != part_of(*c) or ca == cb or cb == col((c[0], y - 10))
                            or not allows(c, cb) or not allows(cell, ca) or cell in RIGHT_OWN):
                        continue
                    d = fit.gcost(a, cb) + fit.gcost(b, ca) - fit.gcost(a, ca) - fit.gcost(b, cb)
                    if best is None or d < best[0]:
                        best = (d, a, b)
            _, a, b = best
            fit.colour[a], fit.colour[b] = fit.colour[b], fit.colour[a]
    cv = Canvas(40, 40)
    for cell, c in fixed.items():
        cv.set(*cell, c)
    for i, g in enumerate(groups):
        for cell in g:
            cv.set(*cell, fit.colour[i])
    return cv


def repaint() -> None:
    cv = paint()
    cv.save(paths.target("tiles", "tile4stairs.png"))
    # how the right column's rows 27 to 30 differ from rows 17 to 20
    for y in range(27, 31):
        print(y, sum(1 for x in range(32, 40) if cv.get(x, y) != cv.get(x, y - 10)))
    print(cv.stats())

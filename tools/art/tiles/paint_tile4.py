"""Paints the brown brick tile draw_tile4. Its copies have no PNG of their
own: the manifest derives draw_tile4right and draw_tile4down (the same
picture) and draw_tile4left (turned a quarter counter-clockwise) from it.

Four courses of three bricks under full-width mortar rows. Each brick has
a dark top rim (below the mortar of the course above), a light row, a
mottled face of mid browns and two shadowed lower rows; its corners are
cut by mortar beside the joints. Bricks that run past column 39 end in
column 0, so tiles laid side by side continue the bond. The colours come
in exact counts; SwapFit places them after that light.

Run: cd tools && /usr/bin/python3 -m art paint_tile4
"""
from __future__ import annotations


from ..kit.grain import noise, smooth_noise
from ..kit.bgr555 import brightness, hexc
from ..kit.pixart import Canvas, rect
from ..kit.colour_trades import trade_to_counts
from ..kit.solve import SwapFit, rank_assign
from ..kit import paths

N = 40

# The ramp, darkest first, with the pixels painted in each colour.
COUNTS = {
    0x0001: 30, 0x0021: 8, 0x0421: 19, 0x0422: 71, 0x0442: 16, 0x0443: 49, 0x0843: 43, 0x0844: 13, 0x0864: 49,
    0x0865: 16, 0x0c65: 25, 0x0c85: 14, 0x0c86: 30,
    0x10a7: 19, 0x10a8: 1, 0x10c8: 2, 0x14c8: 11, 0x14c9: 18, 0x14e9: 32, 0x18e9: 29, 0x18ea: 108, 0x190a: 161,
    0x190b: 22,
    0x1d0b: 52, 0x1d2b: 31, 0x1d2c: 65, 0x212c: 26, 0x214c: 13, 0x214d: 88, 0x214e: 36, 0x216e: 36, 0x216f: 62,
    0x256f: 22, 0x258f: 9, 0x2590: 67, 0x2591: 88,
    0x25b1: 11, 0x25b2: 46, 0x25b3: 35, 0x25d3: 13, 0x25d4: 43, 0x25d5: 33, 0x25d6: 26, 0x25f6: 2, 0x25f7: 7,
    0x29f7: 2,
}
OPEN = (10, 0)
MORTAR_ROWS = (9, 19, 29, 39)


def tier(c: int) -> str:
    s = brightness(c)
    return "mortar" if s <= 13 else "dark" if s <= 25 else "mid" if s <= 38 else "light"


def near_black(c: int) -> bool:
    return brightness(c) <= 5


# Each course: first row and its joints, each a list of columns.
COURSES = [(0, [[0], [11], [28, 29]]), (10, [[1], [15], [25]]), (20, [[1], [20], [33, 34]]),
           (30, [[0], [7], [23, 24]])]
NICKS = [(8, 20), (8, 28), (9, 28), (28, 28)]
# The right-hand joint cells of the middle rows that are dark brown.
JOINT_DARK = [(29, 3), (29, 5), (34, 23), (34, 26), (24, 33), (24, 35)]
# Brick ends that lose the cut cell of their second row (so the cut
# corners come to 94).
SHORT_ENDS = {(0, 0, "r"), (1, 15, "l"), (2, 20, "r"), (3, 7, "l"), (3, 23, "l")}


def joint_cells() -> set:
    out = set()
    for y0, joints in COURSES:
        for cols in joints:
            out |= {(x, y) for x in cols for y in range(y0, y0 + 9)}
    return out


def corner_cells() -> set:
    """Mortar that cuts the bricks' corners beside each joint: two cells in
    a course's first row, one in its second and one in its last."""
    out = set()
    for ci, (y0, joints) in enumerate(COURSES):
        for cols in joints:
            for side, step, edge in (("l", -1, cols[0]), ("r", 1, cols[-1])):
                a = (edge + step) % N
                b = (edge + 2 * step) % N
                cells = [(a, y0), (b, y0), (a, y0 + 8)]
                if (ci, cols[0], side) not in SHORT_ENDS:
                    cells.append((a, y0 + 1))
                out |= set(cells)
    out |= set(NICKS)
    out.discard(OPEN)
    # the top of the joint in column 11 spreads right over columns 12 and 13
    out |= {(13, 0)}
    return out - joint_cells()


JOINTS = joint_cells()
CORNERS = corner_cells()
assert len(CORNERS) == 94, len(CORNERS)


def zone_cells() -> set:
    """Mortar-row cells under a joint of the course above (or a nick), over
    it and up to two columns to either side: these are near-black."""
    out = set()
    for ci, (y0, joints) in enumerate(COURSES):
        y = y0 + 9
        cols = [c for j in joints for c in j]
        if ci == 2:
            cols += [8, 9, 28]
        for c in cols:
            for dx in (-2, -1, 0, 1, 2):
                x = c + dx
                if 0 <= x < N:
                    out.add((x, y))
    return out


ZONES = zone_cells()


def band_of(x: int, y: int) -> str:
    if y in MORTAR_ROWS:
        return "zone" if (x, y) in ZONES else "mortar_row"
    if (x, y) in JOINT_DARK:
        return "joint_dark"
    if (x, y) in JOINTS:
        return "joint"
    if (x, y) in CORNERS:
        return "corner"
    r = y % 10
    if r == 0 and y > 0:
        return "rim"
    if r in (7, 8):
        return f"low{r}"
    if r == 1 and y > 1:
        return "light_row"
    if y in (0, 1):
        return "top"
    return "face"


def brick_tone(x: int, y: int) -> float:
    """Each brick's own shade, so neighbours stand apart."""
    y0, joints = COURSES[y // 10]
    starts = sorted(j[-1] for j in joints)
    k = sum(1 for s in starts if s < x)
    return [0.0, 2.0, -1.5, 1.0, -2.0, 1.5, 0.5, -1.0, 2.5, -0.5, 1.2, -1.8][(y // 10) * 3 + k % 3]


def target(x: int, y: int) -> float:
    band = band_of(x, y)
    n = noise(x, y)
    grain = 2.5 * smooth_noise(x * 1.3, y, 2.2) + 1.8 * n
    if band == "zone":
        return 2.5 + n
    if band == "mortar_row":
        return 8.5 + 1.5 * smooth_noise(x, y, 3)
    if band == "joint":
        r = y % 10
        y0, joints = COURSES[y // 10]
        wide = any(len(j) == 2 and x in j for j in joints)
        if wide and 2 <= r <= 6:
            return 12.0 + 0.8 * n
        return 3.5 + 1.5 * n + (1.0 if r in (1, 7) else 0.0)
    if band == "joint_dark":
        return 17.0
    if band == "corner":
        return 6.5 + 2.0 * n
    tone = brick_tone(x, y)
    if band == "rim":
        return 22.0 + 0.8 * tone + 1.2 * n
    if band == "light_row":
        return 41.5 + 0.8 * tone + 1.5 * n
    if band == "top":
        return 37.5 + (1.0 if y == 0 else 0.0) + tone + grain
    if band == "low7":
        return 24.0 + 0.5 * tone + 1.5 * n
    if band == "low8":
        return 22.5 + 0.5 * tone + 1.5 * n
    r = y % 10
    return 34.5 - 0.8 * (r - 2) + tone + grain


def allows(cell, c) -> bool:
    band = band_of(*cell)
    t = tier(c)
    if band == "zone":
        return near_black(c)
    if band == "mortar_row":
        return t == "mortar" and not near_black(c)
    if band == "joint" and y_in_course(cell) == 0 and wide_joint(cell):
        return near_black(c)
    if band in ("joint", "corner"):
        return t == "mortar"
    if band == "joint_dark":
        return c in (0x10a7, 0x10c8, 0x14c8, 0x14c9)
    if t == "mortar":
        return False
    if band == "rim":
        return t == "dark"
    if band in ("low7", "low8"):
        return t in ("dark", "mid")
    return True


def y_in_course(cell) -> int:
    return cell[1] % 10


def wide_joint(cell) -> bool:
    x, y = cell
    return any(len(j) == 2 and x in j for j in COURSES[y // 10][1])


def brick_row(y: int) -> list:
    """The cells of row y outside the mortar rows, joints and cut corners."""
    return [(x, y) for x in range(N) if (x, y) != OPEN and band_of(x, y) not in
            ("zone", "mortar_row", "joint", "joint_dark", "corner")]


def narrow_joints() -> list:
    return sorted(c for c in JOINTS if not wide_joint(c))


def wide_middles() -> list:
    return sorted(c for c in JOINTS if wide_joint(c) and 2 <= y_in_course(c) <= 6)


def paint_tile4() -> Canvas:
    cells = [(x, y) for y in range(N) for x in range(N) if (x, y) != OPEN]
    colours = [c for c, n in COUNTS.items() for _ in range(n)]
    start = rank_assign(cells, lambda c: target(*c), colours, brightness)
    # what each cell allows and costs in each colour, worked out once: the
    # annealer asks for the same pairs millions of times
    ok = {cell: {c: allows(cell, c) for c in COUNTS} for cell in cells}
    cost = {cell: {c: 0.15 * (brightness(c) - want) ** 2 for c in COUNTS} for cell in cells
            for want in (target(*cell),)}
    fit = SwapFit(start, [cells], lambda cell, c: ok[cell][c], lambda cell, c: cost[cell][c], seed=7)
    tiers = {c: tier(c) for c in COUNTS}
    is_c = lambda col: {c: 1 if c == col else 0 for c in COUNTS}.__getitem__
    is_t = lambda name: {c: 1 if t == name else 0 for c, t in tiers.items()}.__getitem__
    mortar_rows = [(x, y) for y in MORTAR_ROWS for x in range(N)]
    for col, n in ((0x0864, 33), (0x0443, 22), (0x0843, 21), (0x0422, 20), (0x0001, 18), (0x0865, 11)):
        fit.add_sum(mortar_rows, is_c(col), n, n, 40.0)
    # the joint in column 11 of the first course is 0x0422 in eight rows
    fit.add_sum([(11, y) for y in range(9)], is_c(0x0422), 8, 8, 40.0)
    # one-column joints: chiefly 0x0422, 0x0443 and 0x0864; the middle
    # rows of two-column joints in the three lightest mortar colours
    for col, lo in ((0x0422, 25), (0x0443, 10), (0x0864, 8)):
        fit.add_sum(narrow_joints(), is_c(col), lo, 54, 40.0)
    for col, lo in ((0x0c86, 8), (0x0c65, 6), (0x0c85, 5)):
        fit.add_sum(wide_middles(), is_c(col), lo, 30, 40.0)
    for y in range(N):
        row = brick_row(y)
        band = band_of(row[0][0], y) if row else None
        if y in (11, 21, 31):
            fit.add_sum(row, is_t("light"), -(-2 * len(row) // 3), len(row), 40.0)
        if y == 0:
            fit.add_sum(row, is_t("light"), 13, 13, 40.0)
        if y == 1:
            fit.add_sum(row, is_t("light"), 11, 11, 40.0)
        if 2 <= y <= 8:
            fit.add_sum(row, is_t("light"), 0, 10, 40.0)
        if band == "face" or y % 10 in (2, 3, 4, 5, 6):
            fit.add_sum(row, is_t("mid"), len(row) // 2 + 1, len(row), 40.0)
        if y % 10 == 7:
            fit.add_sum(row, is_c(0x18ea), 15, 40, 40.0)
            fit.add_sum(row, is_c(0x190a), 0, 11, 40.0)
        if y % 10 == 8:
            fit.add_sum(row, is_c(0x190a), 18, 40, 40.0)
            fit.add_sum(row, is_c(0x18ea), 0, 12, 40.0)
        if y in (10, 20, 30):
            fit.add_sum(row, is_c(0x190a), 8, 40, 40.0)
            fit.add_sum(row, is_c(0x18ea), 6, 40, 40.0)
    fit.run(600000, t0=6.0, t1=0.03)
    bad = fit.violations()
    assert not bad, bad[:10]
    cv = fit.canvas(N, N)
    lead_colours(cv)
    return cv


def of_band(*names) -> list:
    return [(x, y) for y in range(N) for x in range(N) if (x, y) != OPEN and band_of(x, y) in names]


def in_tier(name):
    return lambda c: tier(c) == name


# The leading colours of the parts of the tile, commonest first, as counts
# within the part: the dark top rims, the light rows, the mottled faces and
# the one-column joints. Each part trades colours with cells of the same
# tier elsewhere in the bricks (the joints with the cut corners), so every
# colour keeps its count; every other colour of the part stays under the cap.
LEADS = [
    (("rim",), "dark", {0x190a: 24, 0x18ea: 18, 0x14e9: 12}, 11, ("face", "low7", "low8")),
    (("light_row",), "light", {0x25d5: 24, 0x25d6: 22, 0x25b2: 18, 0x25b3: 15, 0x25d4: 12}, 11, ("top", "face")),
    (("face",), "mid", {0x2591: 88, 0x214d: 68, 0x1d2c: 65, 0x216f: 62}, 61, ("top", "low7", "low8", "light_row")),
]
JOINT_LEADS = {0x0422: 39, 0x0443: 13, 0x0864: 12}


def lead_colours(cv: Canvas) -> None:
    tone = lambda p: target(*p)
    for bands, name, counts, cap, pool in LEADS:
        trade_to_counts(cv.px, of_band(*bands), of_band(*pool), counts, cap, in_tier(name), tone, allows)
    trade_to_counts(cv.px, narrow_joints(), sorted(CORNERS), JOINT_LEADS, 11, tone=tone, allows=allows)


def rows(ys):
    return [rect(0, N - 1, y, y) for y in ys]


def repaint() -> None:
    base = paint_tile4()
    # draw_tile4right, draw_tile4down and draw_tile4left are derived from
    # this PNG by the manifest (`from`/`op`)
    base.save(paths.target("tiles", "tile4.png"))
    print(base.stats(), len(CORNERS), len(ZONES))
    for y in range(N):
        row = [base.get(x, y) for x in range(N) if base.get(x, y)]
        from collections import Counter
        t = Counter(tier(c) for c in row)
        print(y, dict(t), [hexc(c) for c, _ in Counter(row).most_common(2)])

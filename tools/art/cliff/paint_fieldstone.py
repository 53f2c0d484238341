"""Paints the two fieldstone walls, assets/cliff/cliff1.png and cliff2.png.

    cd tools && /usr/bin/python3 -m art paint_fieldstone

Each wall is laid out stone by stone (fieldstone_layout.py; the second wall
against the first, so they share the stated joint cells), then each stone
is shaded along its own ramp: a body colour, a lit band along its upper and
left outline and a shadow band along its lower and right outline, their
depth taken from how light the stone's body is (light stones carry a shadow
band, dark stones a lit band). The stone's commonest colour, lightest and
darkest shade and mean level are then met by moving pixels one shade along
the ramp where the light changes least, and WallFit (fieldstone_fit.py)
trades pixels within each stone until the wall's palette, each stone's
brightness plane, the steps between neighbouring columns and rows and the
stones' tints hold.
Then TOUCH_UPS recolours a few listed cells the fit leaves a count off by
one, each checked against the colour the fit left there. Last,
fieldstone_polish moves a few joint cells so the joint widths hold, and
fits both palettes to a plan that meets every figure counting colours;
FINAL_TOUCHES then recolours the few listed cells that give the second
wall's stone 27 the rim and inner shades its description names.
Fixed seeds: the same PNGs each run.
"""

from . import fieldstone_layout as fl
from ..kit import paths
from ..kit.cpus import usable_cpus
from ..kit import pixart
from .fieldstone_fit import WallFit
from ..kit.solve import cooling, metropolis_base
from .fieldstone_kit import H, JOINT, TINT, CSUM, W, break_blocks, candidates, cliff_face_tints, csum, family, \
    forced_shades, other_blocks, pattern, propose_pair, stated_cells, tint


# Shading of a stone's sides by how light its body is: channel-sum offsets
# from the body at distances 0..4 on the upper-left and lower-right side.
SIDES = {
    "draw_cliff1": [
        (29, (-3.8, -1.8, -2.2, -2.0, -3.6), (-15.8, -11.2, -6.4, -2.6, -0.7)),
        (15, (1.7, 3.9, 3.4, 2.4, 0.8), (-6.1, -4.0, -2.4, -0.9, -0.3)),
        (7, (8.8, 7.3, 5.1, 2.9, 1.4), (-3.2, -1.9, -0.8, 0.4, 0.8)),
        (0, (15.5, 11.9, 8.8, 5.1, 0.0), (-1.3, -1.0, -0.1, 0.0, 0.0)),
    ],
    "draw_cliff2": [
        (29, (-1.5, 0.5, 0.4, 0.2, -0.9), (-12.5, -8.4, -5.1, -2.8, -1.5)),
        (20, (3.1, 3.8, 3.0, 1.7, 0.3), (-7.2, -5.3, -2.9, -1.0, 0.0)),
        (10, (9.3, 7.4, 5.5, 3.2, 0.8), (-4.2, -3.1, -1.4, -0.1, 0.0)),
        (0, (9.4, 9.2, 7.3, 3.8, 1.2), (0.1, -0.4, -0.2, 0.0, 0.0)),
    ],
}


def distances(L, x, y):
    """(upper-left, lower-right) distance to the stone's outline along its
    row and column; a frame edge is no outline (None)."""
    s = L[y][x]

    def walk(dx, dy):
        n, cx, cy = 0, x + dx, y + dy
        while 0 <= cx < W and 0 <= cy < H and L[cy][cx] == s:
            n += 1
            cx += dx
            cy += dy
        if not (0 <= cx < W and 0 <= cy < H):
            return None
        return n

    def near(a, b):
        v = [d for d in (a, b) if d is not None]
        return min(v) if v else 99

    return near(walk(0, -1), walk(-1, 0)), near(walk(0, 1), walk(1, 0))


def fit_stone(row, cells, want, fixed, avoid, rng, steps_per_pixel=80, strong=True, greys_only=False, warm_spread=2):
    """Chooses each free cell's colour: near the light it wants and the
    stone's tint, with the stone's commonest colours at their counts, its
    lightest and darkest shades present and alone at the ends, its mean
    level and family as stated."""
    cand, T = candidates(row, avoid, strong, greys_only, warm_spread)
    light, dark = int(row["lightest"], 16), int(row["darkest"], 16)
    # the lightest shade where the light is strongest, the darkest where
    # the shadow is deepest
    fixed = dict(fixed)
    have = {fixed[p] for p in cells if p in fixed}
    open_cells = [p for p in cells if p not in fixed]
    if light not in have and open_cells:
        p = max(open_cells, key=lambda q: want[q])
        fixed[p] = light
        open_cells.remove(p)
    if dark not in have and open_cells:
        p = min(open_cells, key=lambda q: want[q])
        fixed[p] = dark
    body = [int(c, 16) for c in row["commonest"]]
    count = row["count"]
    n = len(cells)
    target = row["mean"] * 3
    ncol = row.get("colours")
    bysum = {}
    for c in cand:
        bysum.setdefault(csum(c), []).append(c)
    sums = sorted(bysum)

    def near(t):
        t = min(max(t, sums[0]), sums[-1])
        best = min(sums, key=lambda v: abs(v - t))
        opts = bysum[best]
        return min(opts, key=lambda c: (tint(c)[0] - T[0]) ** 2 + (tint(c)[1] - T[1]) ** 2)

    val = {}
    for p in cells:
        val[p] = fixed.get(p, near(want[p]))
    free = [p for p in cells if p not in fixed]

    # each colour's distance from the stone's tint, as pix_cost weighs it
    tpen = {}

    def pix_cost(p, c):
        d = tpen.get(c)
        if d is None:
            tg = TINT[c]
            d = tpen[c] = (tg[0] - T[0]) ** 2 + (tg[1] - T[1]) ** 2
        return 0.4 * (CSUM[c] - want[p]) ** 2 + 0.8 * d

    cnt = {}
    tot = 0
    tg = [0, 0]
    for p in cells:
        c = val[p]
        cnt[c] = cnt.get(c, 0) + 1
        tot += csum(c)
        t = tint(c)
        tg[0] += t[0]; tg[1] += t[1]
    held = [sum(1 for v in cnt.values() if v)]   # colours with a pixel
    body_set = set(body)
    fam = row["family"]

    def stone_cost():
        # the whole-number terms first (exact in any order), then the
        # mean's term and the rest in the order they were always added
        k = 0
        for b in body:
            k += abs(cnt.get(b, 0) - count)
        for c, m in cnt.items():
            if m >= count and c not in body_set:
                k += m - count + 1
        k = float(300 * (k + (cnt.get(light, 0) == 0) + (cnt.get(dark, 0) == 0)))
        k += 10000 * max(0.0, abs(tot / n - target) / 3 - 0.035)
        if family(tg[0] / n, tg[1] / n) != fam:
            k += 300
        if ncol is not None:
            k += 100 * abs(held[0] - ncol)
        return k

    local = sum(pix_cost(p, val[p]) for p in cells)
    cur = local + stone_cost()
    if not free:
        return val
    steps = max(30000, steps_per_pixel * n)

    def change(p, c):
        nonlocal tot
        old = val[p]
        m = cnt[old] - 1
        cnt[old] = m
        if m == 0:
            held[0] -= 1
        m = cnt.get(c, 0) + 1
        cnt[c] = m
        if m == 1:
            held[0] += 1
        tot += CSUM[c] - CSUM[old]
        to, tn = TINT[old], TINT[c]
        tg[0] += tn[0] - to[0]; tg[1] += tn[1] - to[1]
        val[p] = c

    for i, temp in cooling(steps, 3.0, 0.02):
        moves = propose_pair(rng, free, val, bysum, cand)
        if not moves:
            continue
        olds = [(p, val[p]) for p, c in moves]
        d_local = 0.0
        for p, c in moves:
            d_local += pix_cost(p, c) - pix_cost(p, val[p])
            change(p, c)
        new = local + d_local + stone_cost()
        if metropolis_base(rng, new - cur, temp, 2.718):
            cur = new
            local += d_local
        else:
            for p, c in reversed(olds):
                change(p, c)
    return val


def paint(name, L, stated, sides, seed=1):
    import random
    rng = random.Random(seed)
    figs = fl.manifest_entry(name)
    table = {r["n"]: r for r in figs["stones"]["table"]}
    avoid = cliff_face_tints()
    px = [[JOINT] * W for _ in range(H)]
    fixed = {p: c for p, c in stated.items() if L[p[1]][p[0]]}
    figs_sh = figs.get("stone_shades", {})
    strong_ok = None
    for o in figs_sh.get("only_in", []):
        if o["where"] == "max-min>=3":
            strong_ok = set(o["stones"])
    wants = {}
    for s, row in table.items():
        body = max((int(c, 16) for c in row["commonest"]), key=csum)
        bsum = csum(body)
        ul_t, lr_t = next((u, l) for lim, u, l in sides if bsum >= lim)
        cells = [(x, y) for y in range(H) for x in range(W) if L[y][x] == s]
        want = {}
        for x, y in cells:
            u, d = distances(L, x, y)
            if u <= d:
                off = ul_t[u] if u < 5 else 0.0
            else:
                off = lr_t[d] if d < 5 else 0.0
            # corners and diagonal steps: joints on two sides
            jl = x > 0 and L[y][x - 1] == 0
            jr = x < W - 1 and L[y][x + 1] == 0
            ju = y > 0 and L[y - 1][x] == 0
            jd = y < H - 1 and L[y + 1][x] == 0
            if jr and jd:
                off = -12.0 if bsum >= 15 else -5.0
            elif (jr and ju) or (jl and jd):
                off = min(off, -6.0 if bsum >= 15 else -3.0)
            want[(x, y)] = bsum + off + 1.2 * (pixart.value_noise(x, y, seed=s, scale=3.0) - 0.5)
        wants.update(want)
        val = fit_stone(row, cells, want, fixed, avoid, rng, strong=strong_ok is None or s in strong_ok,
                        greys_only=s in figs_sh.get("grey_only", []), warm_spread=3 if name == "draw_cliff2" else 2)
        forced = forced_shades(row, len(cells))
        if forced and not any(p in fixed for p in cells):
            # the stated colours fill the stone: lightest where the light is
            # strongest, and so on down
            for p, c in zip(sorted(cells, key=lambda q: -want[q]), forced):
                val[p] = c
                fixed[p] = c
        for (x, y), c in val.items():
            px[y][x] = c
    for (x, y), c in fixed.items():
        px[y][x] = c
    return px, fixed, wants


def save(px, path):
    cv = pixart.Canvas(W, H)
    for y in range(H):
        for x in range(W):
            cv.set(x, y, px[y][x])
    cv.save(path)


# -- the whole wall ---------------------------------------------------------------

def _layout(args):
    name, seed, steps, other = args
    s = fl.layout(name, seed, steps, other=other)
    total, parts = s.cost(detail=True)
    # a layout that misses a stone's box, size or order, or a long run,
    # loses to any that keeps them
    return (parts["stones"] + parts["order"] + parts["runs"] > 0, total, seed), s.L


def layouts(steps):
    """Each wall laid out from two seeds side by side, the better kept: the
    first wall, then the second against it, so the two share the stated
    joint cells."""
    from multiprocessing import Pool
    out = []
    # the better of two is kept whatever the order: one process where the
    # run may use one CPU only
    with Pool(min(2, usable_cpus())) as pool:
        for name, _, seed in WALLS:
            other = out[0] if out else None
            tries = pool.map(_layout, [(name, seed + k, steps, other) for k in (0, 1)])
            out.append(min(tries)[1])
    return out


def painted_walls(walls, layouts, fit_steps, log=None):
    """[(name, pixel rows)] of the walls painted on their layouts, fitted,
    their blocks broken and touched up: all but the last pass."""
    import random
    other = None
    done = []
    for (name, png, seed), L in zip(walls, layouts):
        figs = fl.manifest_entry(name)
        px, fixed, want = paint(name, L, stated_cells(figs), SIDES[name], seed)
        wf = WallFit(name, L, px, fixed, want, random.Random(seed), other)
        px = wf.run(fit_steps, log=log)
        others = other_blocks(set(figs["unique_blocks"]["with"]) - {"draw_cliff1", "draw_cliff2"})
        if other:
            for y0 in range(H - 7):
                for x0 in range(W - 7):
                    key, k = pattern(lambda x, y: other[y][x], x0, y0)
                    if k >= 3:
                        others.add(key)
        wf.repair()
        break_blocks(px, L, fixed, wf, others, random.Random(seed))
        done.append((name, px))
        other = px
    for name, px in done:
        touch_up(name, px)
    return done


# The last few cells the fit leaves a count or a colour off by one: each
# (x, y, colour before, colour after). Recolours and swaps within a stone's
# own shades, checked against the colour the fit left there.
TOUCH_UPS = {
    "draw_cliff1": [
        # one more of the darkest green, in stone 20's shadow band
        (14, 63, 0x0CA3, 0x0441),
        # stone 6 gives up its one 0x2128 for the grey beside it in shade;
        # stone 8 takes it
        (0, 12, 0x2128, 0x2108),
        (13, 19, 0x2108, 0x2128),
        # stone 11 trades its one 0x2148 for a shade it holds and takes
        # the second wall's 0x18e5 in a cell two steps the other way, so
        # its mean and tint stay where they were
        (12, 23, 0x2148, 0x1D29),
        (21, 32, 0x14C6, 0x18E5),
        # 0x08a4 becomes the mossy tile's 0x04c4, one step greener
        (37, 46, 0x08A4, 0x04C4),
        (35, 50, 0x08A4, 0x04C4),
        (6, 55, 0x08A4, 0x04C4),
        (28, 60, 0x08A4, 0x04C4),
        # one more light cell in the top rows, stone 3's top lit band; a
        # cell beside it a shade darker keeps the stone's mean
        (36, 1, 0x35EE, 0x3A0F),
        (33, 1, 0x35AD, 0x318C),
    ],
    "draw_cliff2": [
        # 0x14a5 in two more stones: each gives a 0x18c6 cell, one grey step
        # lighter, for a 0x14a5 of a stone that holds several
        (29, 8, 0x18C6, 0x14A5),
        (16, 16, 0x14A5, 0x18C6),
        (1, 14, 0x18C6, 0x14A5),
        (26, 20, 0x14A5, 0x18C6),
    ],
}


WALLS = (("draw_cliff1", "cliff1.png", 17), ("draw_cliff2", "cliff2.png", 13))


# After the polish: stone 27 of the second wall takes a dark rim on its
# upper-left edge (0x14a4 in its corner, 0x18a4 on the step below) and its
# light shades just inside it (0x316a, and 0x3148 for four of its 0x2d27
# cells, which keeps the stone's mean); the wall's two 0x316b cells, in
# stone 7, go one red step down to 0x316a, so the palette keeps its size.
# The other cells keep the palette's counts: two olive cells and one green
# cell trade a shade with one step of spread for one with three, a 0x14a4
# of stone 21 becomes that stone's 0x18a4, and stone 19 gives up a 0x1908
# for the 0x18e7 beside it in shade, so the stones' tints hold. Each
# (x, y, colour before, colour after), checked like the touch-ups.
FINAL_TOUCHES = {
    "draw_cliff1": [],
    "draw_cliff2": [
        (20, 3, 0x14E6, 0x1507),
        (18, 7, 0x316B, 0x316A),
        (36, 7, 0x14C5, 0x10C5),
        (21, 15, 0x316B, 0x316A),
        (37, 22, 0x14E6, 0x1507),
        (39, 45, 0x1908, 0x18E7),
        (2, 53, 0x14A4, 0x18A4),
        (14, 64, 0x2928, 0x14A4),
        (15, 65, 0x2D27, 0x316A),
        (20, 65, 0x2D27, 0x3148),
        (12, 66, 0x2D27, 0x18A4),
        (14, 66, 0x2D27, 0x3148),
        (15, 66, 0x2D27, 0x3148),
        (14, 67, 0x2D27, 0x3148),
    ],
}


def touch_up(name, px, table=None):
    for x, y, before, after in (TOUCH_UPS if table is None else table)[name]:
        if px[y][x] != before:
            raise SystemExit(f"{name}: ({x}, {y}) holds {px[y][x]:#06x}, not {before:#06x}: the touch-ups no longer fit")
        px[y][x] = after


def repaint(steps: int = 3000000, fit_steps: int = 800000) -> None:
    from .fieldstone_polish import polish
    walls = painted_walls(WALLS, layouts(steps), fit_steps)
    polish(walls)
    for name, px in walls:
        touch_up(name, px, FINAL_TOUCHES)
    for (name, png, _), (_, px) in zip(WALLS, walls):
        save(px, paths.target("cliff", png))

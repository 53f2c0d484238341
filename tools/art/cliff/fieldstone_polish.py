"""The fieldstone walls' last pass, after the pixel fit and its touch-ups.

Two things the earlier stages cannot do:

1. Joint widths. The layout search moves one pixel at a time, and a stone
   that crosses a row twice (a leg on either side of a notch) costs a whole
   leg to mend, so the search never gets there. JOINT_MOVES are the cell
   changes that mend it, kept as data: they were found once by measuring
   every legal change of a few cells to the laid-out walls and choosing, by
   an integer programme, the fewest that meet the widths with every other
   joint figure unchanged. A cell turned joint takes the joint colour, a
   cell taken into a stone the colour of its neighbour in that stone. If
   the layout changes, move_joints says which move no longer fits.

2. Whole colours. WallFit trades single pixels within a stone's shades,
   and so cannot turn one colour into another family, bring in one of the
   mossy tile's colours for a near colour the wall holds, or drop a colour
   for its neighbours: every such change counts one colour off before it
   counts one on. PALETTE_PLAN names the colours each wall gives up and
   takes in so that every figure counting colours holds in both walls at
   once (fieldstone_plan.py finds it). Polish anneals cold towards it with
   whole-colour moves besides WallFit's own, weighing a colour off the plan
   far above the figures that count pixels, which single pixel moves mend
   afterwards. Each pixel wants the light it already has, so the stones
   keep their shading.

Fixed seeds: the same walls each run.
"""
import random
from bisect import bisect

from . import fieldstone_layout as fl
from ..kit import pixart
from .fieldstone_fit import WallFit
from ..kit.solve import Anneal, cooling
from .fieldstone_kit import CSUM, JOINT, H, W, break_blocks, ch, csum, family, forced_shades, other_blocks, pattern, \
    propose_pair, stated_cells, tint

# (x, y, stone before, stone after), 0 the joint
JOINT_MOVES = {
    "draw_cliff1": [
        (1, 4, 0, 1), (11, 7, 1, 0), (21, 16, 8, 0), (21, 17, 0, 11), (6, 25, 13, 0), (31, 25, 0, 14),
        (1, 29, 0, 13), (20, 33, 16, 0), (20, 32, 0, 11), (26, 36, 14, 0), (15, 47, 0, 18), (37, 57, 0, 22),
        (11, 32, 11, 0), (12, 32, 11, 0), (13, 32, 11, 0), (27, 56, 22, 0), (28, 56, 22, 0), (29, 56, 22, 0),
        (15, 18, 0, 8), (17, 19, 0, 11), (9, 41, 18, 0), (11, 41, 0, 16), (28, 64, 0, 22), (29, 64, 0, 22),
    ],
    "draw_cliff2": [
        (26, 19, 11, 0), (36, 24, 0, 15), (11, 25, 14, 0), (2, 32, 0, 14), (14, 32, 0, 16), (25, 33, 16, 0),
        (12, 42, 0, 16), (27, 42, 0, 16), (10, 55, 20, 0), (13, 55, 0, 20), (20, 64, 0, 27), (13, 65, 27, 0),
        (28, 47, 0, 19), (28, 46, 0, 19), (28, 45, 0, 19), (28, 40, 19, 0), (25, 27, 0, 11), (26, 28, 15, 0),
        (27, 36, 16, 0), (27, 37, 16, 0), (29, 38, 19, 0), (30, 38, 19, 0),
    ],
}

# the colours each wall gives up and takes in, after the joint moves
PALETTE_PLAN = {
    "draw_cliff1": {
        "drop": [0x0CC5, 0x0CE5, 0x10E6, 0x18E5, 0x1928, 0x2169, 0x24E5, 0x2505, 0x28E6, 0x3968, 0x3969, 0x3989, 0x3D68],
        "add": [0x0482, 0x08E3, 0x0C41, 0x0CC3, 0x1104, 0x1463, 0x1885, 0x1D8A, 0x24E7, 0x2546, 0x2D27, 0x2D4A, 0x3147],
    },
    "draw_cliff2": {
        "drop": [0x10A3, 0x10E6, 0x1906, 0x1907, 0x1D28, 0x20C5, 0x2127, 0x2149, 0x24E5, 0x256A, 0x28E5, 0x3127],
        "add": [0x0882, 0x0883, 0x0C64, 0x0CA2, 0x0CC4, 0x1085, 0x10E5, 0x14A6, 0x14E4, 0x1527, 0x252A, 0x316B],
    },
}

# a colour off the plan, and any other figure counting colours missed by
# one, weighs as much as this
HARD = 200
# how far a whole colour may move: channel sum and each tint component
REACH = 2


def spread(c):
    return max(ch(c)) - min(ch(c))


def stones_of(px, splits):
    """Stone labels of a painted wall: 4-connected non-joint regions in
    raster order of their first pixel, cut apart at the split pairs."""
    cut = {(tuple(a), tuple(b)) for a, b in splits} | {(tuple(b), tuple(a)) for a, b in splits}
    L = [[0] * W for _ in range(H)]
    n = 0
    for y in range(H):
        for x in range(W):
            if px[y][x] == JOINT or L[y][x]:
                continue
            n += 1
            L[y][x] = n
            todo = [(x, y)]
            while todo:
                cx, cy = todo.pop()
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = cx + dx, cy + dy
                    if (0 <= nx < W and 0 <= ny < H and px[ny][nx] != JOINT and not L[ny][nx]
                            and ((cx, cy), (nx, ny)) not in cut):
                        L[ny][nx] = n
                        todo.append((nx, ny))
    return L


def move_joints(name, px):
    """Applies the wall's JOINT_MOVES to its pixel rows, checking each cell
    holds the stone it should."""
    L = stones_of(px, fl.manifest_entry(name)["stones"]["splits"])
    moves = JOINT_MOVES[name]
    for x, y, before, _ in moves:
        if L[y][x] != before:
            raise SystemExit(f"{name}: ({x}, {y}) is stone {L[y][x]}, not {before}: the joint moves no longer fit")
    for x, y, _, after in moves:
        L[y][x] = after
        if not after:
            px[y][x] = JOINT
    todo = [(x, y, s) for x, y, _, s in moves if s]
    while todo:
        left = []
        for x, y, s in todo:
            for dx, dy in ((0, -1), (-1, 0), (1, 0), (0, 1)):
                nx, ny = x + dx, y + dy
                if (0 <= nx < W and 0 <= ny < H and L[ny][nx] == s and px[ny][nx] != JOINT
                        and (nx, ny, s) not in todo and (nx, ny, s) not in left):
                    px[y][x] = px[ny][nx]
                    break
            else:
                left.append((x, y, s))
        if len(left) == len(todo):
            raise SystemExit(f"{name}: no stone pixel beside {left}")
        todo = left


class Polish(WallFit):
    """WallFit with whole-colour moves towards a planned palette."""

    def __init__(self, name, px, other, seed, plan=True):
        figs = fl.manifest_entry(name)
        L = stones_of(px, figs["stones"]["splits"])
        stated = stated_cells(figs)
        fixed = {p: c for p, c in stated.items() if L[p[1]][p[0]]}
        for row in figs["stones"]["table"]:
            cells = [(x, y) for y in range(H) for x in range(W) if L[y][x] == row["n"]]
            if forced_shades(row, len(cells)) and not any(p in stated for p in cells):
                fixed.update({p: px[p[1]][p[0]] for p in cells})
        want = {(x, y): csum(px[y][x]) for y in range(H) for x in range(W) if L[y][x]}
        super().__init__(name, L, px, fixed, want, random.Random(seed), other)
        shades = figs.get("stone_shades", {})
        self.grey_only = set(shades.get("grey_only", []))
        self.only_in = [(o["where"], set(o["stones"])) for o in shades.get("only_in", [])]
        self.wall_rules = [r["where"] for r in figs["rule_counts"] if r.get("all")]
        # the first row a colour with a channel of 16 or more may not stand in
        self.bright_rows = next((r["in"]["y"][0] for r in figs["rule_counts"]
                                 if r["where"] == "max>=16" and r.get("none")), H)
        self._ok = {}
        self._near = {}
        self._off = {}
        plan = PALETTE_PLAN[name] if plan else {"drop": [], "add": []}
        self.target = (set(self.cnt) - set(plan["drop"])) | set(plan["add"])
        for s, row in self.table.items():
            lo, hi = csum(int(row["darkest"], 16)), csum(int(row["lightest"], 16))
            keep = [c for c in self.cand[s] if spread(c) <= 6]
            keep += [c for c in plan["add"] if c not in keep and lo < csum(c) < hi]
            self.cand[s] = keep
            self.bysum[s] = {}
            for c in keep:
                self.bysum[s].setdefault(csum(c), []).append(c)

    # -- what a colour may be and where ------------------------------------------
    def legal(self, p, c):
        s = self.L[p[1]][p[0]]
        ok = self._ok.get((s, c))
        if ok is None:
            ramp = self.table[s].get("ramp")
            ok = not (s in self.grey_only and len(set(ch(c))) > 1)
            ok = ok and (not ramp or f"0x{c:04x}" in ramp)
            ok = ok and all(s in stones or not pixart.matches(rule, c) for rule, stones in self.only_in)
            ok = ok and all(pixart.matches(w, c) for w in self.wall_rules)
            self._ok[(s, c)] = ok
        return ok and (max(ch(c)) < 16 or p[1] < self.bright_rows)

    # -- costs ------------------------------------------------------------------------
    def off_plan(self, c):
        """2 for a colour the plan drops (off the plan, and a planned colour
        the less held), and 1 more where its channels lie over 6 apart."""
        k = self._off.get(c)
        if k is None:
            k = self._off[c] = 2 * (c not in self.target) + (spread(c) > 6)
        return k

    def props(self, c):
        """As WallFit's, but far channels are 3 to 6 apart: 7 or more is no
        class the wall holds."""
        p = self._props.get(c)
        if p is None:
            p = list(WallFit.props(self, c))
            p[2] = 3 <= spread(c) <= 6
            p = self._props[c] = tuple(p)
        return p

    def global_cost(self):
        # every term here is a whole number, read from the palette's running
        # sums (WallFit.palette_sums)
        have = self.cnt
        t = self.palette_sums()
        fc = t.fc
        miss = len(self.target) - len(have) + t.off
        miss += abs(len(have) - self.ncol) + abs(t.tile - self.tile2_t)
        miss += abs(t.close_c - self.g_close[0]) + abs(t.far_c - self.g_far[0])
        for fm, colours, _ in self.g_fam:
            miss += abs(fc.get(fm, 0) - colours)
        if self.other_t is not None:
            miss += abs(t.oth - self.other_t)
        for (colours, _), n in zip(self.g_rules, t.rc):
            if colours is not None:
                miss += abs(n - colours)
        for c, stones, _, _ in self.cs_terms:
            if stones is not None:
                miss += abs(self.holding[c] - stones)
        return WallFit.global_cost(self) + HARD * miss

    def stone_cost(self, s):
        """As WallFit's, with the stone's family weighed hard, and the
        lightest and darkest shades alone at their ends."""
        k = WallFit.stone_cost(self, s)
        _, _, light, dark, _, fam, _, _, _, _ = self.stone_figures(s)
        hi, lo = CSUM[light], CSUM[dark]
        for c in self.scnt[s]:
            sc = CSUM[c]
            if (sc >= hi and c != light) or (sc <= lo and c != dark):
                k += HARD
        n = self.sn[s]
        if family(self.stint[s][0] / n, self.stint[s][1] / n) != fam:
            k += HARD
        return k

    def steps_cost(self):
        """The steps' means and bounds as stated, with a narrower margin than
        the fit keeps."""
        out = 0.0
        for fig, pairs in zip(self.step_figures, self.step_pairs):
            rows = fig["between"] == "rows"
            arr, n = (self.rsteps, W) if rows else (self.csteps, H)
            if "mean" in fig:
                mean = sum(map(arr.__getitem__, pairs)) / (n * len(pairs))
                out += 4000 * max(0.0, abs(mean - fig["mean"]) - 0.9 * fig.get("within", 0.005))
            if "each_at_most" in fig:
                most = fig["each_at_most"]
                # every term 0.0 below the first step sum over the bound
                if max(map(arr.__getitem__, pairs)) >= self.first_over(("polish", n, most),
                                                                      lambda a: a / n - most + 0.01):
                    out += 400 * sum([max(0.0, arr[k] / n - most + 0.01) for k in pairs])
        return out

    # -- moves ------------------------------------------------------------------------
    def near(self, a, b, by=REACH):
        k = (a, b, by)
        v = self._near.get(k)
        if v is None:
            ta, tb = tint(a), tint(b)
            v = self._near[k] = abs(csum(a) - csum(b)) <= by and abs(ta[0] - tb[0]) <= REACH and abs(ta[1] - tb[1]) <= REACH
        return v

    def _merge(self, a):
        """Each pixel of colour a turned into a near planned shade of its
        stone, or None."""
        out = []
        for p in sorted(self.where[a]):
            s = self.L[p[1]][p[0]]
            opts = [c for d in (0, -1, 1) for c in self.bysum[s].get(csum(a) + d, []) if c in self.target]
            opts = [c for c in opts if self.near(a, c, 1)] or opts
            if not opts:
                return None
            out.append((p, self.rng.choice(opts)))
        return out

    def _grow(self, b, busy=()):
        """A few pixels of colours near b turned into b, or None."""
        opts = sorted(p for c in self.cnt if self.cnt[c] > 1 and self.near(b, c)
                      for p in self.where.get(c, ()) if p not in busy)
        if not opts:
            return None
        return [(p, b) for p in self.rng.sample(opts, min(self.rng.randint(1, 3), len(opts)))]

    def propose_plan(self):
        """A colour the plan drops: all its pixels to a near colour the plan
        takes in, or each to a near planned shade of its stone, often while
        a colour of its kind the plan takes in comes in elsewhere. Else a
        colour the plan takes in: a few pixels of near colours turned to it."""
        rng = self.rng
        have = set(self.cnt)
        drops = sorted(c for c in have - self.target if self.where.get(c))
        adds = sorted(self.target - have)
        if drops and (not adds or rng.random() < 0.6):
            a = rng.choice(drops)
            into = [c for c in adds if self.near(a, c, 3)]
            if into and rng.random() < 0.4:
                b = rng.choice(into)
                return [(p, b) for p in sorted(self.where[a])]
            out = self._merge(a)
            if out is None or not adds or rng.random() < 0.3:
                return out
            kind = [c for c in adds if self.props(c)[:4] == self.props(a)[:4]] or adds
            more = self._grow(rng.choice(kind), {p for p, _ in out})
            return out + more if more else out
        return self._grow(rng.choice(adds)) if adds else None

    def propose(self, s, cells, val, k):
        """WallFit's moves, more whole-stone recolours, and a move towards
        the plan."""
        if k < 0.06:
            return self.propose_named(s, cells)
        if k < 0.2:
            return self.propose_recolour(s, cells)
        if k < 0.35:
            return self.propose_plan()
        return propose_pair(self.rng, cells, val, self.bysum[s], self.cand[s])

    # -- the anneal -----------------------------------------------------------------
    # the plain Metropolis rule, not the fit's rounded e
    accept = Anneal.accept

    def start(self):
        WallFit.start(self)
        self.where = {}
        px = self.px
        for p in self.free:
            self.where.setdefault(px[p[1]][p[0]], set()).add(p)

    def run(self, steps, t0=1.0, t1=0.01):
        self.start()
        for it, t in cooling(steps, t0, t1):
            self.step(it, t)
        return self.px

    def step(self, it, t):
        """One move, of any stones the move touches."""
        rng, L, px, angles = self.rng, self.L, self.px, self.angles
        s = self.stones[bisect(self.cum, rng.random() * self.cum_total, 0, len(self.cum) - 1)]
        moves = self.propose(s, self.by_stone[s], self.val, rng.random())
        if not moves or not all(self.legal(p, c) for p, c in moves):
            return
        olds = [(p, px[p[1]][p[0]]) for p, _ in moves]
        touched = {L[p[1]][p[0]] for p, _ in moves}
        old_angles = {t: angles[t] for t in touched if t in angles}
        d_pix = 0.0
        for (x, y), c in moves:
            k = L[y][x]
            d_pix += self.pix_cost(k, (x, y), c) - self.pix_cost(k, (x, y), px[y][x])
            self.put(k, x, y, c)
        for k in touched:
            if k in self.pm:
                angles[k] = self.plane(k)[0]
        w_new = {k: self.within(k) for k in touched}
        tw = self.tot_within + sum(w_new[k] - self.swithin[k] for k in touched)
        ng = self.whole(tw)
        ns = {k: self.stone_cost(k) + self.plane_cost(k) for k in touched}
        delta = d_pix + (ng - self.g) + sum(ns[k] - self.scost[k] for k in touched)
        if self.accept(delta, t):
            self.g, self.tot_within = ng, tw
            self.scost.update(ns)
            self.swithin.update(w_new)
            for (p, c), (_, o) in zip(moves, olds):
                self.where[o].discard(p)
                self.where.setdefault(c, set()).add(p)
        else:
            for (x, y), c in reversed(olds):
                self.put(L[y][x], x, y, c)
            angles.update(old_angles)


def polish(walls, rounds=3, steps=500000, seed=4):
    """walls: [(name, px)] of the two walls, the pixel rows changed in place:
    the joint moves, then each wall polished in turn against the other as
    it stands."""
    for name, px in walls:
        move_joints(name, px)
    (n1, p1), (n2, p2) = walls
    for r in range(rounds):
        Polish(n1, p1, p2, seed + r).run(steps)
        Polish(n2, p2, p1, seed + r).run(steps)
    # a block the fit made that recurs in another stone picture: two pixels
    # of a stone a shade apart trade places
    for name, px, other in ((n1, p1, p2), (n2, p2, p1)):
        wf = Polish(name, px, other, seed)
        others = other_blocks(set(wf.f["unique_blocks"]["with"]) - {n1, n2})
        for y0 in range(H - 7):
            for x0 in range(W - 7):
                key, k = pattern(lambda x, y: other[y][x], x0, y0)
                if k >= 3:
                    others.add(key)
        if not break_blocks(px, wf.L, wf.fixed, wf, others, random.Random(seed)):
            raise SystemExit(f"{name}: a block recurs elsewhere and could not be broken")

"""WallFit: the fieldstone painter's whole-wall pixel fit. It trades pixels'
colours within each stone's own shades until the wall's palette figures,
each stone's counts, brightness plane and tint, and the steps between
neighbouring columns and rows hold. fieldstone_polish builds on it.
"""
from bisect import bisect
from itertools import accumulate

from . import fieldstone_layout as fl
from ..kit import paths
from ..kit import pixart
from ..kit.solve import Anneal, cooling, metropolis_base
from .fieldstone_kit import CH, CSUM, JOINT, TINT, H, W, Grid, candidates, ch, cliff_face_tints, csum, fam4, family, propose_pair, \
    step, tint, warm_ok


class WallFit(Anneal):
    """Trades pixels' colours over the whole wall, within each stone's own
    shades, until the wall's palette totals hold as well as each stone's
    figures: distinct colours, the strongest-channel families, the colours
    whose channels lie close or far apart, the commonest colours' counts,
    the rare colours, and how many colours and cells it shares with the
    mossy tile and the other wall."""

    def __init__(self, name, L, px, fixed, want, rng, other=None):
        f = fl.manifest_entry(name)
        self.f = f
        Anneal.__init__(self)
        self.rng = rng
        self.L = L
        self.px = px
        self.table = {r["n"]: r for r in f["stones"]["table"]}
        figs_sh = f.get("stone_shades", {})
        strong_ok = None
        for o in figs_sh.get("only_in", []):
            if o["where"] == "max-min>=3":
                strong_ok = set(o["stones"])
        warm_spread = 3 if name == "draw_cliff2" else 2
        avoid = cliff_face_tints()
        self.cand, self.T, self.bysum = {}, {}, {}
        # colours the wall names for a stone are among its shades
        named = {}
        for o in f.get("stone_colours", []):
            for k in list(o.get("stones", {})) + list(o.get("group", {}).get("stones", [])):
                named.setdefault(int(k), set()).add(int(o["colour"], 16))
        # a colour the wall must include, and each colour of the mossy tile,
        # goes to the stone whose tint suits it best among those whose range
        # of light holds it and whose rules allow it
        base = {s: candidates(row, avoid, strong_ok is None or s in strong_ok, s in figs_sh.get("grey_only", []),
                              warm_spread) for s, row in self.table.items()}
        wall_rules = [r["where"] for r in f["rule_counts"] if r.get("all")]

        def allowed(s, c):
            row = self.table[s]
            if not csum(int(row["darkest"], 16)) < csum(c) < csum(int(row["lightest"], 16)):
                return False
            if c == JOINT or c in avoid or not (fam4(c) or warm_ok(c, warm_spread)):
                return False
            if s in figs_sh.get("grey_only", []) and len(set(ch(c))) > 1:
                return False
            if not all(pixart.matches(w, c) for w in wall_rules):
                return False
            return all(s in o["stones"] for o in figs_sh.get("only_in", []) if pixart.matches(o["where"], c))

        tile2 = pixart.Canvas.load(paths.source("tiles", "tile2.png"))
        self.tile2 = set(tile2.px.values())
        wanted = [int(c, 16) for c in f.get("includes", [])] + sorted(self.tile2)
        for inc in wanted:
            if any(inc in c for c, _ in base.values()) or any(inc in v for v in named.values()):
                continue
            fits = [s for s in self.table if allowed(s, inc)]
            if fits:
                best = min(fits, key=lambda s: (sum((a - b) ** 2 for a, b in zip(tint(inc), base[s][1])), s))
                named.setdefault(best, set()).add(inc)
        for s, row in self.table.items():
            c, T = base[s]
            c = sorted(set(c) | named.get(s, set()), key=csum, reverse=True)
            keep = [x for x in c if fam4(x) or warm_ok(x, warm_spread)]
            self.cand[s], self.T[s] = keep, T
            d = {}
            for x in keep:
                d.setdefault(csum(x), []).append(x)
            self.bysum[s] = d
        self.want = want
        self.fixed = fixed
        self.free = [(x, y) for y in range(H) for x in range(W) if L[y][x] and (x, y) not in fixed]
        self.other = other
        self.other_pal = set(c for row in other for c in row) if other else None
        self.ncol = f["colours"]
        fams = {x["name"]: x for x in f["families"]}
        self.fam_t = {"grey": fams["pure greys"], "green": fams["greens"], "bluish": fams["bluish"],
                      "warm": fams["warm near-greys"]}
        rc = {r["where"]: r for r in f["rule_counts"] if "in" not in r or r["in"] == {"x": [0, 39], "y": [0, 69]}}
        self.close_t = rc["max-min>=1 & max-min<=2"]
        tests = {"max>=16": lambda c: max(ch(c)) >= 16, "max<=2": lambda c: max(ch(c)) <= 2,
                 "max-min=6": lambda c: max(ch(c)) - min(ch(c)) == 6}
        self.rule_t = [(tests[w], r) for w, r in rc.items() if w in tests]
        self.far_t = rc["max-min>=3 & max-min<=6"]
        self.exact = {int(c, 16): n for c, n in f["commonest"]}
        self.exact.update({int(c, 16): n for c, n in f.get("counts", {}).items()})
        self.cap = min(n for c, n in f["commonest"])
        self.rare_t = f["rare_colours"]
        self.tile2_t = next(p["colours"] for p in f["shared_colours"] if p["with"] == ["draw_tile2"])
        self.other_t = next((p["colours"] for p in f["shared_colours"]
                             if p["with"] in (["draw_cliff1"], ["draw_cliff2"]) and "where" not in p), None)
        self.same_t = f["overlap"][0]["same"]
        self.includes = [int(c, 16) for c in f.get("includes", [])]
        self.colour_stones = f.get("stone_colours", [])
        self.uncut = f.get("stone_shades", {}).get("uncut_colours")
        self.bands = []
        for k, v in f.get("stone_row_means", {}).items():
            a, _, b = k.partition("-")
            self.bands.append((int(a), int(b or a), v))
        self.rsum = [0] * H
        self.rn = [0] * H
        for y in range(H):
            for x in range(W):
                if L[y][x]:
                    self.rsum[y] += csum(px[y][x])
                    self.rn[y] += 1
        self.cs_stones = {}
        for o in self.colour_stones:
            for k in o.get("stones", {}):
                self.cs_stones.setdefault(int(k), []).append((int(o["colour"], 16), o["stones"][k]))
        self.cnt = {}
        for y in range(H):
            for x in range(W):
                c = px[y][x]
                self.cnt[c] = self.cnt.get(c, 0) + 1
        self.scnt = {s: {} for s in self.table}
        # for the wall's named stone colours: how many stones hold each, and
        # how many pixels of each a named group of stones holds, kept as
        # pixels change (from the first fill on)
        self.holding = None
        self.cs_terms = []
        self.group_px = []
        self.group_at = {}
        for o in self.colour_stones:
            c = int(o["colour"], 16)
            gi = None
            if "group" in o:
                gi = len(self.group_px)
                self.group_px.append(0)
                for t in o["group"]["stones"]:
                    self.group_at.setdefault((t, c), []).append(gi)
            self.cs_terms.append((c, o.get("in_stones"), gi, o["group"]["pixels"] if gi is not None else None))
        self.stot = {s: 0 for s in self.table}
        self.stint = {s: [0, 0] for s in self.table}
        self.sn = {s: 0 for s in self.table}
        for y in range(H):
            for x in range(W):
                if L[y][x]:
                    self._add_stone(L[y][x], px[y][x], 1)
        self.holding = {c: sum(1 for d in self.scnt.values() if c in d) for c, _, _, _ in self.cs_terms}
        for (t, c), gis in self.group_at.items():
            for gi in gis:
                self.group_px[gi] += self.scnt[t].get(c, 0)
        # each band of rows' count of stone pixels (the layout stays put)
        self.band_n = [max(1, sum(self.rn[y0:y1 + 1])) for y0, y1, _ in self.bands]
        self.same = 0
        if other:
            self.same = sum(1 for y in range(H) for x in range(W) if px[y][x] == other[y][x])
        self._props = {}
        self._stone_figs = {}
        self._sums = None   # the palette's running sums, from the first global_cost on
        self.rare_at = self.rare_t["at_most"]
        self._setup_planes()
        self._setup_steps()
        self._setup_tints()
        dt = f.get("stone_shades", {}).get("dark_touch")
        self.dark = {int(c, 16) for c in dt["colours"]} if dt else set()
        self.dark_t = dt["below_or_right"] if dt else None
        self.dark_n = sum(1 for y in range(H) for x in range(W) if L[y][x] and self.touches(x, y, px[y][x]))

    def touches(self, x, y, c):
        """Whether c at (x, y) is one of the darkest colours with a joint
        pixel below it or to its right."""
        return c in self.dark and ((y + 1 < H and self.L[y + 1][x] == 0) or (x + 1 < W and self.L[y][x + 1] == 0))

    def parts(self, angles, within):
        """The wall's cost by its parts, for the log."""
        k = {"palette": self.global_cost(), "steps": self.steps_cost(), "mean angle": self.mean_angle_cost(angles)}
        if self.tint_t is not None:
            k["tints"] = 6 * abs(within - self.tint_t)
        return k

    # -- planes: a least-squares plane through each stone's channel sums ---------
    def _setup_planes(self):
        """For the stones whose planes are stated: the constant moments of
        their cells, and the running sums that tilt the plane."""
        self.plane_figures = self.f.get("stone_planes", [])
        if isinstance(self.plane_figures, dict):
            self.plane_figures = [self.plane_figures]
        self.pm = {}
        cells = {}
        for y in range(H):
            for x in range(W):
                if self.L[y][x]:
                    cells.setdefault(self.L[y][x], []).append((x, y))
        for fig in self.plane_figures:
            for s in fig["stones"]:
                if s in self.pm:
                    continue
                cs = cells[s]
                m = len(cs)
                cx = sum(x for x, _ in cs) / m
                cy = sum(y for _, y in cs) / m
                xx = sum((x - cx) ** 2 for x, _ in cs)
                yy = sum((y - cy) ** 2 for _, y in cs)
                xy = sum((x - cx) * (y - cy) for x, y in cs)
                sxz = sum((x - cx) * csum(self.px[y][x]) for x, y in cs)
                syz = sum((y - cy) * csum(self.px[y][x]) for x, y in cs)
                self.pm[s] = [cx, cy, xx, yy, xy, sxz, syz]

    def plane(self, s):
        """(angle in degrees above the horizontal towards the upper left,
        rise per pixel) of stone s's plane."""
        import math
        cx, cy, xx, yy, xy, sxz, syz = self.pm[s]
        det = xx * yy - xy * xy
        gx = (sxz * yy - syz * xy) / det if det else 0.0
        gy = (syz * xx - sxz * xy) / det if det else 0.0
        return math.degrees(math.atan2(-gy, -gx)), math.hypot(gx, gy)

    def plane_cost(self, s):
        if s not in self.pm:
            return 0.0
        a, k = self.plane(s)
        out = 0.0
        for fig in self.plane_figures:
            if s not in fig["stones"]:
                continue
            if "angle" in fig:
                lo, hi = fig["angle"]
                # a little inside the stated range; exact where it is one value
                lo, hi = (lo - 0.25, hi + 0.25) if lo == hi else (lo + 1.5, hi - 1.5)
                out += (1000 if fig["angle"][0] == fig["angle"][1] else 40) * (max(0.0, lo - a) + max(0.0, a - hi))
            if "slope" in fig:
                lo, hi = fig["slope"]
                out += 400 * (max(0.0, lo + 0.04 - k) + max(0.0, k - hi + 0.04))
        return out

    def mean_angle_cost(self, angles):
        out = 0.0
        for fig in self.plane_figures:
            if "mean_angle" in fig:
                m = sum(angles[s] for s in fig["stones"]) / len(fig["stones"])
                out += 60 * max(0.0, abs(m - fig["mean_angle"]) - 0.25)
        return out

    # -- steps between neighbouring columns and rows ------------------------------
    def _setup_steps(self):
        px = self.px
        self.csteps = [sum(step(px[y][x], px[y][(x + 1) % W]) for y in range(H)) for x in range(W)]
        self.rsteps = [sum(step(px[y][x], px[(y + 1) % H][x]) for x in range(W)) for y in range(H)]
        self.step_figures = self.f.get("steps", [])
        self._over = {}
        # each figure's pairs of neighbouring lines, by the first of the two
        self.step_pairs = []
        for fig in self.step_figures:
            limit = H if fig["between"] == "rows" else W
            pairs = list(range(*fig["neighbours"])) if "neighbours" in fig else []
            for a, b in fig.get("pairs", []):
                assert b == (a + 1) % limit
                pairs.append(a)
            self.step_pairs.append(pairs)

    def _step_change(self, x, y, old, c):
        px, row = self.px, self.px[y]
        # the pair of columns (x - 1, x) and (x, x + 1), the rows likewise;
        # step() spelled out on the channel table
        cr, cg, cb = CH[c]
        orr, og, ob = CH[old]
        cs, rs = self.csteps, self.rsteps
        k = (x - 1) % W
        r, g, b = CH[row[k]]
        cs[k] += abs(cr - r) + abs(cg - g) + abs(cb - b) - (abs(orr - r) + abs(og - g) + abs(ob - b))
        r, g, b = CH[row[(x + 1) % W]]
        cs[x] += abs(cr - r) + abs(cg - g) + abs(cb - b) - (abs(orr - r) + abs(og - g) + abs(ob - b))
        k = (y - 1) % H
        r, g, b = CH[px[k][x]]
        rs[k] += abs(cr - r) + abs(cg - g) + abs(cb - b) - (abs(orr - r) + abs(og - g) + abs(ob - b))
        r, g, b = CH[px[(y + 1) % H][x]]
        rs[y] += abs(cr - r) + abs(cg - g) + abs(cb - b) - (abs(orr - r) + abs(og - g) + abs(ob - b))

    def steps_cost(self):
        out = 0.0
        for fig, pairs in zip(self.step_figures, self.step_pairs):
            rows = fig["between"] == "rows"
            arr, n = (self.rsteps, W) if rows else (self.csteps, H)
            tot = sum(map(arr.__getitem__, pairs))
            if "mean" in fig:
                mean = tot / (n * len(pairs))
                out += 4000 * max(0.0, abs(mean - fig["mean"]) - 0.6 * fig.get("within", 0.005))
            if "each_at_most" in fig:
                lim = fig["each_at_most"] - 0.03
                # every term 0.0 below the first step sum over the bound
                if max(map(arr.__getitem__, pairs)) >= self.first_over(("fit", n, lim), lambda a: a / n - lim):
                    out += 400 * sum([max(0.0, arr[k] / n - lim) for k in pairs])
        return out

    def first_over(self, key, f):
        """The least whole step sum a with f(a) > 0 (f does not fall as a
        grows), remembered by key; past any sum a line can hold if none."""
        a = self._over.get(key)
        if a is None:
            a = next((a for a in range(94 * H + 1) if f(a) > 0.0), 94 * H + 1)
            self._over[key] = a
        return a

    # -- how many stone pixels lie within one step of their stone's tint ----------
    def _setup_tints(self):
        self.thist = {s: {} for s in self.table}
        for y in range(H):
            for x in range(W):
                s = self.L[y][x]
                if s:
                    t = tint(self.px[y][x])
                    self.thist[s][t] = self.thist[s].get(t, 0) + 1
        self.tint_t = self.f.get("stone_tints", {}).get("within_one")
        self.swithin = {s: self.within(s) for s in self.table}

    def within(self, s):
        n = self.sn[s]
        gr, br = self.stint[s][0] / n, self.stint[s][1] / n
        return sum(k for (a, b), k in self.thist[s].items() if abs(a - gr) <= 1 and abs(b - br) <= 1)

    def kept(self, s):
        """Colours whose counts in stone s are stated: its commonest, its
        extremes and the colours named for it."""
        row = self.table[s]
        out = {int(c, 16) for c in row["commonest"]} | {int(row["lightest"], 16), int(row["darkest"], 16)}
        out |= {c for c, _ in self.cs_stones.get(s, [])}
        out |= set(self.exact)
        return out

    def repair(self):
        """Brings each stone's commonest colours to their counts where a
        pixel or two of a neighbouring shade is all that is missing (or one
        too many), choosing shades the stone and the wall have to spare."""
        for s, row in self.table.items():
            cells = [p for p in self.free if self.L[p[1]][p[0]] == s]
            for b in (int(c, 16) for c in row["commonest"]):
                for _ in range(3):
                    have = self.scnt[s].get(b, 0)
                    if have == row["count"]:
                        break
                    keep = self.kept(s)
                    if have < row["count"]:
                        opts = [p for p in cells if self.px[p[1]][p[0]] not in keep
                                and abs(csum(self.px[p[1]][p[0]]) - csum(b)) <= 1
                                and self.scnt[s][self.px[p[1]][p[0]]] > 1 and self.cnt[self.px[p[1]][p[0]]] > 1]
                        if not opts:
                            break
                        x, y = min(opts, key=lambda p: (abs(self.want[p] - csum(b)), p))
                        self.put(s, x, y, b)
                    else:
                        opts = [(p, c) for p in cells if self.px[p[1]][p[0]] == b
                                for c in self.scnt[s] if c not in keep and abs(csum(c) - csum(b)) <= 1]
                        if not opts:
                            break
                        (x, y), c = min(opts, key=lambda pc: (abs(self.want[pc[0]] - csum(pc[1])), pc[0], pc[1]))
                        self.put(s, x, y, c)

    def put(self, s, x, y, c):
        old = self.px[y][x]
        cnt, sums = self.cnt, self._sums
        v = cnt[old]
        if sums is not None:
            self._recount(old, v, -1)
        if v == 1:
            del cnt[old]
        else:
            cnt[old] = v - 1
        v = cnt.get(c, 0)
        if sums is not None:
            self._recount(c, v, 1)
        cnt[c] = v + 1
        # _add_stone(s, old, -1) and _add_stone(s, c, 1) in one
        d = self.scnt[s]
        was = d[old]
        if was == 1:
            del d[old]
        else:
            d[old] = was - 1
        now = d.get(c, 0)
        d[c] = now + 1
        h = self.holding
        if h is not None:
            if was == 1 and old in h:
                h[old] -= 1
            if old in h:
                for gi in self.group_at.get((s, old), ()):
                    self.group_px[gi] -= 1
            if c in h:
                if not now:
                    h[c] += 1
                for gi in self.group_at.get((s, c), ()):
                    self.group_px[gi] += 1
        self.stot[s] += CSUM[c] - CSUM[old]
        to, tn = TINT[old], TINT[c]
        st = self.stint[s]
        st[0] += tn[0] - to[0]
        st[1] += tn[1] - to[1]
        dz = CSUM[c] - CSUM[old]
        self.rsum[y] += dz
        pm = self.pm.get(s)
        if pm is not None:
            pm[5] += (x - pm[0]) * dz
            pm[6] += (y - pm[1]) * dz
        h = self.thist[s]
        h[to] -= 1
        if not h[to]:
            del h[to]
        h[tn] = h.get(tn, 0) + 1
        self._step_change(x, y, old, c)
        if self.dark:
            self.dark_n += self.touches(x, y, c) - self.touches(x, y, old)
        if self.other:
            o = self.other[y][x]
            self.same += (c == o) - (old == o)
        self.px[y][x] = c

    def _add_stone(self, s, c, k):
        d = self.scnt[s]
        was = d.get(c, 0)
        d[c] = was + k
        if d[c] == 0:
            del d[c]
        h = self.holding
        if h is not None and c in h:
            if not was:
                h[c] += 1
            elif was + k == 0:
                h[c] -= 1
            for gi in self.group_at.get((s, c), ()):
                self.group_px[gi] += k
        self.stot[s] += k * csum(c)
        t = tint(c)
        self.stint[s][0] += k * t[0]
        self.stint[s][1] += k * t[1]
        self.sn[s] += k

    def pix_cost(self, s, p, c):
        tg = TINT[c]
        T = self.T[s]
        return 0.4 * (CSUM[c] - self.want[p]) ** 2 + 0.8 * ((tg[0] - T[0]) ** 2 + (tg[1] - T[1]) ** 2)

    def stone_figures(self, s):
        """Stone s's figures as stone_cost reads them, parsed once: (body
        colours, their count, lightest, darkest, three times the mean,
        family, colours or None, named colours, ramp, uncut)."""
        f = self._stone_figs.get(s)
        if f is None:
            row = self.table[s]
            f = self._stone_figs[s] = (
                [int(c, 16) for c in row["commonest"]], row["count"], int(row["lightest"], 16),
                int(row["darkest"], 16), row["mean"] * 3, row["family"], row.get("colours"),
                self.cs_stones.get(s, []), [int(c, 16) for c in row.get("ramp", [])],
                bool(row["cut"] == "none" and self.uncut))
        return f

    def stone_cost(self, s):
        cnt = self.scnt[s]
        n = self.sn[s]
        body, count, light, dark, mean3, fam, ncol, named, ramp, uncut = self.stone_figures(s)
        k = 0.0
        for b in body:
            k += 300 * abs(cnt.get(b, 0) - count)
        for c, m in cnt.items():
            if m >= count and c not in body:
                k += 300 * (m - count + 1)
        k += 300 * (cnt.get(light, 0) == 0) + 300 * (cnt.get(dark, 0) == 0)
        k += 10000 * max(0.0, abs(self.stot[s] / n - mean3) / 3 - 0.035)
        if family(self.stint[s][0] / n, self.stint[s][1] / n) != fam:
            k += 300
        if ncol is not None:
            k += 100 * abs(len(cnt) - ncol)
        for c, want in named:
            k += 80 * abs(cnt.get(c, 0) - want)
        for c in ramp:
            k += 100 * (c not in cnt)
        if uncut:
            k += 100 * (max(0, len(cnt) - self.uncut[1]) + max(0, self.uncut[0] - len(cnt)))
        return k

    def props(self, c):
        """A colour's strongest-channel family, whether its channels lie
        close (1 or 2 apart) or far (3 or more), whether the mossy tile and
        the other wall hold it, and which rule figures it matches."""
        p = self._props.get(c)
        if p is None:
            r, g, b = ch(c)
            spread = max(r, g, b) - min(r, g, b)
            p = (fam4(c) or "warm", 1 <= spread <= 2, spread >= 3, c in self.tile2,
                 self.other_pal is not None and c in self.other_pal, tuple(test(c) for test, _ in self.rule_t))
            self._props[c] = p
        return p

    # -- the palette's sums over its colours, kept as pixels change ----------------
    class _Sums:
        def __init__(self, rules):
            self.fc, self.fp = {}, {}
            self.close_c = self.close_p = self.far_c = self.far_p = 0
            self.rare = self.once = self.tile = self.oth = self.over = self.off = 0
            self.rc = [0] * rules
            self.rp = [0] * rules

    def off_plan(self, c):
        """What colour c adds to a count of colours a subclass holds apart
        (none here)."""
        return 0

    def _tally(self, c, v, k):
        """Adds (k = 1) or takes away (k = -1) colour c held by v pixels in
        the palette's sums."""
        t = self._sums
        fm, close, far, in_tile, in_other, hits = self.props(c)
        t.fc[fm] = t.fc.get(fm, 0) + k
        t.fp[fm] = t.fp.get(fm, 0) + k * v
        if close:
            t.close_c += k
            t.close_p += k * v
        elif far:
            t.far_c += k
            t.far_p += k * v
        if v <= self.rare_at:
            t.rare += k
        if v == 1:
            t.once += k
        t.tile += k * in_tile
        t.oth += k * in_other
        for i, h in enumerate(hits):
            if h:
                t.rc[i] += k
                t.rp[i] += k * v
        if v >= self.cap and c not in self.exact:
            t.over += k * (v - self.cap + 1)
        t.off += k * self.off_plan(c)

    def _recount(self, c, v, d):
        """The palette's sums as colour c goes from v pixels to v + d (d is
        1 or -1): what _tally(c, v, -1) and then _tally(c, v + d, 1) add up
        to, the terms a colour adds whatever its count cancelling."""
        w = v + d
        if not v or not w:
            self._tally(c, 1, d)
            return
        t = self._sums
        fm, close, far, in_tile, in_other, hits = self.props(c)
        t.fp[fm] += d
        if close:
            t.close_p += d
        elif far:
            t.far_p += d
        rare = self.rare_at
        t.rare += (w <= rare) - (v <= rare)
        t.once += (w == 1) - (v == 1)
        for i, h in enumerate(hits):
            if h:
                t.rp[i] += d
        if c not in self.exact:
            cap = self.cap
            t.over += (w - cap + 1 if w >= cap else 0) - (v - cap + 1 if v >= cap else 0)

    def palette_sums(self):
        if self._sums is None:
            self._palette_figures()
            self._sums = self._Sums(len(self.rule_t))
            for c, v in self.cnt.items():
                self._tally(c, v, 1)
        return self._sums

    def _palette_figures(self):
        """The palette's figures as global_cost reads them, parsed once."""
        self.g_fam = [(fm, t["colours"], t["pixels"]) for fm, t in self.fam_t.items()]
        self.g_close = (self.close_t["colours"], self.close_t["cells"])
        self.g_far = (self.far_t["colours"], self.far_t["cells"])
        self.g_rare = (self.rare_t["colours"], self.rare_t["once"])
        self.g_other = self.other_pal is not None and self.other_t is not None
        self.g_exact = list(self.exact.items())
        self.g_rules = [(r.get("colours"), r.get("cells")) for _, r in self.rule_t]

    def global_cost(self):
        cnt = self.cnt
        t = self.palette_sums()
        fc, fp = t.fc, t.fp
        # twice the whole-number and half-number terms (1.5 weighs some),
        # added as integers: every partial sum of them is exact, so their
        # sum as a float is what adding them one by one always gave
        a = 80 * abs(len(cnt) - self.ncol) + 20 * t.over
        for fm, colours, pixels in self.g_fam:
            a += 50 * abs(fc.get(fm, 0) - colours) + 3 * abs(fp.get(fm, 0) - pixels)
        colours, cells = self.g_close
        a += 30 * abs(t.close_c - colours) + 3 * abs(t.close_p - cells)
        colours, cells = self.g_far
        a += 30 * abs(t.far_c - colours) + 3 * abs(t.far_p - cells)
        colours, once = self.g_rare
        a += 8 * abs(t.rare - colours) + 8 * abs(t.once - once)
        a += 120 * abs(t.tile - self.tile2_t)
        if self.g_other:
            a += 20 * abs(t.oth - self.other_t) + 6 * abs(self.same - self.same_t)
        for c, n in self.g_exact:
            a += 50 * abs(cnt.get(c, 0) - n)
        for c in self.includes:
            if c not in cnt:
                a += 1200
        if self.dark_t is not None:
            a += 40 * abs(self.dark_n - self.dark_t)
        for (colours, cells), n, m in zip(self.g_rules, t.rc, t.rp):
            if colours is not None:
                a += 20 * abs(n - colours)
            if cells is not None:
                a += 6 * abs(m - cells)
        k = a / 2
        for (y0, y1, v), den in zip(self.bands, self.band_n):
            m = sum(self.rsum[y0:y1 + 1]) / den / 3
            k += 3000 * max(0.0, abs(m - v) - 0.04)
        # the named stone colours' terms, one by one after the bands' (a
        # float sum keeps its order)
        for c, stones, gi, pixels in self.cs_terms:
            if stones is not None:
                k += 20 * abs(self.holding[c] - stones)
            if gi is not None:
                k += 80 * abs(self.group_px[gi] - pixels)
        return k

    def targets(self, s):
        """{colour: pixels} the wall states for stone s."""
        row = self.table[s]
        out = {int(c, 16): row["count"] for c in row["commonest"]}
        for c, n in self.cs_stones.get(s, []):
            out[c] = n
        return out

    def propose_named(self, s, cells):
        """A pixel of stone s turned into a colour the stone holds too few of
        (or out of one it holds too many of), another pixel of the stone
        moving the opposite way in light so its mean stays put."""
        rng, px = self.rng, self.px
        cnt = self.scnt[s]
        short = [c for c, n in self.targets(s).items() if cnt.get(c, 0) < n and c in self.cand[s]]
        over = [c for c, n in self.targets(s).items() if cnt.get(c, 0) > n]
        if short and (not over or rng.random() < 0.5):
            b = rng.choice(short)
            keep = set(self.targets(s))
            opts = [p for p in cells if px[p[1]][p[0]] not in keep]
            if not opts:
                return None
            opts.sort(key=lambda p: (abs(csum(px[p[1]][p[0]]) - csum(b)), abs(self.want[p] - csum(b))))
            p = opts[rng.randrange(min(6, len(opts)))]
        elif over:
            a = rng.choice(over)
            opts = [p for p in cells if px[p[1]][p[0]] == a]
            if not opts:
                return None
            p = opts[rng.randrange(len(opts))]
            near = self.bysum[s].get(csum(a) + rng.choice((-1, 1)), [])
            if not near:
                return None
            b = near[rng.randrange(len(near))]
        else:
            return None
        d = csum(b) - csum(px[p[1]][p[0]])
        if d == 0:
            return [(p, b)]
        q = cells[rng.randrange(len(cells))]
        opts = self.bysum[s].get(csum(px[q[1]][q[0]]) - d)
        if q == p or not opts:
            return [(p, b)]
        return [(p, b), (q, opts[rng.randrange(len(opts))])]

    def propose_recolour(self, s, cells):
        """Every pixel of one colour in stone s (a few at most) turned into a
        near colour of the stone's shades: a colour can so leave the wall or
        come into it at once."""
        rng, px = self.rng, self.px
        p = cells[rng.randrange(len(cells))]
        a = px[p[1]][p[0]]
        same = [q for q in cells if px[q[1]][q[0]] == a]
        if len(same) > 6:
            return None
        opts = self.bysum[s].get(csum(a) + rng.choice((-1, 0, 0, 1)), [])
        if not opts:
            return None
        b = opts[rng.randrange(len(opts))]
        if b == a:
            return None
        return [(q, b) for q in same]

    def free_by_stone(self):
        """({stone: its free cells}, the stones, their free cell counts)."""
        by_stone = {}
        for p in self.free:
            by_stone.setdefault(self.L[p[1]][p[0]], []).append(p)
        stones = sorted(by_stone)
        return by_stone, stones, [len(by_stone[s]) for s in stones]

    def propose(self, s, cells, val, k):
        """A move within stone s, its kind drawn by k in [0, 1)."""
        if k < 0.06:
            return self.propose_named(s, cells)
        if k < 0.12:
            return self.propose_recolour(s, cells)
        return propose_pair(self.rng, cells, val, self.bysum[s], self.cand[s])

    # -- the anneal -----------------------------------------------------------------
    def accept(self, d, t):
        """The Metropolis rule with the rounded e the fit was tuned on."""
        return metropolis_base(self.rng, d, t, 2.718)

    def whole(self, within):
        """The wall's cost beyond its stones and pixels: the palette, the
        steps, the planes' mean angle and the tints."""
        k = self.global_cost() + self.steps_cost() + self.mean_angle_cost(self.angles)
        if self.tint_t is not None:
            k += 6 * abs(within - self.tint_t)
        return k

    def start(self):
        """The running costs the steps weigh their moves against."""
        self.scost = {s: self.stone_cost(s) + self.plane_cost(s) for s in self.table}
        self.angles = {s: self.plane(s)[0] for s in self.pm}
        self.tot_within = sum(self.swithin.values())
        self.g = self.whole(self.tot_within)
        self.by_stone, self.stones, self.weights = self.free_by_stone()
        # rng.choices(stones, weights) spelled out: one draw, one bisection
        self.cum = list(accumulate(self.weights))
        self.cum_total = self.cum[-1] + 0.0
        self.val = Grid(self.px)

    def run(self, steps, log=None):
        self.start()
        self.log = log
        for it, t in cooling(steps, 2.0, 0.02):
            self.step(it, t)
        if log:
            log(steps, self.parts(self.angles, self.tot_within), {s: round(v) for s, v in self.scost.items() if v >= 1})
        return self.px

    def step(self, it, t):
        """One move within a stone drawn by its free cells."""
        rng, px, angles = self.rng, self.px, self.angles
        s = self.stones[bisect(self.cum, rng.random() * self.cum_total, 0, len(self.cum) - 1)]
        moves = self.propose(s, self.by_stone[s], self.val, rng.random())
        if not moves:
            return
        olds = [(p, px[p[1]][p[0]]) for p, c in moves]
        d_pix = 0.0
        for (x, y), c in moves:
            d_pix += self.pix_cost(s, (x, y), c) - self.pix_cost(s, (x, y), px[y][x])
            self.put(s, x, y, c)
        old_angle = angles.get(s)
        if s in self.pm:
            angles[s] = self.plane(s)[0]
        w_s = self.within(s)
        ng = self.whole(self.tot_within - self.swithin[s] + w_s)
        ns = self.stone_cost(s) + self.plane_cost(s)
        delta = d_pix + (ng - self.g) + (ns - self.scost[s])
        if self.accept(delta, t):
            self.g = ng
            self.scost[s] = ns
            self.tot_within += w_s - self.swithin[s]
            self.swithin[s] = w_s
        else:
            for (x, y), c in reversed(olds):
                self.put(s, x, y, c)
            if old_angle is not None:
                angles[s] = old_angle
        if self.log and it % 20000 == 0:
            self.log(it, self.g, sum(self.scost.values()))

"""Shapes the outlines of the two cliff faces (which positions they store).

The upper parts are solid; the open corners (lower left of the first face,
lower right of the second) get ragged, foliage-like edges that keep the
stated rules row by row and cell by cell of the sketches, the stated
overlaps of the two faces, and the stated share of the cliff row that each
placement shows. A local search flips single positions along the edges.

    from art.cliff.cliff_outline import shape_outlines
    c3, c4 = shape_outlines(steps)      # sets of drawn (x, y)
"""
import random

from . import cliff_layout as C
from ..kit.pixart import Canvas
from ..kit import paths
from ..kit.solve import metropolis, schedule

W, H = 80, 90
# The search's byte grids: columns -2 to 81, rows -1 to 90.
GW, GH = W + 4, H + 2


def spans(*runs):
    out = set()
    for a, b in runs:
        out.update(range(a, b + 1))
    return out


# -- the rules, row by row -----------------------------------------------------

def c3_rules():
    """For each row: (fixed positions or None, count range, extra checks)."""
    rows = {}
    for y in range(34):
        rows[y] = {"fixed": spans((0, 79))}
    rows[34] = {"fixed": spans((0, 78))}
    rows[87] = {"fixed": spans((57, 58), (66, 78))}
    rows[88] = {"fixed": spans((69, 79))}
    rows[89] = {"fixed": spans((71, 79))}
    band = [((35, 43), (72, 78)), ((44, 49), (60, 69)), ((50, 58), (55, 66)), ((59, 65), (46, 54)),
            ((66, 74), (32, 46)), ((75, 81), (33, 42)), ((82, 86), (21, 32))]
    for (a, b), cnt in band:
        for y in range(a, b + 1):
            rows[y] = {"count": cnt}
    for y in range(35, 44):
        rows[y].update(notch=(1, 15, 2, 9), right=(78, 79), left=(0, 0))
    # Rows above a row that starts at x = -1 end at x 78.
    for y in (41, 42):
        rows[y]["right"] = (78, 78)
    for y, n in ((35, 6), (42, 6), (43, 2)):
        rows[y]["left_band"] = n          # x -1 .. n - 2 stored, then transparent
        rows[y]["left"] = (-1, -1)
    left = {44: (7, 7), 45: (7, 19), 46: (7, 19), 47: (7, 19), 48: (7, 19), 49: (19, 19)}
    left.update({y: (12, 22) for y in range(50, 59)})
    left.update({y: (25, 29) for y in range(59, 66)})
    left[59] = (25, 25)
    left.update({y: (32, 37) for y in range(66, 75)})
    left.update({y: (37, 39) for y in range(75, 82)})
    left[81] = (39, 39)
    left.update({y: (41, 45) for y in range(82, 87)})
    for y, lr in left.items():
        rows[y]["left"] = lr
        rows[y].setdefault("right", (78, 79))
    for y in range(75, 82):
        rows[y]["right"] = (77, 79)
    for y in (47, 48):
        rows[y]["hole"] = (38, 40)
    # Where a row may open inside its stored part: gaps wholly left of
    # `free_below` belong to the ragged left edge; any other gap must lie
    # in one of the zones, with its width in range.
    for y in range(35, 44):
        rows[y]["gaps"] = {"free_below": 16, "zones": []}
    for y in range(44, 50):
        rows[y]["gaps"] = {"free_below": 20, "zones": [(38, 40, 1, 3)] if y in (47, 48) else []}
    for y in range(50, 59):
        rows[y]["gaps"] = {"free_below": 27, "zones": [], "main": (18, 27)}
    for y in range(59, 66):
        rows[y]["gaps"] = {"free_below": 34, "zones": [(46, 55, 2, 4), (66, 67, 2, 2)], "main": (25, 34)}
    for y in range(66, 75):
        rows[y]["gaps"] = {"free_below": 0, "zones": [(45, 76, 2, 8)]}
    for y in range(75, 82):
        rows[y]["gaps"] = {"free_below": 0, "zones": [(57, 71, 1, 15)] if y >= 79 else []}
    for y in range(82, 87):
        rows[y]["gaps"] = {"free_below": 0, "zones": [(47, 72, 1, 26)]}
    return rows


def c4_rules():
    rows = {}
    for y in range(19):
        rows[y] = {"fixed": spans((0, 79))}
    rows[19] = {"fixed": spans((0, 78))}
    for y in range(20, 31):
        rows[y] = {"fixed": spans((-1, 78))}
    rows[31] = {"fixed": spans((-1, 28), (31, 79))}
    rows[32] = {"fixed": spans((0, 79))}
    rows[33] = {"fixed": spans((0, 78))}
    rows[34] = {"fixed": spans((-1, 28), (31, 79))}
    rows[35] = {"fixed": spans((0, 78))}
    rows[36] = {"fixed": spans((-1, 46), (49, 79))}
    rows[37] = {"fixed": spans((0, 79))}
    rows[38] = {"fixed": spans((0, 78))}
    rows[39] = {"fixed": spans((-1, 78))}
    rows[63] = {"fixed": spans((0, 38))}
    rows[89] = {"fixed": spans((28, 30))}
    for y in range(40, 44):
        rows[y] = {"count": (73, 77), "left": (0, 0), "right": (77, 79),
                   "gaps": {"free_below": 0, "zones": [(21, 46, 2, 3)]}}
    rows[40].update(left_band=34, left=(-1, -1))     # x -1 .. 32, then transparent at 33
    rows[43].update(left_band=22, left=(-1, -1), right=(77, 77))
    rows[42]["right"] = (78, 78)
    rows[41]["right"] = (79, 79)
    # The notch: x 30 (31 in row 45) to 35 open, but for x 33 in row 44.
    # Row 46 keeps the notch and so holds 55 pixels, not 57 to 60; the
    # sketch cell of x 30 and 31 stays mostly open that way.
    rows[44] = {"fixed": spans((0, 29), (33, 33), (36, 63))}
    rows[45] = {"fixed": spans((0, 30), (36, 61))}
    rows[46] = {"fixed": spans((0, 29), (36, 60))}
    for y, r in ((47, 57), (48, 50), (49, 47), (50, 44), (51, 44), (52, 48), (53, 46), (54, 46), (55, 46),
                 (56, 46), (57, 46)):
        rows[y] = {"fixed": spans((0, r))}
    for y in range(58, 63):
        rows[y] = {"count": (41, 45), "left": (1, 2), "right": (40, 44), "pebble": True,
                   "gaps": {"free_below": 0, "zones": []}}
    for y in range(64, 75):
        rows[y] = {"count": (35, 42), "left": (0, 2), "right": (39, 44), "foot_gap": True,
                   "gaps": {"free_below": 7, "zones": [(7, 44, 2, 2)]}}
    rows[68]["left"] = (4, 4)
    rows[68]["foot_gap"] = False
    gaps = {76: (13, 16), 77: (12, 15), 78: (26, 27), 79: (33, 34)}
    for y in range(75, 82):
        rows[y] = {"count": (37, 41), "left": (0, 0), "right": (40, 41), "exact_gap": gaps.get(y)}
    for y in range(82, 85):
        rows[y] = {"count": (29, 35), "left": (0, 1), "right": (38, 39), "gap": (4, 21, 1, 17),
                   "gaps": {"free_below": 0, "zones": [(4, 21, 1, 17)]}}
    for y, n, a, b in ((85, 21, 3, 36), (86, 19, 7, 35), (87, 15, 9, 34), (88, 10, 17, 33)):
        rows[y] = {"count": (n, n), "left": (a, a), "right": (b, b)}
    return rows


PEBBLE = {(53, 59), (52, 60), (53, 60), (54, 60), (55, 60), (52, 61), (53, 61), (54, 61), (55, 61),
          (53, 62), (54, 62)}


def row_penalty(rule: dict, row: set, y: int) -> int:
    """How far one row is from its rules (0 when all are met)."""
    if "fixed" in rule:
        return len(row ^ rule["fixed"])
    p = 0
    main = {x for x in row if not (rule.get("pebble") and x >= 50)}
    n = len(row)
    lo, hi = rule["count"]
    p += max(0, lo - n) + max(0, n - hi)
    if not main:
        return p + 10
    first, last = min(main), max(main)
    if "left" in rule:
        a, b = rule["left"]
        p += max(0, a - first) + max(0, first - b)
    if "right" in rule:
        a, b = rule["right"]
        p += max(0, a - last) + max(0, last - b)
    if "left_band" in rule:
        k = rule["left_band"]
        want = set(range(-1, k - 1))
        p += len(want - row) + (k - 1 in row) * 2 + (k in row) * 2
    elif -1 in row:
        p += 5
    if "notch" in rule:
        a, b, lo, hi = rule["notch"]
        gap = sum(1 for x in range(a, b + 1) if x not in row)
        p += max(0, lo - gap) + max(0, gap - hi)
    if "gap" in rule:
        a, b, lo, hi = rule["gap"]
        gap = sum(1 for x in range(a, b + 1) if x not in row)
        p += max(0, lo - gap) + max(0, gap - hi)
    if "hole" in rule:
        a, b = rule["hole"]
        p += sum(1 for x in range(a, b + 1) if x in row)
    for x in rule.get("must", ()):
        p += x not in row
    if rule.get("exact_gap"):
        a, b = rule["exact_gap"]
        p += sum(1 for x in range(a, b + 1) if x in row)
        p += sum(1 for x in range(first, last + 1) if x not in row and not a <= x <= b)
    elif rule.get("exact_gap", 0) is None:
        p += sum(1 for x in range(first, last + 1) if x not in row)
    if "gaps" in rule:
        p += gap_penalty(rule["gaps"], main)
    if rule.get("pebble"):
        peb = {x for x in row if x >= 50}
        want = {x for (x, yy) in PEBBLE if yy == y}
        p += len(peb ^ want) * 3
        p += sum(1 for x in row if 45 <= x < 50) * 3
    if rule.get("foot_gap"):
        # One to three pixels at x 0..2, a gap of two to four, then the main part.
        lead = [x for x in range(0, 3) if x in row]
        if not lead:
            p += 2
        else:
            end = max(lead)
            g = 0
            x = end + 1
            while x < 80 and x not in row:
                g += 1
                x += 1
            p += max(0, 2 - g) + max(0, g - 4)
            p += max(0, 3 - x) + max(0, x - 6)
    return p


def gap_penalty(g: dict, main: set) -> int:
    """Gaps inside a row's stored part that its zones do not allow."""
    first, last = min(main), max(main)
    p, x, start = 0, first, first
    while x <= last:
        if x in main:
            x += 1
            continue
        a = x
        while x not in main:
            x += 1
        b = x - 1
        if b < g["free_below"]:
            start = x
            continue
        w = b - a + 1
        if not any(z0 <= a and b <= z1 and lo <= w <= hi for z0, z1, lo, hi in g["zones"]):
            p += w
    if "main" in g:
        lo, hi = g["main"]
        p += max(0, lo - start) + max(0, start - hi)
    return p


# -- the search ------------------------------------------------------------------

TARGETS = {"mirror_both": 5123, "same_both": 4135, "open_low": 117,
           "stored3": 5574, "stored4": 5328,
           # The first face's columns 60 to 79 and the second's -1 to 39:
           # what the row's right-hand placements keep on the screen.
           "right3": 1684, "left4": 3372}


class Outlines:
    def __init__(self, c3: set, c4: set, seed: int = 1):
        self.rng = random.Random(seed)
        self.pics = {"cliff3": set(c3), "cliff4": set(c4)}
        self.rules = {"cliff3": c3_rules(), "cliff4": c4_rules()}
        self.sketch = {"cliff3": C.sketch_cells(C.CLIFF3_SKETCH), "cliff4": C.sketch_cells(C.CLIFF4_SKETCH)}
        self.variable = {
            "cliff3": [(x, y) for y in range(35, 87) for x in range(80)
                       if "fixed" not in self.rules["cliff3"][y]],
            "cliff4": [(x, y) for y in range(40, 89) for x in range(80)
                       if "fixed" not in self.rules["cliff4"][y]],
        }
        # Screen pixels of the band and the placements over each.
        self.covers = {}
        for order, (name, ax) in enumerate(C.CLIFF_ROW):
            for y in range(H):
                for fx in range(-1, W):
                    sx = ax + fx
                    if 0 <= sx < 240:
                        self.covers.setdefault((sx, y), []).append((order, name, fx))
        # Pixels of the bushes and tufts under the row, as screen offsets.
        art = {"plant1": Canvas.load(paths.source("plant", "plant1.png")),
               "grass2": Canvas.load(paths.source("grass", "grass2.png"))}
        x0, y0, x1, y1 = C.SHORE_RECT
        self.under = []
        for pic, ax, ay, want in C.UNDER_THE_ROW:
            offs = {ax + x + 240 * (ay + y) for x, y in art[pic].px}
            shore = {o for o in offs if x0 <= o % 240 <= x1 and y0 <= o // 240 <= y1} if (ax, ay) == (200, 51) else set()
            self.under.append((offs, shore, want))
        self.watched = {}
        for i, (offs, shore, want) in enumerate(self.under):
            for o in offs - shore:
                self.watched.setdefault(o, []).append(i)
        self.recount()

    # -- terms ----------------------------------------------------------------
    def row_pen(self, name, y):
        row = {x for x in range(-1, W) if (x, y) in self.pics[name]}
        return row_penalty(self.rules[name][y], row, y)

    def cell_pen(self, name, cell):
        mark = self.sketch[name].get(cell)
        if mark is None:
            return 0
        i, j = cell
        xs, ys = range(2 * i, 2 * i + 2), range(4 * j, min(4 * j + 4, H))
        inside = len(xs) * len(ys)
        n = sum((x, y) in self.pics[name] for x in xs for y in ys)
        if mark == ".":
            return max(0, n * 2 - inside + 1)
        return max(0, (inside + 1) // 2 - n)

    def shower(self, sp):
        top = None
        for order, name, fx in self.covers.get(sp, ()):
            if (fx, sp[1]) in self.pics[name]:
                top = order
        return top

    def stray_at(self, sp):
        if self.show.get(sp) != 3:
            return 0
        return int((sp[0] - 60, sp[1]) in self.pics["cliff3"])

    def boundary(self, name, x, y):
        s = self.pics[name]
        here = (x, y) in s
        return sum(((x + dx, y + dy) in s) != here for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))

    def recount(self):
        self.rowp = {(n, y): self.row_pen(n, y) for n in self.pics for y in range(H)}
        self.cellp = {(n, c): self.cell_pen(n, c) for n in self.pics for c in self.sketch[n]}
        self.show = {sp: self.shower(sp) for sp in self.covers}
        self.shows = [0] * len(C.CLIFF_ROW)
        for sp in [(x, y) for x in range(240) for y in range(H)]:
            o = self.show.get(sp)
            if o is not None:
                self.shows[o] += 1
        self.background = 240 * H - sum(self.shows)
        # Where placement 4 shows over a pixel of placement 3, the row drawn
        # without placement 4 differs; that may only happen in columns 59
        # to 115 of rows 0 to 62.
        self.stray = {sp: self.stray_at(sp) for sp in self.covers if sp[0] >= 116 or sp[1] >= 63}
        self.stray_total = sum(self.stray.values())
        # How many placements write each screen offset (frames wrap).
        self.writes = {}
        for name, ax in C.CLIFF_ROW:
            for x, y in self.pics[name]:
                o = ax + x + 240 * y
                self.writes[o] = self.writes.get(o, 0) + 1
        self.under_have = [len(shore) + sum(1 for o in offs - shore if self.writes.get(o, 0) > 0)
                           for offs, shore, want in self.under]
        c3, c4 = self.pics["cliff3"], self.pics["cliff4"]
        m4 = {(79 - x, y) for x, y in c4}
        self.cross = {"mirror_both": len(c3 & m4), "same_both": len(c3 & c4),
                      "open_edge": sum(1 for x, y in c3 - m4 if 35 <= y <= 66),
                      "open_low": sum(1 for x, y in c3 - m4 if y >= 67),
                      "stored3": len(c3), "stored4": len(c4),
                      "right3": sum(1 for x, y in c3 if x >= 60), "left4": sum(1 for x, y in c4 if x <= 39)}

    def score_parts(self):
        rows = sum(self.rowp.values())
        cells = sum(self.cellp.values())
        cross = sum(abs(self.cross[k] - v) for k, v in TARGETS.items())
        row = sum(abs(a - b) for a, b in zip(self.shows, C.ROW_SHOWS)) + abs(self.background - C.ROW_BACKGROUND)
        row += self.under_miss() + self.stray_total
        return rows, cells, cross, row

    def under_miss(self):
        return sum(abs(h - u[2]) for h, u in zip(self.under_have, self.under))

    def score(self, w_smooth=0.15):
        rows, cells, cross, row = self.score_parts()
        edge = sum(self.boundary(n, x, y) for n in self.pics for x, y in self.variable[n])
        return 10 * rows + 10 * cells + 2 * cross + row + w_smooth * edge

    # -- moves ----------------------------------------------------------------
    # The search keeps each face as a padded byte grid (1 = stored), one
    # row's penalty per row state it has met, and each sketch cell's count,
    # so a flip costs a few lookups; pics, rowp, cellp, cross, shows,
    # background, under_have and stray_total stay what recount() would give
    # (show, stray and writes are kept in lists of their own).
    def prepare(self):
        self.grid = {}
        for name, s in self.pics.items():
            g = bytearray(GW * GH)
            for x, y in s:
                g[(y + 1) * GW + x + 2] = 1
            self.grid[name] = g
        self.row_memo = {(n, y): {} for n in self.pics for y in range(H)}
        self.cell_count = {}
        self.cell_shape = {}
        for (name, cell), _ in self.cellp.items():
            i, j = cell
            rows = range(4 * j, min(4 * j + 4, H))
            self.cell_count[(name, cell)] = sum(self.grid[name][(y + 1) * GW + x + 2]
                                                for x in (2 * i, 2 * i + 1) for y in rows)
            self.cell_shape[(name, cell)] = (self.sketch[name][cell] == ".", 2 * len(rows))
        self.axes = {n: [ax for pname, ax in C.CLIFF_ROW if pname == n] for n in self.pics}
        self.stray_axes = {n: sorted(set(self.axes[n])) for n in self.pics}
        # Per screen pixel of the band: (order, grid, index) of every
        # placement over it, and the order shown.
        self.cover_at = [None] * (240 * H)
        self.show_at = [None] * (240 * H)
        for (sx, y), lst in self.covers.items():
            self.cover_at[sx + 240 * y] = [(order, self.grid[name], (y + 1) * GW + fx + 2)
                                           for order, name, fx in reversed(lst)]
            self.show_at[sx + 240 * y] = self.show[(sx, y)]
        self.stray_at_l = [None] * (240 * H)
        for (sx, y), v in self.stray.items():
            self.stray_at_l[sx + 240 * y] = v
        # Writes per screen offset + 1 (offsets run from -1), and the
        # bushes and tufts watching each.
        n = 240 * H + 2 * W
        self.writes_l = [0] * n
        for o, v in self.writes.items():
            self.writes_l[o + 1] = v
        self.watched_l = [()] * n
        for o, lst in self.watched.items():
            if 0 <= o + 1 < n:
                self.watched_l[o + 1] = tuple((u, self.under[u][2]) for u in lst)
        # Per position a face may flip (by grid index): the offsets it
        # writes, the band pixels it may show at, and the stray checks it
        # touches (band pixel, grid index of the first face at 60 or None).
        self.reach = {}
        for name, cells in self.variable.items():
            at = self.reach[name] = {}
            for x, y in cells:
                sps = [ax + x + 240 * y for ax in self.axes[name] if 0 <= ax + x < 240]
                strays = []
                for ax in self.stray_axes[name]:
                    sx = ax + x
                    if 0 <= sx < 240 and self.stray_at_l[sx + 240 * y] is not None:
                        strays.append((sx + 240 * y, (y + 1) * GW + sx - 58 if -1 <= sx - 60 <= 79 else None))
                at[(y + 1) * GW + x + 2] = (tuple(ax + x + 240 * y + 1 for ax in self.axes[name]),
                                            tuple((sp, self.cover_at[sp]) for sp in sps), tuple(strays))

    def flip(self, name, x, y):
        """Flips one position and returns the change of the score."""
        g = self.grid[name]
        i = (y + 1) * GW + x + 2
        here = g[i]
        # Each equal neighbour adds one boundary on both sides of it, each
        # differing one takes one away.
        same_nb = (g[i + 1] == here) + (g[i - 1] == here) + (g[i + GW] == here) + (g[i - GW] == here)
        adding = not here
        d = -1 if here else 1
        cross = self.cross
        if name == "cliff3":
            og = self.grid["cliff4"]
            m = og[(y + 1) * GW + 81 - x]
            changes = [("stored3", d)]
            if x >= 60:
                changes.append(("right3", d))
            if m:
                changes.append(("mirror_both", d))
            elif y >= 67:
                changes.append(("open_low", d))
            elif 35 <= y:
                cross["open_edge"] += d
        else:
            og = self.grid["cliff3"]
            m = og[(y + 1) * GW + 81 - x]
            changes = [("stored4", d)]
            if x <= 39:
                changes.append(("left4", d))
            if m:
                changes.append(("mirror_both", d))
                if 35 <= y <= 66:
                    cross["open_edge"] -= d
                elif y >= 67:
                    changes.append(("open_low", -d))
        if og[i]:
            changes.append(("same_both", d))
        dcross = 0
        for k, dk in changes:
            v, want = cross[k], TARGETS[k]
            cross[k] = v + dk
            dcross += abs(v + dk - want) - abs(v - want)
        g[i] = 1 if adding else 0
        if adding:
            self.pics[name].add((x, y))
        else:
            self.pics[name].discard((x, y))
        drow = 0
        woffs, sps, strays = self.reach[name][i]
        # What lies under the row.
        writes, watched, under_have = self.writes_l, self.watched_l, self.under_have
        for o in woffs:
            before = writes[o]
            writes[o] = before + d
            if (before == 0) != (before + d == 0):
                for u, want in watched[o]:
                    h = under_have[u]
                    under_have[u] = h + d
                    drow += abs(h + d - want) - abs(h - want)
        # The cliff row.
        show_at, shows = self.show_at, self.shows
        background, row_shows = self.background, C.ROW_SHOWS
        for sp, cover in sps:
            o_old = show_at[sp]
            o_new = None
            for order, gg, ii in cover:
                if gg[ii]:
                    o_new = order
                    break
            if o_old != o_new:
                if o_old is None:
                    drow += abs(background - 1 - C.ROW_BACKGROUND) - abs(background - C.ROW_BACKGROUND)
                    background -= 1
                else:
                    v, want = shows[o_old], row_shows[o_old]
                    drow += abs(v - 1 - want) - abs(v - want)
                    shows[o_old] = v - 1
                if o_new is None:
                    drow += abs(background + 1 - C.ROW_BACKGROUND) - abs(background - C.ROW_BACKGROUND)
                    background += 1
                else:
                    v, want = shows[o_new], row_shows[o_new]
                    drow += abs(v + 1 - want) - abs(v - want)
                    shows[o_new] = v + 1
                show_at[sp] = o_new
        self.background = background
        # Placement 3 is the first face at 60: its pixel changes the stray
        # count where placement 4 shows over it.
        stray = self.stray_at_l
        g3 = self.grid["cliff3"]
        for sp, i3 in strays:
            was = stray[sp]
            now = int(show_at[sp] == 3 and i3 is not None and g3[i3] == 1)
            if now != was:
                drow += now - was
                self.stray_total += now - was
                stray[sp] = now
        # The row's rules.
        key = (name, y)
        base = (y + 1) * GW + 1
        state = bytes(g[base:base + W + 1])
        memo = self.row_memo[key]
        pen = memo.get(state)
        if pen is None:
            pen = row_penalty(self.rules[name][y], {xx - 1 for xx, v in enumerate(state) if v}, y)
            memo[state] = pen
        dpen = pen - self.rowp[key]
        self.rowp[key] = pen
        # The sketch cell.
        dcell = 0
        ck = (name, (x // 2, y // 4))
        if ck in self.cell_count:
            n = self.cell_count[ck] + d
            self.cell_count[ck] = n
            dot, inside = self.cell_shape[ck]
            cp = max(0, n * 2 - inside + 1) if dot else max(0, (inside + 1) // 2 - n)
            dcell = cp - self.cellp[ck]
            self.cellp[ck] = cp
        return 10 * dpen + 10 * dcell + 2 * dcross + drow + self.w_smooth * (4 * same_nb - 8)

    def run(self, steps, t0=3.0, t1=0.05, w_smooth=0.15, log=None):
        self.w_smooth = w_smooth
        self.prepare()
        rng = self.rng
        # rng.choice(seq) is seq[rng._randbelow(len(seq))]: the same draws.
        below, random01 = rng._randbelow, rng.random
        names = ["cliff3", "cliff4"]
        grid, variable = self.grid, self.variable
        every = max(1, steps // 10)
        for step, t in schedule(steps, t0, t1):
            name = names[below(2)]
            cells = variable[name]
            x, y = cells[below(len(cells))]
            g = grid[name]
            i = (y + 1) * GW + x + 2
            here = g[i]
            if g[i + 1] == here and g[i - 1] == here and g[i + GW] == here and g[i - GW] == here \
                    and random01() < 0.9:
                continue
            d = self.flip(name, x, y)
            # Sometimes move a pixel along its row instead: flip a second
            # position of the row the other way.
            second = None
            if random01() < 0.3:
                state = g[i]
                row = g[i - x:i - x + W]
                others = [xx for xx in range(W) if row[xx] == state and xx != x]
                if others:
                    second = others[below(len(others))]
                    d += self.flip(name, second, y)
            if not metropolis(rng, d, t):
                if second is not None:
                    self.flip(name, second, y)
                self.flip(name, x, y)
            if log and step % every == 0:
                log(f"step {step}: {self.score_parts()}")
        return self.score_parts()


def initial_outlines():
    """Both faces from their sketches: solid where a cell is mostly stored."""
    out = []
    for name, rules, sketch in (("cliff3", c3_rules(), C.CLIFF3_SKETCH), ("cliff4", c4_rules(), C.CLIFF4_SKETCH)):
        cells = C.sketch_cells(sketch)
        s = set()
        for y in range(H):
            r = rules[y]
            if "fixed" in r:
                s.update((x, y) for x in r["fixed"])
                continue
            for x in range(W):
                if cells.get(C.cell_of(x, y), ".") != ".":
                    s.add((x, y))
            if "left_band" in r:
                s.update((x, y) for x in range(-1, r["left_band"] - 1))
                s.difference_update({(r["left_band"] - 1, y), (r["left_band"], y)})
            if "hole" in r:
                s.difference_update((x, y) for x in range(r["hole"][0], r["hole"][1] + 1))
        if name == "cliff4":
            s |= PEBBLE
        out.append(s)
    return out


def shape_outlines(steps: int, seed: int = 1, log=None):
    c3, c4 = initial_outlines()
    o = Outlines(c3, c4, seed)
    o.run(steps, log=log)
    return o

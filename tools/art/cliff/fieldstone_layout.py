"""Stone layouts of the two fieldstone walls (draw_cliff1, draw_cliff2).

A layout is a 70 x 40 grid of stone numbers, 0 for a joint pixel. It starts
from rounded stones inside each stone's box and is then searched pixel by
pixel (a stone pixel turned to joint or a joint pixel taken into the one
stone beside it), so that every stone keeps its box, size and number order,
the joints keep their totals, widths, corner contacts and long runs, and the
cells the wall fixes (two rows in full, joint patches) stay as they are.
Deterministic: fixed seeds.
"""
import random
import re

from ..kit import paths
from ..kit.solve import cooling, metropolis_base

W, H = 40, 70
N4 = ((1, 0), (-1, 0), (0, 1), (0, -1))
_JOINT_RUN = re.compile(b"\x00+")
# a line's stone numbers to its joint mask: 0 stays 0, a stone is 1
_MASK = bytes([0] + [1] * 255)
# line measures kept per line, by joint mask, before the store is emptied
_LINE_CACHE = 1024


class Wall:
    """What a wall's layout must meet. boxes: {stone: (x0, x1, y0, y1)};
    sizes: {stone: pixels}; fixed: {(x, y): stone or 0}; splits: pairs of
    cells of two stones that touch edge to edge; joint_regions: [(x0, x1,
    y0, y1, joint pixels)]; same_joint: cells joint in this wall and the
    other; weights: of the cost's parts; widths: (row hist, column hist);
    contacts: (corner contacts, pairs); runs: the named long runs
    [(x0, x1, y0, y1)] and the bound all others stay below."""

    def __init__(self, **kw):
        self.__dict__.update(kw)


def _rounded_start(wall: Wall, rng) -> list[list[int]]:
    """Grows each stone from the middle of its box, nearest cells first by
    a rounded distance, until it has its size; a cell beside another
    stone's cell is never taken, so the cells left over are the joints."""
    import heapq
    L = [[0] * W for _ in range(H)]
    owner = {}
    for (x, y), s in wall.fixed.items():
        L[y][x] = s
    split = set()
    for a, b in wall.splits:
        split.add((a, b)); split.add((b, a))

    def shape(s):
        x0, x1, y0, y1 = wall.boxes[s]
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        rx, ry = (x1 - x0 + 1) / 2, (y1 - y0 + 1) / 2
        # a stone cut by an edge goes on beyond it
        if x0 == 0 and x1 < W - 1: cx, rx = x1 - 1.5 * rx + 0.5, rx * 1.5
        if x1 == W - 1 and x0 > 0: cx, rx = x0 + 1.5 * rx - 0.5, rx * 1.5
        if y0 == 0 and y1 < H - 1: cy, ry = y1 - 1.5 * ry + 0.5, ry * 1.5
        if y1 == H - 1 and y0 > 0: cy, ry = y0 + 1.5 * ry - 0.5, ry * 1.5
        return cx, cy, rx, ry

    def dist(s, x, y):
        cx, cy, rx, ry = shape(s)
        return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 + rng.random() * 0.05

    def free(s, x, y):
        x0, x1, y0, y1 = wall.boxes[s]
        if not (x0 <= x <= x1 and y0 <= y <= y1) or L[y][x] != 0 or (x, y) in wall.fixed:
            return False
        for dx, dy in N4:
            nx, ny = x + dx, y + dy
            if 0 <= nx < W and 0 <= ny < H and L[ny][nx] not in (0, s) and ((x, y), (nx, ny)) not in split:
                return False
        return True

    count = {s: 0 for s in wall.boxes}
    heaps = {s: [] for s in wall.boxes}
    for y in range(H):
        for x in range(W):
            if L[y][x]:
                count[L[y][x]] += 1
    for s in wall.boxes:
        cells = [(x, y) for y in range(H) for x in range(W) if L[y][x] == s]
        if not cells:
            cx, cy, _, _ = shape(s)
            x0, x1, y0, y1 = wall.boxes[s]
            x, y = min(max(round(cx), x0), x1), min(max(round(cy), y0), y1)
            if (x, y) in wall.fixed:
                # the middle is a stated cell: the nearest free one of the box
                x, y = min(((u, v) for v in range(y0, y1 + 1) for u in range(x0, x1 + 1) if (u, v) not in wall.fixed),
                           key=lambda p: (p[0] - cx) ** 2 + (p[1] - cy) ** 2)
            L[y][x] = s
            count[s] += 1
            cells = [(x, y)]
        for x, y in cells:
            for dx, dy in N4:
                heapq.heappush(heaps[s], (dist(s, x + dx, y + dy), x + dx, y + dy))
    active = True
    while active:
        active = False
        # the stone furthest behind its size grows first
        for s in sorted(wall.boxes, key=lambda s: count[s] / wall.sizes[s]):
            if count[s] >= wall.sizes[s]:
                continue
            h = heaps[s]
            while h:
                d, x, y = heapq.heappop(h)
                if 0 <= x < W and 0 <= y < H and free(s, x, y):
                    L[y][x] = s
                    count[s] += 1
                    for dx, dy in N4:
                        heapq.heappush(h, (dist(s, x + dx, y + dy), x + dx, y + dy))
                    active = True
                    break
    return L


_RING = ((-1, -1), (0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0))


def _ring_simple(m):
    """Whether the stone cells of the ring around a pixel (bit i of m for
    _RING[i]) form one 4-connected piece, corners joining through edges;
    a pixel with no stone cell beside it is kept (False)."""
    inside = [bool(m >> i & 1) for i in range(8)]
    if sum(inside[i] for i in (1, 3, 5, 7)) == 0:
        return False
    seen, pieces = set(), 0
    for i in (1, 3, 5, 7):
        if inside[i] and i not in seen:
            pieces += 1
            stack = [i]
            while stack:
                k = stack.pop()
                if k in seen:
                    continue
                seen.add(k)
                for nb in ((k + 1) % 8, (k - 1) % 8):
                    if inside[nb] and nb not in seen:
                        stack.append(nb)
    return pieces == 1


_SIMPLE = tuple(_ring_simple(m) for m in range(256))
# the 2 x 2 windows holding each cell, by (x, y)
_WINS = {(x, y): tuple((wx, wy) for wx in (x - 1, x) for wy in (y - 1, y) if 0 <= wx < W - 1 and 0 <= wy < H - 1)
         for y in range(H) for x in range(W)}
# the cells beside each cell inside the frame, by (x, y)
_SIDES = {(x, y): tuple((x + dx, y + dy) for dx, dy in N4 if 0 <= x + dx < W and 0 <= y + dy < H)
          for y in range(H) for x in range(W)}


class Search:
    def __init__(self, wall: Wall, seed: int, start=None, other=None):
        """other: the other wall's layout, whose joints this one shares at
        the stated number of cells."""
        self.w = wall
        self.other = other
        self.rng = random.Random(seed)
        self.L = [r[:] for r in start] if start else _rounded_start(wall, self.rng)
        self.split = set()
        for a, b in wall.splits:
            self.split.add((a, b)); self.split.add((b, a))
        self.rcache = [{} for _ in range(H)]
        self.ccache = [{} for _ in range(W)]
        self.run_cells = set()
        for x0, x1, y0, y1 in wall.runs[0]:
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    self.run_cells.add((x, y))

    # -- measures ---------------------------------------------------------
    def line_stats(self, cells, vals=None):
        """(width histogram, excess of over-long runs, runs with bad ends)
        along one row or column of cells; vals: the stone numbers along it,
        when the caller has them at hand."""
        if vals is None:
            L = self.L
            vals = [L[y][x] for x, y in cells]
        hist = [0, 0, 0, 0]
        over = 0
        n = len(cells)
        bound = self.w.runs[1]
        # runs of joint cells: the stone numbers are below 256
        for m in _JOINT_RUN.finditer(bytes(vals)):
            i, end = m.span()
            length = end - i
            if i > 0 and end < n:
                hist[min(3, length - 1)] += 1
            if length >= bound:
                named = all(c in self.run_cells for c in cells[i:end])
                if not named:
                    over += length - bound + 1
        return hist, over

    def line(self, cache, cells, vals):
        """line_stats of one line, looked up by its joint mask (the
        measures read nothing else) in that line's `cache`."""
        key = bytes(vals).translate(_MASK)
        r = cache.get(key)
        if r is None:
            if len(cache) >= _LINE_CACHE:
                cache.clear()
            r = cache[key] = self._mask_stats(cells, key)
        return r

    def _mask_stats(self, cells, key):
        """line_stats from a line's joint mask: the joint runs are what
        lies between its stone cells, the first and last touching the
        frame."""
        runs = key.split(b"\1")
        bound = self.w.runs[1]
        if max(map(len, runs)) >= bound:
            h, over = self.line_stats(cells, key)
            return tuple(h), over
        inner = runs[1:-1]
        one, two, three = inner.count(b"\0"), inner.count(b"\0\0"), inner.count(b"\0\0\0")
        return (one, two, three, len(inner) - inner.count(b"") - one - two - three), 0

    def all_lines(self):
        rows = [[(x, y) for x in range(W)] for y in range(H)]
        cols = [[(x, y) for y in range(H)] for x in range(W)]
        return rows, cols

    def contacts(self):
        L = self.L
        c, pairs = 0, {}
        for y in range(H - 1):
            for x in range(W - 1):
                for d in (0, 1):
                    a, b = L[y + d][x], L[y + 1 - d][x + 1]
                    if a and b and a != b and L[y + 1 - d][x] == 0 and L[y + d][x + 1] == 0:
                        c += 1
                        k = (min(a, b), max(a, b))
                        pairs[k] = pairs.get(k, 0) + 1
        return c, len(pairs)

    def stone_stats(self):
        L = self.L
        st = {}
        for y in range(H):
            for x in range(W):
                s = L[y][x]
                if s:
                    e = st.setdefault(s, [0, x, x, y, y, y * W + x])
                    e[0] += 1
                    e[1] = min(e[1], x); e[2] = max(e[2], x); e[3] = min(e[3], y); e[4] = max(e[4], y)
        return st

    # -- incremental cost ---------------------------------------------------
    def setup(self):
        w, L = self.w, self.L
        self.rows, self.cols = self.all_lines()
        self.rstat = [self.line_stats(l) + (sum(1 for x, y in l if L[y][x] == 0),) for l in self.rows]
        self.cstat = [self.line_stats(l) + (sum(1 for x, y in l if L[y][x] == 0),) for l in self.cols]
        self.win = {}
        self.pairs = {}
        for y in range(H - 1):
            for x in range(W - 1):
                self.win[(x, y)] = self.window(x, y)
                for k in self.win[(x, y)]:
                    self.pairs[k] = self.pairs.get(k, 0) + 1
        # each stone's cells per row and column, as bytes (no count reaches 256)
        self.srow = {s: bytearray(H) for s in w.boxes}
        self.scol = {s: bytearray(W) for s in w.boxes}
        self.per = 0
        for y in range(H):
            for x in range(W):
                s = L[y][x]
                if s:
                    self.srow.setdefault(s, bytearray(H))[y] += 1
                    self.scol.setdefault(s, bytearray(W))[x] += 1
        self.per = sum(self.edges(x, y) for y in range(H) for x in range(W) if L[y][x])
        self.rcount = [sum(1 for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if L[y][x] == 0)
                       for x0, x1, y0, y1, _ in w.joint_regions]
        self.rwant = [n for *_, n in w.joint_regions]
        self.rmiss = sum(abs(have - n) for have, n in zip(self.rcount, self.rwant))
        self.regions_at = {}
        for i, (x0, x1, y0, y1, _) in enumerate(w.joint_regions):
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    self.regions_at.setdefault((x, y), []).append(i)
        if self.other is not None:
            self.both = sum(1 for y in range(H) for x in range(W) if L[y][x] == 0 and self.other[y][x] == 0)
        # the line, column and corner-contact sums the cost reads, kept
        # up to date as lines and windows change
        self.rh = [sum(k) for k in zip(*[r[0] for r in self.rstat])]
        self.ch = [sum(k) for k in zip(*[r[0] for r in self.cstat])]
        self.over = sum(r[1] for r in self.rstat) + sum(r[1] for r in self.cstat)
        self.jcol = sum(self._col_miss(x, c[2]) for x, c in enumerate(self.cstat))
        self.colmiss = [[self._col_miss(x, k) for k in range(H + 1)] for x in range(W)]
        self.cc = sum(self.pairs.values())
        self.np = sum(1 for v in self.pairs.values() if v > 0)
        # each column's stone numbers as bytes, kept beside L
        self.colv = [bytearray(L[y][x] for y in range(H)) for x in range(W)]
        self.size = {s: sum(self.srow[s]) for s in self.srow}
        # each stone's cost and first cell, kept until the stone changes; the
        # stones' total cost and how many neighbours in number order have
        # their first cells out of order, kept with them
        self.order = sorted(w.boxes)
        self.pos = {s: i for i, s in enumerate(self.order)}
        self.scost = {s: self.stone_cost(s) for s in self.order}
        self.sfirst = [self.first(s) for s in self.order]
        self.stotal = sum(self.scost.values())
        f = self.sfirst
        self.inv = sum(1 for i in range(len(f) - 1) if f[i] > f[i + 1])
        self.dirty = set()
        # the cost's weights and targets, read once
        self.wj, self.ww, self.wc = w.weights["joints"], w.weights["widths"], w.weights["contacts"]
        self.wa = w.weights.get("apart")
        self.ws, self.wb = w.weights["size"], w.weights["box"]
        # each stone's box, row and column counts and size, for targeted()
        self.sboxes = [(s, x0, x1, y0, y1, self.srow[s], self.scol[s], w.sizes[s])
                       for s, (x0, x1, y0, y1) in w.boxes.items()]
        # each box's rows of cells the wall leaves free, [(y, [x])]
        self.box_free = {s: [(y, [x for x in range(x0, x1 + 1) if (x, y) not in w.fixed]) for y in range(y0, y1 + 1)]
                         for s, (x0, x1, y0, y1) in w.boxes.items()}

    def _col_miss(self, x, joints):
        """How far column x's joint cells lie outside the stated range (the
        frame's edge columns are free)."""
        if not 0 < x < W - 1:
            return 0
        lo, hi = self.w.col_range
        return max(0, lo - joints) + max(0, joints - hi)

    def _set_rstat(self, y, new):
        old = self.rstat[y]
        a, b = new[0], old[0]
        if a is not b:
            rh = self.rh
            rh[0] += a[0] - b[0]; rh[1] += a[1] - b[1]; rh[2] += a[2] - b[2]; rh[3] += a[3] - b[3]
        self.over += new[1] - old[1]
        self.rstat[y] = new

    def _set_cstat(self, x, new):
        old = self.cstat[x]
        a, b = new[0], old[0]
        if a is not b:
            ch = self.ch
            ch[0] += a[0] - b[0]; ch[1] += a[1] - b[1]; ch[2] += a[2] - b[2]; ch[3] += a[3] - b[3]
        self.over += new[1] - old[1]
        miss = self.colmiss[x]
        self.jcol += miss[new[2]] - miss[old[2]]
        self.cstat[x] = new

    def _set_win(self, k, new):
        pairs = self.pairs
        for p in self.win[k]:
            v = pairs[p] - 1
            pairs[p] = v
            self.cc -= 1
            if v == 0:
                self.np -= 1
        self.win[k] = new
        for p in new:
            v = pairs.get(p, 0) + 1
            pairs[p] = v
            self.cc += 1
            if v == 1:
                self.np += 1

    def edges(self, x, y):
        n = 0
        for dx, dy in N4:
            nx, ny = x + dx, y + dy
            if 0 <= nx < W and 0 <= ny < H and self.L[ny][nx] == 0:
                n += 1
        return n

    def window(self, x, y):
        L = self.L
        out = []
        for d in (0, 1):
            a, b = L[y + d][x], L[y + 1 - d][x + 1]
            if a and b and a != b and L[y + 1 - d][x] == 0 and L[y + d][x + 1] == 0:
                out.append((min(a, b), max(a, b)))
        return out

    def stone_cost(self, s):
        w = self.w
        rows, cols = self.srow[s], self.scol[s]
        n = self.size[s]
        if n == 0:
            return 1000
        # first and last row and column the stone holds (no count reaches 256)
        b = bytes(rows)
        y0, y1 = H - len(b.lstrip(b"\0")), len(b.rstrip(b"\0")) - 1
        b = bytes(cols)
        x0, x1 = W - len(b.lstrip(b"\0")), len(b.rstrip(b"\0")) - 1
        bx0, bx1, by0, by1 = w.boxes[s]
        return w.weights["size"] * abs(n - w.sizes[s]) + w.weights["box"] * (abs(x0 - bx0) + abs(x1 - bx1) + abs(y0 - by0) + abs(y1 - by1))

    def first(self, s):
        rows = self.srow[s]
        y = next((i for i in range(H) if rows[i]), None)
        if y is None:
            return 1 << 20
        return y * W + self.L[y].index(s)

    def _refresh(self):
        """Brings the changed stones' costs and first cells, and the sums
        kept over them, up to date."""
        pos, f, sc = self.pos, self.sfirst, self.scost
        dirty = self.dirty
        dirty.discard(0)
        last = len(f) - 1
        pairs = set()
        for s in dirty:
            j = pos[s]
            if j > 0:
                pairs.add(j - 1)
            if j < last:
                pairs.add(j)
        inv = self.inv
        for j in pairs:
            if f[j] > f[j + 1]:
                inv -= 1
        w = self.w
        ws, wb, boxes, sizes = self.ws, self.wb, w.boxes, w.sizes
        size, srow, scol, L = self.size, self.srow, self.scol, self.L
        stotal = self.stotal
        for s in dirty:
            # stone_cost and first, from one look at the stone's rows
            n = size[s]
            if n:
                b = srow[s]
                y0, y1 = H - len(b.lstrip(b"\0")), len(b.rstrip(b"\0")) - 1
                b = scol[s]
                x0, x1 = W - len(b.lstrip(b"\0")), len(b.rstrip(b"\0")) - 1
                bx0, bx1, by0, by1 = boxes[s]
                c = ws * abs(n - sizes[s]) + wb * (abs(x0 - bx0) + abs(x1 - bx1) + abs(y0 - by0) + abs(y1 - by1))
                f[pos[s]] = y0 * W + L[y0].index(s)
            else:
                c = 1000
                f[pos[s]] = 1 << 20
            stotal += c - sc[s]
            sc[s] = c
        self.stotal = stotal
        for j in pairs:
            if f[j] > f[j + 1]:
                inv += 1
        self.inv = inv
        dirty.clear()

    def kept(self):
        """The kept stone costs a move's changed stones will overwrite."""
        pos, f, sc = self.pos, self.sfirst, self.scost
        return self.stotal, self.inv, [(s, sc[s], f[pos[s]]) for s in self.dirty if s]

    def restore(self, kept):
        """Puts back what kept() saved, once the move is undone."""
        self.stotal, self.inv, stones = kept
        pos, f, sc = self.pos, self.sfirst, self.scost
        for s, c, first in stones:
            sc[s] = c
            f[pos[s]] = first
        self.dirty.clear()

    def step_cost(self):
        """cost() as run() reads it: the same sum, added in the same order."""
        if self.dirty:
            self._refresh()
        rh, ch = self.rh, self.ch
        w0, w1 = self.w.widths
        c0, c1 = self.w.contacts
        total = ((self.stotal + 20 * self.inv + self.wj * (self.rmiss + self.jcol)
                  + self.ww * (abs(rh[0] - w0[0]) + abs(rh[1] - w0[1]) + abs(rh[2] - w0[2]) + abs(rh[3] - w0[3])
                               + abs(ch[0] - w1[0]) + abs(ch[1] - w1[1]) + abs(ch[2] - w1[2]) + abs(ch[3] - w1[3]))
                  + 3 * self.over)
                 + self.wc * (abs(self.cc - c0) + 1.5 * abs(self.np - c1)))
        if self.other is not None:
            total += self.wa * abs(self.both - self.w.same_joint)
        return total + self.w.roundness * self.per

    def cost(self, detail=False):
        w = self.w
        if self.dirty:
            self._refresh()
        # the whole-number parts first, then the fractional ones in the
        # order the parts were always added
        stones, order = self.stotal, 20 * self.inv
        c = self.rmiss + self.jcol
        joints = self.wj * c
        rh, ch = self.rh, self.ch
        w0, w1 = w.widths
        widths = self.ww * (abs(rh[0] - w0[0]) + abs(rh[1] - w0[1]) + abs(rh[2] - w0[2]) + abs(rh[3] - w0[3])
                            + abs(ch[0] - w1[0]) + abs(ch[1] - w1[1]) + abs(ch[2] - w1[2]) + abs(ch[3] - w1[3]))
        runs = 3 * self.over
        contacts = self.wc * (abs(self.cc - w.contacts[0]) + 1.5 * abs(self.np - w.contacts[1]))
        perimeter = w.roundness * self.per
        if detail:
            parts = {"stones": stones, "order": order, "joints": joints, "widths": widths, "runs": runs,
                     "contacts": contacts}
            if self.other is not None:
                parts["apart"] = self.wa * abs(self.both - w.same_joint)
            parts["perimeter"] = perimeter
            return sum(parts.values()), parts
        total = (stones + order + joints + widths + runs) + contacts
        if self.other is not None:
            total += self.wa * abs(self.both - w.same_joint)
        return total + perimeter

    def apply(self, x, y, v):
        """Sets (x, y) to v and updates the caches; returns an undo record."""
        L = self.L
        row = L[y]
        old = row[x]
        win = self.win
        xy = (x, y)
        wins = _WINS[xy]
        rs, cs = self.rstat[y], self.cstat[x]
        undo = (x, y, old, rs, cs, [win[k] for k in wins], self.per)
        d = (v == 0) - (old == 0)
        dirty = self.dirty
        dirty.add(old); dirty.add(v)
        if d:
            # _joint_change(x, y, d), spelled out
            regions = self.regions_at.get(xy)
            if regions:
                rc, want = self.rcount, self.rwant
                for i in regions:
                    have = rc[i]
                    rc[i] = have + d
                    self.rmiss += abs(have + d - want[i]) - abs(have - want[i])
            other = self.other
            if other is not None and other[y][x] == 0:
                self.both += d
            # the cell's own joint sides come or go, and each stone beside
            # it gains or loses the side it shares with the cell
            n = 0
            for nx, ny in _SIDES[xy]:
                n += 1 if L[ny][nx] == 0 else -1
            self.per += n if v else -n
        if old:
            self.srow[old][y] -= 1; self.scol[old][x] -= 1; self.size[old] -= 1
        row[x] = v
        col = self.colv[x]
        col[y] = v
        if v:
            self.srow[v][y] += 1; self.scol[v][x] += 1; self.size[v] += 1
        if d:
            # a line's measures read its joint mask alone: _set_rstat and
            # _set_cstat of line(), spelled out
            key = bytes(row).translate(_MASK)
            cache = self.rcache[y]
            r = cache.get(key)
            if r is None:
                if len(cache) >= _LINE_CACHE:
                    cache.clear()
                r = cache[key] = self._mask_stats(self.rows[y], key)
            a, b = r[0], rs[0]
            if a is not b:
                h = self.rh
                h[0] += a[0] - b[0]; h[1] += a[1] - b[1]; h[2] += a[2] - b[2]; h[3] += a[3] - b[3]
            over = self.over + r[1] - rs[1]
            self.rstat[y] = r + (rs[2] + d,)
            key = bytes(col).translate(_MASK)
            cache = self.ccache[x]
            r = cache.get(key)
            if r is None:
                if len(cache) >= _LINE_CACHE:
                    cache.clear()
                r = cache[key] = self._mask_stats(self.cols[x], key)
            a, b = r[0], cs[0]
            if a is not b:
                h = self.ch
                h[0] += a[0] - b[0]; h[1] += a[1] - b[1]; h[2] += a[2] - b[2]; h[3] += a[3] - b[3]
            self.over = over + r[1] - cs[1]
            joints = cs[2] + d
            miss = self.colmiss[x]
            self.jcol += miss[joints] - miss[cs[2]]
            self.cstat[x] = r + (joints,)
        # window() of each 2 x 2 window holding the cell, spelled out
        for k in wins:
            wx, wy = k
            r0, r1 = L[wy], L[wy + 1]
            a, b, c, e = r0[wx], r1[wx + 1], r1[wx], r0[wx + 1]
            new = []
            if a and b and a != b and c == 0 and e == 0:
                new.append((a, b) if a < b else (b, a))
            if c and e and c != e and a == 0 and b == 0:
                new.append((c, e) if c < e else (e, c))
            if new != win[k]:
                self._set_win(k, new)
        return undo

    def _joint_change(self, x, y, d):
        if d:
            regions = self.regions_at.get((x, y))
            if regions:
                rc, want = self.rcount, self.rwant
                for i in regions:
                    have = rc[i]
                    rc[i] = have + d
                    self.rmiss += abs(have + d - want[i]) - abs(have - want[i])
            if self.other is not None and self.other[y][x] == 0:
                self.both += d

    def undo(self, u):
        x, y, old, rs, cs, wvals, per = u
        L = self.L
        v = L[y][x]
        d = (old == 0) - (v == 0)
        if d:
            # _joint_change(x, y, d), spelled out
            regions = self.regions_at.get((x, y))
            if regions:
                rc, want = self.rcount, self.rwant
                for i in regions:
                    have = rc[i]
                    rc[i] = have + d
                    self.rmiss += abs(have + d - want[i]) - abs(have - want[i])
            other = self.other
            if other is not None and other[y][x] == 0:
                self.both += d
        dirty = self.dirty
        dirty.add(old); dirty.add(v)
        if v:
            self.srow[v][y] -= 1; self.scol[v][x] -= 1; self.size[v] -= 1
        L[y][x] = old
        self.colv[x][y] = old
        if old:
            self.srow[old][y] += 1; self.scol[old][x] += 1; self.size[old] += 1
        if self.rstat[y] is not rs:
            self._set_rstat(y, rs)
        if self.cstat[x] is not cs:
            self._set_cstat(x, cs)
        self.per = per
        win = self.win
        for k, w in zip(_WINS[(x, y)], wvals):
            if win[k] is not w:
                self._set_win(k, w)

    @staticmethod
    def _wins(x, y):
        return list(_WINS[(x, y)])

    @staticmethod
    def _near(x, y):
        return [(x + dx, y + dy) for dx, dy in ((0, 0),) + N4 if 0 <= x + dx < W and 0 <= y + dy < H]

    # -- moves ------------------------------------------------------------
    def stone_neighbours(self, x, y):
        out = set()
        for dx, dy in N4:
            nx, ny = x + dx, y + dy
            if 0 <= nx < W and 0 <= ny < H and self.L[ny][nx]:
                out.add(self.L[ny][nx])
        return out

    def simple(self, x, y, s):
        """Whether taking (x, y) out of stone s leaves s in one piece
        (checked around the pixel: its s neighbours stay joined within the
        3 x 3 ring)."""
        L = self.L
        m = 0
        for bit, (dx, dy) in enumerate(_RING):
            u, v = x + dx, y + dy
            if 0 <= u < W and 0 <= v < H and L[v][u] == s:
                m |= 1 << bit
        return _SIMPLE[m]

    def propose(self):
        """A list of (x, y, value) changes: a stone pixel turned joint, a
        joint pixel taken into the one stone beside it, or a joint pixel
        taken into one of its two stones while the other stone's pixels
        beside it turn joint (the joint moves over by one)."""
        L = self.L
        rng = self.rng
        k = rng.random()
        if k < 0.3:
            m = self.targeted()
            if m is not None:
                return m
        elif k < 0.6:
            return self.moved_pixel()
        # _randbelow(n) is what randrange(n) and choice() draw
        below = rng._randbelow
        x, y = below(W), below(H)
        if (x, y) in self.w.fixed:
            return None
        s = L[y][x]
        if s == 0:
            nb = self.stone_neighbours(x, y)
            if len(nb) == 1:
                t = nb.pop()
                return [(x, y, t)] if self.in_box(t, x, y) else None
            if len(nb) != 2:
                return None
            t = sorted(nb)[below(2)]
            if not self.in_box(t, x, y):
                return None
            out = []
            for dx, dy in N4:
                nx, ny = x + dx, y + dy
                if 0 <= nx < W and 0 <= ny < H and L[ny][nx] not in (0, t):
                    if (nx, ny) in self.w.fixed or ((x, y), (nx, ny)) in self.split:
                        return None
                    out.append((nx, ny, 0))
            if not out or len(out) > 2:
                return None
            for ox, oy, _ in out:
                if not self.simple(ox, oy, L[oy][ox]):
                    return None
            return out + [(x, y, t)]
        if not self.simple(x, y, s):
            return None
        return [(x, y, 0)]

    def moved_pixel(self):
        """A pixel of a stone's outline turned joint while a joint pixel near
        it, beside that stone alone, is taken into the stone: sizes and the
        joint pixels of the area stay as they were."""
        L, w, rng = self.L, self.w, self.rng
        below = rng._randbelow
        x, y = below(W), below(H)
        s = L[y][x]
        if not s or (x, y) in w.fixed or not self.edges(x, y) or not self.simple(x, y, s):
            return None
        for _ in range(12):
            # randint(-4, 4) draws -4 + _randbelow(9)
            u, v = x + below(9) - 4, y + below(9) - 4
            if not (0 <= u < W and 0 <= v < H) or L[v][u] or (u, v) in w.fixed or not self.in_box(s, u, v):
                continue
            if self.stone_neighbours(u, v) != {s}:
                continue
            if not any(0 <= u + dx < W and 0 <= v + dy < H and L[v + dy][u + dx] == s and (u + dx, v + dy) != (x, y)
                       for dx, dy in N4):
                continue
            return [(x, y, 0), (u, v, s)]
        return None

    def targeted(self):
        """Grows a stone that misses a side of its box or its size: a joint
        cell beside it, on the missing side if any, taken into it while the
        other stones' cells beside that cell turn joint."""
        w, L = self.w, self.L
        short = []
        for s, x0, x1, y0, y1, rows, cols, want in self.sboxes:
            if rows[y0] and rows[y1] and cols[x0] and cols[x1] and self.size[s] >= want:
                continue
            miss = []
            if not rows[y0]: miss.append(("row", y0))
            if not rows[y1]: miss.append(("row", y1))
            if not cols[x0]: miss.append(("col", x0))
            if not cols[x1]: miss.append(("col", x1))
            short.append((s, miss))
        if not short:
            return None
        below = self.rng._randbelow
        s, miss = short[below(len(short))]
        cells = []
        if miss:
            # _randbelow(len(miss)) spelled out: whole draws of its bit
            # length until one falls below it
            nm = len(miss)
            bits = nm.bit_length()
            draw = self.rng.getrandbits
        for y, xs in self.box_free[s]:
            row = L[y]
            up = L[y - 1] if y > 0 else None
            down = L[y + 1] if y < H - 1 else None
            for x in xs:
                if row[x]:
                    continue
                if miss:
                    r = draw(bits)
                    while r >= nm:
                        r = draw(bits)
                    kind, i = miss[r]
                    if (kind == "row" and abs(y - i) > 1) or (kind == "col" and abs(x - i) > 1):
                        continue
                if ((x < W - 1 and row[x + 1] == s) or (x > 0 and row[x - 1] == s)
                        or (down is not None and down[x] == s) or (up is not None and up[x] == s)):
                    cells.append((x, y))
        if not cells:
            return None
        x, y = cells[below(len(cells))]
        out = []
        for dx, dy in N4:
            nx, ny = x + dx, y + dy
            if 0 <= nx < W and 0 <= ny < H and L[ny][nx] not in (0, s):
                if (nx, ny) in w.fixed or ((x, y), (nx, ny)) in self.split or not self.simple(nx, ny, L[ny][nx]):
                    return None
                out.append((nx, ny, 0))
        return out + [(x, y, s)]

    def in_box(self, s, x, y):
        x0, x1, y0, y1 = self.w.boxes[s]
        return x0 <= x <= x1 and y0 <= y <= y1

    def legal(self, x, y):
        """No two stones side by side around (x, y) but at the splits."""
        L = self.L
        s = L[y][x]
        if not s:
            return True
        for dx, dy in N4:
            nx, ny = x + dx, y + dy
            if 0 <= nx < W and 0 <= ny < H and L[ny][nx] not in (0, s) and ((x, y), (nx, ny)) not in self.split:
                return False
        return True

    def run(self, steps, t0=2.0, t1=0.02, log=None):
        self.setup()
        cur = self.cost()
        best, bestL = cur, [r[:] for r in self.L]
        propose, apply, undo, legal = self.propose, self.apply, self.undo, self.legal
        step_cost, rng, dirty = self.step_cost, self.rng, self.dirty
        for i, t in cooling(steps, t0, t1):
            m = propose()
            if m is None:
                continue
            us = [apply(x, y, v) for x, y, v in m]
            # the stones' kept costs stay those of the layout before the
            # move until cost() looks; a move undone puts them back
            if not all([legal(x, y) for x, y, v in m]):
                for u in reversed(us):
                    undo(u)
                dirty.clear()
                continue
            kept = self.kept()
            new = step_cost()
            if metropolis_base(rng, new - cur, t, 2.718):
                cur = new
                if cur < best:
                    best, bestL = cur, [r[:] for r in self.L]
            else:
                for u in reversed(us):
                    undo(u)
                self.restore(kept)
            if log and i % 5000 == 0:
                log(i, cur, best)
        self.L = bestL
        self.setup()
        return best


# -- the two walls ------------------------------------------------------------

def manifest_entry(name):
    """The figures the cliff manifest states for the wall `name`."""
    return paths.stated("cliff", name)


def _fill(fixed, x0, x1, y0, y1, v):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            fixed[(x, y)] = v


def _row(fixed, y, spans):
    """spans: [(x0, x1, stone or 0)] covering the row."""
    for x0, x1, v in spans:
        _fill(fixed, x0, x1, y, y, v)


def wall(name: str) -> Wall:
    f = manifest_entry(name)
    st = f["stones"]
    boxes = {r["n"]: (r["x"][0], r["x"][1], r["y"][0], r["y"][1]) for r in st["table"]}
    sizes = {r["n"]: r["pixels"] for r in st["table"]}
    fixed = {}
    splits = [((a[0], a[1]), (b[0], b[1])) for a, b in st["splits"]]
    runs = f["joint_runs"]
    named = [(r["x"][0], r["x"][1], r["y"][0], r["y"][1]) for r in runs["longest"]]
    for x0, x1, y0, y1 in named:
        _fill(fixed, x0, x1, y0, y1, 0)
    for r in f["rects"]:
        _fill(fixed, r["x"][0], r["x"][1], r["y"][0], r["y"][1], 0)
    # the joint colour's stated counts in rectangles of the frame
    regions = []
    for rc in f["rule_counts"]:
        if rc.get("where") == "r=2 & g=2 & b=2" and "cells" in rc:
            x0, x1 = rc["in"]["x"]; y0, y1 = rc["in"]["y"]
            regions.append((x0, x1, y0, y1, rc["cells"]))
    if name == "draw_cliff1":
        _row(fixed, 0, [(0, 12, 1), (13, 13, 0), (14, 27, 2), (28, 29, 0), (30, 37, 3), (38, 39, 0)])
        _row(fixed, 35, [(0, 0, 0), (1, 10, 13), (11, 11, 0), (12, 24, 16), (25, 25, 0), (26, 37, 14), (38, 38, 0), (39, 39, 17)])
        for (a, b) in splits:
            fixed[a], fixed[b] = 7, 8
        for x in (17, 15):
            fixed[(x, 11 + (17 - x) // 2)] = 0
        fixed[(13, 13)], fixed[(13, 14)] = 7, 0
        # stone 8's spine, under the diagonal joint from (27, 7) to (13, 19)
        for c in ((27, 7), (27, 8), (26, 8), (25, 8), (25, 9), (24, 9), (23, 9), (23, 10), (22, 10), (21, 10),
                  (21, 11), (20, 11), (19, 11), (19, 12), (18, 12), (17, 12), (17, 13), (16, 13), (15, 13),
                  (15, 14), (14, 14), (14, 15), (13, 15), (13, 16), (13, 17), (13, 18), (13, 19)):
            fixed[c] = 8
        # the long runs end at stone pixels
        for (x, y, s) in ((5, 65, 23), (23, 65, 22), (0, 27, 12), (0, 44, 18), (25, 3, 2), (12, 6, 1), (12, 21, 11),
                          (27, 7, 8), (28, 8, 8), (13, 19, 8), (36, 55, 22), (25, 67, 22), (39, 69, 0),
                          (0, 66, 25), (0, 65, 0), (26, 4, 4), (25, 4, 0), (2, 24, 13), (2, 23, 0), (9, 26, 9),
                          (9, 27, 0), (15, 48, 18), (16, 48, 0), (36, 5, 4), (37, 5, 0), (38, 14, 5), (38, 15, 0),
                          (9, 30, 11), (8, 30, 0), (5, 41, 13), (5, 42, 0), (30, 25, 14), (30, 24, 0),
                          (39, 25, 15), (39, 24, 0)):
            fixed[(x, y)] = s
        col_range = (5, 29)
    else:
        _row(fixed, 0, [(0, 3, 0), (4, 13, 1), (14, 14, 0), (15, 16, 2), (17, 18, 0), (19, 26, 3), (27, 27, 0), (28, 39, 4)])
        _row(fixed, 35, [(0, 1, 17), (2, 2, 0), (3, 10, 14), (11, 12, 0), (13, 26, 16), (27, 28, 0), (29, 36, 15), (37, 39, 0)])
        fixed[(4, 0)], fixed[(4, 1)] = 1, 6
        # stone 6's stepped top-left corner, stone 5 beside it, and stone 9's
        # top row over a row of its lit band
        fixed[(0, 1)], fixed[(1, 1)], fixed[(2, 1)], fixed[(3, 1)] = 5, 0, 6, 6
        _fill(fixed, 10, 13, 8, 9, 9)
        fixed[(34, 11)], fixed[(33, 11)] = 4, 10
        fixed[(28, 68)] = 27
        for (x, y, s) in ((13, 4, 6), (28, 4, 4), (11, 63, 24), (26, 63, 25), (14, 49, 20), (14, 64, 27),
                          (13, 29, 14), (26, 29, 15), (27, 15, 7), (27, 28, 15), (27, 67, 27), (27, 69, 27),
                          (39, 6, 8), (39, 5, 0), (39, 40, 18), (39, 41, 0), (39, 51, 23), (39, 50, 0),
                          (5, 53, 24), (5, 52, 0), (36, 9, 8), (35, 9, 0), (1, 48, 17), (1, 49, 0)):
            fixed[(x, y)] = s
        col_range = (0, 70)
    return Wall(boxes=boxes, sizes=sizes, fixed=fixed, splits=splits, joint_regions=regions,
                same_joint=f["walls_apart"]["same_joint"],
                weights={"size": 6, "box": 8, "joints": 6, "widths": 4, "contacts": 4, "apart": 3},
                col_range=col_range, widths=(f["joint_widths"]["rows"], f["joint_widths"]["columns"]),
                contacts=(f["corner_contacts"]["contacts"], f["corner_contacts"]["pairs"]),
                runs=(named, runs["others_below"]), roundness=0.05)


def layout(name: str, seed: int, steps: int, other=None, log=None) -> "Search":
    """Grows the stones, then searches from the grown start, cooling slowly
    enough for the joints' widths and corner contacts to settle; with the
    other wall's layout, the cells where both have a joint count too."""
    s = Search(wall(name), seed, other=other)
    s.run(steps, t0=6.0, t1=0.1, log=log)
    return s

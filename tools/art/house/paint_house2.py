"""Paints the timber house front of room 12 (draw_house2, 150 x 94).

Steps: the parts of house2_layout give every stored position a part and a
tone (light from above, textures of shingles, grain and stones); each
position takes a colour class (near-black, greys, brown, tan, other)
following the class map of house2_colours, balanced by a small local
search to the stated class sizes; then a family of colours; and finally
solve.ColourAnneal picks every colour so that the stated counts of each
part, band and family hold while each pixel stays near its tone. That
first pass holds its counts but scatters its colours; the second pass
settles them: house2_settle swaps the colours of nearby positions of a
part where like colours gather (runs across the shingles and beams, up
the posts; every stated rectangle keeps its colours, every 2 x 2 block its
class), then a cooler anneal (`narrow`) draws each position toward the
smoothed lightness around it while the column bands 64-81 and 118-149
(the side view's rows under a quarter turn) fall to their stated numbers
of colours. The second pass reads classes and families from the colours.
Fixed seeds (the script also fixes Python's string hashing, so sets come
out in the same order): running it again writes the same PNG, in about
three and a half minutes. HOUSE2_STEPS sets the first pass's annealing steps
(10,000,000 made the PNG), HOUSE2_NARROW_STEPS the second's (4,000,000);
HOUSE2_STAGE names a file that keeps the classes and families between
trial runs, HOUSE2_STOP stops after them. HOUSE2_FROM=picture.png runs the
second pass alone on a first pass's picture.

    cd tools && /usr/bin/python3 -m art paint_house2
"""
from __future__ import annotations

import math
import os
import random
from collections import Counter, defaultdict

from ..kit.bgr555 import channels, distance, luma
from ..kit.pixart import Canvas, hash01, value_noise
from ..kit.solve import ColourAnneal, falling, metropolis
from . import house2_layout as lay
from .house2_colours import CLASS_MAP, LISTED
from ..kit import paths
from ..kit.read_file import read_regular
from ..kit.write_file import write_whole
from .. import settings

from .house2_settle import settle

OUT = paths.target("house", "house2.png")
W, H = 150, 94


# -- colour classes and families ------------------------------------------------

def klass(c):
    r, g, b = channels(c)
    if max(r, g, b) <= 2:
        return "k"
    if max(r, g, b) - min(r, g, b) <= 1:
        return "g" if max(r, g, b) <= 7 else "G"
    if r >= b + 3:
        return "b" if b <= 8 else "t"
    return "o"


def family(c):
    r, g, b = channels(c)
    k = klass(c)
    if k == "k":
        return "near-black"
    if k == "g":
        return "dark stone grey"
    if k == "G":
        return "light stone grey"
    if k == "o":
        return "blue-grey" if b > r else "warm grey" if r == b + 2 else None
    if 3 <= r - b <= 6 and 12 <= r <= 21:
        return "roof tan"
    if r >= 17:
        return "light wood"
    if r >= 11:
        return "mid wood"
    return "dark wood"


# name: (values, pixels, r range, g range, b range, five commonest)
FAMILIES = {
    "near-black": (13, 971, (0, 2), (0, 2), (0, 2), [(0x0421, 750), (0x0842, 139), (0x0022, 18), (0x0442, 15), (0x0422, 14)]),
    "dark stone grey": (26, 2228, (2, 7), (2, 7), (2, 7), [(0x18c6, 467), (0x14a5, 412), (0x1ce7, 397), (0x1084, 344), (0x0c63, 275)]),
    "light stone grey": (45, 1917, (7, 18), (7, 18), (7, 17), [(0x2108, 513), (0x2529, 462), (0x294a, 338), (0x2d6b, 202), (0x318c, 91)]),
    "roof tan": (62, 1719, (12, 21), (7, 19), (6, 16), [(0x298f, 145), (0x2db0, 121), (0x31d1, 112), (0x256e, 108), (0x258f, 102)]),
    "light wood": (75, 632, (17, 26), (10, 23), (5, 20), [(0x3214, 66), (0x2df3, 48), (0x29d2, 45), (0x3635, 45), (0x25b1, 34)]),
    "mid wood": (81, 1725, (11, 16), (5, 13), (2, 9), [(0x152d, 131), (0x110c, 130), (0x150b, 121), (0x150c, 112), (0x10eb, 102)]),
    "dark wood": (76, 1302, (3, 10), (1, 9), (0, 7), [(0x10ea, 124), (0x0cc9, 90), (0x0cca, 66), (0x0cea, 57), (0x14e9, 47)]),
    "warm grey": (20, 310, (3, 16), (1, 15), (1, 14), [(0x0c85, 40), (0x10a6, 40), (0x0864, 36), (0x14c7, 35), (0x1d09, 30)]),
    "blue-grey": (14, 29, (1, 11), (2, 15), (3, 19), [(0x3d89, 9), (0x4189, 5), (0x2d06, 3), (0x41aa, 2)]),
}
COMMONEST = [(0x0421, 750), (0x2108, 513), (0x18c6, 467), (0x2529, 462), (0x14a5, 412), (0x1ce7, 397), (0x1084, 344),
             (0x294a, 338), (0x0c63, 275), (0x2d6b, 202), (0x298f, 145), (0x0842, 139), (0x152d, 131), (0x110c, 130),
             (0x10ea, 124), (0x150b, 121), (0x2db0, 121), (0x150c, 112), (0x31d1, 112), (0x256e, 108), (0x10eb, 102),
             (0x258f, 102), (0x1d4d, 99), (0x216e, 95), (0x35f2, 92)]
CLASS_SIZE = {"k": 971, "g": 2228, "G": 1917, "b": 3490, "t": 1888, "o": 339}
# stone greys by part: light and dark pixels
GREY_SIZE = [("eszw", "G", 560), ("eszw", "g", 211), ("alkoOd", "G", 624), ("alkoO", "g", 363),
             ("h", "G", 370), ("h", "g", 366), ("mxX", "G", 356), ("mxX", "g", 1183)]
WOODEN = "rCPQHFGUVnycYKpiA"
STONE = "eszwalkoOmxXh"


# -- tones ---------------------------------------------------------------------

def nz(x, y, seed, scale=3.0, amp=0.1):
    return (value_noise(x, y, seed, scale) - 0.5) * 2 * amp


def stones(x, y, seed, w=7, h=4):
    """Tone of a wall of irregular stones: a face value per stone, dark
    joints between them."""
    row = y // h
    off = int(hash01(row, 0, seed) * w)
    col = (x + off) // w
    face = 0.25 + 0.6 * hash01(col, row, seed + 1)
    jx = (x + off) % w == 0
    jy = y % h == 0
    if jx or jy:
        return 0.05 + 0.1 * hash01(x, y, seed + 2)
    return face - 0.12 * ((y % h) / h) + nz(x, y, seed + 3, 2.0, 0.06)


def tone(l, x, y):
    if l == "L":
        return 0.65 + nz(x, y, 1, 2.5, 0.22) + nz(x, y, 2, 1.0, 0.08)
    if l == "R":
        return 0.45 + nz(x, y, 3, 2.5, 0.25) + nz(x, y, 4, 1.0, 0.08)
    if l == "r":
        if y == 2:
            return 0.08
        if y <= 8:
            return 0.8 - (y - 3) * 0.03 + nz(x, y, 5, 4.0, 0.08)
        if y <= 13:
            return 0.5 + nz(x, y, 6, 4.0, 0.08)
        return 0.18 + nz(x, y, 7, 3.0, 0.06)
    if l == "C":
        if x == 80:
            return 0.05 if 9 <= y <= 12 else 0.15
        if x == 65:
            return 0.3 + 0.2 * (y % 3 == 0)
        return 0.75 - 0.3 * (y >= 13) + nz(x, y, 8, 1.5, 0.1)
    if l in "PQ":
        x0 = 34 if l == "P" else 104
        t = 0.85 - (x - x0) * 0.07 + nz(x, y, 9, 2.0, 0.06)
        if l == "Q" and x >= 111:
            t = 0.1
        return t - 0.2 * (y >= 13)
    if l == "H":
        return 0.7 if y == 16 else 0.45 + nz(x, y, 10, 2.0, 0.08)
    if l in "FG":
        return 0.3 + nz(x, y, 11, 2.0, 0.1)
    if l in "UV":
        return 0.45 + nz(x, y, 12, 2.0, 0.1)
    if l == "e":
        return stones(x, y, 21) * 0.6
    if l == "s":
        return 0.15 + stones(x, y, 22) * 0.8
    if l == "w":
        return 0.45 + nz(x, y, 13, 2.0, 0.1)
    if l == "z":
        return 0.3 + stones(x, y, 23) * 0.8
    if l == "n":
        return {26: 0.15, 27: 0.85, 32: 0.02}.get(y, 0.5 + nz(x, y, 14, 3.0, 0.1))
    if l in "cyY":
        return {34: 0.35, 35: 0.4, 36: 0.8, 41: 0.1}.get(y, 0.5 - (y - 37) * 0.05 + nz(x, y, 15, 3.0, 0.08))
    if l == "K":
        return 0.8 if 35 <= y <= 38 else 0.4 + nz(x, y, 16, 2.0, 0.1)
    if l == "p":
        x0 = 32 if x < 70 else 105
        t = 0.6 - (x - x0) * 0.06 + nz(x, y, 17, 2.0, 0.1)
        return t * (0.3 if y <= 47 else 1.0)
    if l == "m":
        if y >= 80:
            return 0.55 + nz(x, y, 32, 2.0, 0.1)
        return stones(x, y, 31, 8, 5) * (1.2 if 120 <= x <= 134 and 45 <= y <= 57 else 0.85)
    if l == "x":
        return 0.1 + nz(x, y, 18, 2.0, 0.1)
    if l == "X":
        return 0.35 + nz(x, y, 19, 2.0, 0.1)
    if l == "i":
        return 0.15 + nz(x, y, 20, 2.0, 0.08)
    if l == "A":
        if x in (48, 97) and y >= 58:
            return 0.0
        return 0.3 + nz(x, y, 24, 2.0, 0.1)
    if l in "alkoO":
        t = 0.45 + stones(x, y, 41, 9, 6) * 0.5 + (0.1 if x > 71 else 0.0)
        if 79 <= x <= 88 and 44 <= y <= 46:
            t += 0.3
        if y == 42:
            t = 0.05
        return t
    if l == "h":
        if y == 91:
            return 0.1
        return 0.25 + (y - 80) * 0.045 + stones(x, y, 51, 12, 4) * 0.3
    return 0.5


# -- classes ---------------------------------------------------------------------

NOT_K: set = set()


class Classes:
    """The colour class of every stored position: the class map's block
    class to begin with, then single positions change class (never the
    block's majority) until the stated class sizes hold."""

    def __init__(self, lab, fixed):
        self.lab = lab
        self.cells = [(x, y) for y in range(H) for x in range(W) if lab[y][x] != "."]
        self.fixed = fixed                   # position -> class that may not change
        self.cls = {}
        for (x, y) in self.cells:
            ch = CLASS_MAP[y // 2][x // 2]
            self.cls[(x, y)] = ch if ch != "." else self.default(x, y)
        for p, k in fixed.items():
            self.cls[p] = k
        for p in NOT_K:
            if self.cls[p] == "k" and p not in fixed:
                self.cls[p] = "G" if CLASS_MAP[p[1] // 2][p[0] // 2] == "G" else "g"
        self.block = defaultdict(list)
        for (x, y) in self.cells:
            self.block[(x // 2, y // 2)].append((x, y))

    def default(self, x, y):
        l = self.lab[y][x]
        if l in "LR":
            return "t"
        if l in STONE or l == "d":
            return "g"
        return "b"

    def block_ok(self, bx, by):
        n = Counter(self.cls[p] for p in self.block[(bx, by)])
        n["."] = 4 - len(self.block[(bx, by)])
        best = max(n.values())
        for m in "kgGbto.":
            if n.get(m, 0) == best:
                return m == CLASS_MAP[by][bx]
        return False


def listed_groups(lab):
    """The positions of each part entry with its listed colours."""
    out = []
    for letters, x0, x1, y0, y1, cols, *rule in LISTED:
        cells = [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1) if lab[y][x] in letters]
        out.append((letters, cells, cols, rule[0] if rule else None))
    return out


def balance_classes(C: Classes, groups, rng):
    lab = C.lab
    cons = []   # (cells set, class, lo, hi)
    for letters, cells, cols, rule in groups:
        need = Counter()
        for c, n in cols:
            need[klass(c)] += n
        for k, n in need.items():
            cons.append((set(cells), k, n, 10 ** 6))
    for letters, k, n in GREY_SIZE:
        cells = {p for p in C.cells if lab[p[1]][p[0]] in letters}
        cons.append((cells, k, n, n))
    allc = set(C.cells)
    for k, n in CLASS_SIZE.items():
        cons.append((allc, k, n, n))
    # light stone grey belongs to the stones and the doorway alone
    cons.append(({p for p in allc if lab[p[1]][p[0]] not in STONE + "d"}, "G", 0, 0))
    fringe = {(x, y) for x in (0, 1) for y in range(11, 32)} & allc
    cons.append((fringe, "o", 26, 26))
    cons.append(({p for p in allc if p[1] >= 84}, "o", 0, 0))
    member = defaultdict(list)
    for i, (cells, k, lo, hi) in enumerate(cons):
        for p in cells:
            member[p].append(i)
    have = [sum(1 for p in cells if C.cls[p] == k) for cells, k, lo, hi in cons]

    weight = [10] * len(cons)

    def viol(i, n):
        _, _, lo, hi = cons[i]
        return (max(0, lo - n) + max(0, n - hi)) * weight[i]

    def pref(p, k):
        l = lab[p[1]][p[0]]
        if l in "LR":
            return {"t": 0, "b": 0.2, "o": 1, "k": 1, "g": 1}.get(k, 2)
        if l in STONE:
            return {"g": 0, "G": 0, "k": 0.5, "o": 0.8}.get(k, 2)
        return {"b": 0, "t": 0.3, "o": 0.8, "k": 0.8, "g": 1, "G": 1.2}.get(k, 2)

    movable = [p for p in C.cells if p not in C.fixed]
    of_class = defaultdict(set)
    for p in movable:
        of_class[C.cls[p]].add(p)
    cls = C.cls
    # the counts each movable position's class enters, by class
    # (count, lo, hi, weight)
    counted = {p: {k: [(i, cons[i][2], cons[i][3], weight[i]) for i in member[p] if cons[i][1] == k]
                   for k in "kgGbto"} for p in movable}

    # every block's positions, the class its map states and its unstored corners
    blocks = {b: (tuple(ps), CLASS_MAP[b[1]][b[0]], 4 - len(ps), {}) for b, ps in C.block.items()}
    block_of = {p: (p[0] // 2, p[1] // 2) for p in C.cells}

    def block_ok(b):
        """C.block_ok, on the block's own lists and remembered by the
        classes of its positions."""
        ps, want, empty, seen = blocks[b]
        key = "".join([cls[p] for p in ps])
        ok = seen.get(key)
        if ok is None:
            n = {}
            for k in key:
                n[k] = n.get(k, 0) + 1
            n["."] = empty
            best = max(n.values())
            ok = seen[key] = next((m for m in "kgGbto." if n.get(m, 0) == best), None) == want
        return ok

    def blocks_bad(ps):
        return sum(30 for b in {(x // 2, y // 2) for x, y in ps} if not C.block_ok(*b))

    def recount():
        for i, (cells, k, lo_, hi_) in enumerate(cons):
            have[i] = sum(1 for p in cells if C.cls[p] == k)
        return sum(viol(i, have[i]) for i in range(len(cons))) + blocks_bad(C.cells)

    # The loop below makes rng's draws by hand: rng.choice(seq) is
    # seq[r] for r = getrandbits(len(seq).bit_length()) drawn until r <
    # len(seq) (random.Random._randbelow), and the search for a position of
    # a class redraws that until the position's class matches; the classes
    # of the movable positions by their index in `movable` keep it short.
    getrandbits, random_ = rng.getrandbits, rng.random
    classes = "kgGbto"
    nmov = len(movable)
    kmov = nmov.bit_length()
    index_of = {p: i for i, p in enumerate(movable)}
    mcls = [cls[p] for p in movable]
    counted_of = [counted[p] for p in movable]
    # every block by number, with a key that names the classes of its
    # positions (a base-7 digit each), kept by move; ok_of(n) is block_ok
    # remembered by that key
    code = {k: n + 1 for n, k in enumerate(classes)}
    block_list = list(blocks)
    block_no = {b: n for n, b in enumerate(block_list)}
    bkey = [sum(code[cls[p]] * 7 ** s for s, p in enumerate(blocks[b][0])) for b in block_list]
    bseen = [{} for _ in block_list]
    block_of_i = [block_no[block_of[p]] for p in movable]
    digit_of = [7 ** blocks[block_of[p]][0].index(p) for p in movable]

    def ok_of(n):
        seen = bseen[n]
        key = bkey[n]
        ok = seen.get(key)
        if ok is None:
            ok = seen[key] = block_ok(block_list[n])
        return ok

    pref_of = [{k: pref(p, k) for k in "kgGbto"} for p in movable]
    not_k = [p in NOT_K for p in movable]

    def move(i, old, new):
        """Position i's class from old to new: the class, its position
        set, its block's key and the counts; returns the change of the
        counts' penalty (viol). A count enters either old's list or new's,
        never both, so each term reads the count before its own change."""
        p = movable[i]
        cls[p] = new
        mcls[i] = new
        bkey[block_of_i[i]] += (code[new] - code[old]) * digit_of[i]
        of_class[old].discard(p)
        of_class[new].add(p)
        d = 0
        cp = counted_of[i]
        for c, lo, hi, w in cp[old]:
            n = have[c]
            m = n - 1
            have[c] = m
            d += ((lo - m if m < lo else 0) + (m - hi if m > hi else 0)
                  - (lo - n if n < lo else 0) - (n - hi if n > hi else 0)) * w
        for c, lo, hi, w in cp[new]:
            n = have[c]
            m = n + 1
            have[c] = m
            d += ((lo - m if m < lo else 0) + (m - hi if m > hi else 0)
                  - (lo - n if n < lo else 0) - (n - hi if n > hi else 0)) * w
        return d

    total = recount()
    for steps, temp in falling(8_000_000, 2.0, 0.05):
        if steps % 200_000 == 0 or not total:
            total = recount()
            if not total:
                break
        i = getrandbits(kmov)
        while i >= nmov:
            i = getrandbits(kmov)
        old = mcls[i]
        r = getrandbits(3)
        while r >= 6:
            r = getrandbits(3)
        new = classes[r]
        if new == old or not of_class[new] or new == "k" and not_k[i]:
            continue
        if random_() < 0.5:
            b = block_of_i[i]
            before = 0 if ok_of(b) else 30
            d = move(i, old, new)
            d += (0 if ok_of(b) else 30) - before
            # metropolis_tie, the tie kept when the preference says so
            if d:
                keep = metropolis(rng, d, temp)
            else:
                pp = pref_of[i]
                keep = not pp[new] > pp[old] + 0.5 * random_()
            if not keep:
                move(i, new, old)
                continue
            total += d
        else:
            members = of_class[new]
            if len(members) < 50:
                q = rng.choice(tuple(members))
                j = index_of[q]
            else:
                while True:
                    j = getrandbits(kmov)
                    if j < nmov and mcls[j] == new:
                        break
                q = movable[j]
            if old == "k" and not_k[j]:
                continue
            bp, bq = block_of_i[i], block_of_i[j]
            before = (0 if ok_of(bp) else 30) + (0 if bq == bp or ok_of(bq) else 30)
            d = move(i, old, new)
            d += move(j, new, old)
            d += (0 if ok_of(bp) else 30) + (0 if bq == bp or ok_of(bq) else 30) - before
            if d:
                keep = metropolis(rng, d, temp)
            else:
                pp, pq = pref_of[i], pref_of[j]
                keep = not pp[new] + pq[old] > pp[old] + pq[new] + 0.5 * random_()
            if not keep:
                move(j, old, new)
                move(i, new, old)
                continue
            total += d
    total = recount()
    if total:
        bad = [(cons[i][1], cons[i][2], cons[i][3], have[i]) for i in range(len(cons)) if viol(i, have[i])]
        bad += [("block", b) for b in C.block if not C.block_ok(*b)]
        print("class balance: %d left" % total, bad[:20])
    return C


WOOD_FAMS = ["roof tan", "light wood", "mid wood", "dark wood"]
FTONE = {"light wood": 0.85, "roof tan": 0.6, "mid wood": 0.42, "dark wood": 0.15}


def assign_families(lab, cls, fixed_colour, groups, rng):
    """The family of every position: fixed by its class except for the
    browns and tans, which a local search shares out among the four wood
    families (stated sizes, the families each part's listed colours need,
    and where the roof and member shares lie)."""
    fam = {}
    for p, k in cls.items():
        x, y = p
        if p in fixed_colour:
            fam[p] = family(fixed_colour[p])
        elif k == "k":
            fam[p] = "near-black"
        elif k == "g":
            fam[p] = "dark stone grey"
        elif k == "G":
            fam[p] = "light stone grey"
        elif k == "o":
            fam[p] = "blue-grey" if (x <= 1 and 11 <= y <= 31) or p in ((20, 32), (106, 55), (106, 65)) else "warm grey"
    wood = [p for p, k in cls.items() if k in "bt" and p not in fixed_colour]
    tones = {p: tone(lab[p[1]][p[0]], *p) for p in wood}

    def allowed(p):
        return WOOD_FAMS if cls[p] == "b" else ["roof tan", "light wood", "mid wood"]

    def pref(p, f):
        l = lab[p[1]][p[0]]
        if f == "mid wood" and cls[p] == "t":
            return 1.0
        if l in "LR":
            return 0 if f == "roof tan" else abs(tones[p] - FTONE[f]) + 0.3
        return abs(tones[p] - FTONE[f])

    for p in wood:
        fam[p] = min(allowed(p), key=lambda f: pref(p, f))
    # a part whose listed colours fill it takes their families outright
    frozen = set()
    for letters, cells, cols, rule in groups:
        if sum(n for c, n in cols) == len(cells):
            for k in "bt":
                mine = [p for p in cells if cls[p] == k and p in tones]
                fams = [family(c) for c, n in cols for _ in range(n) if klass(c) == k]
                for p, f in zip(mine, fams):
                    fam[p] = f
                    frozen.add(p)
    wood = [p for p in wood if p not in frozen]
    cons = []
    allw = set(wood)
    fixed_fam = Counter(fam[p] for p in fixed_colour) + Counter(fam[p] for p in frozen)
    for f in WOOD_FAMS:
        n = FAMILIES[f][1] - fixed_fam[f]
        cons.append((allw, f, None, n, n))
    for letters, cells, cols, rule in groups:
        need = Counter()
        for c, n in cols:
            if klass(c) in "bt":
                need[(family(c), klass(c))] += n
        for (f, k), n in need.items():
            fixed_n = sum(1 for p in cells if p in fixed_colour and family(fixed_colour[p]) == f and klass(fixed_colour[p]) == k)
            fixed_n += sum(1 for p in cells if p in frozen and fam[p] == f and cls[p] == k)
            cons.append(({p for p in cells if p in allw and cls[p] == k}, f, None, n - fixed_n, 10 ** 6))
    cons.append(({p for p in wood if cls[p] == "t" and lab[p[1]][p[0]] in WOODEN}, "mid wood", None, 3, 6))
    # room for the colours stated over the whole picture
    exact = dict(COMMONEST)
    for f, (v, n, *_r, top) in FAMILIES.items():
        exact.update(dict(top))
    listed = Counter()
    for letters, cells, cols, rule in groups:
        for c, n in cols:
            listed[c] += n
    need_fk = Counter()
    for c in set(exact) | set(listed):
        if klass(c) in "bt":
            need_fk[(family(c), klass(c))] += max(exact.get(c, 0), listed[c])
    for (f, k), n in need_fk.items():
        cons.append(({p for p in wood if cls[p] == k}, f, None, int(n * 1.15) + 5, 10 ** 6))
    lr = {p for p in wood if lab[p[1]][p[0]] in "LR"}
    rr = {p for p in wood if lab[p[1]][p[0]] == "R"}
    members = {p for p in wood if lab[p[1]][p[0]] in WOODEN}
    cons.append((lr, "roof tan", None, 1470, 1470))
    cons.append(({p for p in members if p[1] <= 41}, "roof tan", None, 249, 249))
    cons.append((rr, "mid wood", None, 162, 162))
    cons.append(({p for p in members if 31 <= p[1] <= 41 and lab[p[1]][p[0]] not in "pAi"}, "mid wood", None, 614, 614))
    cons.append((lr, "dark wood", None, 198, 198))
    member = defaultdict(list)
    for i, (cells, f, _, lo, hi) in enumerate(cons):
        for p in cells:
            member[p].append(i)
    have = [sum(1 for p in cells if fam[p] == f) for cells, f, _, lo, hi in cons]

    def viol(i, n):
        lo, hi = cons[i][3], cons[i][4]
        return max(0, lo - n) + max(0, n - hi)

    # the counts each position's family enters, by family
    # (count, lo, hi)
    counted = {p: {f: [(i, cons[i][3], cons[i][4]) for i in member[p] if cons[i][1] == f] for f in WOOD_FAMS}
               for p in wood}

    # the draws of rng.choice by hand, as in balance_classes; the positions
    # by their index in `wood`
    getrandbits, random_ = rng.getrandbits, rng.random
    nw = len(wood)
    kw = nw.bit_length()
    allowed_of = [allowed(p) for p in wood]
    allowed_set = [set(a) for a in allowed_of]
    fam_of = [fam[p] for p in wood]
    counted_of = [counted[p] for p in wood]
    pref_of = [{f: pref(p, f) for f in WOOD_FAMS} for p in wood]

    def delta_i(i, old, new):
        """The change of the counts' penalty (viol) when position i's
        family goes from old to new."""
        d = 0
        cp = counted_of[i]
        for c, lo, hi in cp[old]:
            n = have[c]
            m = n - 1
            d += ((lo - m if m < lo else 0) + (m - hi if m > hi else 0)
                  - (lo - n if n < lo else 0) - (n - hi if n > hi else 0))
        for c, lo, hi in cp[new]:
            n = have[c]
            m = n + 1
            d += ((lo - m if m < lo else 0) + (m - hi if m > hi else 0)
                  - (lo - n if n < lo else 0) - (n - hi if n > hi else 0))
        return d

    def move(i, old, new):
        """Position i's family from old to new, with delta_i's change,
        taken as each count changes (a count enters old's list or new's,
        never both)."""
        fam_of[i] = new
        d = 0
        cp = counted_of[i]
        for c, lo, hi in cp[old]:
            n = have[c]
            m = n - 1
            have[c] = m
            d += ((lo - m if m < lo else 0) + (m - hi if m > hi else 0)
                  - (lo - n if n < lo else 0) - (n - hi if n > hi else 0))
        for c, lo, hi in cp[new]:
            n = have[c]
            m = n + 1
            have[c] = m
            d += ((lo - m if m < lo else 0) + (m - hi if m > hi else 0)
                  - (lo - n if n < lo else 0) - (n - hi if n > hi else 0))
        return d

    total = sum(viol(i, have[i]) for i in range(len(cons)))
    for _, temp in falling(16_000_000, 0.6, 0.02):
        if not total:
            break
        i = getrandbits(kw)
        while i >= nw:
            i = getrandbits(kw)
        old = fam_of[i]
        al = allowed_of[i]
        na = len(al)
        ka = na.bit_length()
        r = getrandbits(ka)
        while r >= na:
            r = getrandbits(ka)
        new = al[r]
        if new == old:
            continue
        if random_() < 0.5:
            d = delta_i(i, old, new)
            # metropolis_tie, the tie kept when the preference says so
            if d:
                keep = metropolis(rng, d, temp)
            else:
                pp = pref_of[i]
                keep = not pp[new] > pp[old] + 0.3 * random_()
            if not keep:
                continue
            move(i, old, new)
            total += d
        else:
            j = getrandbits(kw)
            while j >= nw:
                j = getrandbits(kw)
            if fam_of[j] != new or old not in allowed_set[j]:
                continue
            d = move(i, old, new)
            d += move(j, new, old)
            if d:
                keep = metropolis(rng, d, temp)
            else:
                pp, pq = pref_of[i], pref_of[j]
                keep = not pp[new] + pq[old] > pp[old] + pq[new] + 0.3 * random_()
            if not keep:
                move(j, old, new)
                move(i, new, old)
                continue
            total += d
    for p, f in zip(wood, fam_of):
        fam[p] = f
    if total:
        bad = [(cons[i][1], cons[i][3], have[i]) for i in range(len(cons)) if viol(i, have[i])]
        print("family balance: %d left" % total, bad[:20])
    return fam


def named_colours(fixed_colour):
    named = set(fixed_colour.values())
    for *_, cols, in [e[:6] for e in LISTED]:
        named |= {c for c, n in cols}
    for f, (v, n, *_r, top) in FAMILIES.items():
        named |= {c for c, k in top}
    named |= {c for c, n in COMMONEST}
    named |= {0x52fa, 0x4efa, 0x35ad, 0x08a7}
    return named


def palettes(fixed_colour, fam, cls):
    """The colours of each family: every colour named anywhere, then
    neighbours of them up to the family's stated number, shared among the
    classes by how many positions each holds, with the stated channel
    ranges reached."""
    named = named_colours(fixed_colour)
    exact = dict(COMMONEST)
    for f, (v, n, *_r, top) in FAMILIES.items():
        exact.update(dict(top))
    demand = Counter((fam[p], cls[p]) for p in cls if p not in fixed_colour)
    out, state = {}, {}
    for f, (v, n, rr, gr, br, top) in FAMILIES.items():
        mine = sorted(c for c in named if family(c) == f)
        assert len(mine) <= v, (f, len(mine), v)
        bound = min(91, top[-1][1] - 1)
        cap = Counter()
        for c in mine:
            cap[klass(c)] += exact.get(c, bound)

        def candidates(k):
            ref = [m for m in mine if klass(m) == k] or mine
            out_ = []
            for c in range(1, 0x8000):
                r, g, b = channels(c)
                if family(c) != f or klass(c) != k or c in named or r + g + b >= 68:
                    continue
                # browns and warm greys keep green between red and blue (no pinks,
                # no greens); blue-greys the other way round
                if f == "blue-grey" and not r <= g <= b or f != "blue-grey" and klass(c) in "bto" and not b <= g <= r:
                    continue
                if not (rr[0] <= r <= rr[1] and gr[0] <= g <= gr[1] and br[0] <= b <= br[1]):
                    continue
                d = min(distance(c, m) for m in ref)
                out_.append((d + hash01(c, 0, 7) * 0.5, c))
            return [c for _, c in sorted(out_)]
        classes = [k for k in "kgGbto" if demand[(f, k)]]
        cand = {k: candidates(k) for k in classes}
        pal = list(mine)

        def add(k, c=None, cand=cand, pal=pal, cap=cap, bound=bound):
            if c is None:
                c = next(x for x in cand[k] if x not in pal)
            pal.append(c)
            cap[k] += bound
        for i, lim in ((0, rr), (1, gr), (2, br)):
            for want in lim:
                if not any(channels(c)[i] == want for c in pal):
                    k, c = min(((k, c) for k in classes for c in cand[k] if channels(c)[i] == want),
                               key=lambda kc: cand[kc[0]].index(kc[1]))
                    add(k, c)
        for k in classes:
            while cap[k] < demand[(f, k)] * 1.3 and len(pal) < v:
                add(k)
        state[f] = (pal, classes, cap, add, v)
    # the browns and the tans: 183 and 111 colours over the four wood families
    have = Counter(klass(c) for f in WOOD_FAMS for c in state[f][0])
    left = {"b": 183 - have["b"], "t": 111 - have["t"]}
    for f in ["dark wood", "mid wood", "light wood", "roof tan"]:
        pal, classes, cap, add, v = state[f]
        while len(pal) < v:
            ks = [k for k in classes if k in "bt" and left[k] > 0] or classes
            k = max(ks, key=lambda k: demand[(f, k)] / max(1, cap[k]))
            add(k)
            left[k] -= 1
    for f, (pal, classes, cap, add, v) in state.items():
        while len(pal) < v:
            add(max(classes, key=lambda k: demand[(f, k)] / max(1, cap[k])))
        short = {k: (demand[(f, k)], cap[k]) for k in classes if cap[k] < demand[(f, k)]}
        if short:
            print("palette", f, "short of room:", short)
        out[f] = pal
    print("wood colours by class:", Counter(klass(c) for f in WOOD_FAMS for c in out[f]))
    return out


def choose_colours(lab, cls, fam, fixed_colour, groups, start=None):
    """Every position's colour: annealed from its tone, then narrowed so the
    column bands hold their stated numbers of colours. With `start` (the
    colours of an earlier result of the first pass) only the narrowing runs."""
    pal = palettes(fixed_colour, fam, cls)
    an = ColourAnneal(seed=5)
    span = {}
    for f, cs in pal.items():
        ls = sorted(luma(c) for c in cs)
        span[f] = (ls[len(ls) // 10], ls[-1 - len(ls) // 10])
    special = {0x52fa, 0x4efa}
    for p in sorted(cls):
        x, y = p
        if p in fixed_colour:
            an.cell(p, [fixed_colour[p]])
            continue
        f, k = fam[p], cls[p]
        ok = [c for c in pal[f] if klass(c) == k]
        if not (104 <= x <= 107 and 2 <= y <= 21):
            ok = [c for c in ok if c not in special]
        if y >= 80:
            ok = [c for c in ok if sum(channels(c)) <= 39 and (c != 0x35ad or (75 <= x <= 76 and 85 <= y <= 88))]
        if not ok:
            raise ValueError("no colour for %s %s %s" % (p, f, k))
        lo, hi = span[f]
        t = tone(lab[y][x], x, y)
        want = lo + max(0.0, min(1.0, t)) * (hi - lo)
        scale = max(1.0, hi - lo)
        first = start[p] if start else min(ok, key=lambda c: abs(luma(c) - want))
        assert first in ok, (p, hex(first))
        an.cell(p, ok, start=first,
                cost=lambda c, want=want, scale=scale: 0.4 * ((luma(c) - want) / scale) ** 2)
    allpal = [c for cs in pal.values() for c in cs]
    for letters, cells, cols, rule in groups:
        if rule:
            cells = [p for p in cells if cls[p] in "bt"]
        last = cols[-1][1]
        exact = {c: n for c, n in cols}
        bounds = {c: (0, last - 1) for c in allpal if c not in exact}
        an.group(letters + str(cells[:1]), {p: 1 for p in cells}, exact=exact, bounds=bounds, weight=2)
    bands = [((0, 12), 222), ((13, 23), 265), ((24, 33), 233), ((34, 44), 260), ((45, 57), 159), ((58, 71), 140), ((72, 93), 63)]
    for (y0, y1), k in bands:
        an.group("band %d" % y0, {p: 1 for p in cls if y0 <= p[1] <= y1}, distinct=k, weight=2)
    an.group("left roof tip", {p: 1 for p in cls if 7 <= p[0] <= 10 and 45 <= p[1] <= 46}, distinct=7)
    an.group("right eave end", {p: 1 for p in cls if lab[p[1]][p[0]] == "R" and 135 <= p[0] <= 139 and 45 <= p[1] <= 48}, distinct=12)
    exact = dict(COMMONEST)
    for f, (v, n, *_r, top) in FAMILIES.items():
        exact.update(dict(top))
        an.group("family " + f, {p: 1 for p in cls if fam[p] == f}, distinct=v, weight=2)
    exact[0x52fa] = 1
    exact[0x4efa] = 1
    bounds = {}
    for f, (v, n, *_r, top) in FAMILIES.items():
        for c in pal[f]:
            if c not in exact:
                bounds[c] = (0, min(91, top[-1][1] - 1))
    an.group("all", {p: 1 for p in cls}, exact=exact, bounds=bounds, weight=3)
    # the threshold's faces lighten downward; the sills' darkest woods
    def rect_cells(x0, x1, y0, y1):
        return {p: 1 for p in cls if x0 <= p[0] <= x1 and y0 <= p[1] <= y1}
    for (y0, y1), lead, lo, cap_ in (((83, 86), (0x2108, 0x1ce7), 50, 40), ((87, 89), (0x2529, 0x2108), 45, 38),
                                     ((90, 90), (0x2529, 0x294a), 10, 9)):
        b = {c: (0, cap_) for c in allpal if c not in lead}
        b.update({c: (lo, 400) for c in lead})
        an.group("threshold rows %d" % y0, rect_cells(40, 106, y0, y1), bounds=b, weight=2)
    an.group("row 91", rect_cells(40, 106, 91, 91), exact={0x0421: 5}, weight=2)
    sills = rect_cells(32, 48, 68, 69)
    sills.update(rect_cells(96, 114, 67, 69))
    b = {c: (0, 10) for c in allpal if c not in (0x08a8, 0x08a7, 0x0486)}
    b.update({0x08a8: (12, 13), 0x08a7: (12, 12), 0x0486: (12, 14)})
    an.group("sills", sills, bounds=b, weight=2)
    if not start:
        print("annealing", len(cls), "cells")
        an.run(STEPS, t0=1.0, t1=0.01, log=print, chains=0.3)
        polish(an)
        print(len(an.unmet()), "unmet after the first pass")
        return an.result()
    narrow(an, cls, lab)
    left = an.unmet()
    print(len(left), "unmet")
    for s in left[:40]:
        print("  ", s)
    return an.result()


# columns whose colours are counted together (the side view's rows under a
# quarter turn): (first column, last column, colours)
COLUMN_BANDS = [(64, 81, 194), (118, 149, 197)]
NARROW_STEPS = settings.value("HOUSE2_NARROW_STEPS")
NARROW_T0 = 0.3
SMOOTH_ROUNDS = 2
# the smoothed lightness: a Gaussian of this radius and width within a part;
# the pull toward it, against the counts' weight of 2 a pixel
SMOOTH_R, SMOOTH_SIGMA = 2, 1.5
SMOOTH_W = 2.0
# settling: shingle courses and beams run across, posts up and down
GRAIN = {**{l: (2.5, 1.0) for l in "LRcyYHnirC"}, **{l: (1.0, 2.5) for l in "PQUVpK"}}
SETTLE_STEPS = 2_000_000


def smooth_targets(an, lab):
    """The lightness each position is drawn toward in the second pass: the
    weighted mean lightness of the first pass's colours around it within
    its own part."""
    value = {k: an.value[i] for i, k in enumerate(an.keys)}
    out = {}
    for (x, y), c in value.items():
        l = lab[y][x]
        s = w = 0.0
        for dy in range(-SMOOTH_R, SMOOTH_R + 1):
            for dx in range(-SMOOTH_R, SMOOTH_R + 1):
                q = (x + dx, y + dy)
                if q in value and lab[q[1]][q[0]] == l:
                    k = math.exp(-(dx * dx + dy * dy) / (2 * SMOOTH_SIGMA ** 2))
                    s += k * luma(value[q])
                    w += k
        out[(x, y)] = s / w
    return out


def narrow(an, cls, lab):
    """The second pass's anneal, cooler and with a fresh seed: the colours
    of each column band fall to their stated number, every other count
    kept, and each position is drawn toward the smoothed lightness around
    it (taken anew for each round); near-blacks keep their tone."""
    for x0, x1, k in COLUMN_BANDS:
        an.group("columns %d-%d" % (x0, x1), {p: 1 for p in cls if x0 <= p[0] <= x1}, distinct=k, weight=2)
    import random
    an.rng = random.Random(11)
    for round_ in range(SMOOTH_ROUNDS):
        target = smooth_targets(an, lab)
        for i, p in enumerate(an.keys):
            if cls[p] == "k":       # shadow lines and joints keep their own darks
                continue
            ls = [luma(c) for c in an.allowed[i]]
            scale = max(4.0, max(ls) - min(ls))
            an.cost[i] = lambda c, t=target[p], scale=scale: SMOOTH_W * min(1.0, ((luma(c) - t) / scale) ** 2)
        print("narrowing the column bands, round", round_ + 1)
        an.run(NARROW_STEPS // SMOOTH_ROUNDS, t0=NARROW_T0, t1=0.01, log=print, chains=0.3)
        polish(an)


def polish(an):
    """After annealing: for each stated count still missed, the first swap
    of colours between a cell of that group and a cell elsewhere that
    lowers the penalty, until none is found."""
    members = defaultdict(list)
    for i, ms in enumerate(an.memberships):
        for gi, w in ms:
            members[gi].append(i)
    by_colour = defaultdict(list)
    for i, c in enumerate(an.value):
        by_colour[c].append(i)
    for _ in range(20):
        an._recount()
        found = False
        for gi, g in enumerate(an.groups):
            for c, want in g["exact"].items():
                have = g["total"][c]
                if have == want:
                    continue
                if have < want:
                    ins = [i for i in members[gi] if an.value[i] != c and c in an.allowed[i]]
                    outs = [j for j in by_colour[c] if gi not in (m[0] for m in an.memberships[j])]
                else:
                    ins = [i for i in members[gi] if an.value[i] == c]
                    outs = [j for j in range(len(an.value)) if an.value[j] != c and c in an.allowed[j]
                            and gi not in (m[0] for m in an.memberships[j])]
                for i in ins:
                    for j in outs:
                        a, b = an.value[i], an.value[j]
                        if a == b or b not in an.allowed[i] or a not in an.allowed[j]:
                            continue
                        d = an._delta(i, b)
                        an._apply(i, b)
                        d += an._delta(j, a)
                        an._apply(j, a)
                        if d < 0:
                            by_colour[a].remove(i)
                            by_colour[b].append(i)
                            by_colour[b].remove(j)
                            by_colour[a].append(j)
                            found = True
                            break
                        an._apply(j, b)
                        an._apply(i, a)
                    if found:
                        break
                if found:
                    break
            if found:
                break
        if not found:
            return


STEPS = settings.value("HOUSE2_STEPS")


# The wall posts' commonest woods are 0x0cc9, 0x0cca and 0x10ea in that
# order, the sills' 0x08a8, 0x08a7 and 0x0486: dark woods traded between the
# posts, the arch frame's arms and the sills of rows 58..69, so the band keeps
# every count.
POST_TRADES = [((39, 61), (46, 60)), ((109, 61), (99, 59)), ((37, 59), (46, 61)), ((37, 67), (47, 61)),
               ((36, 64), (100, 59)), ((113, 60), (113, 69))]


def trade_post_colours(cv):
    for a, b in POST_TRADES:
        ca, cb = cv.get(*a), cv.get(*b)
        cv.set(*a, cb)
        cv.set(*b, ca)


def repaint():
    rng = random.Random(2)
    lab = lay.labels()
    print("labels ready")
    fixed_cls = {}
    fixed_colour = {}
    # the doorway: the opening and its floor
    for y in range(49, 80):
        for x in range(58, 85):
            if lab[y][x] == "d" and lay.in_opening(x, y):
                fixed_colour[(x, y)] = 0x0421
    odd = [((59, 78), 0x0842), ((60, 78), 0x0842), ((64, 78), 0x0842), ((60, 79), 0x0442), ((70, 76), 0x0422),
           ((79, 77), 0x0842), ((81, 77), 0x0842), ((83, 77), 0x0842), ((71, 57), 0x0842), ((72, 70), 0x0442),
           ((73, 70), 0x0842)]
    for p, c in odd:
        fixed_colour[p] = c
    floor = {77: [0x0c63] * 7 + [0x1084] * 4 + [0x14a5] * 2 + [0x1ce7] * 2,
             78: [0x1084] * 13 + [0x14a5] * 5 + [0x1ce7] * 3,
             79: [0x18c6] * 9 + [0x14a5] * 6 + [0x1084] + [0x0c63] * 3 + [0x1ce7] * 2 + [0x1ce6] * 2 + [0x18e6]}
    for y, cols in floor.items():
        free = [x for x in range(59, 84) if (x, y) not in fixed_colour]
        assert len(free) == len(cols), (y, len(free), len(cols))
        order = sorted(free, key=lambda x: hash01(x, y, 61))
        cols = sorted(cols, key=lambda c: sum(channels(c)))
        for x, c in zip(order, cols):
            fixed_colour[(x, y)] = c
    edge = [(x, y) for y in range(72, 80) for x in range(59, 85) if lab[y][x] == "d" and (x, y) not in fixed_colour]
    assert len(edge) == 10, edge
    for p in edge:
        fixed_colour[p] = 0x18c6 if p[0] == 59 else 0x2108
    for p in [(44, 91), (45, 91), (54, 91), (66, 91), (88, 91)]:
        fixed_colour[p] = 0x0421
    for p in [(55, 91), (67, 91), (88, 90)]:
        fixed_colour[p] = 0x0842
    fixed_colour[(75, 85)] = 0x35ad
    fixed_colour[(76, 88)] = 0x35ad
    fixed_colour[(74, 49)] = 0x0865
    fixed_colour[(78, 50)] = 0x0023
    for p in [(65, 32), (66, 32), (30, 81), (31, 81), (32, 81)]:
        fixed_colour[p] = 0x0421
    for p, c in fixed_colour.items():
        fixed_cls[p] = klass(c)
    # near-black joints of the threshold and shadow lines of the arch frame
    for p in [(57, y) for y in range(84, 89)] + [(68, 84), (68, 86), (68, 87), (68, 88)] + \
             [(48, y) for y in (58, 60, 62, 63, 64)] + [(97, y) for y in (58, 60, 62, 63, 64, 65, 66, 67)]:
        fixed_cls[p] = "k"
    # the opening's edge is no near-black
    for y in range(48, 81):
        for x in range(56, 87):
            if lab[y][x] == "." or lay.in_opening(x, y):
                continue
            near = any(lay.in_opening(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if near or (58 <= x <= 84 and 49 <= y <= 79):
                NOT_K.add((x, y))
    for p in [(20, 32), (106, 55), (106, 65)]:
        fixed_cls[p] = "o"
    # positions next to the opening must not be near-black
    C = Classes(lab, fixed_cls)
    groups = listed_groups(lab)
    stage = settings.value("HOUSE2_STAGE")   # a file keeping classes and families between trial runs
    if settings.value("HOUSE2_FROM"):   # the first pass's picture
        prev = Canvas.load(settings.value("HOUSE2_FROM"))
        first = {p: prev.get(*p) for p in sorted(C.cells)}
    else:
        if stage and os.path.lexists(stage):
            import pickle
            C.cls, fam = pickle.loads(read_regular(stage, 64 << 20, "the stage file"))
        else:
            balance_classes(C, groups, rng)
            print("classes ready", Counter(C.cls.values()))
            fam = assign_families(lab, C.cls, fixed_colour, groups, rng)
            if stage:   # whole or not at all, so that a stopped run leaves no half stage behind
                import pickle
                write_whole(stage, lambda f: pickle.dump((C.cls, fam), f))
        print("families ready", Counter(fam.values()))
        if settings.value("HOUSE2_STOP"):
            return
        first = choose_colours(lab, C.cls, fam, fixed_colour, groups)
    # the second pass: settle the speckle, then narrow the column bands; the
    # classes and families are read from the colours
    colours, kept = settle(first, lab, klass, CLASS_MAP, fixed_colour, SETTLE_STEPS, GRAIN, log=print)
    print("settled:", kept, "swaps")
    cls = {p: klass(c) for p, c in colours.items()}
    fam = {p: family(c) for p, c in colours.items()}
    colours = choose_colours(lab, cls, fam, fixed_colour, groups, colours)
    cv = Canvas(W, H)
    for (x, y), c in colours.items():
        cv.set(x, y, c)
    trade_post_colours(cv)
    cv.save(OUT)
    print("wrote", OUT)


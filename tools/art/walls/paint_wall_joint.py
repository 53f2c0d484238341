"""Paints the corner joint draw_housewallleftcorner2 (its twin
draw_housewallrightcorner2 is derived from it by the converter).

A post of vertical grain (rows 1..16) with a near-black shadow line down
its right edge, standing on a mottled corner block (rows 17..38) with a
dark left column and a dark seam column 28, and a beam of horizontal grain
running right from the block (rows 21..38), dark at its left end. Block and
beam sink into shadow from row 31 and end in near-black rows and strays.

Each cell first gets a target colour (the look). Then an annealer picks
one stored colour per cell near its target while it drives the counts the
figures fix: colours per region and band, colours used once, named
colours, the palette shared with the other wall pieces, the pixels that
repeat under a mirror and against the lone beam shifted by (2, -3).
The palette figures of the west post and of the lower-left corner (shared
with any of the wall pieces, the joint among them) leave a number of their
own colours, and for the lower-left corner of their cells, to the joint;
the joint can take only browns (red >= green >= blue), and the annealer
weighs that cell count heavily enough to land on it. A pass of swaps
within each region then breaks repeats of the other wall pieces, and
joint_swaps.py finishes with the lone beam's equal cells, the darkening
shadow rows and the likeness bounds against every picture of the game.
Fixed seed: the PNG comes out the same on every run over the same other
pictures, which it reads.

Run: cd tools && /usr/bin/python3 -m art paint_wall_joint
(trial runs: paint_wall_joint.py STEPS SEED OUT.png)
"""
from __future__ import annotations

import random
import sys
from collections import Counter

from ..kit.grain import noise, smooth_noise
from ..kit.bgr555 import c555, channels
from .joint_swaps import mend
from .wall_kit import alike_best, game_picture, load, manifest_entry, save
from ..kit.solve import metropolis, square_cooling

NAME = "housewallleftcorner2"

# -- the mask and its regions ----------------------------------------------------

def runs(y):
    if 1 <= y <= 6 or 8 <= y <= 11:
        return [(13, 25)]
    if y == 7 or 12 <= y <= 16:
        return [(13, 24)]
    if y == 17:
        return [(13, 28)]
    if 18 <= y <= 20:
        return [(11, 28)]
    if 21 <= y <= 33 or y == 36:
        return [(11, 44)]
    if y in (34, 35):
        return [(12, 44)]
    if y == 37:
        return [(12, 28), (33, 43)]
    if y == 38:
        return [(15, 15), (20, 22), (25, 26), (43, 43)]
    return []


CELLS = [(x, y) for y in range(45) for a, b in runs(y) for x in range(a, b + 1)]
assert len(CELLS) == 849


def region(p):
    x, y = p
    if y <= 16:
        return "post"
    if x <= 28:
        return "bl" if y <= 30 else "bs"
    return "ml" if y <= 30 else "ms"


REG = {p: region(p) for p in CELLS}

# -- fixed cells --------------------------------------------------------------

FIX = {(15, 38): 0x0421, (20, 38): 0x0022, (21, 38): 0x0021, (22, 38): 0x0001, (25, 38): 0x0001,
       (26, 38): 0x0001, (43, 38): 0x0421, (23, 7): 0x0045, (28, 17): 0x0021, (18, 30): 0x42da}
for i, c in enumerate([0x0cca, 0x0cca, 0x08ca, 0x08ca, 0x112e, 0x21f7, 0x21f6, 0x1e17, 0x1e17, 0x19f6, 0x2637,
                       0x21f6, 0x2637, 0x1e17, 0x2679, 0x2699]):
    FIX[(29 + i, 30)] = c
ROW37 = [0x0045, 0x0045, 0x0044, 0x0023, 0x0022, 0x0044, 0x0044, 0x0067, 0x0044, 0x0046, 0x0045, 0x0046, 0x0045,
         0x0023, 0x0046, 0x0045, 0x0001, None, None, None, None, 0x0421, 0x0420, 0x0421, 0x0421, 0x0421, 0x0421,
         0x0420, 0x0420, 0x0421, 0x0842, 0x0842]
for i, c in enumerate(ROW37):
    if c is not None:
        FIX[(12 + i, 37)] = c
for i, c in enumerate([0x0001, 0x0423, 0x0843, 0x0421, 0x0022, 0x0022, 0x0023, 0x0024, 0x0023, 0x0024, 0x0023,
                       0x0023]):
    FIX[(29 + i, 36)] = c
# the post's shadow line: 0x0443 five times, 0x0444 three times, 0x0023, 0x0043, 0x0001 once each
EDGE = [(25, y) for y in range(1, 7)] + [(24, 7)] + [(25, y) for y in range(8, 12)]
for p, c in zip(EDGE, [0x0443, 0x0444, 0x0443, 0x0023, 0x0443, 0x0444, 0x0001, 0x0443, 0x0043, 0x0444, 0x0443]):
    FIX[p] = c
# first stored pixel, the channel extremes of post, beam face and beam shadow
FIX[(13, 1)] = 0x198f
FIX[(17, 9)] = c555(27, 18, 10)
FIX[(20, 4)] = c555(22, 21, 16)
FIX[(29, 22)] = c555(4, 2, 1)
FIX[(40, 25)] = c555(25, 21, 13)
FIX[(41, 31)] = c555(17, 11, 4)
# the seam holds 0x0001 five times, all in the shadow rows, (28, 37) one of them
for y in (31, 33, 34, 36):
    FIX[(28, y)] = 0x0001

FREE = [p for p in CELLS if p not in FIX]

# -- the look -------------------------------------------------------------------


def target(p):
    x, y = p
    r = REG[p]
    if r == "post":
        col = noise(x, 5)                   # each column its own shade: vertical grain
        drift = smooth_noise(x * 3.0, y * 0.25, 1.0)
        fleck = noise(x, y)
        k = 1 + 0.16 * col + 0.1 * drift + 0.07 * fleck
        if col < -0.35 and noise(x, y // 4) > -0.6:
            k *= 0.66                       # a darker streak, broken here and there
        if x == 24:
            k *= 0.85
        return (17 * k, 11 * k, 6 * k)
    if r == "bl":
        if x == 28:
            return (9 - (y - 18) * 0.3, 5 - (y - 18) * 0.2, 2)
        mott = smooth_noise(x * 0.8, y * 0.8, 1.5)
        fleck = noise(x + 7, y)
        k = 1 + 0.18 * mott + 0.22 * fleck
        if x == 11:
            k *= 0.55
        return (18.5 * k, 13 * k, 7.5 * k)
    if r == "ml":
        row = noise(3, y)                   # each row its own shade: horizontal grain
        drift = smooth_noise(x * 0.25, y * 3.0, 1.0)
        fleck = noise(x, y + 3)
        k = 1 + 0.14 * row + 0.1 * drift + 0.06 * fleck
        if row < -0.3 and noise(x // 5, y) > -0.6:
            k *= 0.68                       # a dark grain line
        k *= 0.45 + 0.55 * min(1.0, (x - 28) / 8.0)
        return (19.5 * k, 13.5 * k, 7 * k)
    # shadow rows of block and beam
    if x == 28:
        return (2, 1, 0)
    depth = (y - 31) / 6.0
    k = 1 - 0.8 * depth + 0.15 * noise(x, y)
    if y == 31 and noise(x, 99) > 0.4:
        k *= 1.5                            # light pixels left in the first shadow row
    if r == "ms" and x <= 32:
        k *= 0.7
    return (11 * k, 6 * k, 2.5 * k)


TGT = {p: target(p) for p in FREE}

# -- colours each cell may take -------------------------------------------------------


def ok(p, c):
    r, g, b = channels(c)
    if not (r >= g >= b) or r + g + b > 63 or (r == g == b) or c == 0:
        return False
    reg = REG[p]
    x, y = p
    if reg == "post":
        return 1 <= r <= 27 and g <= 21 and b <= 16 and (x != 24 or max(r, g, b) > 3)
    if reg == "ml":
        return 4 <= r <= 25 and 2 <= g <= 21 and 1 <= b <= 13
    if reg == "ms":
        return r <= 17 and g <= 11 and b <= 4
    if x == 28:
        return max(r, g, b) <= (12 if y <= 27 else 3)
    return True


OTHERS = ["housewallnorth1", "wallleftcorner1", "housewallwest1", "housewallsouth1", "housewallrightcorner1",
          "housewallleftlowercorner", "housewallrightlowercorner", "housewallleftcorner1"]
PIC = {n: load(n) for n in OTHERS}
PAL = {n: set(p.values()) for n, p in PIC.items()}
WEST = PAL["housewallwest1"]
LOWL = PAL["housewallleftlowercorner"]
SOUTH = PIC["housewallsouth1"]


def others_pal(skip):
    s = set()
    for n in OTHERS:
        if n not in skip:
            s |= PAL[n]
    return s




def left_to_joint(piece):
    """What the palette figure of another wall piece (shared with any of a
    list of pieces, the joint among them) leaves to the joint: that
    piece's colours shared with none of the others, and how many colours
    and cells of them the joint must store."""
    _, e = manifest_entry(piece)
    figs = e["figures"]["shared_colours"]
    f = next(f for f in (figs if isinstance(figs, list) else [figs])
             if not f.get("each") and isinstance(f["with"], list) and JOINT_NAME in f["with"])
    cnt = Counter(game_picture(piece).values())
    theirs = set()
    for n in f["with"]:
        if n not in (JOINT_NAME, TWIN_NAME):
            theirs |= set(game_picture(n).values())
    shared = [c for c in cnt if c in theirs]
    own = {c for c in cnt if c not in theirs}
    cells = f["cells"] - sum(cnt[c] for c in shared) if "cells" in f else None
    return own, f["colours"] - len(shared), cells, cnt


JOINT_NAME, TWIN_NAME = "draw_" + NAME, "draw_housewallrightcorner2"
W_ONLY, W_WANT, _, _ = left_to_joint("draw_housewallwest1")
L_ONLY, L_WANT, LC_WANT, L_CNT = left_to_joint("draw_housewallleftlowercorner")
S_CNT = Counter(SOUTH.values())

ALLC = [c555(r, g, b) for b in range(32) for g in range(b, 32) for r in range(g, 32) if r + g + b <= 64]
PIECE_C = set().union(*PAL.values())


def d2(c, t):
    r, g, b = channels(c)
    return (r - t[0]) ** 2 + (g - t[1]) ** 2 + (b - t[2]) ** 2


CAND = {}
for p in FREE:
    t = TGT[p]
    a = sorted((c for c in PIECE_C if ok(p, c)), key=lambda c: d2(c, t))[:30]
    b = sorted((c for c in ALLC if ok(p, c) and c not in PIECE_C), key=lambda c: d2(c, t))[:8]
    w = [c for c in (W_ONLY | L_ONLY) if ok(p, c) and d2(c, t) <= 50 and c not in a]
    CAND[p] = a + b + w


# -- what the counts must come to --------------------------------------------------

BLOCK = ("bl", "bs")
BEAM = ("ml", "ms")
DISTINCT = {"post": 141, "bl": 149, "bs": 55, "ml": 109, "ms": 39}
NAMED = {  # (regions, colour): count
    (("post",), 0x0443): 5, (("post",), 0x114f): 4, (("post",), 0x194e): 4, (("post",), 0x154e): 4,
    (("post",), 0x08a8): 4, (("post",), 0x0487): 4, (("post",), 0x0cc9): 4,
    (("bl",), 0x1595): 6, (("bl",), 0x19d6): 6, (("bl",), 0x0cec): 5,
    (("bs",), 0x0045): 13, (("bs",), 0x0001): 10, (("bs",), 0x0067): 9, (("bs",), 0x0044): 7, (("bs",), 0x0068): 7,
    (("ml",), 0x0ceb): 6, (("ml",), 0x1df5): 4, (("ml",), 0x0cca): 4, (("ml",), 0x08ca): 4, (("ml",), 0x1dd5): 4,
    (("ml",), 0x194e): 4, (("ml",), 0x1e17): 4,
    (("ms",), 0x0045): 16, (("ms",), 0x0023): 11, (("ms",), 0x0044): 8, (("ms",), 0x0066): 8, (("ms",), 0x0421): 8,
    (("ms",), 0x0466): 6,
}
TOTAL = {0x0045: 31, 0x0044: 18, 0x0023: 15, 0x0066: 13, 0x0001: 12, 0x0067: 12, 0x0487: 11,
         0x0421: 9, 0x0420: 3, 0x0842: 2}
CAP = {"post": 3, "bl": 4, "bs": 6, "ml": 3, "ms": 5, "all": 10}
NAMED_IN = {}
for (regs, c), n in NAMED.items():
    for r in regs:
        NAMED_IN[(r, c)] = n
SOUTH_AT = {(x + 2, y - 3): c for (x, y), c in SOUTH.items()}   # joint cell -> the beam's colour there
for p in FREE:
    for (r, c) in NAMED_IN:
        if r == REG[p] and ok(p, c) and c not in CAND[p] and d2(c, TGT[p]) <= 80:
            CAND[p].append(c)
    for c in TOTAL:
        if ok(p, c) and c not in CAND[p] and len(set(channels(c))) > 1:
            CAND[p].append(c)
    if REG[p] != "bs":          # 0x0001 beyond its fixed cells lies in the block's shadow only
        CAND[p] = [c for c in CAND[p] if c != 0x0001]
    if p[0] == 28:              # the seam's 0x0001 are the five fixed ones
        CAND[p] = [c for c in CAND[p] if c != 0x0001]
CANDSET = {p: set(c) for p, c in CAND.items()}


MEMBERS = list(OTHERS)
GROUP = {"post": "post", "bl": "block", "bs": "block", "ml": "beam", "ms": "beam"}


def cap_of(r, c):
    if r == "all":
        return 10 ** 6 if c in TOTAL else CAP["all"]
    return 10 ** 6 if (r, c) in NAMED_IN else CAP[r]


class State:
    """One colour per cell, with the counts the figures read kept up to date
    as cells change."""

    def __init__(self, a):
        self.a = {}
        self.cnt = {r: Counter() for r in list(DISTINCT) + ["block", "beam"]}
        self.tot = Counter()
        self.singles = 0
        self.piece = Counter()      # colours shared with each other piece
        self.w = self.l = self.lc = self.s = self.sc = 0
        self.over = 0               # cells over the caps on a colour's count
        self.mir = self.sth = 0
        for p, c in a.items():
            self.a[p] = c
            self._add(p, c)
        self.mir = sum(1 for (x, y), c in self.a.items() if self.a.get((44 - x, y)) == c)
        self.sth = sum(1 for p, c in self.a.items() if SOUTH_AT.get(p) == c)

    def _count(self, key, c, d):
        n0 = self.cnt[key][c] if key != "all" else self.tot[c]
        n1 = n0 + d
        if key == "all":
            self.tot[c] = n1
            if not n1:
                del self.tot[c]
        else:
            self.cnt[key][c] = n1
            if not n1:
                del self.cnt[key][c]
        if key in CAP:
            k = cap_of(key, c)
            self.over += max(0, n1 - k) - max(0, n0 - k)
        return n0, n1

    def _palette(self, c, d):
        for n in MEMBERS:
            if c in PAL[n]:
                self.piece[n] += d
        if c in W_ONLY:
            self.w += d
        if c in L_ONLY:
            self.l += d
            self.lc += d * L_CNT[c]
        if c in S_CNT:
            self.s += d
            self.sc += d * S_CNT[c]

    def _add(self, p, c, d=1):
        r = REG[p]
        self._count(r, c, d)
        self._count(GROUP[r], c, d) if GROUP[r] != r else None
        n0, n1 = self._count("all", c, d)
        self.singles += (n1 == 1) - (n0 == 1)
        if n0 == 0 and n1 > 0:
            self._palette(c, 1)
        elif n0 > 0 and n1 == 0:
            self._palette(c, -1)

    def terms(self):
        t = [abs(len(self.tot) - 288) * 4, abs(self.singles - 117) * 3]
        for r, n in DISTINCT.items():
            t.append(abs(len(self.cnt[r]) - n) * 4)
        t.append(abs(len(self.cnt["block"]) - 188) * 4)
        t.append(abs(len(self.cnt["beam"]) - 143) * 4)
        for (r, c), n in NAMED_IN.items():
            t.append(abs(self.cnt[r][c] - n) * 12)
        for c, n in TOTAL.items():
            t.append(abs(self.tot[c] - n) * 12)
        t.append(self.over * 6)
        for n in MEMBERS:
            k = self.piece[n]
            t.append((max(0, 123 - k) + max(0, k - 168)) * 4)
        t += [abs(self.w - W_WANT) * 4, abs(self.l - L_WANT) * 20, abs(self.lc - LC_WANT) * 8,
              abs(self.s - 132) * 4, abs(self.sc - 567) * 1, abs(self.mir - 42) * 4, abs(self.sth - 20) * 4]
        return t

    def look(self):
        return sum(d2(self.a[p], TGT[p]) for p in FREE)

    def put(self, p, c):
        old = self.a[p]
        if old == c:
            return old
        x, y = p
        q = (44 - x, y)
        if q != p and q in self.a:
            qc = self.a[q]
            self.mir -= 2 * (qc == old)
            self.mir += 2 * (qc == c)
        s = SOUTH_AT.get(p)
        if s is not None:
            self.sth += (s == c) - (s == old)
        self._add(p, old, -1)
        self._add(p, c, 1)
        self.a[p] = c
        return old


LOOK_W = 0.025
STEPS = 2000000
SEED = 2


def anneal(steps, seed=1):
    rng = random.Random(seed)
    start = dict(FIX)
    for p in FREE:
        start[p] = CAND[p][0]
    st = State(start)
    cost = sum(st.terms()) + LOOK_W * st.look()
    by_reg = {}
    for p in FREE:
        by_reg.setdefault(REG[p], []).append(p)
    regs = list(by_reg)
    for i, temp in square_cooling(steps, 3.0, 0.03):
        if rng.random() < 0.7:
            p = rng.choice(FREE)
            if rng.random() < 0.5:
                used = [c for c in CAND[p][:25] if c in st.tot]
                c = rng.choice(used) if used else rng.choice(CAND[p])
            else:
                c = rng.choice(CAND[p])
            before = d2(st.a[p], TGT[p])
            old = st.put(p, c)

            new = sum(st.terms()) + LOOK_W * (d2(c, TGT[p]) - before)
            if metropolis(rng, new - cost, temp):
                cost = new
            else:
                st.put(p, old)
        elif rng.random() < 0.3:
            # one colour of a region takes another colour everywhere in it
            p = rng.choice(FREE)
            r, cx = REG[p], st.a[p]
            same = [q for q in by_reg[r] if st.a[q] == cx]
            c = rng.choice(CAND[p])
            if c == cx or not all(c in CAND[q] for q in same):
                continue
            dl = sum(d2(c, TGT[q]) - d2(cx, TGT[q]) for q in same)
            for q in same:
                st.put(q, c)
            new = sum(st.terms()) + LOOK_W * dl
            if metropolis(rng, new - cost, temp):
                cost = new
            else:
                for q in same:
                    st.put(q, cx)
        else:
            r = rng.choice(regs)
            p, q = rng.sample(by_reg[r], 2)
            cp, cq = st.a[p], st.a[q]
            if cp == cq or cq not in CANDSET[p] or cp not in CANDSET[q]:
                continue
            dl = d2(cq, TGT[p]) + d2(cp, TGT[q]) - d2(cp, TGT[p]) - d2(cq, TGT[q])
            st.put(p, cq)
            st.put(q, cp)
            new = sum(st.terms()) + LOOK_W * dl
            if metropolis(rng, new - cost, temp):
                cost = new
            else:
                st.put(p, cp)
                st.put(q, cq)
        if i % 20000 == 0:
            print(i, round(cost, 1), round(sum(st.terms()), 1), file=sys.stderr)
    return st


# -- breaking repeats of other pictures --------------------------------------------

PART = {"post": ("post",), "block": BLOCK, "beam": BEAM}
EVERY = ["housewallnorth1", "wallleftcorner1", "housewallwest1", "housewallsouth1", "housewallrightcorner1",
         "housewallleftlowercorner", "housewallrightlowercorner", "housewallleftcorner1", "wall1"]
LIMITS = [(part, n, {"post": 8, "block": 14, "beam": 15}[part]) for part in PART for n in EVERY]
LIMITS += [("beam", "housewallsouth1", 14), ("block", "housewallrightcorner1", 10),
           ("block", "housewallleftcorner1", 11)]
LIMITS += [(part, "housewallleftlowercorner", 9) for part in PART]
LIMITS += [(part, "housewallrightlowercorner", 8) for part in PART]
BACK = [("housewallsouth1", 20), ("housewallwest1", 8), ("housewallleftlowercorner", 29),
        ("housewallrightlowercorner", 36)]     # how many of their pixels may meet the joint's
WALL1 = load("wall1")


def other(n):
    return WALL1 if n == "wall1" else PIC[n]


def worst(a):
    """The alike bounds broken now: (excess, matched cells of the joint)."""
    out = []
    for part, n, lim in LIMITS:
        sub = {p: c for p, c in a.items() if REG[p] in PART[part]}
        k, t, sh, cells = alike_best(sub, other(n))
        if k > lim:
            out.append((k - lim, cells))
    for n, lim in BACK:
        k, t, sh, cells = alike_best(a, PIC[n])   # the same alignment seen from the joint
        if k > lim:
            out.append((k - lim, cells))
    return out


def repair(st, rounds=40, seed=2):
    rng = random.Random(seed)
    by_reg = {}
    for p in FREE:
        by_reg.setdefault(REG[p], []).append(p)
    for _ in range(rounds):
        bad = worst(st.a)
        print("alike excess", sum(e for e, _ in bad), file=sys.stderr)
        if not bad:
            return True
        for excess, cells in bad:
            cells = [p for p in cells if p in TGT]
            rng.shuffle(cells)
            for p in cells[:excess + 2]:
                mates = sorted((q for q in by_reg[REG[p]] if st.a[q] != st.a[p] and st.a[q] in CANDSET[p]
                                and st.a[p] in CANDSET[q]),
                               key=lambda q: d2(st.a[q], TGT[p]) + d2(st.a[p], TGT[q]))[:12]
                rng.shuffle(mates)
                for q in mates:
                    m, s = st.mir, st.sth
                    cp, cq = st.a[p], st.a[q]
                    st.put(p, cq)
                    st.put(q, cp)
                    if st.mir == m and st.sth == s:
                        break
                    st.put(p, cp)
                    st.put(q, cq)
    return not worst(st.a)


def swap_group(p):
    """Cells that may trade colours at the end: one band of one part, the
    beam's dark left end apart."""
    reg = REG[p]
    if reg in BEAM:
        return reg + ("end" if p[0] <= 32 else "")
    return reg


def repaint(steps: int = STEPS, seed: int = SEED) -> None:
    st = anneal(steps, seed)
    repair(st)
    t = st.terms()
    # the seam column 28 and the dark left column 11 keep their colours
    mend(st.a, [p for p in FREE if p[0] not in (11, 28)], swap_group, TGT, ok, d2)
    print("constraint cost", sum(t), [i for i, v in enumerate(t) if v], file=sys.stderr)
    save(NAME, st.a)

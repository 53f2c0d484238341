"""Paints the lower corner pieces: draw_housewallleftlowercorner and
draw_housewallrightlowercorner (further down).

The west post comes down from the top edge (rows 0..4, x 6..18, a near-black
shadow line in column 18), widens by four columns into a light, mottled
corner block (rows 5..16) with a blue-grey outline down its left side and
its lightest pixels along its two lowest rows, and goes on below the block
as darker brown wood with vertical grain, lit in its left column, with
near-black grain lines in columns 12 and 14 and a short mark across row
32. Right of a dark seam (column 19, column 18 in rows 17 and 29) lie a
stub of beam (rows 7..19) and a strip of grey plaster (rows 20..44),
darkest beside the post, with an olive tint near it.

Each pixel gets a target colour, the regions are cut into their numbers of
colours (taking the other wall pieces' colours where they lie near), and
whole colours are then shared between the wood regions. Fixed seeds.

Run: cd tools && /usr/bin/python3 -m art paint_wall_lower
"""
from __future__ import annotations

from collections import Counter

from ..kit.grain import noise, smooth_noise
from ..kit.bgr555 import c555, channels
from ..kit.pixart import parse_rows, rule
from ..kit import paths
from .wall_common import clamp, quantise
from .wall_kit import limit_counts, load, palette, save, share, tune_counts

MASK = parse_rows("0-3: 6..18; 4: 5..18; 5: 3..18; 6: 2..18; 7: 2..19 and 22..25; 8-16: 2..25; 17: 2..24; "
                  "18-19: 2..25; 20: 3..25; 21: 2..25; 22-28: 3..25; 29: 3..24; 30-38: 3..25; 39: 3..24; "
                  "40: 3..12 and 15..24; 41: 3..25; 42: 3..16 and 19..25; 43: 3..24; 44: 3..25")
CELLS = [(x, y) for y, runs in MASK.items() for a, b in runs for x in range(a, b + 1)]


def seam_x(y: int) -> int:
    return 18 if y in (17, 29) else 19


def region(p) -> str:
    x, y = p
    if y <= 4:
        return "top"
    if y <= 16 and x <= 18 and not (y >= 7 and x == 19):
        return "block" if x <= 18 else ("seam" if x == 19 else "stub")
    if y >= 7 and x == seam_x(y):
        return "seam"
    if y >= 7 and x > seam_x(y):
        return "stub" if y <= 19 else "plaster"
    return "below"


def _kinds() -> dict:
    """Which plaster cells are tinted, and how: olive (green above red and
    blue), warm (red above blue), cool (blue above red) or red equal to
    blue; the rest are exact greys."""
    k = {}
    for x, kind in zip(range(20, 26), ("warm", "warm", "cool", "warm", "rb", "warm")):
        k[(x, 20)] = kind
    for x, kind in zip(range(20, 26), ("warm", "grey", "warm", "grey", "grey", "grey")):
        k[(x, 21)] = kind
    olive = [(20, 31), (21, 32), (22, 33), (20, 34), (21, 35), (22, 36), (20, 37), (21, 38), (22, 39), (20, 40),
             (21, 41), (22, 42), (21, 31), (21, 37), (22, 40), (23, 33), (24, 36), (23, 39), (24, 41)]
    for p in olive:
        k[p] = "olive"
    warm = [(22, 22), (24, 23), (20, 24), (23, 25), (21, 26), (25, 27), (22, 28), (20, 29), (24, 32), (25, 35),
            (23, 37), (25, 38), (21, 42), (22, 44), (24, 43), (21, 44), (23, 27)]
    for p in warm:
        k[p] = "warm"
    for p in [(21, 23), (25, 25), (23, 34), (25, 40), (21, 43), (24, 28), (23, 42), (22, 37)]:
        k[p] = "cool"
    for p in [(22, 24), (24, 26), (25, 31), (23, 36), (25, 42), (22, 26)]:
        k[p] = "rb"
    return k


KINDS = _kinds()


def part(p) -> str:
    reg = region(p)
    if reg == "plaster":
        return "p" + KINDS.get(p, "grey")
    if reg == "stub":
        return "stubface" if 8 <= p[1] <= 15 else "stubunder" if p[1] >= 16 else "stub"
    return reg


ROW7 = {2: 0x1ca4, 3: 0x0023, 4: 0x110f, 5: 0x25d2, 6: 0x3e58, 7: 0x36f9, 8: 0x1d93, 9: 0x110c, 10: 0x0d0e,
        11: 0x0cea, 12: 0x112e, 13: 0x08cc, 14: 0x2171, 15: 0x2191, 16: 0x1571, 17: 0x29d4, 18: 0x1952, 19: 0x0043,
        22: 0x0001, 23: 0x0001, 24: 0x0001, 25: 0x0001}
ROW30 = {3: 0x194e, 4: 0x0cca, 5: 0x0cca, 6: 0x08cc, 7: 0x08a9, 8: 0x150e, 9: 0x0ceb, 10: 0x110c, 11: 0x08aa,
         12: 0x0002, 13: 0x110e, 14: 0x0488, 15: 0x152d, 16: 0x0068, 17: 0x08a8, 18: 0x0ceb, 19: 0x0864, 20: 0x1ce7,
         21: 0x2109, 22: 0x2d6b, 23: 0x2d6b, 24: 0x2d6b, 25: 0x35ad}
SEAM_TOP = [0x0043, 0x10c9, 0x0ca7, 0x0444, 0x0022, 0x08c9, 0x0466, 0x110c, 0x0486, 0x0022, 0x0001, 0x0001, 0x0486]
FIXED = {(18, 0): 0x0465, (18, 1): 0x0043, (18, 2): 0x0467, (18, 3): 0x0043, (18, 4): 0x0468, (18, 5): 0x0865,
         (5, 4): 0x1ca4, (12, 3): 0x3696, (3, 5): 0x1ca4, (2, 6): 0x4e0e, (3, 6): 0x20e7,
         (4, 5): 0x10c8, (5, 5): 0x14c8, (6, 5): 0x10e9, (7, 5): 0x0443,
         (5, 16): 0x531a, (14, 16): 0x431c, (9, 16): 0x3b1c, (6, 15): 0x3efa, (8, 15): 0x32fa, (7, 9): 0x42f9,
         (5, 6): 0x3ada, (3, 38): 0x29f5, (2, 17): 0x2929, (2, 18): 0x2529, (2, 19): 0x1ce7,
         (2, 21): 0x0c42, (24, 11): 0x3a98, (6, 0): 0x14ea, (25, 44): 0x2529,
         # the ends of the stated ranges: the post top's reddest, the block's darkest, the stub face's dullest
         (9, 2): c555(23, 16, 9), (18, 16): 0x0001, (20, 15): c555(9, 6, 3), (6, 32): 0x0821}
for _i, _c in enumerate([0x1cc5, 0x1883, 0x24e5, 0x18a3, 0x20c4, 0x1ca3, 0x20c5, 0x1cc5, 0x1cc5]):
    FIXED[(2, 8 + _i)] = _c
FIXED.update({(x, 7): c for x, c in ROW7.items()})
FIXED.update({(x, 30): c for x, c in ROW30.items()})
for _i, _c in enumerate(SEAM_TOP):
    FIXED[(seam_x(7 + _i), 7 + _i)] = _c
# the seam between post and plaster, rows 20..44: dark greys, a few tinted
SEAM_LOW = [0x0c63, 0x18a5, 0x0c84, 0x18c6, 0x0c63, 0x1085, 0x14a5, 0x0c85, 0x18a5, 0x1484, 0x0864, 0x0c63, 0x18c6,
            0x0c65, 0x1084, 0x0c63, 0x1086, 0x18a5, 0x0864, 0x1063, 0x14a5, 0x0c85, 0x18c6, 0x0843, 0x0c63]
for _i, _c in enumerate(SEAM_LOW):
    FIXED[(seam_x(20 + _i), 20 + _i)] = _c
# near-black grain lines and marks in the post below the block
DARK = {(14, y) for y in list(range(31, 39)) + [22, 25, 41, 43]}
DARK |= {(12, y) for y in (21, 24, 28, 37, 39, 41, 42, 44)}
DARK |= {(6, 32), (7, 32), (8, 32)}
DARK |= {(13, 37), (13, 39), (15, 38), (15, 41), (15, 43), (16, 39), (16, 44), (17, 37), (17, 40), (17, 43),
         (18, 38), (18, 41), (18, 44), (16, 42), (13, 44), (17, 17), (16, 18)}
NEAR_BLACKS = [0x0022, 0x0043, 0x0002, 0x0021, 0x0042, 0x0442, 0x0422, 0x0063, 0x0443]
# colours stated by count, placed region by region (cells fixed above count towards them)
WHOLE_COUNTS = {
    "top": [(0x1552, 3), (0x1dd4, 3), (0x29f4, 3)],
    "block": [(0x0ceb, 2), (0x110c, 3), (0x152d, 2), (0x0cca, 1), (0x08a8, 1), (0x08a9, 1), (0x0023, 1)],
    "below": [(0x0ceb, 17), (0x152d, 13), (0x08a9, 13), (0x08a8, 13), (0x0cca, 13), (0x110c, 12), (0x0023, 11),
              (0x2529, 1), (0x1ce7, 1), (0x2108, 1), (0x18c6, 1), (0x14a5, 1)],
    "stub": [(0x110c, 2), (0x110d, 2), (0x0cec, 2), (0x08ca, 2)],
}
COUNTS = {"top": 57, "block": 160, "below": 157, "seam": 24, "stub": 58, "plaster": 64}
OTHERS = ["housewallnorth1", "housewallrightcorner1", "housewallwest1"]


STATED = {c for lst in WHOLE_COUNTS.values() for c, _ in lst}


def target(p):
    x, y = p
    reg = region(p)
    n = noise(x * 3 + 1, y * 5 + 2)
    sv = smooth_noise(x * 4 + 7, y * 0.5, 1.5)
    if reg == "top":
        k = 1 + 0.3 * sv + 0.1 * n
        return (clamp(14 * k), clamp(10 * k), clamp(5 * k))
    if reg == "block":
        k = 1 + 0.18 * smooth_noise(x, y, 2.0) + 0.15 * n
        if y >= 15:
            k += 0.2
        if x <= 3:
            k -= 0.35
        return (clamp(20 * k), clamp(15 * k), clamp(9 * k))
    if reg == "below":
        if p in DARK:
            return (2.5, 1.5, 0.5)
        k = 1 + 0.35 * sv + 0.08 * n - 0.012 * (y - 17) - 0.02 * (x - 3)
        if x == 3 or x == 2:
            k += 0.45
        return (clamp(12 * k), clamp(7 * k), clamp(3.6 * k))
    if reg == "seam":
        v = 4.5 + 2 * n
        return (v, v, v)
    if reg == "stub":
        if y <= 7:
            return (0.5, 0, 0)
        if y >= 16:
            return (9.5, 5.5, 3.5)
        k = 1 + 0.15 * smooth_noise(y, x, 2.0) + 0.1 * n + (0.15 if y in (10, 11) else 0)
        return (clamp(17 * k), clamp(12 * k), clamp(6 * k))
    # plaster: lighter away from the post
    lv = 4.8 + (x - 20) * 1.25 + 1.2 * n
    if y <= 21:
        return (lv - 1.5, lv - 1.2, lv - 2.0)
    if x <= 22 and 31 <= y <= 42 and (x + y) % 3 == 0:
        return (lv - 1, lv + 0.5, lv - 1)
    return (lv, lv, lv)


def ok_for(reg):
    def ok(c, p=None):
        r, g, b = channels(c)
        if reg == "top":
            return 3 <= r <= 23 and 2 <= g <= 20 and b <= 13 and r > b
        if reg == "block":
            return 1 <= r <= 28 and g <= 24 and b <= 20 and r > b and r + g + b < 61
        if reg == "below":
            if p is not None and p in DARK:
                return max(r, g, b) <= 3
            return 1 <= r <= 21 and g <= 15 and b <= 10 and r > b and max(r, g, b) > 3 and r + g + b < 46
        if reg == "seam":
            return max(r, g, b) <= 12
        if reg == "stub":
            return r > b and r + g + b < 58
        return abs(r - g) <= 2 and abs(g - b) <= 2 and max(r, g, b) <= 14 and not (r == g == b and r > 13)
    return ok


PART_OK = {
    "pgrey": lambda r, g, b: r == g == b,
    "polive": lambda r, g, b: g > r and g > b and r > b and max(r, g, b) <= 14,
    "pwarm": lambda r, g, b: r > b and not (g > r and g > b) and max(r, g, b) - min(r, g, b) <= 4 and max(r, g, b) <= 14,
    "pcool": lambda r, g, b: b > r and max(r, g, b) - min(r, g, b) <= 3 and max(r, g, b) <= 14,
    "prb": lambda r, g, b: r == b and g < r and r - g <= 2 and max(r, g, b) <= 14,
    "stubface": lambda r, g, b: 9 <= r <= 24 and r > b and r + g + b < 58,
    "stubunder": lambda r, g, b: r > b and r <= 14,
}


def ok_part(pt, reg):
    base = ok_for(reg)
    extra = PART_OK.get(pt)

    def ok(c, p=None):
        if not base(c, p) and not pt.startswith("p"):
            return False
        if extra is None:
            return True
        return extra(*channels(c))
    return ok


def left_corner() -> None:
    pool = palette(*(load(n) for n in OTHERS))
    a = dict(FIXED)
    target_of = {p: target(p) for p in CELLS}
    for p in CELLS:
        pt = part(p)
        lv = target_of[p][1]
        if pt == "polive":
            target_of[p] = (lv - 1.5, lv + 0.5, lv - 2)
        elif pt == "pwarm":
            target_of[p] = (lv + 1, lv, lv - 1)
        elif pt == "pcool":
            target_of[p] = (lv - 1, lv, lv + 0.5)
        elif pt == "prb":
            target_of[p] = (lv, lv - 1, lv)
    used = set(FIXED.values())
    n_free = {"top": 44, "block": 150, "below": 122, "stub": 4, "stubface": 41, "stubunder": 14,
              "pgrey": 0, "polive": 17, "pwarm": 22, "pcool": 6, "prb": 6}
    stated_of = dict(WHOLE_COUNTS)
    stated_of["pgrey"] = [(c555(k, k, k), n) for k, n in {2: 1, 3: 2, 4: 4, 5: 7, 6: 7, 7: 9, 8: 6, 9: 15, 10: 13,
                                                          11: 10, 12: 11, 13: 4}.items()]
    stated_of["stubunder"] = stated_of.pop("stub")
    for pt in ("top", "block", "below", "stub", "stubface", "stubunder", "pgrey", "polive", "pwarm", "pcool",
               "prb"):
        cells = [p for p in CELLS if part(p) == pt and p not in a]
        if pt == "below":
            dark = [p for p in cells if p in DARK]
            for i, p in enumerate(sorted(dark)):
                a[p] = 0x0023 if i % 3 == 0 and sum(1 for q in a if a[q] == 0x0023 and region(q) == "below") < 11 \
                    else 0x0001 if i % 3 == 1 and sum(1 for q in a if a[q] == 0x0001) < 14 else \
                    NEAR_BLACKS[i % len(NEAR_BLACKS)]
            cells = [p for p in cells if p not in DARK]
        if not cells:
            continue
        reg = region(cells[0])
        ok = ok_part(pt, reg)
        fixed = [(c, n - sum(1 for q in CELLS if part(q) == pt and a.get(q) == c)) for c, n in stated_of.get(pt, [])]
        fixed = [(c, n) for c, n in fixed if n > 0]
        free = min(n_free.get(pt, 0), len(cells) - sum(n for _, n in fixed))
        out = quantise(cells, target_of, free, lambda c, ok=ok: ok(c), used=used - {c for c, _ in fixed},
                       fixed=fixed, prefer=pool)
        a.update(out)
        used |= set(out.values())
    seen: dict = {}     # each (colour, cell) answer worked out once

    def ok(c, p):
        k = (c, p)
        v = seen.get(k)
        if v is None:
            v = seen[k] = ok_part(part(p), region(p))(c, p) and c not in STATED and not (
                region(p) == "plaster" and part(p) != "pgrey" and channels(c)[0] == channels(c)[1] == channels(c)[2])
        return v
    of = lambda reg: [p for p in CELLS if region(p) == reg]
    stated = lambda: {p for p in CELLS if a[p] in STATED or region(p) == "plaster" and part(p) == "pgrey"}
    frozen = set(FIXED) | DARK | stated()
    limit_counts(a, of("block"), 3, STATED | set(FIXED.values()), ok, target_of, frozen)
    limit_counts(a, CELLS, 10, STATED | set(FIXED.values()), ok, target_of, frozen)
    total = lambda: len(set(a.values()))
    for _ in range(3):
        share(a, of("below"), of("block"), 48, ok, frozen)
        share(a, of("stub"), of("below"), 34, ok, frozen)
        share(a, of("top"), of("block") + of("below"), 57, ok, frozen, stop=lambda: total() <= 367)
        for reg, n in COUNTS.items():
            if reg == "seam":
                continue
            try:
                tune_counts(a, of(reg), n, None, ok, target_of, frozen=frozen, radius=2,
                            cap=3 if reg == "block" else 10)
            except ValueError as err:
                print(reg, err)
    part_cells = lambda pt: [p for p in CELLS if part(p) == pt]
    try:
        tune_counts(a, part_cells("stubface"), 43, None, ok, target_of, frozen=frozen, radius=2, cap=10)
    except ValueError as err:
        print("stub face", err)
    for _ in range(2):
        share(a, of("stub"), of("block"), 40, ok, frozen, stop=lambda: total() <= 367)
        share(a, part_cells("pwarm"), of("below"), 3, ok, frozen, stop=lambda: total() <= 367)
        for reg in ("stub", "block", "below", "top", "plaster"):
            try:
                tune_counts(a, of(reg), COUNTS[reg], None, ok, target_of, frozen=frozen | set(part_cells("stubface")),
                            radius=2, cap=3 if reg == "block" else 10)
            except ValueError as err:
                print(reg, err)
    trade_shared(a, of("stub"), of("below"), of("block") + of("top"), 34, ok, target_of, frozen)
    print("stub and below share", len({a[p] for p in of("stub")} & {a[p] for p in of("below")}))
    one_more_single(a, 202, [of(reg) for reg in ("below", "block", "top", "stub")], ok, target_of, frozen)
    grey_means(a)
    feed_joint(a)
    spread_block(a, of("block"), ok, target_of, frozen | set(JOINT_FEED))
    plaster_tints(a)
    print("regions", {reg: len({a[p] for p in of(reg)}) for reg in COUNTS})
    save("housewallleftlowercorner", a)
    cnt = Counter(a.values())
    print(len(cnt), sum(1 for v in cnt.values() if v == 1), "outside", len(set(cnt) - pool))


def trade_shared(a: dict, cells, other, third, n: int, ok, target, frozen) -> None:
    """Until `cells` and `other` share only `n` colours: the pixels of
    `cells` in a shared colour take a colour of `third` that neither holds.
    Each region keeps its number of colours; no colour comes or goes."""
    for _ in range(50):
        cnt = Counter(a.values())
        mine = {a[p] for p in cells}
        theirs = {a[p] for p in other}
        if len(mine & theirs) <= n:
            return
        best = None
        for c in mine & theirs:
            where = [p for p in cells if a[p] == c]
            if any(p in frozen for p in where):
                continue
            for d in {a[p] for p in third} - mine - theirs:
                # colours held once before and after must balance
                if (cnt[c] - len(where) == 1) - (cnt[d] == 1) != 0 or not all(ok(d, p) for p in where):
                    continue
                k = sum(sum((u - v) ** 2 for u, v in zip(channels(d), target[p])) for p in where)
                if best is None or k < best[0]:
                    best = (k, where, d)
        if best is None:
            return
        for p in best[1]:
            a[p] = best[2]


def one_more_single(a: dict, want: int, regions, ok, target, frozen) -> None:
    """Moves one pixel of a colour held twice within one region to another
    colour of that region until `want` colours are held once; the regions'
    numbers of colours and what they share stay as they are."""
    for cells in regions:
        inside = set(cells)
        for p in cells:
            cnt = Counter(a.values())
            if sum(1 for n in cnt.values() if n == 1) >= want:
                return
            c0 = a[p]
            if p in frozen or cnt[c0] != 2 or any(q not in inside for q in a if a[q] == c0):
                continue
            options = [c for c in {a[q] for q in cells} if c != c0 and cnt[c] >= 2 and cnt[c] < 10 and ok(c, p)]
            if options:
                a[p] = min(options, key=lambda c: sum((u - v) ** 2 for u, v in zip(channels(c), target[p])))


# Cells handed to browns the corner joint also holds. The joint can only hold
# browns (red >= green >= blue), and this corner's own colours outside the other
# wall pieces fall 6 cells short of the 77 the joint must share with it. Each
# source colour keeps two cells in its region and each brown is already used
# twice or more there, so no region gains or loses a colour, the colours held
# once stay as they are, and no cell the mirror compare counts moves.
JOINT_FEED = {
    (24, 17): 0x14a9,   # 0x148a, under the beam stub
    (22, 18): 0x14a9,   # 0x148a
    (25, 18): 0x1088,   # 0x148a
    (25, 19): 0x18c9,   # 0x148a
    (10, 8): 0x2a77,    # 0x329b, light mottle of the block
    (4, 15): 0x2e59,    # 0x2e58
}


def feed_joint(a: dict) -> None:
    held = Counter(a.values())
    for p, c in JOINT_FEED.items():
        assert p not in FIXED and held[a[p]] >= 3 and held[c] >= 2, (p, hex(a[p]), hex(c))
        held[a[p]] -= 1
        held[c] += 1
        a[p] = c


# The tints the plaster strip is known by. The dark band under the stub holds
# 0x04a5, 0x10e9, 0x112c and 0x1d6c, each on a tinted cell of its lightness;
# the green-tinted greys beside the post hold 0x0d28, 0x0d27 and 0x0441 (0x0ce5
# is there already). 0x10e9 leaves the stub's underside for a brown of the
# post below the block, so plaster and stub still share no colour. 0x0441 has
# red = blue, so the red = blue tint at (22, 24) turns warm; the two top cells
# take colours of their own, so the corner keeps its colours, its colours held
# once and what it shares with the other wall pictures.
PLASTER_TINTS = {
    (20, 20): 0x04a5,   # 0x10a5
    (23, 20): 0x10e9,   # 0x18e7
    (25, 20): 0x1d6c,   # 0x252a
    (22, 21): 0x112c,   # 0x14e7
    (20, 40): 0x0441,   # 0x0883
    (22, 39): 0x0d27,   # 0x10e5
    (21, 37): 0x0d28,   # 0x14e6
    (24, 19): 0x0ce8,   # 0x10e9, the stub's underside
    (22, 24): 0x1ce8,   # 0x1cc7
    (6, 1): 0x10eb,     # 0x08eb, post top
    (13, 2): 0x10ab,    # 0x08ab, post top
}


def plaster_tints(a: dict) -> None:
    for p, c in PLASTER_TINTS.items():
        assert p not in FIXED, p
        a[p] = c


WALL_PIECES = ["housewallnorth1", "wallleftcorner1", "housewallwest1", "housewallsouth1", "wall1",
               "housewallrightcorner1", "housewallrightlowercorner", "housewallleftcorner2", "housewallrightcorner2",
               "housewallleftcorner1"]


def spread_block(a: dict, cells, ok, target, frozen) -> None:
    """Moves a pixel of each colour held more than 3 times in the corner block
    to a block colour held there at most twice and at least twice in all, so
    no colour comes or goes and the colours held once stay as they are. Cells
    where the right corner's mirror holds the old or the new colour are left
    alone, so the mirror compare counts the same cells."""
    mirror = {(44 - x, y): c for (x, y), c in load("housewallrightlowercorner").items()}
    # the colours the other wall pieces hold: a moved cell stays on the same side of them
    theirs = palette(*(load(n) for n in WALL_PIECES))
    inside = Counter(a[p] for p in cells)
    held = Counter(a.values())
    for c0 in sorted(c for c, n in inside.items() if n > 3):
        while inside[c0] > 3:
            best = None
            for p in cells:
                if a[p] != c0 or p in frozen:
                    continue
                for c in inside:
                    if c == c0 or inside[c] > 2 or held[c] < 2 or held[c] >= 9 or not ok(c, p) \
                            or mirror.get(p) in (c0, c) or (c in theirs) != (c0 in theirs):
                        continue
                    k = sum((u - v) ** 2 for u, v in zip(channels(c), target[p]))
                    if best is None or k < best[0]:
                        best = (k, p, c)
            assert best is not None, hex(c0)
            _, p, c = best
            a[p] = c
            inside[c0] -= 1
            inside[c] += 1
            held[c0] -= 1
            held[c] += 1


def grey_means(a: dict) -> None:
    """Swaps exact greys of the plaster strip between cells until column 20
    averages level 4.82 and column 25 level 11.07."""
    greys = [p for p in CELLS if region(p) == "plaster" and part(p) == "pgrey" and p not in FIXED]
    lvl = lambda p: channels(a[p])[0]

    def col_mean(x):
        cs = [p for p in CELLS if p[0] == x and region(p) == "plaster" and
              channels(a[p])[0] == channels(a[p])[1] == channels(a[p])[2]]
        return sum(lvl(p) for p in cs) / len(cs), len(cs)

    for x, want in ((20, 4.82), (25, 11.07)):
        for _ in range(200):
            m, n = col_mean(x)
            if abs(m - want) < 0.005:
                break
            need = round((want - m) * n)
            if need == 0:
                break
            best = None
            for p in greys:
                if p[0] != x:
                    continue
                for q in greys:
                    if q[0] in (20, 25) or lvl(q) == lvl(p):
                        continue
                    d = lvl(q) - lvl(p)
                    if (d > 0) == (need > 0) and abs(d) <= abs(need):
                        k = abs(need - d)
                        if best is None or k < best[0]:
                            best = (k, p, q)
            if best is None:
                break
            _, p, q = best
            a[p], a[q] = a[q], a[p]


# -- the lower-right corner --------------------------------------------------------

R_MASK = parse_rows("0-4: 31..42; 5-6: 29..44; 7: 30..44; 8-16: 23..44; 17: 23..43; 18: 23..42; 19-20: 23..44; "
                    "21: 23..43; 22-24: 23..44; 25: 23..43; 26-44: 23..44")
R_CELLS = [(x, y) for y, runs in R_MASK.items() for a, b in runs for x in range(a, b + 1)]


def r_part(p) -> str:
    """The region, with the stretches that keep a rule of their own apart."""
    x, y = p
    reg = r_region(p)
    if reg == "top" and x == 42:
        return "top42"
    if reg == "below" and x == 30 and y in (30, 32, 34, 36, 37):
        return "edge30t"
    if reg == "below" and x == 30 and 29 <= y <= 41:
        return "edge30"
    if reg == "below" and x == 30:
        return "edge30lit"
    if reg == "moss":
        return ("olive", "tint", "mbrown")[MOSS_KIND[p]]
    if reg == "plaster":
        return "plaster" if p in PL_TINT else "pg23" if x == 23 else "pgseam" if x >= 28 else "pgmid"
    return reg


def r_region(p) -> str:
    x, y = p
    if y <= 4:
        return "top"
    if y <= 15 or (y == 16 and x >= 30):
        return "block"
    if x <= 29:
        return "shade" if y <= 19 else "moss" if y <= 22 else "plaster"
    return "below"


R_ROW5 = [0x0422, 0x0cca, 0x14ea, 0x1d4d, 0x1970, 0x2190, 0x2a36, 0x25f3, 0x2635, 0x2e34, 0x0ced, 0x21f4, 0x29d3,
          0x1d4e, 0x21f0, 0x0c41]
R_ROW25 = [0x318c, 0x318c, 0x318c, 0x39ce, 0x318c, 0x14a5, 0x14c6, 0x0024, 0x0023, 0x0045, 0x0045, 0x0487, 0x0486,
           0x0043, 0x08c9, 0x0023, 0x0465, 0x0466, 0x08a8, 0x0022, 0x0065]
R_FIXED = {(29 + i, 5): c for i, c in enumerate(R_ROW5)}
R_FIXED.update({(23 + i, 25): c for i, c in enumerate(R_ROW25)})
R_FIXED.update({(31, y): c for y, c in enumerate([c555(21, 14, 7), c555(20, 13, 6), c555(24, 15, 8),
                                                 c555(20, 13, 7), c555(20, 14, 7)])})
R_FIXED.update({(23, 12): 0x42da, (42, 16): 0x36fb, (30, 7): 0x3ada, (29, 6): 0x0442,
                (27, 17): 0x0023, (28, 17): 0x0001, (27, 18): 0x0022, (28, 18): 0x0001, (29, 17): 0x29f3,
                (29, 18): 0x21b2, (23, 21): 0x0d68, (30, 38): 0x318c, (30, 39): 0x294a, (30, 40): 0x2529,
                (30, 41): 0x18c6})
R_DARK = [(37, 17), (43, 17), (44, 19), (44, 20), (34, 24), (36, 44)]
R_FIXED.update({p: c for p, c in zip(R_DARK, [0x0001, 0x0001, 0x0023, 0x0022, 0x0043, 0x0c63])})
# the rest of the near-blacks lie in the dark seam of the plaster strip
R_FIXED.update({(28, 30): 0x0c42, (29, 36): 0x0c42, (28, 41): 0x0841, (29, 43): 0x0002})
PL_TINT = {(24, 27), (26, 30), (25, 33), (27, 35), (24, 38), (26, 40), (25, 42), (27, 44), (26, 23)}
MOSS = [(x, y) for y in range(20, 23) for x in range(23, 30)]
MOSS_KIND = {p: k for p, k in zip(MOSS, [0, 1, 2, 1, 0, 1, 2, 0, 0, 2, 1, 0, 1, 2, 0, 1, 2, 1, 0, 2, 1])}
R_COUNTS = {"top": 51, "block": 150, "shade": 23, "moss": 19, "plaster": 22, "below": 130}
R_STATED = {
    # the plaster's greys: light column 23, mottled columns 24..27, the dark seam
    "pg23": [(0x35ad, 6), (0x318c, 9), (0x2d6b, 5), (0x294a, 2)],
    "pgseam": [(0x1084, 7), (0x14a5, 15), (0x18c6, 9), (0x1ce7, 8)],
    "pgmid": [(0x39ce, 2), (0x35ad, 4), (0x318c, 14), (0x2d6b, 15), (0x2529, 16), (0x294a, 9), (0x2108, 12),
              (0x1ce7, 7)],
    "block": [(0x1d71, 6), (0x29f4, 6), (0x152d, 5), (0x25d3, 5), (0x25b1, 5), (0x2e15, 5)],
    "below": [(0x0ceb, 30), (0x0cca, 22), (0x110c, 19), (0x0488, 17), (0x08a8, 16), (0x08c9, 14), (0x152d, 13)],
    "top": [(0x0ceb, 3), (0x0cca, 1), (0x110c, 1)],
}


def r_target(p):
    x, y = p
    reg = r_region(p)
    n = noise(x * 5 + 3, y * 3 + 1)
    sv = smooth_noise(x * 4 + 2, y * 0.5, 1.5)
    if reg == "top":
        k = 1 + 0.25 * sv + 0.08 * n + (0.25 if x == 31 else 0) - (0.5 if x == 42 else 0)
        return (clamp(17 * k), clamp(11 * k), clamp(5.5 * k))
    if reg == "block":
        k = 1 + 0.18 * smooth_noise(x, y, 2.0) + 0.15 * n
        return (clamp(17.7 * k), clamp(12.9 * k), clamp(8 * k))
    if reg == "shade":
        return (7 + 2 * n, 4 + n, 2)
    if reg == "moss":
        v = 7 + 2 * n
        return (v - 1, v + 0.5, v - 2) if (x + y) % 3 == 0 else (v, v, v - 0.5)
    if reg == "plaster":
        if x >= 28:
            v = 5 + 1.5 * n
        elif x == 23:
            v = 11.5 + n
        else:
            v = 9.5 + 2.5 * smooth_noise(x * 3, y, 2.0) + 1.5 * n
        return (v, v, v)
    if y == 25:
        return (2.5, 1.5, 0.5)
    k = 1 + 0.35 * sv + 0.08 * n
    if x == 30:
        k += 0.5
    return (clamp(10.8 * k), clamp(6.8 * k), clamp(3.5 * k))


def r_ok(part):
    def ok(c):
        r, g, b = channels(c)
        if part == "top42":
            return max(r, g, b) <= 9 and r > g > b and r >= 6
        if part == "edge30":
            return 2 < max(r, g, b) - min(r, g, b) <= 4 and r > g > b
        if part == "edge30lit":
            return 12 <= r <= 24 and r > g > b and r + g + b < 62
        if part == "edge30t":
            return max(r, g, b) - min(r, g, b) <= 2 and not r == g == b and max(r, g, b) > 3
        if part in ("top", "block", "below", "mbrown"):
            return r > g > b and max(r, g, b) - min(r, g, b) > 2 and (part != "top" or 6 <= r <= 24) and (
                r + g + b < 62) and (part != "below" or r <= 24)
        if part == "shade":
            return r <= 14 and r > g > b and max(r, g, b) - min(r, g, b) > 2
        if part == "olive":
            return g >= r and max(r, g, b) - min(r, g, b) > 2 and max(r, g, b) > 3
        if part == "tint":
            return max(r, g, b) - min(r, g, b) <= 2 and not r == g == b and r > g and max(r, g, b) > 3
        if part == "plaster":
            return 5 <= min(r, g, b) and max(r, g, b) <= 14 and max(r, g, b) - min(r, g, b) <= 2
        return r == g == b and r <= 14
    return ok


def shift_means(a: dict, cells, means, ok, frozen, also=()) -> None:
    """Moves whole colours held only inside `cells` a step at a time until
    the region's mean channels round to the stated ones."""
    inside = set(cells) | set(also)
    cells_set = set(cells)
    for i, v in enumerate(means):
        if v is None:
            continue
        for _ in range(3000):
            miss = round(v * len(cells)) - sum(channels(a[p])[i] for p in cells)
            if miss == 0:
                break
            cnt = Counter(a.values())
            done = False
            for c0 in sorted({a[p] for p in cells}, key=lambda c: (cnt[c], c)):
                where = [p for p in a if a[p] == c0]
                here = sum(1 for p in where if p in cells_set)
                if here == 0 or here > abs(miss) or any(p in frozen or p not in inside for p in where):
                    continue
                t = list(channels(c0))
                t[i] += 1 if miss > 0 else -1
                if not 0 <= t[i] <= 31:
                    continue
                c = c555(*t)
                if c in cnt or c == 0 or not all(ok(c, p) for p in where):
                    continue
                for p in where:
                    a[p] = c
                done = True
                break
            if not done:
                break


def leave_palette(a: dict, theirs: set, n: int, ok, frozen) -> None:
    """Moves whole colours that another picture also holds to a colour next
    to them that it does not, until `n` of this picture's colours are
    theirs."""
    for c0 in sorted(set(a.values())):
        cnt = Counter(a.values())
        if len(set(cnt) & theirs) <= n:
            return
        r0, g0, b0 = channels(c0)
        where = [p for p in a if a[p] == c0]
        if c0 not in theirs or r0 == g0 == b0 or any(p in frozen for p in where):
            continue
        for d in ((1, 0, 0), (0, 1, 0), (0, 0, 1), (-1, 0, 0), (0, -1, 0), (0, 0, -1)):
            t = (r0 + d[0], g0 + d[1], b0 + d[2])
            if not all(0 <= v <= 31 for v in t):
                continue
            c = c555(*t)
            if c in cnt or c in theirs or c == 0 or not all(ok(c, p) for p in where):
                continue
            for p in where:
                a[p] = c
            break


def join_palette(a: dict, theirs: set, n: int, ok, frozen) -> None:
    """The other way round: moves whole colours to a colour next to them
    that the other picture holds, until `n` of them are theirs."""
    for c0 in sorted(set(a.values())):
        cnt = Counter(a.values())
        if len(set(cnt) & theirs) >= n:
            return
        r0, g0, b0 = channels(c0)
        where = [p for p in a if a[p] == c0]
        if c0 in theirs or any(p in frozen for p in where):
            continue
        for d in ((1, 0, 0), (0, 1, 0), (0, 0, 1), (-1, 0, 0), (0, -1, 0), (0, 0, -1)):
            t = (r0 + d[0], g0 + d[1], b0 + d[2])
            if not all(0 <= v <= 31 for v in t):
                continue
            c = c555(*t)
            if c in cnt or c not in theirs or not all(ok(c, p) for p in where):
                continue
            for p in where:
                a[p] = c
            break


def mirror_of_left() -> dict:
    return {(44 - x, y): c for (x, y), c in load("housewallleftlowercorner").items()}


def match_mirror(a: dict, other: dict, n: int, frozen) -> None:
    """Swaps the colours of two cells of one region until `n` positions hold
    the colour `other` holds there (counts stay as they are)."""
    same = lambda: sum(1 for p, c in a.items() if other.get(p) == c)
    for p in sorted(a):
        if same() == n:
            return
        want = other.get(p)
        if p in frozen or want is None or a[p] == want:
            continue
        for q in sorted(a):
            if q != p and q not in frozen and a[q] == want and r_part(q) == r_part(p) and other.get(q) != a[q] \
                    and other.get(q) != a[p]:
                a[p], a[q] = a[q], a[p]
                break


def _boxes(area):
    boxes = area if isinstance(area, list) else [area]
    inside = lambda p: any((b.get("x", [0, 44])[0] <= p[0] <= b.get("x", [0, 44])[1]) and
                           (b.get("y", [0, 44])[0] <= p[1] <= b.get("y", [0, 44])[1]) for b in boxes)
    seen: dict = {}     # each cell's answer worked out once

    def within(p):
        v = seen.get(p)
        if v is None:
            v = seen[p] = inside(p)
        return v
    return within


def spread_right(a: dict, mirror: dict, frozen, cap: int = 6, want: int = 155) -> None:
    """Spreads the corner's colours: no colour holds more than `cap` pixels of
    the corner block, and pixels move off colours held a few times until
    `want` colours are held once. A pixel only moves to a colour held at
    least twice that already lies in every counted area around it, while its
    old colour stays in each of them, and only between colours every counted
    rule and family reads alike; the area means stay within their bounds and
    the cells the mirror compare counts stay as they are. The stated figures
    are read from the manifest, never written."""
    fig = paths.stated("walls", "draw_housewallrightlowercorner")
    rules = [(_boxes(r.get("in", {})), rule(r["where"])) for r in fig["rule_counts"]]
    fams = [rule(fm["rule"]) for fm in fig["families"]]
    areas = [_boxes(r["in"]) for r in fig["rule_counts"] if "colours" in r and "in" in r]
    block = _boxes(fig["colour_sizes"][0]["in"])
    keep = set(int(c, 16) for c in fig["counts"]) | {int(c, 16) for c, _ in fig["commonest"]}
    keep |= {int(cl["colour"], 16) for cl in fig["cells"]}
    means = [(_boxes(m["in"]), "rgb".index(m["of"]), m["equals"], m["within"] * 0.8) for m in fig["means"]]
    sigs: dict = {}     # each colour's readings worked out once

    def sig(c):
        v = sigs.get(c)
        if v is None:
            v = sigs[c] = (tuple(t(c) for _, t in rules), tuple(fm(c) for fm in fams))
        return v
    held = Counter(a.values())
    inb = Counter(a[p] for p in a if block(p))

    def mean_ok(p, c, d):
        for inside, i, want_m, tol in means:
            if not inside(p):
                continue
            cells = [q for q in a if inside(q)]
            m = (sum(channels(a[q])[i] for q in cells) - channels(c)[i] + channels(d)[i]) / len(cells)
            if abs(m - want_m) > tol:
                return False
        return True

    def move(p, need_single_kept=True):
        c = a[p]
        best = None
        for d in held:
            if d == c or held[d] < 2 or d in keep or held[d] >= 12 or sig(d) != sig(c) or mirror.get(p) in (c, d):
                continue
            if block(p) and inb[d] >= cap:
                continue
            if not all(any(a[q] == d for q in a if ar(q)) and any(a[q] == c for q in a if ar(q) and q != p)
                       for ar in areas if ar(p)):
                continue
            k = sum((u - v) ** 2 for u, v in zip(channels(c), channels(d)))
            if k > 12:
                continue
            if (best is None or k < best[0]) and mean_ok(p, c, d):
                best = (k, d)
        if best is None:
            return False
        d = best[1]
        a[p] = d
        held[c] -= 1
        held[d] += 1
        if block(p):
            inb[c] -= 1
            inb[d] += 1
        return True

    for c in sorted(c for c, n in inb.items() if n > cap):
        for p in sorted(q for q in a if a[q] == c and block(q) and q not in frozen):
            if inb[c] > cap:
                move(p)
    for n in range(2, 6):
        for c in sorted(c for c, k in held.items() if k == n and c not in keep):
            if sum(1 for k in held.values() if k == 1) >= want:
                return
            cells = sorted(q for q in a if a[q] == c)
            if any(q in frozen for q in cells):
                continue
            snapshot = dict(a), Counter(held), Counter(inb)
            if not all(move(p) for p in cells[1:]):
                a.clear()
                a.update(snapshot[0])
                held.clear()
                held.update(snapshot[1])
                inb.clear()
                inb.update(snapshot[2])


R_MEANS = {"top": (17.0, None, None), "block": (17.7, 12.9, 8.0), "below": (10.8, 6.8, 3.5)}


# The right corner block's commonest colours are 0x1d71 and 0x29f4 (6 cells
# each), then 0x152d, 0x25d3, 0x25b1 and 0x2e15 (5 each). The other colours
# that reached 5 or 6 cells hand cells to near block colours held at most 3
# times there and twice or more in all, and a few cells more move to keep the
# block's mean channels; cells where the left corner's mirror holds the old
# or the new colour stay, so the mirror compare counts the same cells.
BLOCK_THINNING = {
    (30, 6): 0x21b5, (40, 10): 0x21f6,    # 0x2a15
    (37, 8): 0x1db2, (38, 6): 0x1db2,     # 0x1db1
    (31, 11): 0x1d6d, (42, 7): 0x1d50,    # 0x1d70
    (36, 12): 0x2193, (37, 15): 0x1d91,   # 0x25f1
    (36, 9): 0x21d5, (43, 15): 0x2193,    # 0x29f2
    (29, 14): 0x2194, (41, 14): 0x2194,   # 0x25d4
    (40, 14): 0x21f6,                     # 0x2615
    (25, 8): 0x212c,                      # 0x18ee
    (30, 12): 0x212c,                     # 0x190c
    (26, 14): 0x1d50,                     # 0x1970
    (38, 10): 0x214b,                     # 0x1d50
}


def right_corner() -> None:
    pool = palette(*(load(n) for n in ("housewallnorth1",)))
    tgt = {p: r_target(p) for p in R_CELLS}
    for p in R_CELLS:
        if r_part(p) == "olive":
            tgt[p] = (6, 8.5, 4.5)
        elif r_part(p) == "tint":
            v = tgt[p][0]
            tgt[p] = (v + 1, v, v)
        elif r_part(p) == "mbrown":
            tgt[p] = (9, 6, 3)
        elif r_part(p) in ("edge30", "edge30t"):
            tgt[p] = (11, 9, 8)
        elif r_part(p) == "edge30lit":
            tgt[p] = (17, 11, 6)
    parts = ["top", "top42", "block", "shade", "olive", "tint", "mbrown", "pg23", "pgseam", "pgmid", "plaster",
             "edge30", "edge30t", "edge30lit", "below"]
    n_free = {"top": 36, "top42": 4, "block": 135, "shade": 12, "olive": 7, "tint": 6, "mbrown": 6, "plaster": 7,
              "pg23": 0, "pgseam": 0, "pgmid": 0, "edge30": 4, "edge30t": 3, "edge30lit": 8, "below": 90}
    greys = {"plaster": [(c555(k, k, k), n) for k, n in ((13, 0), (14, 2))]}
    for _round in range(4):
        a = dict(R_FIXED)
        used = set(R_FIXED.values())
        for part in parts:
            cells = [p for p in R_CELLS if r_part(p) == part and p not in a]
            if part == "plaster":
                # the grey columns: light column 23 and the dark seam take their greys from the stated counts
                for p in [q for q in R_CELLS if r_region(q) == "plaster" and r_part(q) != "plaster" and q not in a]:
                    pass
            fixed = [(c, n - sum(1 for q in R_CELLS if r_part(q) == part and a.get(q) == c))
                     for c, n in R_STATED.get(part, [])] if cells else []
            fixed = [(c, n) for c, n in fixed if n > 0]
            ok = r_ok(part)
            out = quantise(cells, tgt, min(n_free[part], max(0, len(cells) - sum(n for _, n in fixed))),
                           lambda c, ok=ok: ok(c), used=used - {c for c, _ in fixed}, fixed=fixed, prefer=pool)
            a.update(out)
            used |= set(out.values())
        # the grey columns of the plaster strip
        cells = [p for p in R_CELLS if r_part(p) in ("plaster_l",)]
        for reg, m in R_MEANS.items():
            cells = [p for p in R_CELLS if r_region(p) == reg and p not in R_FIXED]
            for i, v in enumerate(m):
                if v is None or not cells:
                    continue
                allc = [p for p in R_CELLS if r_region(p) == reg]
                miss = v * len(allc) - sum(channels(a[p])[i] for p in allc)
                for p in cells:
                    t = list(tgt[p])
                    t[i] = clamp(t[i] + miss / len(cells) * 0.8)
                    tgt[p] = tuple(t)
    stated = {c for lst in R_STATED.values() for c, _ in lst}
    okp = lambda c, p: r_ok(r_part(p))(c) and c not in stated
    frozen = set(R_FIXED) | {p for p in R_CELLS if a[p] in stated}
    of = lambda reg: [p for p in R_CELLS if r_region(p) == reg]
    total = lambda: len(set(a.values()))
    for _ in range(3):
        share(a, of("top"), of("block") + of("below"), 51, okp, frozen, stop=lambda: total() <= 300)
        share(a, of("below"), of("block"), 21, okp, frozen, stop=lambda: total() <= 300)
        share(a, of("shade"), of("below") + of("block"), 23, okp, frozen, stop=lambda: total() <= 300)
        share(a, of("below"), of("block"), 60, okp, frozen, stop=lambda: total() <= 300)
        part_cells = lambda *ps: [p for p in R_CELLS if r_part(p) in ps]
        share(a, part_cells("plaster"), part_cells("tint", "edge30t"), 1, okp, frozen)
        for reg, n in R_COUNTS.items():
            try:
                tune_counts(a, of(reg), n, None, okp, tgt, frozen=frozen, radius=2)
            except ValueError as err:
                print(reg, err)
    north = palette(load("housewallnorth1"))
    for _ in range(2):
        for reg in ("top", "below", "block"):
            shift_means(a, of(reg), R_MEANS[reg], okp, frozen, also=of("block") if reg != "block" else ())
        leave_palette(a, north, 146, okp, frozen)
        join_palette(a, north, 146, okp, frozen)
    match_mirror(a, mirror_of_left(), 9, frozen)
    spread_right(a, mirror_of_left(), frozen)
    a.update(BLOCK_THINNING)
    print("right regions", {reg: len({a[p] for p in of(reg)}) for reg in R_COUNTS}, total())
    save("housewallrightlowercorner", a)


def repaint() -> None:
    """The left corner first: the right one matches its mirror."""
    left_corner()
    right_corner()

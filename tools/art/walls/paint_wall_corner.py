"""Paints the upper-right corner piece draw_housewallrightcorner1 and
derives the upper-left one, draw_housewallleftcorner1, from it.

The beam of the top wall comes in from the left and ends against a square
corner block at the top right; the east post goes down from the block;
dark grey plaster fills the space under the beam, darkening into the
post's shadow; a one-pixel edge column of pale and blue-grey tones runs
down the left side.

The left piece is this one turned left to right row by row: most rows
mirror about column 22 (x -> 44 - x), eleven rows one column further
(x -> 43 - x), and in rows 19, 20 and 45 one small pair of cells sits
two columns left of its mirror place.

Run: cd tools && /usr/bin/python3 -m art paint_wall_corner
"""
from __future__ import annotations

import math
from collections import Counter

from ..kit.grain import noise, smooth_noise
from ..kit.bgr555 import brightness, channels, neutral, red
from ..kit.pixart import Canvas, parse_rows, rect
from .wall_common import clamp, quantise, rank_fill
from ..kit.solve import TermFit
from .wall_palette import fix_sums, merge_slots
from ..kit import paths

W, H = 45, 51
MASK = parse_rows("0: 0 and 22..26; 1-3: 0 and 20..37; 4: 0 and 8..39; 5-14: 0..39; 15: 0..38; 16: 0..39; "
                  "17: 0..38; 18: 0..18 and 21..37; 19-20: 0..21 and 24..38; 21: 0..37; 22: 0..38; 23-24: 0..37; "
                  "25-26: 0..38; 27-30: 0..37; 31: 0..36; 32-39: 0..37; 40: 0..36; 41: 0..17 and 20..36; "
                  "42: 0..14 and 17..36; 43-44: 0..36; 45: 0..17 and 20..36; 46-47: 0..36; 48: 0..18 and 21..36; "
                  "49-50: 0..35")
CELLS = [(x, y) for y, runs in MASK.items() for a, b in runs for x in range(a, b + 1)]
SHIFTED_ROWS = (15, 17, 18, 21, 23, 24, 31, 40, 41, 49, 50)
LAST = {y: max(b for _, b in runs) for y, runs in MASK.items()}

# -- cells fixed by the figures ----------------------------------------------------

EDGE_TOP = [0x2d6c, 0x35cf, 0x2d8e, 0x31f0, 0x39ef, 0x35cf, 0x35ae, 0x39ad, 0x2d6d, 0x292a]
EDGE_LOW = "ABACABDACA BACBABDACB AEBACBFABCB"   # rows 20..50, the blue-greys below
EDGE_KEY = {"A": 0x356a, "B": 0x3569, "C": 0x398a, "D": 0x3169, "E": 0x2d28, "F": 0x3149}
ROW18 = {0: 0x2929, 1: 0x0cc8, 2: 0x0ca8, 3: 0x0cc8, 4: 0x0ca8, 5: 0x0ca7, 6: 0x0ca8, 7: 0x0ca8, 8: 0x08a7,
         9: 0x0887, 10: 0x0465, 11: 0x0443, 12: 0x0444, 13: 0x0422, 14: 0x0022, 15: 0x0442, 16: 0x0442,
         17: 0x0421, 18: 0x0421, 21: 0x0001, 22: 0x0022, 23: 0x1571, 24: 0x1530, 25: 0x1573, 26: 0x10ed,
         27: 0x1972, 28: 0x1dd5, 29: 0x19b4, 30: 0x19b3, 31: 0x1df5, 32: 0x1550, 33: 0x10eb, 34: 0x1570,
         35: 0x112f, 36: 0x0ccc, 37: 0x08aa}
ROW30 = {0: 0x3569, 1: 0x294a, 2: 0x294a, 3: 0x2529, 4: 0x2108, 5: 0x18c6, 6: 0x18c6, 7: 0x18c6, 8: 0x2108,
         9: 0x14a5, 10: 0x14a5, 11: 0x18c6, 12: 0x18c6, 13: 0x1084, 14: 0x0c63, 15: 0x0442, 16: 0x0c63,
         17: 0x1084, 18: 0x0c63, 19: 0x0421, 20: 0x0001, 21: 0x0465, 22: 0x0043, 23: 0x0044, 24: 0x08a8,
         25: 0x0488, 26: 0x1551, 27: 0x08ab, 28: 0x1db2, 29: 0x08cb, 30: 0x1992, 31: 0x110c, 32: 0x154e,
         33: 0x19b5, 34: 0x2e78, 35: 0x1972, 36: 0x32b9, 37: 0x0443}


def edge_column() -> list[int]:
    low = [EDGE_KEY[ch] for ch in EDGE_LOW if ch != " "]
    col = [0x20e5] * 5 + EDGE_TOP + [0x294a] * 3 + [0x2929, 0x2d4a] + low
    assert len(col) == 51 and col[30] == 0x3569
    return col


def fixed_cells() -> dict:
    f = {(0, y): c for y, c in enumerate(edge_column())}
    f.update({(22, 0): 0x0443, (23, 0): 0x0885, (24, 0): 0x0885, (25, 0): 0x0c86, (26, 0): 0x0c86})
    f[(34, 3)] = 0x4afb
    f.update({(8, 4): 0x0842, (9, 4): 0x1084, (10, 4): 0x1ce7, (11, 4): 0x14e9, (19, 4): 0x0467})
    f.update({(x, 18): c for x, c in ROW18.items()})
    f.update({(x, 30): c for x, c in ROW30.items()})
    for y in (19, 20):
        f[(20, y)], f[(21, y)] = 0x0044, 0x0023
    f[(17, 45)] = 0x0421
    f[(20, 1)], f[(20, 3)], f[(39, 4)] = 0x0443, 0x0422, 0x0443
    return f


# -- regions ------------------------------------------------------------------------------

DARK_EXT = {(23, y) for y in [22] + list(range(25, 40)) + list(range(42, 49))} | \
    {(24, y) for y in range(30, 35)} | {(25, 30), (25, 32)}
NB_OUTLINE_ROWS = [17, 25, 26] + list(range(29, 42))
PLASTER_NB = [(19, 39), (19, 40), (19, 43), (19, 49), (18, 50), (19, 50)]


def region(p) -> str:
    x, y = p
    if x == 0:
        return "edge"
    if x >= 20 and y <= 16:
        if y == 0:
            return "b_nub"
        if y >= 15:
            return "b_bottom"
        if x == 20:
            return "b_out_l"
        if x == 39:
            return "b_out_r"
        return "b_face"
    if x <= 19 and 4 <= y <= 18:
        return {4: "e_top", 18: "e_under"}.get(y, "e_face" if y <= 13 else "e_lower")
    if x >= 20:
        if x <= 22:
            return "p_shadow"
        if p in DARK_EXT:
            return "p_dark"
        if x == LAST[y] and y <= 41:
            return "p_outline"
        if x == LAST[y]:
            return "p_end"
        return "p_wood"
    return "plaster"


BLOCK = ("b_nub", "b_bottom", "b_out_l", "b_out_r", "b_face")
BEAM = ("e_top", "e_under", "e_face", "e_lower")
POST = ("p_shadow", "p_dark", "p_outline", "p_end", "p_wood")
WOOD = ("p_dark", "p_outline", "p_end", "p_wood")

# named colours of each region with their cells (fixed cells included)
NAMED = {
    "b_out_l": {0x0444: 4, 0x0443: 1, 0x0422: 1},
    "b_face": {0x1972: 11, 0x1db3: 10, 0x21d4: 9, 0x1d93: 9, 0x21b3: 8, 0x4afb: 1, 0x1551: 4, 0x0ceb: 2, 0x110c: 1},
    "b_out_r": {0x0443: 1, 0x0487: 1},
    "b_bottom": {0x0022: 6, 0x0001: 3, 0x0023: 3, 0x0043: 2, 0x0021: 2, 0x0002: 1, 0x0041: 2,
                 0x0044: 2, 0x0487: 4, 0x0ced: 1, 0x0ceb: 2},
    "e_face": {0x1972: 4, 0x1db3: 3, 0x1551: 3, 0x110c: 5, 0x0ceb: 3},
    "e_lower": {0x0022: 6, 0x110c: 5, 0x0465: 3, 0x0044: 3, 0x0487: 4, 0x0ceb: 4, 0x0001: 2, 0x0023: 1,
                0x0021: 1, 0x0401: 3},
    "p_shadow": {0x0001: 18, 0x0465: 16, 0x0022: 15, 0x0023: 13, 0x0044: 11, 0x0043: 10, 0x0021: 7, 0x0443: 1,
                 0x0442: 1, 0x0422: 1, 0x0002: 1, 0x0487: 1, 0x0466: 1, 0x0445: 1, 0x0864: 1},
    "p_dark": {0x0465: 3, 0x0044: 3, 0x0487: 6, 0x0021: 1, 0x0443: 1, 0x0422: 1, 0x0002: 1, 0x0466: 1,
               0x0864: 1, 0x08a8: 1, 0x0488: 1},
    "p_outline": {0x0001: 5, 0x0022: 3, 0x0023: 3, 0x0043: 2, 0x0421: 2, 0x0487: 2, 0x08aa: 1, 0x0443: 1},
    "p_wood": {0x1571: 12, 0x1551: 10, 0x0cca: 10, 0x110e: 9, 0x1552: 9, 0x19b4: 9, 0x112f: 9, 0x1972: 6,
               0x110c: 6, 0x0ceb: 6, 0x1db3: 4},
    "plaster": {0x1084: 106, 0x14a5: 76, 0x0c63: 71, 0x18c6: 63, 0x0842: 57, 0x0421: 42, 0x1ce7: 33, 0x2108: 32,
                0x2529: 30, 0x294a: 27, 0x2d6b: 10, 0x0022: 2, 0x0001: 2, 0x0021: 1, 0x0043: 1, 0x0442: 2},
}
# colours of each region that are not named: how many
FREE = {"b_out_l": 6, "b_out_r": 6, "b_bottom": 9, "b_face": 100, "e_top": 5, "e_face": 60, "e_lower": 30,
        "p_dark": 5, "p_outline": 6, "p_end": 7}
# plaster tints: (family, colours, cells)
TINTS = [("tgrey", 10, 18), ("olive", 8, 9), ("brown", 17, 19)]
WHOLE = {0x1084: 107, 0x14a5: 76, 0x0c63: 71, 0x18c6: 63, 0x0842: 58, 0x0421: 46, 0x1ce7: 34, 0x0022: 33,
         0x2108: 32, 0x0465: 23, 0x1972: 21, 0x0044: 19, 0x0487: 18, 0x1db3: 17, 0x1551: 17, 0x0ceb: 17,
         0x110c: 17, 0x0001: 30, 0x0023: 20, 0x0043: 15, 0x0021: 12, 0x294a: 30, 0x2529: 30, 0x2d6b: 10,
         0x1907: 2, 0x356a: 11, 0x3569: 10, 0x398a: 6, 0x20e5: 5, 0x3169: 2, 0x2d28: 1, 0x3149: 1}


# -- colour families --------------------------------------------------------------------

def family(c: int) -> str:
    r, g, b = channels(c)
    if max(r, g, b) <= 3:
        return "near-black"
    if max(r, g, b) - min(r, g, b) <= 1:
        return "grey"
    if b > r:
        return "blue-grey"
    if g > r:
        return "olive"
    return "brown"


def wood_ok(c: int) -> bool:
    r, g, b = channels(c)
    return family(c) == "brown" and 4 <= r <= 27 and 2 <= g <= 23 and b <= 18 and r > b and r >= g >= b


RULES = {
    "b_out_l": lambda c: wood_ok(c) and red(c) <= 9,
    "b_out_r": lambda c: wood_ok(c) and red(c) <= 9,
    "b_bottom": lambda c: wood_ok(c) and brightness(c) <= 22,
    "b_face": lambda c: wood_ok(c) and red(c) >= 9 and brightness(c) < 68,
    "e_top": lambda c: wood_ok(c) and red(c) <= 9,
    "e_face": lambda c: wood_ok(c) and brightness(c) < 60,
    "e_lower": lambda c: wood_ok(c) and red(c) <= 13,
    "p_dark": lambda c: wood_ok(c) and red(c) <= 8,
    "p_outline": lambda c: wood_ok(c) and red(c) <= 10,
    "p_end": lambda c: wood_ok(c) and red(c) >= 12 and brightness(c) < 60,
    "p_wood": lambda c: wood_ok(c) and red(c) >= 9 and brightness(c) < 60,
    "tgrey": lambda c: family(c) == "grey" and not neutral(c)
    and channels(c)[0] >= channels(c)[2] and 4 <= max(channels(c)) <= 12 and min(channels(c)) >= 3,
    "olive": lambda c: family(c) == "olive" and 5 <= channels(c)[0] <= 9 and 6 <= channels(c)[1] <= 10
    and 4 <= channels(c)[2] <= 8 and channels(c)[0] >= channels(c)[2],
    "brown": lambda c: family(c) == "brown" and max(channels(c)) <= 12 and max(channels(c)) - min(channels(c)) <= 3,
}


# -- the look -------------------------------------------------------------------------------

def wood(r: float, dg: float = 0.0):
    r = clamp(r, 1, 27)
    return (r, clamp(r * (0.50 + 0.012 * r) + dg, 0, 23), clamp(r * (0.20 + 0.013 * r), 0, 18))


def target(p):
    x, y = p
    reg = region(p)
    n = noise(x, y)
    if reg == "b_face":
        # light mottled tan, lit from the top left, a bevel at the bottom right
        v = 18.4 + 2.2 * smooth_noise(x, y, 2.2) + 0.9 * n - 0.10 * (x - 29) - 0.12 * (y - 7)
        if x >= 37 or y >= 13:
            v -= 2.0
        if x <= 22 or y <= 2:
            v += 1.2
        return wood(v, 0.5 * noise(x + 5, y))
    if reg in ("b_out_l", "b_out_r"):
        return wood(6.5 + 1.5 * n)
    if reg == "b_bottom":
        return (1.5 + 0.8 * n, 1.0, 0.5) if x <= 28 else wood(5.0 + 1.5 * n)
    if reg == "e_top":
        return wood(9 - 0.3 * (x - 11))
    if reg == "e_face":
        # light at the left end, darkening towards the block; horizontal grain
        t = (x - 1) / 18
        v = 21.8 - 15.0 * t ** 0.95 + 2.0 * smooth_noise(x * 0.25 + y * 5.3, y * 2.1, 1.4) + 0.6 * n
        v += {5: 0.8, 6: 1.0, 7: 0.5, 12: -0.8, 13: -1.2}.get(y, 0.0)
        return wood(v)
    if reg == "e_lower":
        v = 10.5 - 1.2 * (y - 14) - 0.45 * x + 1.4 * n
        return wood(v) if v > 3.5 else (2.0 + 0.5 * n, 1.0, 0.5)
    if reg == "p_shadow":
        if x == 21 and 22 <= y <= 39:
            return channels(0x0465)
        return (2.5 + n, 1.2, 0.5)
    if reg == "p_dark":
        return wood(5.5 + 1.5 * n)
    if reg == "p_outline":
        return wood(4.5 + n) if y not in NB_OUTLINE_ROWS else (1.5, 1.0, 0.5)
    # the post: vertical grain, light streaks, the end columns lit
    grain = 2.6 * smooth_noise(x * 1.3, y * 0.18 + x * 7.7, 1.3) + 0.8 * n
    if reg in ("p_wood", "p_end"):
        v = 15.2 + grain - (1.5 if x == 23 else 0) + (2.6 if x in (26, 27, 31, 35) else 0)
        return wood(v)
    # plaster: dark grey, darker towards the post, mottled; tints under the beam
    t = (x - 1) / 18
    lv = 10.2 - 6.6 * t - 2.2 * t ** 3 + 1.1 * smooth_noise(x * 1.1, y * 0.9, 2.3) + 0.5 * n
    if y <= 22:
        lv -= 0.8
    return (lv, lv, lv)


# -- painting ---------------------------------------------------------------------------------

def tint_cells() -> dict:
    """The plaster's tinted cells and their kind: near-blacks beside the
    post, browns and olives under the beam at its left end, the rest
    scattered."""
    out = {p: "nb" for p in PLASTER_NB}
    out[(15, 30)] = "nb"
    out[(17, 48)] = "nb"
    under = [(x, y) for y in (19, 20, 21) for x in range(1, 8)]
    kinds = ["brown"] * 12 + ["olive"] * 5 + ["tgrey"] * 4
    for p, k in zip(under, kinds):
        out[p] = k
    more = [(9, 19), (12, 19), (14, 20), (10, 22), (14, 22), (7, 23)]
    for p, k in zip(more, ["brown", "tgrey", "brown", "brown", "tgrey", "olive"]):
        out[p] = k
    # 21 + 6 = 27 under the beam; 19 more scattered down the wall
    rest = {"brown": 19 - 15, "olive": 9 - 6, "tgrey": 18 - 6}
    scatter = sorted((p for p in CELLS if region(p) == "plaster" and p[1] >= 24 and p not in out
                      and p[0] <= 6 and p[1] != 30), key=lambda p: noise(p[0] * 7, p[1] * 3))
    i = 0
    for k, n in rest.items():
        for p in scatter[i:i + n]:
            out[p] = k
        i += n
    return out


def palette_start(fixed: dict) -> dict:
    tgt = {p: target(p) for p in CELLS}
    colour = dict(fixed)
    used = set(WHOLE) | {c for v in NAMED.values() for c in v} | set(fixed.values())
    by_region: dict = {}
    for p in CELLS:
        by_region.setdefault(region(p), []).append(p)
    tints = tint_cells()
    for reg, cells in by_region.items():
        if reg in ("edge", "b_nub", "e_under"):
            continue
        free_cells = [p for p in cells if p not in fixed]
        named = dict(NAMED.get(reg, {}))
        for p in cells:   # fixed cells count towards their colour's cells
            if p in fixed and fixed[p] in named:
                named[fixed[p]] -= 1
        if reg == "plaster":
            tinted = [p for p in free_cells if p in tints]
            nb = {c: n for c, n in named.items() if max(channels(c)) <= 3 and channels(c) != (
                channels(c)[0],) * 3}
            for kind, n_col, n_cells in TINTS:
                cells_k = [p for p in tinted if tints[p] == kind]
                assert len(cells_k) == n_cells, (kind, len(cells_k))
                fixed_k = {"olive": [(0x1907, 2), (0x10c5, 1), (0x2149, 1), (0x1528, 1)],
                           "tgrey": [(0x0c64, 1)]}.get(kind, [])
                got = quantise(cells_k, tgt_tint(kind, cells_k), n_col - len(fixed_k), RULES[kind], used=used,
                               fixed=fixed_k)
                colour.update(got)
                used |= set(got.values())
            nbc = [p for p in tinted if tints[p] == "nb"]
            colour.update(rank_fill(nbc, lambda p: p[1] * 50 + p[0], list(nb.items())))
            greys = [p for p in free_cells if p not in tints]
            named_greys = [(c, n) for c, n in named.items() if c not in nb]
            colour.update(rank_fill(greys, lambda p: tgt[p][0] + 0.01 * noise(p[0], p[1]), named_greys))
            continue
        named_list = [(c, n) for c, n in named.items() if n > 0]
        if reg == "p_wood":
            n_free = 0   # filled below from what the post still needs
            n_free = 179 - post_named_colours() - sum(FREE.get(r, 0) for r in WOOD if r != "p_wood")
        else:
            n_free = FREE.get(reg, 0)
        key = lambda p: tgt[p][0]  # noqa: E731
        got = quantise(free_cells, tgt, n_free, RULES.get(reg), used=used, fixed=named_list, key=key)
        colour.update(got)
        used |= set(got.values())
    return colour


def post_named_colours() -> int:
    named = set()
    for r in WOOD:
        named |= set(NAMED.get(r, {}))
    named |= {ROW18[x] for x in range(23, 38)} | {ROW30[x] for x in range(23, 38)}
    return len(named)


def tgt_tint(kind: str, cells) -> dict:
    out = {}
    for (x, y) in cells:
        v = 8.5 - 0.25 * x + noise(x, y)
        if kind == "olive":
            out[(x, y)] = (v - 0.8, v + 0.6, v - 1.6)
        elif kind == "brown":
            out[(x, y)] = (v + 1.2, v, v - 1.2)
        else:
            out[(x, y)] = (v + 0.4, v, v - 0.2)
    return out


VENN = {frozenset({"block", "beam", "post"}): 55, frozenset({"block", "beam"}): 19,
        frozenset({"block", "post"}): 47, frozenset({"beam", "post"}): 21, frozenset({"block"}): 24,
        frozenset({"beam"}): 28, frozenset({"post"}): 58}


def part(reg: str) -> str | None:
    return "block" if reg in BLOCK else "beam" if reg in BEAM else "post" if reg in POST else None


def tune(colour: dict, fixed: dict) -> dict:
    """Gives the free colours of block, beam and post their identities so
    that the three share exactly the stated numbers of colours, then
    moves whole colours a step to bring the means of the block's face,
    the beam's lit face and the post's wood to their figures."""
    frozen = set(WHOLE) | {c for v in NAMED.values() for c in v} | set(fixed.values())
    tgt = {p: target(p) for p in CELLS}
    presence: dict = {}
    for p, c in colour.items():
        if part(region(p)) and c in frozen:
            presence.setdefault(c, set()).add(part(region(p)))
    need = dict(VENN)
    for c, parts in presence.items():
        need[frozenset(parts)] -= 1
    slots = []
    by = {}
    for p, c in colour.items():
        reg = region(p)
        if part(reg) and c not in frozen:
            by.setdefault((reg, c), []).append(p)
    for (reg, c), cells in by.items():
        t = tuple(sum(tgt[p][k] for p in cells) / len(cells) for k in range(3))
        slots.append((part(reg), cells, t, RULES[reg]))
    have = Counter(s[0] for s in slots)
    for name in ("block", "beam", "post"):
        want = sum(n for k, n in need.items() if name in k)
        assert have[name] == want, (name, have[name], want, need)
    used = {c for p, c in colour.items() if not part(region(p))} | frozen
    out = dict(colour)
    order = [frozenset(k) for k in (("block", "beam", "post"), ("beam", "post"), ("block", "beam"), ("block", "post"))]
    out.update(merge_slots(slots, need, used, radius=5, order=order))
    sums = [(set(p for p in CELLS if region(p) == "b_face"), red, 4524, 4525),
            (set(p for p in CELLS if region(p) == "e_face"), red, 2491, 2492),
            (set(p for p in CELLS if 23 <= p[0] <= 38 and region(p) in WOOD), red, 7388, 7392)]
    ok_cell = lambda p, c: RULES[region(p)](c) if region(p) in RULES else False  # noqa: E731
    done = fix_sums(out, sums, ok_cell, frozen=frozen | {c for p, c in out.items() if not part(region(p))})
    print("sums", done, [sum(fn(out[p]) for p in cells) for cells, fn, lo, hi in sums])
    return out


def fit(colour: dict, fixed: dict) -> dict:
    tgt = {p: target(p) for p in CELLS}
    tints = tint_cells()
    groups = {}
    for p in CELLS:
        if p not in fixed:
            groups.setdefault(region(p) + ("_tint" if p in tints else ""), []).append(p)
    f = TermFit(colour, list(groups.values()), seed=7)
    nb = lambda c: max(channels(c)) <= 3  # noqa: E731
    f.add_sum([(LAST[y], y) for y in NB_OUTLINE_ROWS if (LAST[y], y) not in fixed], lambda c: 1 if nb(c) else 0,
              15, 15, 20, "outline near-blacks")
    isgrey_fam = lambda c: family(c) == "grey"  # noqa: E731
    exact = lambda c: channels(c)[0] == channels(c)[1] == channels(c)[2]  # noqa: E731
    # plaster: mean level of the exact greys in four columns
    for x, lo, hi in ((1, 10.0, 10.0), (8, 5.025, 5.035), (14, 3.065, 3.075), (19, 1.5, 1.5)):
        cells = [(x, y) for y in range(19, 51) if (x, y) in tgt and region((x, y)) == "plaster"]
        n_grey = sum(1 for p in cells if exact(colour[p]))
        assert math.floor(hi * n_grey + 0.005 * n_grey) >= math.ceil(lo * n_grey - 0.005 * n_grey), (x, n_grey)
        f.add_sum(cells, lambda c: red(c) if exact(c) else 0, lo * n_grey - 0.2, hi * n_grey + 0.2, 20,
                  f"column {x}")
    # the last grey of each plaster row lies in a stated range of columns
    for y in range(20, 51):
        if y in range(20, 33):
            a, b = (16, 18) if y in SHIFTED_ROWS else (17, 19)
        elif y in range(33, 38):
            a, b = 13, 15
        elif y in range(38, 41):
            a, b = (7, 8) if y in SHIFTED_ROWS else (8, 9)
        else:
            a, b = (10, 13) if y in SHIFTED_ROWS else (11, 14)
        beyond = [(x, y) for x in range(b + 1, 20) if (x, y) in tgt]
        within = [(x, y) for x in range(a, b + 1) if (x, y) in tgt]
        f.add_sum(beyond, lambda c: 1 if isgrey_fam(c) else 0, 0, 0, 20, f"beyond {y}")
        f.add_sum(within, lambda c: 1 if isgrey_fam(c) else 0, 1, 99, 20, f"within {y}")
    # beam face: the mean red of its first and last columns
    f.add_sum([(1, y) for y in range(5, 14)], red, 182, 182, 20, "beam column 1")
    f.add_sum([(19, y) for y in range(5, 14)], red, 69, 69, 20, "beam column 19")
    # near-blacks under the beam and at the joint with the block
    window = [(x, y) for y in range(13, 19) for x in (range(11, 28) if y in SHIFTED_ROWS else range(12, 29))
              if (x, y) in tgt]
    f.add_sum(window, lambda c: 1 if max(channels(c)) <= 3 else 0, 39, 39, 20, "joint near-blacks")
    # the left piece against this one under a plain mirror: equal cells in
    # the shifted rows are equal neighbours here
    pairs = []
    for y in SHIFTED_ROWS:
        for x in range(45):
            a, b = (43 - x, y), (44 - x, y)
            if a in tgt and b in tgt:
                pairs.append((a, b))
    f.add_pairs(pairs, lambda a, b: a == b, MIRROR_SAME, MIRROR_SAME, 20, "mirror same")

    def cost(p, c):
        r, g, b = channels(c)
        t = tgt[p]
        return 0.3 * ((r - t[0]) ** 2 + (g - t[1]) ** 2 + (b - t[2]) ** 2)
    f.cost = cost
    for _ in range(5):
        f.run(150000, t0=3.0, t1=0.01)
        v = f.violations()
        print("fit", round(f.total()), len(v), v[:6])
        if not v:
            break
    else:
        raise SystemExit("corner: figures not met")
    return f.col


MIRROR_SAME = None   # set in main from the masks


def mirror_same_target() -> int:
    """Equal neighbours the shifted rows must hold so that the left piece
    matches this one in 1493 cells under a plain mirror: every plainly
    mirrored cell of the other rows matches, the moved pairs meet gaps."""
    moved = {(20, 19), (21, 19), (20, 20), (21, 20), (17, 45)}
    plain = sum(1 for p in CELLS if p[1] not in SHIFTED_ROWS and p not in moved)
    return 1493 - plain


def derive_left(cv: Canvas) -> Canvas:
    """The upper-left corner piece: this picture turned left to right, row
    by row."""
    out = Canvas(W, H)
    for (x, y), c in cv.px.items():
        if y in SHIFTED_ROWS:
            out.set(43 - x, y, c)
        elif (y in (19, 20) and x in (20, 21)) or (y == 45 and x == 17):
            out.set(42 - x, y, c)
        else:
            out.set(44 - x, y, c)
    return out


# The tinted greys under the beam include 0x212a and 0x2149: each trades
# places with a tinted grey of its lightness from the top rows of the plaster,
# so every count stays and the upper-left corner follows by its mirror.
UNDER_BEAM_TINTS = [((2, 39), (1, 19)), ((4, 39), (2, 19))]


def paint() -> tuple[Canvas, Canvas]:
    global MIRROR_SAME
    MIRROR_SAME = mirror_same_target()
    fixed = fixed_cells()
    colour = palette_start(fixed)
    colour = tune(colour, fixed)
    colour = fit(colour, fixed)
    for a, b in UNDER_BEAM_TINTS:
        colour[a], colour[b] = colour[b], colour[a]
    cv = Canvas(W, H)
    for p in CELLS:
        cv.set(p[0], p[1], colour.get(p, fixed.get(p)))
    return cv, derive_left(cv)


def repaint() -> None:
    right, left = paint()
    right.save(paths.target("walls", "housewallrightcorner1.png"))
    left.save(paths.target("walls", "housewallleftcorner1.png"))


RIGHT, LEFT = "draw_housewallrightcorner1", "draw_housewallleftcorner1"
B_RECT, E_RECT, P_RECT, L_RECT = rect(20, 39, 0, 16), rect(1, 19, 4, 18), rect(20, 38, 17, 50), rect(1, 19, 19, 50)
NB = "max<=3"
GREY_FAM = "max-min<=1 & max>=4"
BROWN_FAM = "max>=4 & max-min>=2 & r>=b & r>=g"


def cells_in(cells) -> list[dict]:
    return [rect(x, x, y, y) for x, y in cells]


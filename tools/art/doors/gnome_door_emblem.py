"""The emblem of draw_gnome_door: a red horned figure painted on the planks,
mirror-symmetric about column 43. A head with two horns that curl up and
out (rows 8 to 17), a body of three bars (rows 18 to 20), legs down both
sides (to row 28) and between them a T-shaped frame around the slot.

Strokes are about three cells wide: bright red in the middle, orange-red at
the sides, orange-brown at their ends and bends, dark reds around the slot,
and a few olive accents on the planks beside them. LEFT holds the left
half, column 32 to 43, one string per row ('.' = plank): m middle, s side,
e end or bend, d dark red around the slot, o olive accent, a olive-dark
accent, t olive-brown accent, and digits for colours fixed cell by cell.
"""
from __future__ import annotations

from ..kit.bgr555 import brightness

#         333333333344
#         234567890123
LEFT = {
    8:  "..t.eme.....",
    9:  "....sms.....",
    10: "..esmse.....",
    11: "..sms.......",
    12: "esmssme.a...",
    13: "sms.sms.....",
    14: "smsoesssssss",
    15: "sms.o.emmmmm",
    16: "smsseoesssss",
    17: "..eme.......",
    18: "..esssssssse",
    19: "....esmmmmmm",
    20: "..essssssddd",
    21: "..sms.ssd___",
    22: "sssse.esddd_",
    23: "sms.....smd_",
    24: "smsoo.a.smd_",
    25: "sms.....smd_",
    26: "smsss.a.smd_",
    27: "..sms.o.smd_",
    28: "..ese.o.smdd",
    29: "........smmm",
    30: "........esss",
}
# Cells the drawing fixes one by one: rows 10, 14 and 22 and column 43.
FIXED_CELLS = {
    (34, 10): 0x00ed, (35, 10): 0x0090, (36, 10): 0x0070, (37, 10): 0x0090, (38, 10): 0x00ed,
    (32, 14): 0x0070, (33, 14): 0x0014, (34, 14): 0x008f, (35, 14): 0x014a, (36, 14): 0x00ec,
    (37, 14): 0x0090, (38, 14): 0x0070, (39, 14): 0x0090, (40, 14): 0x0090, (41, 14): 0x0090,
    (42, 14): 0x0090, (43, 14): 0x0090,
    (32, 22): 0x00cd, (33, 22): 0x008f, (34, 22): 0x0070, (35, 22): 0x0090, (36, 22): 0x00ed,
    (38, 22): 0x00ed, (39, 22): 0x008f, (40, 22): 0x002d, (41, 22): 0x0008, (42, 22): 0x0002,
    (43, 15): 0x0013, (43, 16): 0x008f, (43, 18): 0x00b0, (43, 19): 0x0013, (43, 20): 0x000a,
    (43, 28): 0x000a, (43, 29): 0x0013, (43, 30): 0x004e,
}
ACCENTS = {"o": 0x014a, "a": 0x012a, "t": 0x0108}

BRIGHT = [0x0013, 0x0014, 0x0015, 0x0033, 0x000f]
ORANGE_RED = [0x0090, 0x008f, 0x0070, 0x0091, 0x006f, 0x004e, 0x004d, 0x008b, 0x008c]
ORANGE_BROWN = [0x00ed, 0x00cd, 0x00ec, 0x00ce, 0x00b0, 0x00af, 0x00ac]
DARK_RED = [0x0009, 0x000a, 0x0008, 0x0002, 0x002d]
ROLE_COLOURS = {"m": BRIGHT, "s": ORANGE_RED, "e": ORANGE_BROWN, "d": DARK_RED}


def left_cells() -> dict:
    """(x, y) -> role letter for the emblem's left half (x 32 to 43)."""
    out = {}
    for y, row in LEFT.items():
        assert len(row) == 12, y
        for i, ch in enumerate(row):
            if ch not in "._":
                out[(32 + i, y)] = ch
    return out


def slot() -> list:
    return [(x, 21) for x in range(41, 46)] + [(43, y) for y in range(22, 28)]


# How many cells each colour fills, both halves together.
COUNTS = {
    0x0013: 51, 0x0014: 14, 0x0015: 2, 0x0033: 2, 0x000f: 2,
    0x0090: 75, 0x008f: 41, 0x0070: 20, 0x0091: 4, 0x006f: 4, 0x004e: 3, 0x004d: 4, 0x008b: 2, 0x008c: 2,
    0x00ed: 16, 0x00cd: 4, 0x00ec: 6, 0x00ce: 4, 0x00b0: 5, 0x00af: 4, 0x00ac: 4,
    0x0009: 12, 0x000a: 4, 0x0008: 4, 0x0002: 2, 0x002d: 4,
    0x014a: 14, 0x012a: 6, 0x0108: 2,
}


def emblem() -> dict:
    """(x, y) -> colour of every emblem cell, both halves."""
    left = left_cells()
    half = {}
    left_over = dict(COUNTS)
    for cell, c in FIXED_CELLS.items():
        half[cell] = c
        left_over[c] -= 1 if cell[0] == 43 else 2
    for role, colours in list(ROLE_COLOURS.items()) + [(k, [v]) for k, v in ACCENTS.items()]:
        cells = sorted(c for c, r in left.items() if r == role and c not in half)
        assert all(x < 43 for x, _ in cells)
        bag = []
        for c in colours:
            n = left_over[c]
            assert n >= 0 and n % 2 == 0, (hex(c), n)
            bag += [c] * (n // 2)
        assert len(bag) == len(cells), (role, len(bag), len(cells))
        # lighter colours up and to the outside, darker down and in
        order = sorted(cells, key=lambda c: (c[1] * 1.0 + c[0] * 0.6 + (c[0] * 7 + c[1] * 3) % 5 * 0.5))
        for cell, c in zip(order, sorted(bag, key=brightness, reverse=True)):
            half[cell] = c
    out = {}
    for (x, y), c in half.items():
        out[(x, y)] = c
        out[(86 - x, y)] = c
    return out

"""Where each part of the large house corner (draw_house3) lies.

The outline, row by row as drawn, and a label for every stored pixel: the
front face (corner post, tall window with six panes, the window's right
post, sill beam, window box and the stone blocks beside it, lower beam,
ground-floor archway with its posts, lower wall and plinth), the thatched
roof slope, and the upper wing (eaves beam, carved stone head in its dark
frieze, cross beams, stone corbel, stone wall with its small arched door,
the niche and post beside the door, the stone step) under a second strip
of thatch.
"""
from __future__ import annotations

W, H = 150, 113

# Stored runs of each row: (first row, last row, [(x0, x1), ...]).
RUNS = [
    (0, 0, [(0, 130)]), (1, 2, [(0, 129)]), (3, 10, [(0, 130)]), (11, 11, [(0, 129)]), (12, 15, [(0, 130)]),
    (16, 17, [(0, 129)]), (18, 25, [(0, 130)]), (26, 27, [(0, 126)]), (28, 28, [(0, 125)]), (29, 29, [(0, 124)]),
    (30, 30, [(0, 123)]), (31, 31, [(0, 122)]), (32, 32, [(0, 120)]), (33, 38, [(0, 119)]), (39, 41, [(0, 118)]),
    (42, 44, [(0, 117)]), (45, 45, [(0, 116)]), (46, 46, [(0, 115)]), (47, 47, [(0, 98), (101, 112)]),
    (48, 48, [(0, 105), (111, 113)]), (49, 49, [(0, 105)]), (50, 50, [(0, 106)]), (51, 52, [(0, 105)]),
    (53, 53, [(0, 106)]), (54, 54, [(0, 105)]), (55, 55, [(0, 104)]), (56, 59, [(0, 73)]), (60, 60, [(0, 74)]),
    (61, 65, [(0, 73)]), (66, 66, [(0, 74)]), (67, 81, [(0, 73)]), (82, 84, [(0, 70)]), (85, 85, [(0, 69)]),
    (86, 86, [(0, 67)]), (87, 87, [(0, 66)]), (88, 88, [(0, 64)]), (89, 94, [(0, 63)]), (95, 96, [(0, 62)]),
    (97, 101, [(0, 61)]), (102, 103, [(0, 60)]), (104, 104, [(0, 50), (53, 60)]), (105, 105, [(0, 49), (57, 59)]),
    (106, 106, [(0, 50)]), (107, 110, [(0, 49)]), (111, 111, [(0, 48)]), (112, 112, [(0, 47)]),
]


def row_runs() -> dict[int, list[tuple[int, int]]]:
    out = {y: [] for y in range(H)}
    for a, b, runs in RUNS:
        for y in range(a, b + 1):
            out[y] = list(runs)
    return out


def stored_cells() -> set[tuple[int, int]]:
    return {(x, y) for y, runs in row_runs().items() for a, b in runs for x in range(a, b + 1)}


def last_x(y: int) -> int:
    return row_runs()[y][-1][1]


# -- parts ----------------------------------------------------------------------------
# One letter a part:
#   P corner post     F window frame    g glass         p window's right post
#   T roof slope      R right roof      e eaves beam    o carved stone head and band
#   f frieze ground   u upper cross beam c stone corbel  x cross beam
#   w wing wall       d small door      k knocker       n niche and its edge
#   q post by the door l niche sill      h stone step    s sill beam
#   b window box      S stone blocks    B lower beam    a archway stones
#   r archway ribs    z dark wedge and strips            G ground-floor posts
#   m lower wall      L plinth          K near-black lines and outline

PANES = [(9, 24, 4, 18), (31, 43, 4, 18), (9, 24, 23, 37), (31, 47, 23, 37), (9, 24, 42, 56), (31, 47, 42, 56)]

# the roof slope's last thatch column in the rows where it runs diagonally
_THATCH_EDGE = {7: 55, 8: 55, 9: 55, 10: 58, 11: 58, 12: 61, 13: 61, 14: 61, 15: 62, 16: 63, 17: 65, 18: 66, 19: 67,
                20: 67, 21: 69, 22: 70, 23: 70, 24: 72}


def thatch_edge(y: int) -> int:
    if y in _THATCH_EDGE:
        return _THATCH_EDGE[y]
    return 73 if 25 <= y <= 81 else 69


def _rib(y: int, bottom: float, top: float) -> int:
    """Column of an archway rib that leans from `bottom` (row 97) to `top` (row 82)."""
    return round(bottom + (top - bottom) * (97 - y) / 15)


def label(x: int, y: int) -> str:
    """The part of the stored pixel (x, y)."""
    # -- upper storey of the front face
    if y <= 64 and x <= 7:
        if y >= 61 and x > (4 if y <= 62 else 3) and x < 7:
            return "K" if y == 64 else "S"
        return "P"
    if y <= 56 and 8 <= x <= 47:
        for x0, x1, y0, y1 in PANES:
            if x0 <= x <= x1 and y0 <= y <= y1:
                return "g"
        return "F"
    if y <= 63 and 48 <= x <= 52:
        return "p"
    if 57 <= y <= 64 and x <= 47:
        return "K" if y == 64 else "s"
    if y == 64 and 48 <= x <= 52:
        return "K"
    # -- eaves, ornament and upper wing
    if y <= 8 and 53 <= x <= 106:
        if y >= 7 and x <= 55:
            return "T"
        return "e"
    if 107 <= x and y <= 28:
        if x <= 109 and y <= 7:
            return "n"
        if 8 <= y <= 19 and x <= 114 and _corbel(x, y):
            return "c"
        if 19 <= y <= 24 and x <= 123:
            return "x"
        if x == last_x(y) and y <= 25:
            return "K"
        if x >= 124 or y <= 18:
            return "R"
    if 8 <= y <= 19 and 102 <= x <= 114 and _corbel(x, y):
        return "c"
    if 53 <= x <= 73 and 7 <= y <= 84 and x <= thatch_edge(y):
        if 65 <= y <= 75 and _stone_block_left(y) <= x <= _stone_block_right(y):
            return "S"
        if 76 <= y <= 80 and x <= 67:
            return "B"
        if y >= 81 and not (68 <= x <= 73 and y == 81) and not (68 <= x <= 69 and y <= 84):
            pass
        else:
            return "T"
    if 9 <= y <= 18 and 56 <= x <= 101:
        if 76 <= x <= 91 and (y >= 9):
            return "o"
        if y <= 14 and _band(x, y):
            return "o"
        if 15 <= y <= 18 and x >= 63 + (y - 15) + 1:
            return "u"
        return "f"
    if 19 <= y <= 24 and 68 <= x <= 123:
        return "x"
    if 25 <= y <= 47 and 74 <= x <= 123:
        if y == 47 and (74 <= x <= 90 or 101 <= x <= 111):
            return "K"
        if 30 <= y <= 46 and 77 <= x <= 91 and _door(x, y):
            if 83 <= x <= 86 and 33 <= y <= 37:
                return "k"
            return "d"
        if 25 <= y <= 26 and 81 <= x <= 86:
            return "l"
        if 106 <= x <= 109 and y <= 41:
            return "q"
        if y == 41 and 102 <= x <= 109:
            return "l"
        if 25 <= y <= 40 and _niche_edge(y) <= x <= 105:
            return "n"
        return "w"
    if 48 <= y <= 55 and 74 <= x:
        return "h"
    if y == 48 and x >= 111:
        return "K"
    # -- ground floor of the front face
    if 65 <= y <= 76 and x <= 58:
        if x <= 9 and y <= 75:
            return "S"
        if _stone_block_left(y) <= x <= _stone_block_right(y) and y <= 75:
            return "S"
        if 10 <= x <= 45 and y <= 76:
            return "b"
    if 76 <= y <= 80 and x <= 67:
        return "B"
    if 81 <= y <= 98 and x <= 70:
        return _ground_floor(x, y)
    if y >= 99:
        return "K" if y == 112 or x == last_x(y) else "L"
    return "w"


def _corbel(x: int, y: int) -> bool:
    if y <= 11:
        return 104 <= x <= 105
    if y <= 15:
        return 102 <= x <= 109
    if y == 16:
        return 102 <= x <= 113
    if y <= 18:
        return 102 <= x <= 114
    return 102 <= x <= 114 and y == 19


def _band(x: int, y: int) -> bool:
    """The stone band along rows 9..14, narrowing to a point at each end."""
    half = 2.5 - abs(y - 11.5)          # 2.5 in rows 11..12, 0.5 at rows 9 and 14
    reach = 6 + 8 * half                # how far it reaches out from the head
    return 76 - reach <= x <= 91 + reach


def _door(x: int, y: int) -> bool:
    if y == 30:
        return 81 <= x <= 88
    if y == 31:
        return 80 <= x <= 89
    if y == 32:
        return 77 <= x <= 90
    return 77 <= x <= 91


def _niche_edge(y: int) -> int:
    return 96 if y <= 26 else min(101, 96 + (y - 25) * 5 // 7)


def _stone_block_left(y: int) -> int:
    """Left edge of the grey block under the window's right post."""
    return 47 if y <= 71 else 46


def _stone_block_right(y: int) -> int:
    """Right edge of that block: it widens downwards over the thatch."""
    return 48 if y <= 67 else min(58, 48 + round((y - 67) * 10 / 7))


def _ground_floor(x: int, y: int) -> str:
    if y == 81:
        if 1 <= x <= 8 or 45 <= x <= 56:
            return "G"
        return "K" if x <= 53 else "m"
    if x >= last_x(y) - 1:
        return "K"
    if y == 98:
        if 3 <= x <= 11 or 22 <= x <= 33 or 45 <= x <= 53:
            return "G"
        return "a" if x < 54 else "m"
    if x <= 2:
        return "a"
    if 3 <= x <= 6 and y <= 96:
        return "G"
    if y == 97 and (2 <= x <= 7 or 44 <= x <= 53):
        return "G"
    if 49 <= x <= 53:
        return "G"
    if x == 54:
        return "K"
    if x >= 55:
        return "m"
    if x <= 10 or 46 <= x <= 48:
        return "z"
    ribs = [_rib(y, 11, 15), _rib(y, 22, 25.5), _rib(y, 33.5, 29.5), _rib(y, 44.5, 40.5)]
    if any(abs(x - r) <= 0 or (x - r == 1 and i in (0, 3)) for i, r in enumerate(ribs)):
        return "r"
    wedge_l, wedge_r = _rib(y, 23, 27), _rib(y, 32, 28)
    if wedge_l <= x <= wedge_r and ribs[1] < x < ribs[2]:
        return "z"
    return "a"


def labels() -> dict[tuple[int, int], str]:
    return {c: label(*c) for c in stored_cells()}

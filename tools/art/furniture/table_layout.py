"""The large carved table seen from above, as a map of parts: the
silhouette of the grey colouring and, for every stored cell, what it shows
(table top, rim, scroll carving, rosette, candle, flame, dark hollow or
outline, shadow, foot). The colourings paint from this map.
"""
from __future__ import annotations

import math

from ..kit.pixart import span


# the grey table's stored columns, row by row
ROWS = {
    0: span(7, 10) + [16] + span(27, 30) + [36, 48, 50, 55, 56],
    1: [8, 9] + span(15, 17) + span(31, 35) + span(40, 53),
    2: span(1, 58), 3: span(1, 54), 4: span(2, 56), 5: span(1, 57), 6: span(1, 58), 7: span(1, 59), 8: span(1, 58),
    9: span(1, 57), 10: span(1, 59), 11: span(0, 58), 16: span(0, 58), 17: span(1, 58), 18: span(1, 48) + span(50, 58),
    27: span(2, 56), 28: span(1, 58), 39: span(1, 58), 40: span(1, 59), 41: span(1, 38) + span(40, 57),
    42: span(1, 38) + span(40, 57), 43: span(1, 57), 47: span(1, 57), 48: span(1, 58), 49: span(1, 56),
    50: span(1, 15) + span(18, 28) + span(34, 39) + [42, 44] + span(48, 56),
    51: [0] + span(3, 12) + span(14, 28) + [31, 34, 35] + span(37, 39) + [44, 49, 50] + span(54, 56),
    52: [2] + span(11, 23) + [32, 34, 35] + span(37, 45) + [49, 50],
    53: span(2, 4) + span(27, 31) + [35, 50],
    54: [2, 3, 5] + span(8, 10) + span(23, 36) + [38, 47, 48, 50, 51, 54],
    55: span(2, 5) + [7, 10, 11] + span(22, 33) + [35, 36, 38, 41, 44, 47, 48, 49, 51, 54],
    56: [0] + span(3, 6) + span(9, 11) + [21] + span(24, 32) + [37] + span(47, 51),
    57: span(3, 11) + span(27, 31) + span(47, 52),
    58: span(1, 8) + [11] + span(24, 27) + [30] + span(47, 54),
    59: span(3, 5),
}
for _y in span(12, 15):
    ROWS[_y] = span(1, 58)
for _y in span(19, 26):
    ROWS[_y] = span(1, 58)
for _y in span(29, 33):
    ROWS[_y] = span(0, 58)
for _y in (34, 35, 39):
    ROWS[_y] = span(1, 58)
for _y in (36, 37, 38):
    ROWS[_y] = span(0, 58)
for _y in (44, 45, 46):
    ROWS[_y] = span(1, 58)


def silhouette() -> set:
    return {(x, y) for y, xs in ROWS.items() for x in xs}


def _ring(cx, cy, rx, ry, w):
    out = set()
    for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
        for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
            d = math.hypot((x - cx) / rx, (y - cy) / ry)
            if 1 - w / min(rx, ry) <= d <= 1:
                out.add((x, y))
    return out


def _rect(x0, x1, y0, y1):
    return {(x, y) for y in span(y0, y1) for x in span(x0, x1)}


def parts() -> dict:
    """{cell: part} for every stored cell of the grey table. Parts: edge
    (the ragged dark edge above the back rim), rim, top, carving, rosette,
    dark (outlines, hollows, the bar), knob, candle, flame, shadow, foot."""
    sil = silhouette()
    part = {}
    for (x, y) in sil:
        if y <= 1:
            part[(x, y)] = "edge"
        elif y >= 53:
            part[(x, y)] = "foot"
        elif y >= 50:
            part[(x, y)] = "shadow"
        else:
            part[(x, y)] = "top"
    carve = set()
    # upper left: the band along the back with its arches, the lobe, the curl
    carve |= _rect(4, 16, 3, 5) | _rect(21, 27, 3, 5) | _rect(5, 27, 6, 9)
    carve |= _rect(16, 26, 10, 10) | _rect(17, 25, 11, 11) | _rect(18, 23, 12, 12) | _rect(18, 22, 13, 13)
    carve |= _rect(4, 7, 8, 24) - _rect(4, 4, 23, 24) | {(3, 15), (2, 16), (3, 16)}
    carve |= _rect(14, 17, 14, 17)
    # upper right: the band, the lobe and the curl round the knob
    carve |= _rect(31, 38, 3, 5) | _rect(43, 53, 3, 5) | _rect(31, 53, 6, 9)
    carve |= _rect(34, 43, 10, 10) | _rect(35, 42, 11, 11) | _rect(36, 41, 12, 12) | _rect(36, 40, 13, 13)
    carve |= _rect(37, 39, 14, 14)
    carve |= _rect(51, 54, 10, 11) | _rect(53, 54, 12, 18) | _rect(51, 55, 19, 23) - {(55, 20), (55, 23)}
    carve |= _rect(52, 55, 24, 24) | _rect(52, 54, 25, 25)
    # lower bands coming up the sides and turning in along the front
    carve |= {(6, 30), (5, 31), (6, 31)} | _rect(4, 7, 32, 36) | _rect(4, 9, 37, 39) | _rect(4, 13, 40, 42)
    carve |= _rect(6, 16, 43, 44) | _rect(7, 27, 45, 45) | _rect(9, 27, 46, 46)
    carve |= _rect(51, 54, 32, 36) | _rect(49, 55, 37, 37) | _rect(51, 54, 38, 39) | _rect(45, 54, 40, 42)
    carve |= _rect(42, 52, 43, 44) | _rect(30, 49, 45, 45) | _rect(32, 45, 46, 46)
    # the carvings hanging below the rosette
    carve |= _rect(20, 25, 38, 42) - _rect(22, 23, 39, 41) | _rect(27, 38, 37, 44) - _rect(30, 35, 39, 42)
    carve |= _rect(16, 18, 47, 47) | _rect(21, 27, 47, 47) | _rect(32, 36, 47, 47)
    carve |= _rect(17, 18, 48, 48) | _rect(21, 27, 48, 48) | _rect(30, 37, 48, 48) | _rect(40, 41, 48, 48)
    carve |= {(23, 49), (24, 49)}
    rosette = set()
    rosette |= _rect(25, 28, 19, 20) | _rect(31, 34, 19, 20)
    rosette |= _ring(22.5, 26, 5.2, 5.2, 2.2) | {(15, 28), (16, 28), (17, 27)}
    rosette |= _ring(37.5, 25.5, 5.2, 5.6, 2.2)
    rosette |= _rect(20, 41, 30, 31) | _rect(24, 36, 32, 32) | _rect(26, 34, 33, 33) | _rect(27, 33, 34, 35)
    rosette |= _rect(28, 33, 36, 36)
    rosette -= _rect(28, 31, 21, 29)
    dark = set()
    dark |= _rect(27, 31, 10, 11) | _rect(8, 13, 10, 16) | {(29, 12), (29, 13), (29, 14), (29, 15), (30, 15)}
    dark |= _rect(8, 9, 19, 36) - _rect(8, 9, 25, 31) | _rect(49, 50, 19, 36) - _rect(49, 50, 26, 31)
    dark |= {(28, 25), (28, 26), (28, 27), (31, 26), (32, 26), (31, 27), (32, 27), (33, 28), (31, 28),
             (29, 28), (30, 28), (32, 29), (33, 29), (32, 30), (33, 30), (28, 29), (28, 30)}
    dark |= {(15, 26), (16, 26), (17, 26), (1, 34), (2, 34), (3, 34)}
    dark |= {(39, 40), (38, 41), (38, 42), (37, 43), (39, 43)}
    knob = {(x, y) for y in span(10, 18) for x in span(44, 50) if math.hypot(x - 47, y - 14) <= 3.9}
    for c in carve:
        if c in sil and part[c] == "top":
            part[c] = "carving"
    for c in rosette:
        if c in sil:
            part[c] = "rosette"
    for c in knob:
        if c in sil:
            part[c] = "knob"
    for c in dark:
        if c in sil:
            part[c] = "dark"
    for y in span(16, 27):
        for x in (29, 30):
            part[(x, y)] = "flame" if y <= 20 or (x, y) == (29, 21) else "candle"
    part[(29, 16)] = "dark"
    for y in span(19, 22):
        part[(31, y)] = "shade"
    # rims: back rim, side rims, near rim
    for (x, y) in sil:
        if part[(x, y)] != "top":
            continue
        xs = ROWS[y]
        if y == 2 or (2 <= y <= 49 and (x <= 1 or x >= 56 or x == xs[0] or x == xs[-1])) or y >= 47:
            part[(x, y)] = "rim"
    return part

"""The door of draw_gnome_door: olive planks with their grain, the shadowed
top edge, the latch, the darkened bottom-left corner and the outline around
them. The emblem is in gnome_door_emblem.py, the ring of cobbles in
paint_gnome_door.py.

Everything here is a cell-by-cell drawing: door(cells) fills a dict of
(x, y) -> colour over columns 19 to 65 of rows 5 to 39, leaving the emblem's
cells (rows 8 to 30, columns 32 to 54) to the emblem.
"""
from __future__ import annotations

PLANK, PLANK_LIGHT = 0x012b, 0x012c
EDGE = 0x00a6
GRAIN = (0x00c8, 0x00a6, 0x00c8)
GRAIN_END = (0x010a, 0x00e9, 0x010a)

# The grain streaks: (rows, first column) runs, and the rows that differ.
STREAK_RUNS = {
    1: [(range(12, 28), 26), (range(31, 39), 28)],
    2: [(range(29, 40), 34)],
    3: [(range(31, 39), 42)],
    4: [(range(29, 39), 50)],
    5: [(range(12, 32), 58), (range(35, 37), 60)],
}
STREAK_STEPS = {   # the steps two columns to the right, five wide
    (1, 28): (26, (0x00c8, 0x00a6, 0x00a7, 0x00e9, 0x010a)),
    (1, 29): (26, (0x00e9, 0x00a6, 0x0086, 0x00a6, 0x00e9)),
    (1, 30): (26, (0x010a, 0x00e9, 0x00a7, 0x00a6, 0x00c8)),
    (5, 32): (58, (0x00c8, 0x00a6, 0x00a7, 0x00e9, 0x010b)),
    (5, 33): (58, (0x00e9, 0x00a6, 0x0086, 0x00a6, 0x00e9)),
    (5, 34): (58, (0x010a, 0x00e9, 0x00a7, 0x0086, 0x00e9)),
}
STREAK_ENDS = {(1, 12), (5, 12), (1, 38), (3, 38), (4, 38), (5, 36)}
STREAK_ROWS = {}
for y in list(range(13, 21)) + [30, 35]:
    STREAK_ROWS[(5, y)] = (0x00c8, 0x00a6, 0x00e9)
STREAK_ROWS[(1, 26)] = (0x00c8, 0x00a6, 0x00e9)
STREAK_ROWS[(1, 32)] = (0x00e9, 0x00a6, 0x00c8)
for key in ((2, 30), (4, 30), (3, 32)):
    STREAK_ROWS[key] = (0x00e8, 0x00a5, 0x00e8)

# Lighter lines down the planks, and single lighter cells.
LIGHT_LINES = [(22, range(9, 36)), (32, range(29, 39)), (62, range(9, 12)), (62, range(21, 32)),
               (62, range(37, 40)), (24, range(37, 40))]
LIGHT_SINGLES = [(26, 10), (27, 10), (28, 10), (58, 10), (59, 10), (63, 10), (63, 22)]

LEFT_EDGE = {8: 0x0085, 9: 0x0086, 29: 0x04a6, 31: 0x0085, 32: 0x0085, 33: 0x0085, 34: 0x0086, 35: 0x0085,
             36: 0x0043, 37: 0x0400, 38: 0x0400, 39: 0x0420}
RIGHT_EDGE = {8: 0x0085, 9: 0x0085, 11: 0x0086}
LATCH_DARK = [0x0420, 0x1062, 0x18a5, 0x1cc6, 0x18a6, 0x1063, 0x0421]   # column 64, rows 13 to 19
OUTLINE_GREYS = [0x18c6, 0x294a, 0x294b, 0x252a, 0x14a6]                # column 65, rows 14 to 18


def door(extra_light=()) -> dict:
    """Columns 19 to 65 of rows 5 to 39, the emblem's rectangle left for
    its own drawing (planks fill it where the emblem has no stroke)."""
    px = {}
    # the outline
    for x in range(19, 66):
        px[(x, 5)] = 0x0842
    for y in range(6, 40):
        px[(19, y)] = 0x0842
        px[(65, y)] = 0x0842
    for c in ((20, 5), (19, 6), (65, 6), (65, 12), (65, 20)):
        px[c] = 0x0421
    for i, c in enumerate(OUTLINE_GREYS):
        px[(65, 14 + i)] = c
    # planks, light lines and edges
    for y in range(9, 40):
        for x in range(20, 65):
            px[(x, y)] = PLANK
    for x, ys in LIGHT_LINES:
        for y in ys:
            px[(x, y)] = PLANK_LIGHT
    for c in list(LIGHT_SINGLES) + list(extra_light):
        px[c] = PLANK_LIGHT
    for y in range(9, 40):
        px[(20, y)] = LEFT_EDGE.get(y, EDGE)
        px[(64, y)] = RIGHT_EDGE.get(y, EDGE)
    # the top edge in shadow
    for x in range(20, 65):
        px[(x, 6)] = 0x0043
        px[(x, 7)] = 0x00a6
        px[(x, 8)] = 0x00e9
    for x in [22] + list(range(36, 44)) + list(range(47, 51)) + [60]:
        px[(x, 6)] = 0x0063
    px[(20, 6)] = 0x0021
    for x in (61, 62, 63):
        px[(x, 6)] = 0x0464
    px[(64, 6)] = 0x0442
    px[(20, 7)] = 0x0043
    px[(22, 7)] = px[(62, 7)] = 0x00a7
    px[(64, 7)] = 0x0064
    px[(20, 8)] = px[(64, 8)] = 0x0085
    # the grain
    for n, runs in STREAK_RUNS.items():
        for ys, x0 in runs:
            for y in ys:
                cols = GRAIN_END if (n, y) in STREAK_ENDS else STREAK_ROWS.get((n, y), GRAIN)
                for i, c in enumerate(cols):
                    px[(x0 + i, y)] = c
    for (n, y), (x0, cols) in STREAK_STEPS.items():
        for i, c in enumerate(cols):
            px[(x0 + i, y)] = c
    # the bottom-left corner darkens
    px[(20, 36)], px[(21, 36)], px[(22, 36)] = 0x0043, 0x04a6, 0x00e9
    for y, mid in ((37, 0x0842), (38, 0x0821), (39, 0x0842)):
        px[(21, y)] = mid
        px[(22, y)] = 0x04a6
    # the latch
    for y in (12, 20):
        for x, c in zip(range(62, 66), (0x00e9, 0x04a6, 0x0043, 0x0421)):
            px[(x, y)] = c
    for y in range(13, 20):
        px[(62, y)] = 0x04a7 if y in (13, 19) else EDGE
        px[(63, y)] = 0x0821 if y in (14, 18) else 0x0842
        px[(64, y)] = LATCH_DARK[y - 13]
    return px

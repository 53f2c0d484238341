"""Paints draw_gnome_door, the carved door set in the rock wall of room 9,
and from the same ring of cobbles draw_cave2, the cave mouth of room 4.

The door: olive planks with dark grain, a red horned emblem with a slot,
a latch at the right, all inside a near-black outline and the ring. The
cave keeps the ring and the outline and is black inside, but for a rim of
the door's browns along the top corners and the right edge.

Run: cd tools && /usr/bin/python3 -m art paint_gnome_door
"""
from __future__ import annotations


from .cobble_ring import ring
from .gnome_door_emblem import emblem, slot
from .gnome_door_planks import door
from ..kit.pixart import Canvas, rect
from ..kit import paths


# The door's cells that differ from the cave's, row by row (the cave is
# black there).
RUNS = {6: (26, 60), 7: (22, 61), 8: (21, 62), 9: (20, 62)}
RUNS.update({y: (20, 63) for y in range(10, 23)})
RUNS.update({y: (20, 64) for y in range(23, 34)})
RUNS.update({y: (20, 65) for y in range(34, 40)})
# Two more light cells on the planks.
EXTRA_LIGHT = [(25, 18), (56, 27)]


def gnome_door() -> Canvas:
    cv = Canvas(80, 40)
    for cell, c in ring().items():
        cv.set(*cell, c)
    for cell, c in door(EXTRA_LIGHT).items():
        cv.set(*cell, c)
    for cell, c in emblem().items():
        cv.set(*cell, c)
    for cell in slot():
        cv.set(*cell, None)
    return cv


def cave_from(door_cv: Canvas) -> Canvas:
    """The cave mouth: the door's picture with every cell of its runs black."""
    cv = door_cv.copy()
    for y, (x0, x1) in RUNS.items():
        for x in range(x0, x1 + 1):
            cv.set(x, y, 0x0421)
    return cv


RING = [rect(0, 79, 0, 4), rect(0, 18, 5, 39), rect(66, 79, 5, 39)]
RING_RULE = "max-min<=1"
GREYS_RED_VIOLET = ["r=g & g=b", "r-g=1 & g=b", "r=b & r-g=1"]


OUTLINE = [rect(19, 65, 5, 5), rect(19, 19, 6, 39), rect(65, 65, 6, 39)]


RIM = [  # the cave's cells of the door's colours, outside the black runs
    {"at": [20, 6], "colours": ["0x0021", "0x0043", "0x0063", "0x0043", "0x0043", "0x0043"]},
    {"at": [20, 7], "colours": ["0x0043", "0x00a6"]},
    {"at": [20, 8], "colours": ["0x0085"]},
    {"at": [61, 6], "colours": ["0x0464", "0x0464", "0x0464", "0x0442"]},
    {"at": [62, 7], "colours": ["0x00a7", "0x00a6", "0x0064"]},
    {"at": [63, 8], "colours": ["0x00e9", "0x0085"]},
    {"at": [63, 9], "colours": ["0x012b", "0x0085"]},
    {"at": [64, 10], "dir": "down", "colours": ["0x00a6", "0x0086", "0x0043", "0x0420", "0x1062", "0x18a5",
                                                 "0x1cc6", "0x18a6", "0x1063", "0x0421", "0x0043", "0x00a6",
                                                 "0x00a6"]},
]
BROWNS = ["0x0021", "0x0043", "0x0063", "0x0064", "0x0464", "0x0085", "0x0086", "0x00a6", "0x00a7", "0x00e9",
          "0x012b"]


def repaint() -> None:
    gd = gnome_door()
    cave = cave_from(gd)
    gd.save(paths.target("doors", "gnome_door.png"))
    cave.save(paths.target("doors", "cave2.png"))
    print(gd.stats())
    print(cave.stats())

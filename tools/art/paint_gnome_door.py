"""Paints draw_gnome_door, the carved door set in the rock wall of room 9,
and from the same ring of cobbles draw_cave2, the cave mouth of room 4.

The door: olive planks with dark grain, a red horned emblem with a slot,
a latch at the right, all inside a near-black outline and the ring. The
cave keeps the ring and the outline and is black inside, but for a rim of
the door's browns along the top corners and the right edge.

Run: /usr/bin/python3 tools/art/paint_gnome_door.py
"""
from __future__ import annotations


from .cobble_ring import COUNTS as RING_COUNTS, OPEN as RING_OPEN, ring
from .gnome_door_emblem import emblem, slot
from .gnome_door_planks import door
from .pixart import Canvas, hexc
from . import paths

MANIFEST = paths.manifest_path("doors")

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


def rect(x0, x1, y0, y1):
    return {"x": [x0, x1], "y": [y0, y1]}


RING = [rect(0, 79, 0, 4), rect(0, 18, 5, 39), rect(66, 79, 5, 39)]
RING_RULE = "max-min<=1"
GREYS_RED_VIOLET = ["r=g & g=b", "r-g=1 & g=b", "r=b & r-g=1"]


def ring_open_cells() -> list:
    return sorted(RING_OPEN, key=lambda c: (c[1], c[0]))


def open_figures(extra=()) -> list:
    fixed_rows = {0: [7, 8, 29, 30, 31, 32], 1: [59], 2: list(range(19, 29)) + list(range(50, 60)),
                  3: [14, 15, 28, 29, 48, 49], 4: [0, 1, 16, 17, 30, 31, 67, 68], 6: [66, 67], 11: [77, 78],
                  12: [71], 16: [5, 6, 7, 8, 9], 17: [4], 18: [3], 19: [2], 20: [0, 1], 22: [1], 23: [16, 17],
                  24: [14], 25: [13], 27: [12, 77, 78], 28: [77, 78], 29: [70], 30: [5, 6], 31: [2, 79],
                  32: [69], 33: [10, 11], 34: [11, 12], 36: [1, 2, 17, 18], 37: [14]}
    cells = [{"at": [x, y], "transparent": True} for y, xs in fixed_rows.items() for x in xs]
    return cells + list(extra)


def one_more_counts() -> list:
    """Rows with one transparent cell more somewhere in a range of columns
    (the fixed gaps of these rows lie outside the ranges)."""
    layout = [(0, 34, 79), (5, 0, 18), (12, 0, 18), (15, 0, 18), (16, 66, 79), (17, 66, 79), (18, 5, 18),
            (21, 0, 18), (26, 66, 79), (29, 0, 18), (30, 8, 18), (31, 4, 18), (32, 1, 18), (35, 0, 18),
            (36, 66, 79), (37, 66, 79)]
    return [{"x": [x0, x1], "y": [y, y], "stored": x1 - x0} for y, x0, x1 in layout]


OUTLINE = [rect(19, 65, 5, 5), rect(19, 19, 6, 39), rect(65, 65, 6, 39)]


def figures_door() -> dict:
    ring_colour_rules = [{"where": RING_RULE, "in": RING, "all": True}]
    emblem_colours = ["0x0013", "0x0014", "0x0015", "0x0033", "0x000f", "0x0090", "0x008f", "0x0070", "0x0091",
                      "0x006f", "0x004e", "0x004d", "0x008b", "0x008c", "0x00ed", "0x00cd", "0x00ec", "0x00ce",
                      "0x00b0", "0x00af", "0x00ac", "0x0009", "0x000a", "0x0008", "0x0002", "0x002d", "0x014a",
                      "0x012a", "0x0108"]
    slot_cells = [{"at": list(c), "transparent": True} for c in slot()]
    plank_rows = {
        10: "00a6 012b 012c 012b 012b 012b 012c 012c 012c 012b 012b 012b 012b 012b 00ed 0090 0070 0090 00ed "
            "012b 012b 012b 012b 012b 012b 012b 012b 012b 00ed 0090 0070 0090 00ed 012b 012b 012b 012b 012b "
            "012c 012c 012b 012b 012c 012c 00a6",
        14: "00a6 012b 012c 012b 012b 012b 00c8 00a6 00c8 012b 012b 012b 0070 0014 008f 014a 00ec 0090 0070 "
            "0090 0090 0090 0090 0090 0090 0090 0090 0090 0070 0090 00ec 014a 008f 0014 0070 012b 012b 012b "
            "00c8 00a6 00e9 012b 00a6 0821 1062",
        22: "00a6 012b 012c 012b 012b 012b 00c8 00a6 00c8 012b 012b 012b 00cd 008f 0070 0090 00ed 012b 00ed "
            "008f 002d 0008 0002 - 0002 0008 002d 008f 00ed 012b 00ed 0090 0070 008f 00cd 012b 012b 012b "
            "00c8 00a6 00c8 012b 012c 012c 00a6",
    }
    strips = [{"at": [20, y], "colours": [None if v == "-" else "0x" + v for v in row.split()]}
              for y, row in plank_rows.items()]
    strips.append({"at": [0, 39], "colours": ["0x2108", "0x1084", "0x14a5", "0x4a52", "0x3df0", "0x35ae",
                                              "0x2d6c", "0x292a", "0x292a", "0x292a", "0x2529", "0x2109",
                                              "0x2108", "0x0421", "0x4210", "0x5294", "0x4a53", "0x4631",
                                              "0x4210", "0x0842"]})
    axis = ["0x0842", "0x0063", "0x00a6", "0x00e9"] + ["0x012b"] * 5 + ["0x0090", "0x0013", "0x008f", "0x012b",
                                                                       "0x00b0", "0x0013", "0x000a"]
    axis += [None] * 7 + ["0x000a", "0x0013", "0x004e", "0x00a6", "0x00a5"] + ["0x00a6"] * 5 + ["0x00e9", "0x012b"]
    strips.append({"at": [43, 5], "dir": "down", "colours": axis})
    # the top edge, the latch and the outline
    row6 = ["0x0021"] + ["0x0043"] * 44
    for x in [22] + list(range(36, 44)) + list(range(47, 51)) + [60]:
        row6[x - 20] = "0x0063"
    row6[41:44] = ["0x0464"] * 3
    row6[44] = "0x0442"
    strips.append({"at": [20, 6], "colours": row6})
    strips += [{"at": [62, y], "colours": ["0x00e9", "0x04a6", "0x0043", "0x0421"]} for y in (12, 20)]
    strips.append({"at": [64, 13], "dir": "down",
                   "colours": ["0x0420", "0x1062", "0x18a5", "0x1cc6", "0x18a6", "0x1063", "0x0421"]})
    strips.append({"at": [62, 13], "dir": "down",
                   "colours": ["0x04a7", "0x00a6", "0x00a6", "0x00a6", "0x00a6", "0x00a6", "0x04a7"]})
    strips.append({"at": [63, 13], "dir": "down",
                   "colours": ["0x0842", "0x0821", "0x0842", "0x0842", "0x0842", "0x0821", "0x0842"]})
    strips.append({"at": [65, 14], "dir": "down", "colours": ["0x18c6", "0x294a", "0x294b", "0x252a", "0x14a6"]})
    for y in list(range(10, 29)) + [30]:
        strips.append({"at": [19, y], "colours": ["0x0842", "0x00a6", "0x012b", "0x012c", "0x012b"]})
    strips.append({"at": [20, 36], "colours": ["0x0043", "0x04a6", "0x00e9"]})
    strips.append({"at": [20, 37], "dir": "down", "colours": ["0x0400", "0x0400", "0x0420"]})
    strips.append({"at": [22, 37], "dir": "down", "colours": ["0x04a6"] * 3})
    return {
        "stored": 3092, "columns": [0, 79], "rows": [0, 39], "colours": 113,
        "commonest": [["0x012b", 666], ["0x00a6", 159], ["0x0842", 146], ["0x00c8", 123], ["0x294a", 116]],
        "counts": {"0x012b": 666, "0x00a6": 159, "0x0842": 146, "0x00c8": 123, "0x294a": 116, "0x252a": 104,
                   "0x2529": 104, "0x0090": 75, "0x292a": 73, "0x2108": 72, "0x318c": 68, "0x012c": 66,
                   "0x294b": 65, "0x2d6b": 64, "0x00e9": 63, "0x1ce7": 52, "0x2109": 52, "0x0013": 51,
                   "0x0421": 47, "0x008f": 41, "0x0043": 30, "0x0070": 20, "0x00ed": 16, "0x010a": 15,
                   "0x0063": 14, "0x0014": 14, "0x014a": 14, "0x0009": 12, "0x5ad6": 2, "0x5295": 2, "0x5294": 2},
        "includes": emblem_colours + ["0x0401", "0x5ad6"],
        "cells": open_figures(slot_cells) + [
            {"at": [15, 38], "colour": "0x5ad6"}, {"at": [16, 38], "colour": "0x5295"},
            {"at": [15, 39], "colour": "0x5294"}, {"at": [71, 30], "colour": "0x5ad6"},
            {"at": [72, 30], "colour": "0x5295"}, {"at": [71, 31], "colour": "0x5294"},
            {"at": [20, 8], "colour": "0x0085"}, {"at": [64, 8], "colour": "0x0085"},
            {"at": [20, 5], "colour": "0x0421"}, {"at": [19, 6], "colour": "0x0421"},
            {"at": [65, 6], "colour": "0x0421"}, {"at": [65, 12], "colour": "0x0421"},
            {"at": [65, 20], "colour": "0x0421"}],
        "count_in": one_more_counts() + [
            {"x": [0, 79], "y": [0, 19], "stored": 1600 - 61}, {"x": [0, 79], "y": [20, 39], "stored": 1600 - 47},
            {"x": [19, 65], "y": [6, 39], "stored": 34 * 47 - 11}],
        "rects": [{"x": [0, 79], "y": [y, y], "stored": True} for y in (7, 8, 9, 10, 13, 14, 38, 39)]
        + [{"x": [43, 43], "y": [0, 4], "stored": True}]
        + [{"x": [19, 65], "y": [5, 5], "stored": True}, {"x": [19, 19], "y": [6, 39], "stored": True},
           {"x": [65, 65], "y": [6, 39], "stored": True}, {"x": [22, 22], "y": [9, 35], "colour": "0x012c"},
           {"x": [32, 32], "y": [29, 38], "colour": "0x012c"}, {"x": [62, 62], "y": [9, 11], "colour": "0x012c"},
           {"x": [62, 62], "y": [21, 31], "colour": "0x012c"}, {"x": [62, 62], "y": [37, 39], "colour": "0x012c"},
           {"x": [24, 24], "y": [37, 39], "colour": "0x012c"},
           {"x": [21, 65], "y": [5, 5], "colour": "0x0842"}, {"x": [19, 19], "y": [5, 5], "colour": "0x0842"},
           {"x": [19, 19], "y": [7, 39], "colour": "0x0842"}, {"x": [65, 65], "y": [7, 11], "colour": "0x0842"},
           {"x": [65, 65], "y": [13, 13], "colour": "0x0842"}, {"x": [65, 65], "y": [19, 19], "colour": "0x0842"},
           {"x": [65, 65], "y": [21, 39], "colour": "0x0842"}],
        "rule_counts": ring_colour_rules + [
            {"where": RING_RULE, "in": RING, "colours": 57, "cells": 1458},
            {"where": GREYS_RED_VIOLET[0], "in": RING, "colours": 22},
            {"where": GREYS_RED_VIOLET[1], "in": RING, "colours": 19},
            {"where": GREYS_RED_VIOLET[2], "in": RING, "colours": 16},
            {"where": "r=g & g=b & max<=4", "in": RING, "cells": 154},
            {"where": "min<=7", "in": RING, "cells": 305},
            {"where": "sum>=66", "cells": 2},
            {"where": "sum>=0", "in": OUTLINE, "colours": 7, "cells": 115},
            {"where": "sum>=0", "in": rect(20, 64, 6, 39), "colours": 59, "cells": 1519},
        ],
        "row_pairs": {"x": [19, 65], "y": [6, 39], "equal": [[23, 25]]},
        "symmetry": [{"about": 43, "x": [32, 54], "y": [8, 28]}, {"about": 43, "x": [33, 53], "y": [29, 30]}],
        "strips": strips,
    }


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


def figures_cave() -> dict:
    ring_palette = [hexc(c) for c in RING_COUNTS]
    others = ["0x1063", "0x18a5", "0x1cc6", "0x0420", "0x0442", "0x1062"]
    return {
        "stored": 3103, "columns": [0, 79], "rows": [0, 39], "colours": 74,
        "palette": ring_palette + BROWNS + others,
        "commonest": [["0x0421", 1550], ["0x0842", 133], ["0x294a", 116], ["0x252a", 104], ["0x2529", 104],
                      ["0x292a", 73], ["0x2108", 72], ["0x318c", 68], ["0x294b", 65], ["0x2d6b", 64]],
        "same_outside": {"of": "draw_gnome_door",
                         "except_rects": [rect(x0, x1, y, y) for y, (x0, x1) in RUNS.items()]},
        "rects": [dict(rect(x0, x1, y, y), colour="0x0421") for y, (x0, x1) in RUNS.items()]
        + [dict(rect(65, 65, 34, 39), colour="0x0421"), dict(rect(0, 79, 39, 39), stored=True)],
        "strips": RIM,
        "cells": open_figures(),
        "count_in": one_more_counts() + [{"x": [19, 65], "y": [5, 39], "stored": 47 * 35}],
        "rule_counts": [
            {"where": "r=g & g=b", "colours": 22, "cells": 2486},
            {"where": "r-g=1 & g=b", "colours": 19, "cells": 403},
            {"where": "r=b & r-g=1", "colours": 16, "cells": 183},
            {"where": "b-r=1 & r=g", "colours": 3, "cells": 3},
            {"where": "min<=7", "in": RING, "cells": 305},
        ],
        "no_shared_blocks": {"with": "draw_cave1", "size": 4, "where": "max>=3"},
    }


def repaint() -> None:
    gd = gnome_door()
    cave = cave_from(gd)
    gd.save(paths.target("doors", "gnome_door.png"))
    cave.save(paths.target("doors", "cave2.png"))
    print(gd.stats())
    print(cave.stats())

"""Paints the stone block draw_wall1: a 20 x 20 square of flat grey
stonework. A light band on top, two courses of mid-grey bricks with
staggered joints, a narrower light band and a mid-grey band at the foot,
set apart by one-pixel mortar lines; every face one flat colour.

Run: cd tools && /usr/bin/python3 -m art paint_wall_stone
"""
from __future__ import annotations


from .pixart import Canvas, rect
from . import paths
from .wall_common import WALL_PIECES, painted, strip

LIGHT, BRICK, MORTAR = 0x4631, 0x294a, 0x0c63
# each row: its colour, and the columns of its vertical joints
ROWS = [(LIGHT, ())] * 5 + [(MORTAR, ())] + [(BRICK, (4, 13))] * 2 + [(MORTAR, ())] + \
       [(BRICK, (0, 8, 17))] * 2 + [(MORTAR, ())] + [(LIGHT, ())] * 3 + [(MORTAR, ())] + [(BRICK, ())] * 4


def paint() -> Canvas:
    cv = Canvas(20, 20)
    for y, (c, joints) in enumerate(ROWS):
        cv.hline(0, 19, y, c)
        for x in joints:
            cv.set(x, y, MORTAR)
    return cv


def figures() -> dict:
    pixels = {"origin": [0, 0], "legend": {"L": "0x4631", "B": "0x294a", "m": "0x0c63"}, "rows": []}
    for c, joints in ROWS:
        ch = {LIGHT: "L", BRICK: "B", MORTAR: "m"}[c]
        pixels["rows"].append("".join("m" if x in joints else ch for x in range(20)))
    return {
        "stored": 400, "columns": [0, 19], "rows": [0, 19], "colours": 3,
        "colour_counts": {"0x4631": 160, "0x294a": 150, "0x0c63": 90},
        "pixels": pixels,
        "strips": [strip(0, 9, [MORTAR] + [BRICK] * 7 + [MORTAR] + [BRICK] * 8 + [MORTAR] + [BRICK] * 2)],
        "rects": [dict(rect(0, 19, 0, 4), colour="0x4631"), dict(rect(0, 19, 16, 19), colour="0x294a")],
        "palette_overlap": [
            {"with_any": ["draw_housewallnorth1"], "where": "r=10 & g=10 & b=10", "colours": 1},
            {"with_any": painted(set(WALL_PIECES) - {"draw_wall1"}), "where": "r=17 & g=17 & b=17", "colours": 0}],
    }


def repaint() -> None:
    paint().save(paths.target("walls", "wall1.png"))

"""Paints the stone block draw_wall1: a 20 x 20 square of flat grey
stonework. A light band on top, two courses of mid-grey bricks with
staggered joints, a narrower light band and a mid-grey band at the foot,
set apart by one-pixel mortar lines; every face one flat colour.

Run: cd tools && /usr/bin/python3 -m art paint_wall_stone
"""
from __future__ import annotations

from ..kit.pixart import Canvas
from ..kit import paths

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


def repaint() -> None:
    paint().save(paths.target("walls", "wall1.png"))

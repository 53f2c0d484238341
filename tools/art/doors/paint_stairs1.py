"""Paints draw_stairs1: a stairwell seen from above in the rock floor, a
square hole with a green rim and a dark surround, and three olive-brown
steps that narrow towards the top as they lead down into the dark well.

Run: cd tools && /usr/bin/python3 -m art paint_stairs1
"""
from __future__ import annotations


from ..kit.pixart import Canvas
from ..kit import paths


FLOOR, RIM, STEP, SURROUND, EDGE = 0x0820, 0x0164, 0x0083, 0x0040, 0x0840
GREY_LINE, BOTTOM, BROWN, MARK, LIGHT_EDGE = 0x0842, 0x0060, 0x00a6, 0x0064, 0x00e1
DARKEST_MARK, DARKEST, LIGHT = 0x0063, 0x0020, 0x00e5


def paint() -> Canvas:
    cv = Canvas(20, 20)
    # row 0: the fringe of the surround, open over columns 0-2 and 10-14
    for x in list(range(3, 10)) + list(range(15, 20)):
        cv.set(x, 0, DARKEST if x in (3, 4, 9, 15, 18) else SURROUND)
    cv.hline(1, 19, 1, SURROUND)
    cv.vline(0, 2, 18, SURROUND)
    cv.set(0, 19, DARKEST)
    cv.hline(1, 19, 19, SURROUND)
    cv.hline(3, 17, 19, BOTTOM)
    # the green rim and the well
    cv.hline(1, 19, 2, RIM)
    cv.hline(1, 19, 18, RIM)
    cv.vline(1, 3, 17, RIM)
    cv.vline(19, 3, 17, RIM)
    cv.rect(2, 3, 18, 17, FLOOR)
    # the dark edge around the steps
    cv.hline(6, 14, 6, EDGE)
    for y in (7, 8):
        cv.set(5, y, EDGE)
        cv.set(15, y, EDGE)
    for x in (4, 5, 15, 16):
        cv.set(x, 9, EDGE)
    cv.vline(3, 10, 13, EDGE)
    cv.vline(17, 10, 13, EDGE)
    cv.vline(2, 14, 17, EDGE)
    cv.vline(18, 14, 17, EDGE)
    # top step, its lit front edge and the grey line of its riser
    cv.hline(6, 14, 7, LIGHT_EDGE)
    cv.hline(6, 14, 8, STEP)
    for x in (7, 8, 9, 10, 12):
        cv.set(x, 8, LIGHT)
    cv.hline(6, 14, 9, GREY_LINE)
    # middle step
    cv.hline(4, 16, 10, STEP)
    cv.hline(4, 16, 11, STEP)
    cv.set(8, 11, MARK)
    cv.set(9, 11, MARK)
    cv.hline(4, 16, 12, BROWN)
    for x in (4, 8, 9):
        cv.set(x, 12, STEP)
    cv.set(16, 12, RIM)
    cv.hline(4, 16, 13, GREY_LINE)
    # bottom step, worn: dark marks and brown scuffs
    cv.vline(3, 14, 16, LIGHT_EDGE)
    cv.hline(4, 17, 14, STEP)
    # columns 4..17; s step, m dark mark, k darkest mark
    marks = {15: "smmmkmkkmmmmms", 16: "skskmskkkmssms"}
    for y, row in marks.items():
        for i, ch in enumerate(row):
            cv.set(4 + i, y, {"s": STEP, "m": MARK, "k": DARKEST_MARK}[ch])
    row17 = {3: BROWN, 4: STEP, 5: BROWN, 6: STEP, 7: STEP, 8: BROWN, 9: STEP, 10: STEP, 11: BROWN,
             12: STEP, 13: BROWN, 14: STEP, 15: STEP, 16: BROWN, 17: STEP}
    for x, c in row17.items():
        cv.set(x, 17, c)
    return cv


def repaint() -> None:
    cv = paint()
    cv.save(paths.target("doors", "stairs1.png"))
    print(cv.stats())

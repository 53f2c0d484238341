"""Paints draw_house4, the two-storey house front of room 20, from the corner
house (draw_house3).

The front is three rectangles of the corner house's pixel table set side by
side (house3_source.py gives the table), with a thin grey upright of its
own hung over the seam. Needs assets/house/house3.png. The run stops
without writing when the corner house does not give what the front needs:
the stated outline, and under every upright cell a stored pixel of another
colour, each upright colour being one of the corner house's.
Run: cd tools && /usr/bin/python3 -m art draw_house4
"""
from __future__ import annotations

import sys

from . import house3_source
from .house4_pieces import PIECES, UPRIGHT
from ..kit.bgr555 import hexc
from ..kit.pixart import Canvas, parse_rows
from ..kit import paths

W, H = 100, 70

# Where the front stores pixels, row by row.
EXTENT = """0-37: 1..99; 38-39: 1..97; 40: 1..96; 41: 1..95; 42: 1..94; 43: 1..93; 44: 1..91;
45-50: 1..90; 51-53: 1..89; 54-56: 1..88; 57: 1..87; 58: 1..86;
59: 1..47 and 49..70 and 72..73 and 75..84; 60: 1..76 and 82..84; 61: 1..76; 62: 1..77;
63-64: 1..76; 65: 1..77; 66: 1..76; 67: 1..42 and 44..75; 68: 1..41"""


def compose(table: Canvas) -> tuple[Canvas, list[str]]:
    """The front, and what keeps it from being the stated front: an upright
    cell over a transparent or same-coloured pixel, an upright colour the
    corner house lacks, a row off the stated outline."""
    cv = Canvas(W, H)
    problems = []
    for (x0, x1), (y0, y1), dx, dy in PIECES:
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                cv.set(x, y, table.get(x + dx, y + dy))
    palette = set(table.px.values())
    for y, cells in UPRIGHT.items():
        for x, c in cells:
            if cv.get(x, y) is None:
                problems.append(f"the upright at ({x}, {y}) would stand on a transparent position")
            elif cv.get(x, y) == c:
                problems.append(f"the upright at ({x}, {y}) repeats the copied colour {hexc(c)}")
            if c not in palette:
                problems.append(f"the corner house lacks the upright's colour {hexc(c)}")
            cv.set(x, y, c)
    runs = cv.row_runs()
    want = parse_rows(EXTENT)
    for y in range(H):
        if runs[y] != want.get(y, []):
            problems.append(f"row {y}: {runs[y]} against {want.get(y, [])}")
    return cv, problems


def repaint():
    table, _ = house3_source.load()
    cv, problems = compose(table)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        sys.exit("the corner house does not yet hold what the front takes from it")
    cv.save(paths.target("house", "house4.png"))
    print(cv.stats())

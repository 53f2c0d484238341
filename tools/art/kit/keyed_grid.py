"""Pictures written out as keyed grids: a palette of two-character keys
(a brightness digit and a letter) and one key per cell, `..` for a cell
the picture leaves transparent. Reads such a grid into a Canvas.
"""
from __future__ import annotations

from .pixart import Canvas


def canvas_from_grid(palette: dict, text: str) -> Canvas:
    rows = [line.split() for line in text.strip().splitlines()]
    height, width = len(rows), len(rows[0])
    cv = Canvas(width, height)
    for y, row in enumerate(rows):
        assert len(row) == width, f"grid row {y} has {len(row)} keys"
        for x, key in enumerate(row):
            if key != "..":
                cv.set(x, y, palette[key])
    return cv

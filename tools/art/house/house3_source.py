"""House picture 3's pixel table, the source of draw_house4 and draw_house5.

assets/house/house3.png holds the corner house as drawn. In the table the
two pictures are cut from, row 47 lies as painted before its drawing shift:
its stored pixels are x 0..76, 78..99, 101..102 and 104..113, and the
drawing moves x 78..99 and 104..113 one column left. raster() gives that
table whichever of the two forms the PNG holds; as_drawn() says how a
table position of row 47 lands in the PNG, for the copy figures.
"""
from __future__ import annotations


from ..kit.pixart import Canvas
from ..kit import paths


ROW = 47
RASTER_RUNS = [(0, 76), (78, 99), (101, 102), (104, 113)]
DRAWN_RUNS = [(0, 98), (101, 112)]
SHIFTED = [(78, 99), (104, 113)]   # table columns drawn one column left


GAPS = [77, 100, 103]               # transparent inside the table's row 47


def _row_runs(cv: Canvas, y: int):
    return cv.row_runs()[y]


def png_is_drawn(cv: Canvas) -> bool:
    runs = _row_runs(cv, ROW)
    if runs == DRAWN_RUNS:
        return True
    if runs == RASTER_RUNS:
        return False
    raise ValueError(f"house3.png: row {ROW} holds {runs}, neither the drawn nor the table form")


def as_drawn(x: int, drawn: bool) -> int:
    """PNG column of table column x in row 47."""
    if drawn and any(a <= x <= b for a, b in SHIFTED):
        return x - 1
    return x


def load(path: str | None = None) -> tuple[Canvas, bool]:
    """(table, png_is_drawn) read from the PNG (the corner house's unless
    `path` names another)."""
    png = Canvas.load(path or paths.source("house", "house3.png"))
    drawn = png_is_drawn(png)
    table = png.copy()
    if drawn:
        for x in range(png.width):
            table.set(x, ROW, None)
        for a, b in RASTER_RUNS:
            for x in range(a, b + 1):
                table.set(x, ROW, png.get(as_drawn(x, True), ROW))
    return table, drawn

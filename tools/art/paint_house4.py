"""Paints draw_house4, the two-storey house front of room 20, from the corner
house (draw_house3) and writes its figures.

The front is three rectangles of the corner house's pixel table set side by
side (house3_source.py gives the table), with a thin grey upright of its
own hung over the seam. Needs assets/house/house3.png.
Run: /usr/bin/python3 tools/art/paint_house4.py [--source PNG --out PNG --no-manifest]
"""
from __future__ import annotations

import argparse
import os
import sys
from collections import Counter

sys.path.insert(0, os.path.dirname(__file__))
import house3_source  # noqa: E402
from pixart import Canvas, hexc, parse_rows, row_runs_figure  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
MANIFEST = os.path.join(ROOT, "assets", "house", "manifest.json")
PNG = os.path.join(ROOT, "assets", "house", "house4.png")
W, H = 100, 70

# (columns, rows, source offset dx, dy): position (x, y) takes the table's
# pixel at (x + dx, y + dy), stored or transparent.
PIECES = [
    ((1, 33), (0, 11), 6, 44),     # foot of the tall window, main wing below
    ((1, 43), (12, 68), 6, 44),
    ((34, 99), (0, 11), -27, 44),  # the window band again, post and roof strip
    ((44, 99), (12, 67), 29, -12), # the rear wing: roof, carved face, door, step
]

# The grey upright over the seam: row -> [(column, colour), ...].
UPRIGHT = {
    37: [(40, 0x294a), (41, 0x294a), (42, 0x2108), (43, 0x212a)],
    38: [(38, 0x18c7), (39, 0x1ce7), (40, 0x18c6), (41, 0x2109), (42, 0x294a), (43, 0x294a)],
    39: [(40, 0x1ce7), (41, 0x18c6), (43, 0x318c), (44, 0x2108)],
    40: [(41, 0x2529), (42, 0x294a), (43, 0x294a), (45, 0x2108)],
    41: [(43, 0x294a), (44, 0x2108), (45, 0x2108), (46, 0x294a), (47, 0x2108)],
    42: [(43, 0x294a), (44, 0x2108), (46, 0x294a), (47, 0x294a)],
    43: [(42, 0x1ce7), (43, 0x318c), (44, 0x294a), (47, 0x18e7), (48, 0x2529)],
    44: [(42, 0x294a), (43, 0x2108), (44, 0x1d2a), (47, 0x294a)],
    45: [(42, 0x2108), (43, 0x294a), (45, 0x294a), (46, 0x2108), (47, 0x294a)],
    46: [(42, 0x1ce7), (43, 0x2108), (44, 0x2108), (46, 0x294a), (47, 0x18c7)],
    47: [(43, 0x2108), (44, 0x294a)],
    48: [(43, 0x294a), (44, 0x294a)],
    49: [(43, 0x18e7), (44, 0x2108)],
    50: [(44, 0x2108)], 51: [(44, 0x2108)],
    52: [(43, 0x2108), (44, 0x294a)],
    53: [(40, 0x2108), (41, 0x2108), (42, 0x2108), (43, 0x2108), (44, 0x2108)],
    54: [(39, 0x10a6), (40, 0x294a), (42, 0x18c6), (43, 0x10a6), (44, 0x2529), (45, 0x294a)],
    55: [(39, 0x1ce7), (41, 0x2529), (42, 0x2129), (44, 0x294a)],
    56: [(44, 0x2108)], 57: [(43, 0x1ce7), (44, 0x294a)], 58: [(44, 0x2108)],
    60: [(44, 0x294a)], 61: [(44, 0x294a)], 62: [(44, 0x294a)], 63: [(44, 0x318c)],
    65: [(44, 0x2108)], 66: [(44, 0x294a)], 67: [(44, 0x294a)],
}

# Where the front stores pixels, row by row.
EXTENT = """0-37: 1..99; 38-39: 1..97; 40: 1..96; 41: 1..95; 42: 1..94; 43: 1..93; 44: 1..91;
45-50: 1..90; 51-53: 1..89; 54-56: 1..88; 57: 1..87; 58: 1..86;
59: 1..47 and 49..70 and 72..73 and 75..84; 60: 1..76 and 82..84; 61: 1..76; 62: 1..77;
63-64: 1..76; 65: 1..77; 66: 1..76; 67: 1..42 and 44..75; 68: 1..41"""


def compose(table: Canvas) -> tuple[Canvas, list[str]]:
    """The front, and what keeps it from meeting its stated relation to the
    corner house (an upright cell over a transparent or same-coloured one)."""
    cv = Canvas(W, H)
    problems = []
    for (x0, x1), (y0, y1), dx, dy in PIECES:
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                cv.set(x, y, table.get(x + dx, y + dy))
    for y, cells in UPRIGHT.items():
        for x, c in cells:
            if cv.get(x, y) is None:
                problems.append(f"the upright at ({x}, {y}) would stand on a transparent position")
            elif cv.get(x, y) == c:
                # the picture is still right, but the cell adds nothing
                print(f"note: the upright at ({x}, {y}) repeats the copied colour {hexc(c)}", file=sys.stderr)
            cv.set(x, y, c)
    return cv, problems


def copy_areas(drawn: bool) -> list:
    """copy_area figures against draw_house3 as its PNG holds it."""
    own = [[x, y] for y, cells in UPRIGHT.items() for x, _ in cells]
    out = []
    for (x0, x1), (y0, y1), dx, dy in PIECES:
        rows = [(y0, y1)]
        if drawn and y0 <= house3_source.ROW - dy <= y1:
            r = house3_source.ROW - dy
            rows = [(y0, r - 1), (r + 1, y1)]
            xs = [x for x in range(x0, x1 + 1)]
            # row 47 of the table lands shifted in the PNG: one area per run
            # of equal offset
            run = []
            for x in xs + [None]:
                gap = x is not None and x + dx in house3_source.GAPS
                off = None if x is None or gap else house3_source.as_drawn(x + dx, True) - x
                if run and (x is None or gap or off != run[-1][1] or x != run[-1][0] + 1):
                    out.append({"of": "draw_house3", "x": [run[0][0], run[-1][0]], "y": [r, r],
                                "map": [[1, 0, run[0][1]], [0, 1, dy]]})
                    run = []
                if x is not None and not gap:
                    run.append((x, off))
        for ya, yb in rows:
            if ya > yb:
                continue
            ex = [p for p in own if x0 <= p[0] <= x1 and ya <= p[1] <= yb]
            a = {"of": "draw_house3", "x": [x0, x1], "y": [ya, yb], "map": [[1, 0, dx], [0, 1, dy]]}
            if ex:
                a["except"] = ex
            out.append(a)
    return out


def figures(cv: Canvas, table: Canvas, drawn: bool) -> dict:
    runs = cv.row_runs()
    want = parse_rows(EXTENT)
    for y in range(H):
        assert runs[y] == want.get(y, []), f"row {y}: {runs[y]} against {want.get(y, [])}"
    hist = Counter(cv.px.values())
    shared = [c for c in hist if c in set(table.px.values())]
    missing = sorted(set(hist) - set(shared))
    cells = [{"at": [x, y], "colour": hexc(c)} for y, cs in UPRIGHT.items() for x, c in cs]
    cells += [{"at": p, "transparent": True} for p in ([48, 59], [71, 59], [74, 59], [77, 60], [81, 60],
                                                      [43, 67], [42, 68], [43, 68], [0, 0], [0, 68])]
    return {
        "stored": len(cv.px), "columns": [1, 99], "rows": [0, 68], "colours": len(hist),
        "row_runs": row_runs_figure(runs),
        "cells": cells,
        "copy_area": copy_areas(drawn),
        "shared_palette": [{"with": "draw_house3", "where": "r>=0", "colours": len(shared),
                            "cells": sum(hist[c] for c in shared)}],
    }, missing


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", default=house3_source.PNG)
    ap.add_argument("--out", default=PNG)
    ap.add_argument("--no-manifest", action="store_true")
    args = ap.parse_args()
    table, drawn = house3_source.load(args.source)
    cv, problems = compose(table)
    figs, missing = figures(cv, table, drawn)
    if missing:
        problems.append("the corner house lacks the upright's colours " + " ".join(hexc(c) for c in missing))
    for p in problems:
        print(p, file=sys.stderr)
    if problems and not args.no_manifest:
        sys.exit("the corner house does not yet hold what the front takes from it")
    cv.save(args.out)
    print(cv.stats())


if __name__ == "__main__":
    main()

"""Paints draw_house5, the corner house (draw_house3) turned a quarter
anticlockwise for room 24, and writes its figures.

Position (X, Y) takes the corner house's table pixel (149 - Y, X)
(house3_source.py gives the table). Needs assets/house/house3.png.
Run: /usr/bin/python3 tools/art/paint_house5.py [--source PNG --out PNG --no-manifest]
"""
from __future__ import annotations

import argparse
import os
import sys
from collections import Counter

sys.path.insert(0, os.path.dirname(__file__))
import house3_source  # noqa: E402
from pixart import Canvas, parse_rows, row_runs_figure  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
MANIFEST = os.path.join(ROOT, "assets", "house", "manifest.json")
PNG = os.path.join(ROOT, "assets", "house", "house5.png")

# Where the turned house stores pixels, row by row.
EXTENT = """19: 0 and 3..10 and 12..15 and 18..25; 20-22: 0..25; 23: 0..27; 24: 0..28; 25: 0..29;
26: 0..30; 27-28: 0..31; 29: 0..32; 30: 0..38; 31: 0..41; 32: 0..44; 33: 0..45; 34-35: 0..46;
36-38: 0..48; 39-42: 0..47; 43: 0..47 and 50 and 53; 44: 0..54; 45: 0..55;
46: 0..46 and 48..55; 47-48: 0..55; 49: 0..46 and 48..55; 50-71: 0..55; 72: 0..46 and 48..55;
73-74: 0..55; 75: 0..55 and 60 and 66; 76-78: 0..81; 79: 0..84; 80-81: 0..85; 82: 0..86;
83-84: 0..87; 85: 0..88; 86: 0..94; 87: 0..96; 88: 0..101; 89: 0..104; 90-92: 0..105;
93-96: 0..104; 97-98: 0..103; 99: 0..104 and 106; 100: 0..110; 101: 0..111; 102-149: 0..112"""


def copy_areas(drawn: bool) -> list:
    """copy_area figures against draw_house3 as its PNG holds it: the whole
    frame turned, and column 47 (the table's row 47) where the PNG holds
    that row shifted."""
    whole = {"of": "draw_house3", "x": [0, 112], "y": [0, 149], "map": [[0, -1, 149], [1, 0, 0]]}
    if not drawn:
        return [whole]
    col = house3_source.ROW
    out, run = [], []
    for y in list(range(150)) + [None]:
        off = None if y is None else house3_source.as_drawn(149 - y, True) - (149 - y)
        if run and (y is None or off != run[-1][1]):
            if run[0][1]:
                out.append({"of": "draw_house3", "x": [col, col], "y": [run[0][0], run[-1][0]],
                            "map": [[0, -1, 149 + run[0][1]], [1, 0, 0]]})
            run = []
        if y is not None:
            run.append((y, off))
    whole["except"] = [[col, y] for a in out for y in range(a["y"][0], a["y"][1] + 1)]
    whole["except"] += [[col, 149 - x] for x in house3_source.GAPS]
    return [whole] + out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--source", default=house3_source.PNG)
    ap.add_argument("--out", default=PNG)
    ap.add_argument("--no-manifest", action="store_true")
    args = ap.parse_args()
    table, drawn = house3_source.load(args.source)
    cv = table.turn_ccw()
    runs = cv.row_runs()
    want = parse_rows(EXTENT)
    for y in range(cv.height):
        if runs[y] != want.get(y, []):
            sys.exit(f"row {y}: {runs[y]} against {want.get(y, [])}: the corner house's outline is not as stated")
    hist = Counter(cv.px.values())
    figs = {
        "stored": len(cv.px), "columns": [0, 112], "rows": [19, 149], "colours": len(hist),
        "row_runs": row_runs_figure(runs),
        "holes": 3,
        "cells": [{"at": [47, y], "transparent": True} for y in (46, 49, 72)],
        "copy_area": copy_areas(drawn),
    }
    cv.save(args.out)
    print(cv.stats())


if __name__ == "__main__":
    main()

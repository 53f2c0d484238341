"""Paints draw_house5, the corner house (draw_house3) turned a quarter
anticlockwise for room 24.

Position (X, Y) takes the corner house's table pixel (149 - Y, X)
(house3_source.py gives the table). Needs assets/house/house3.png.
The run stops without writing when the turned outline is not the stated one.
Run: cd tools && /usr/bin/python3 -m art draw_house5
"""
from __future__ import annotations

import sys

from . import house3_source
from ..kit.pixart import parse_rows
from ..kit import paths


# Where the turned house stores pixels, row by row.
EXTENT = """19: 0 and 3..10 and 12..15 and 18..25; 20-22: 0..25; 23: 0..27; 24: 0..28; 25: 0..29;
26: 0..30; 27-28: 0..31; 29: 0..32; 30: 0..38; 31: 0..41; 32: 0..44; 33: 0..45; 34-35: 0..46;
36-38: 0..48; 39-42: 0..47; 43: 0..47 and 50 and 53; 44: 0..54; 45: 0..55;
46: 0..46 and 48..55; 47-48: 0..55; 49: 0..46 and 48..55; 50-71: 0..55; 72: 0..46 and 48..55;
73-74: 0..55; 75: 0..55 and 60 and 66; 76-78: 0..81; 79: 0..84; 80-81: 0..85; 82: 0..86;
83-84: 0..87; 85: 0..88; 86: 0..94; 87: 0..96; 88: 0..101; 89: 0..104; 90-92: 0..105;
93-96: 0..104; 97-98: 0..103; 99: 0..104 and 106; 100: 0..110; 101: 0..111; 102-149: 0..112"""


def repaint():
    table, _ = house3_source.load()
    cv = table.turn_ccw()
    runs = cv.row_runs()
    want = parse_rows(EXTENT)
    for y in range(cv.height):
        if runs[y] != want.get(y, []):
            sys.exit(f"row {y}: {runs[y]} against {want.get(y, [])}: the corner house's outline is not as stated")
    cv.save(paths.target("house", "house5.png"))
    print(cv.stats())

"""Pictures written out as keyed grids: a palette of two-character keys
(a brightness digit and a letter) and one key per cell, `..` for a cell
the picture leaves transparent. Reads such a grid into a Canvas and states
it back as figures: exact colour counts and a `pixels` figure that pins
every cell.
"""
from __future__ import annotations

from collections import Counter

from .pixart import Canvas, hexc

# One legend character per colour for the `pixels` figure ('.' is transparent).
LEGEND_CHARS = ("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                "!#$%&*+-/:;<=>?@^_~[]{}|,")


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


def colour_counts(cv: Canvas) -> dict:
    hist = Counter(cv.px.values())
    return {hexc(c): n for c, n in sorted(hist.items(), key=lambda t: (-t[1], t[0]))}


def pixels_figure(cv: Canvas) -> dict:
    colours = sorted(set(cv.px.values()))
    assert len(colours) <= len(LEGEND_CHARS)
    char = dict(zip(colours, LEGEND_CHARS))
    legend = {char[c]: hexc(c) for c in colours}
    legend["."] = None
    rows = ["".join(char[cv.px[(x, y)]] if (x, y) in cv.px else "." for x in range(cv.width))
            for y in range(cv.height)]
    return {"origin": [0, 0], "legend": legend, "rows": rows}


def exact_figures(cv: Canvas) -> dict:
    """Every cell of the picture, with its size and colour counts."""
    st = cv.stats()
    return {"stored": st["stored"], "colours": st["colours"], "counts": colour_counts(cv),
            "pixels": pixels_figure(cv)}

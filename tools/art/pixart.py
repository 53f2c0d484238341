"""Authoring toolkit for the picture assets.

A Canvas is a picture's frame of BGR555 colours (None = transparent). Paint
it with the shape helpers, shade with ramps, derive copies with the
transforms, check the figures with stats(), then save() the PNG the build
reads (docs/assets.md). Scripts that paint one family live beside this file
and import it:

    from pixart import Canvas, c555, ramp
    cv = Canvas(30, 40)
    cv.ellipse(15, 14, 12, 12, c555(4, 14, 3))
    cv.save('assets/tree/tree.png')
"""
from __future__ import annotations

import json
import math
import os
from collections import Counter

from PIL import Image


def c555(r: int, g: int, b: int) -> int:
    """BGR555 colour from 5-bit channels."""
    assert 0 <= r < 32 and 0 <= g < 32 and 0 <= b < 32
    return r | (g << 5) | (b << 10)


def channels(c: int) -> tuple[int, int, int]:
    return c & 31, (c >> 5) & 31, (c >> 10) & 31


def expand5(v: int) -> int:
    return (v << 3) | (v >> 2)


def to_rgb(c: int) -> tuple[int, int, int]:
    r, g, b = channels(c)
    return expand5(r), expand5(g), expand5(b)


def from_rgb(r: int, g: int, b: int) -> int | None:
    """The BGR555 colour whose expansion is exactly (r, g, b), else None."""
    c = (r >> 3, g >> 3, b >> 3)
    if tuple(expand5(v) for v in c) != (r, g, b):
        return None
    return c555(*c)


def hexc(c: int) -> str:
    return f"0x{c:04x}"


def ramp(c0: int, c1: int, n: int) -> list[int]:
    """n colours from c0 to c1, channel by channel (rounded)."""
    a, b = channels(c0), channels(c1)
    out = []
    for i in range(n):
        t = i / (n - 1) if n > 1 else 0
        out.append(c555(*(round(a[k] + (b[k] - a[k]) * t) for k in range(3))))
    return out


def shade(c: int, d: int) -> int:
    """c with every channel moved by d, kept in 1..31 (never black)."""
    r, g, b = (max(0, min(31, v + d)) for v in channels(c))
    return c555(r, g, b) or c555(1, 1, 1)


class Canvas:
    """A W x H frame; with left_column the frame also has column x = -1."""

    def __init__(self, width: int, height: int, left_column: bool = False):
        self.width, self.height = width, height
        self.min_x = -1 if left_column else 0
        self.px: dict[tuple[int, int], int] = {}

    # -- pixels ---------------------------------------------------------
    def inside(self, x: int, y: int) -> bool:
        return self.min_x <= x < self.width and 0 <= y < self.height

    def set(self, x: int, y: int, c: int | None) -> None:
        if not self.inside(x, y):
            return
        if c is None:
            self.px.pop((x, y), None)
        else:
            assert c != 0, "black is never a stored colour"
            self.px[(x, y)] = c

    def get(self, x: int, y: int) -> int | None:
        return self.px.get((x, y))

    def copy(self) -> "Canvas":
        cv = Canvas(self.width, self.height, self.min_x < 0)
        cv.px = dict(self.px)
        return cv

    # -- shapes ---------------------------------------------------------
    def rect(self, x0: int, y0: int, x1: int, y1: int, c: int | None) -> None:
        """Inclusive rectangle."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def hline(self, x0: int, x1: int, y: int, c: int | None) -> None:
        self.rect(x0, y, x1, y, c)

    def vline(self, x: int, y0: int, y1: int, c: int | None) -> None:
        self.rect(x, y0, x, y1, c)

    def line(self, x0: int, y0: int, x1: int, y1: int, c: int | None) -> None:
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def ellipse(self, cx: float, cy: float, rx: float, ry: float, c, fill=True) -> None:
        """Filled ellipse; c may be a colour or a function (x, y, d) -> colour
        where d is the normalised distance from the centre (0..1)."""
        for y in range(math.floor(cy - ry), math.ceil(cy + ry) + 1):
            for x in range(math.floor(cx - rx), math.ceil(cx + rx) + 1):
                d = math.hypot((x - cx) / rx, (y - cy) / ry) if rx and ry else 2
                if d <= 1 and (fill or d > 1 - 1.5 / max(rx, ry)):
                    self.set(x, y, c(x, y, d) if callable(c) else c)

    def polygon(self, points: list[tuple[float, float]], c) -> None:
        """Filled polygon (even-odd rule on pixel centres)."""
        ys = [p[1] for p in points]
        for y in range(math.floor(min(ys)), math.ceil(max(ys)) + 1):
            yc = y + 0.5
            xs = []
            for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
                if (ya <= yc < yb) or (yb <= yc < ya):
                    xs.append(xa + (yc - ya) * (xb - xa) / (yb - ya))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(math.ceil(a - 0.5), math.floor(b - 0.5) + 1):
                    self.set(x, y, c(x, y) if callable(c) else c)

    def grid(self, x0: int, y0: int, rows: list[str], legend: dict[str, int | None]) -> None:
        """Paints rows of characters; legend maps characters to colours
        (None clears); characters not in the legend are left alone."""
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch in legend:
                    self.set(x0 + dx, y0 + dy, legend[ch])

    def recolour(self, mapping: dict[int, int]) -> "Canvas":
        cv = self.copy()
        cv.px = {k: mapping.get(v, v) for k, v in self.px.items()}
        return cv

    # -- copies (frame positions as the figure check maps them) ----------
    def mirror(self) -> "Canvas":
        cv = Canvas(self.width, self.height, self.min_x < 0)
        cv.px = {(self.width - 1 - x, y): c for (x, y), c in self.px.items()}
        return cv

    def turn_cw(self) -> "Canvas":
        cv = Canvas(self.height, self.width)
        cv.px = {(self.height - 1 - y, x): c for (x, y), c in self.px.items()}
        return cv

    def turn_ccw(self) -> "Canvas":
        cv = Canvas(self.height, self.width)
        cv.px = {(y, self.width - 1 - x): c for (x, y), c in self.px.items()}
        return cv

    def turn_180(self) -> "Canvas":
        cv = Canvas(self.width, self.height)
        cv.px = {(self.width - 1 - x, self.height - 1 - y): c for (x, y), c in self.px.items()}
        return cv

    def shifted(self, dx: int, dy: int) -> "Canvas":
        cv = Canvas(self.width, self.height, self.min_x < 0)
        for (x, y), c in self.px.items():
            cv.set(x + dx, y + dy, c)
        return cv

    # -- figures ----------------------------------------------------------
    def stats(self) -> dict:
        """The figures the manifest can state, as the figure check counts them."""
        if not self.px:
            return {"stored": 0}
        xs = [x for x, _ in self.px]
        ys = [y for _, y in self.px]
        hist = Counter(self.px.values()).most_common()
        return {
            "stored": len(self.px),
            "columns": [min(xs), max(xs)],
            "rows": [min(ys), max(ys)],
            "colours": len(hist),
            "commonest": [[hexc(c), n] for c, n in hist[:5]],
        }

    # -- files ------------------------------------------------------------
    def save(self, path: str) -> None:
        """Writes the PNG the build reads: RGBA, alpha 0 or 255, one extra
        column on the left when the frame has x = -1."""
        ox = -self.min_x
        img = Image.new("RGBA", (self.width + ox, self.height), (0, 0, 0, 0))
        for (x, y), c in self.px.items():
            img.putpixel((x + ox, y), to_rgb(c) + (255,))
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        img.save(path)

    @staticmethod
    def load(path: str, left_column: bool = False) -> "Canvas":
        img = Image.open(path).convert("RGBA")
        ox = 1 if left_column else 0
        cv = Canvas(img.width - ox, img.height, left_column)
        for y in range(img.height):
            for x in range(img.width):
                r, g, b, a = img.getpixel((x, y))
                if a == 255:
                    c = from_rgb(r, g, b)
                    assert c, f"{path}:{x},{y}: not a BGR555 colour"
                    cv.px[(x - ox, y)] = c
        return cv


def set_figures(manifest_path: str, name: str, figures: dict, **fields) -> None:
    """Replaces one picture's figures (and any other fields given) in a
    family manifest, keeping the file's one-picture-per-line layout."""
    with open(manifest_path) as f:
        doc = json.load(f)
    for p in doc["pictures"]:
        if p["name"] == name:
            p["figures"] = figures
            p.update(fields)
            break
    else:
        raise KeyError(f"{manifest_path}: no picture {name}")
    write_manifest(manifest_path, doc)


def write_manifest(manifest_path: str, doc: dict) -> None:
    lines = ["    " + json.dumps(p) for p in doc["pictures"]]
    with open(manifest_path, "w") as f:
        f.write('{\n  "pictures": [\n' + ",\n".join(lines) + "\n  ]\n}\n")

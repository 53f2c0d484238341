"""Authoring toolkit for the picture assets.

A Canvas is a picture's frame of BGR555 colours (None = transparent). Paint
it with the shape helpers, shade with ramps, derive copies with the
transforms, check the figures with stats(), then save() the PNG the build
reads (docs/assets.md). Scripts that paint one family live in
their family's folder and import it:

    from art.kit.bgr555 import c555, ramp
    from art.kit.pixart import Canvas
    cv = Canvas(30, 40)
    cv.ellipse(15, 14, 12, 12, c555(4, 14, 3))
    cv.save('assets/tree/tree.png')

Painting to stated figures usually goes: lay out the silhouette
(Canvas.from_runs, Canvas.from_sketch), give every position a tone (a float,
dark to light, e.g. from lighting plus value_noise), then solve.fit_counts()
turns the tones into exactly the colour counts the figures state, darkest
tone to darkest colour. rule() reads the same colour rules as the figure check
(docs/assets.md), so families are written once; spread_counts() and
pick_colours() fill in the colours a figure leaves open.
"""
from __future__ import annotations

import math
import os
from collections import Counter

from .bgr555 import channels, hexc, luma, to_rgb
from .colour_rules import rule  # noqa: F401  (the painting scripts take it from here)
from . import png_reader
from .write_file import write_whole


def span(a: int, b: int) -> list[int]:
    """a, a + 1, ..., b."""
    return list(range(a, b + 1))


def spans(text: str) -> list[int]:
    """"0-7, 15-32, 58" -> the listed numbers."""
    out = []
    for part in text.split(","):
        a, _, b = part.strip().partition("-")
        out += range(int(a), int(b or a) + 1)
    return out


def rect(x0: int, x1: int, y0: int, y1: int) -> dict:
    """A figure's region: columns x0..x1, rows y0..y1."""
    return {"x": [x0, x1], "y": [y0, y1]}


def matches(text: str, c: int) -> bool:
    """Whether colour c keeps a colour rule ("g>r & g>b", "1<=r-b<=5")."""
    return rule(text)(c)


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

    # -- silhouettes and figures ---------------------------------------------
    @staticmethod
    def from_runs(width: int, height: int, runs: dict, colour: int = 0x0421) -> "Canvas":
        """A canvas storing exactly the given row runs ({row: [(first, last)]},
        see parse_rows) in one colour; it has column x = -1 when a run uses it."""
        left = any(a < 0 for rr in runs.values() for a, _ in rr)
        cv = Canvas(width, height, left)
        for y, rr in runs.items():
            for a, b in rr:
                cv.hline(a, b, y, colour)
        return cv


    def row_runs(self) -> dict[int, list[tuple[int, int]]]:
        """{row: [(first, last), ...]} of the stored pixels."""
        out: dict[int, list[tuple[int, int]]] = {}
        for y in range(self.height):
            rr = []
            for x in range(self.min_x, self.width):
                if (x, y) in self.px:
                    if rr and rr[-1][1] == x - 1:
                        rr[-1] = (rr[-1][0], x)
                    else:
                        rr.append((x, x))
            out[y] = rr
        return out


    def sketch(self, origin, cell, marks=None, counts=None) -> list[str]:
        """The coarse sketch as the figure check reads it (see docs/assets.md):
        marks {char: rule text} or counts {char: (lo, hi)}."""
        ox, oy = origin
        cw, ch = cell
        preds = [(m, rule(t)) for m, t in (marks or {}).items()]
        lines = []
        for y0 in range(oy, self.height, ch):
            line = ""
            for x0 in range(ox, self.width, cw):
                inside = stored = 0
                kinds = Counter()
                for y in range(y0, min(y0 + ch, self.height)):
                    for x in range(x0, min(x0 + cw, self.width)):
                        inside += 1
                        c = self.px.get((x, y))
                        if c is None:
                            continue
                        stored += 1
                        kinds[next((m for m, p in preds if p(c)), "!")] += 1
                if counts:
                    line += next(m for m, (lo, hi) in counts.items() if lo <= stored <= hi)
                elif stored * 2 < inside:
                    line += "."
                else:
                    line += kinds.most_common(1)[0][0]
            lines.append(line)
        return lines


    def families(self, families: list[tuple[str, str]]) -> dict:
        """{family: [colours, pixels]} as the figure check counts them."""
        out: dict = {}
        for c, n in Counter(self.px.values()).items():
            f = family_of(c, families)
            e = out.setdefault(f, [0, 0])
            e[0] += 1
            e[1] += n
        return out

    # -- files ------------------------------------------------------------
    def save(self, path: str) -> None:
        """Writes the PNG the build reads: RGBA, alpha 0 or 255, one extra
        column on the left when the frame has x = -1."""
        from PIL import Image   # only files need it: the solvers' tests run without
        ox = -self.min_x
        img = Image.new("RGBA", (self.width + ox, self.height), (0, 0, 0, 0))
        for (x, y), c in self.px.items():
            img.putpixel((x + ox, y), to_rgb(c) + (255,))
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        write_whole(path, lambda f: img.save(f, format="PNG"))

    @staticmethod
    def load(path: str, left_column: bool = False) -> "Canvas":
        """The picture of the PNG at `path` (one extra column on the left
        with `left_column`), read as the converter reads it
        (kit/png_reader.py): a PNG it refuses is a PngRefused (an OSError)
        in its words."""
        width, height, rows = png_reader.read(path)
        ox = 1 if left_column else 0
        cv = Canvas(width - ox, height, left_column)
        for y, row in enumerate(rows):
            for x, c in enumerate(row):
                if c is not None:
                    cv.px[(x - ox, y)] = c
        return cv


# The largest PNG file the scripts read, as tools/pngread holds it too; the
# check compares files of up to this size byte for byte.
LARGEST_PNG = 64 << 20


# -- colour rules (the figure check's grammar, colour_rules.py) ---------------

def family_of(c: int, families: list[tuple[str, str]]) -> str | None:
    """The first family (name, rule text) whose rule colour c meets."""
    for name, text in families:
        if rule(text)(c):
            return name
    return None


# -- fitting colours to stated counts ------------------------------------------

def spread_counts(total: int, n: int, hi: int | None = None, lo: int = 1,
                  fixed: list[int] = (), seed: int = 1) -> list[int]:
    """n pixel counts, each in lo..hi, that add up to total, largest first.
    `fixed` are counts that must appear among them (such as the figure's
    named single- and two-pixel colours); the rest are spread evenly with a
    little seeded variety. Raises ValueError when it cannot be done."""
    import random
    fixed = list(fixed)
    free = n - len(fixed)
    rest = total - sum(fixed)
    hi = hi if hi is not None else max(rest, lo)
    if free < 0 or rest < free * lo or rest > free * hi:
        raise ValueError(f"spread_counts: {total} pixels in {n} colours of {lo}..{hi} is impossible")
    counts = [lo] * free
    rng = random.Random(seed)
    left = rest - lo * free
    while left:
        open_ = [k for k in range(free) if counts[k] < hi]
        k = rng.choice(open_)
        counts[k] += 1
        left -= 1
    return sorted(fixed + counts, reverse=True)


def pick_colours(pred, n: int, exclude=(), key=luma, near: list[int] | None = None) -> list[int]:
    """n distinct colours that meet pred (a function or a rule text), none
    in exclude. With `near` (a list of n target colours) each pick is the
    closest unused colour to its target; otherwise the picks are spread
    evenly over the matching colours ordered by key. Darkest first."""
    if isinstance(pred, str):
        pred = rule(pred)
    exclude = set(exclude)
    pool = [c for c in range(1, 1 << 15) if c not in exclude and pred(c)]
    if len(pool) < n:
        raise ValueError(f"pick_colours: only {len(pool)} colours match")
    if near is not None:
        out = []
        for t in near:
            tr = channels(t)
            best = min((c for c in pool if c not in out),
                       key=lambda c: sum((a - b) ** 2 for a, b in zip(channels(c), tr)))
            out.append(best)
        return sorted(out, key=key)
    pool.sort(key=key)
    if n == 1:
        return [pool[len(pool) // 2]]
    return [pool[round(i * (len(pool) - 1) / (n - 1))] for i in range(n)]


def value_noise(x: float, y: float, seed: int = 0, scale: float = 4.0) -> float:
    """Smooth noise in 0..1 on a grid of `scale` pixels: texture for tones."""
    def h(ix, iy):
        n = (ix * 374761393 + iy * 668265263 + seed * 982451653) & 0xffffffff
        n = ((n ^ (n >> 13)) * 1274126177) & 0xffffffff
        return ((n ^ (n >> 16)) & 0xffff) / 0xffff
    fx, fy = x / scale, y / scale
    ix, iy = math.floor(fx), math.floor(fy)
    tx, ty = fx - ix, fy - iy
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
    a = h(ix, iy) + (h(ix + 1, iy) - h(ix, iy)) * tx
    b = h(ix, iy + 1) + (h(ix + 1, iy + 1) - h(ix, iy + 1)) * tx
    return a + (b - a) * ty


def hash01(x: int, y: int, seed: int = 0) -> float:
    """A fixed pseudo-random value in 0..1 for one position: dither."""
    n = (x * 73856093 ^ y * 19349663 ^ seed * 83492791) & 0xffffffff
    n = ((n ^ (n >> 15)) * 2246822519) & 0xffffffff
    return ((n ^ (n >> 13)) & 0xffff) / 0xffff


# -- silhouettes ---------------------------------------------------------------

def lerp_table(points):
    """{row: value} interpolated between (row, value) anchor points."""
    out = {}
    for (y0, v0), (y1, v1) in zip(points, points[1:]):
        for y in range(y0, y1 + 1):
            out[y] = round(v0 + (v1 - v0) * (y - y0) / max(1, y1 - y0))
    return out


def parse_rows(layout: str) -> dict[int, list[tuple[int, int]]]:
    """Row runs written the way silhouettes are usually stated:
    "5: 12..14 and 17..19; 6: 11..20; 9-10: 7..25; 41: 12 and 15..37"
    -> {row: [(first, last), ...]}."""
    out = {}
    for part in layout.replace("\n", " ").split(";"):
        part = part.strip()
        if not part:
            continue
        rows, runs = part.split(":")
        a, _, b = rows.strip().partition("-")
        rr = []
        for run in runs.split(" and "):
            lo, _, hi = run.strip().partition("..")
            rr.append((int(lo), int(hi or lo)))
        for y in range(int(a), int(b or a) + 1):
            out[y] = rr
    return out


def sketch_diff(have: list[str], want: list[str]) -> list[tuple[int, int, str, str]]:
    """Cells where two sketches differ: (column, line, have, want); '?' in
    want matches anything."""
    out = []
    for j, (a, b) in enumerate(zip(have, want)):
        for i, (p, q) in enumerate(zip(a, b)):
            if q != "?" and p != q:
                out.append((i, j, p, q))
    return out


# -- shading -------------------------------------------------------------------

def clump_tone(x: float, y: float, clumps: list[tuple[float, float, float]],
               light: tuple[float, float] = (-0.6, -0.8)) -> tuple[float, float]:
    """Shading of a mass of round clumps (leaf clusters, stones, rock knobs)
    at (x, y). clumps are (cx, cy, radius); the position belongs to the
    nearest clump (distance scaled by its radius). Returns (tone, crease):
    tone 0..1 is 1 on the clump's side facing `light` (a direction towards
    the light) and 0 on the far side; crease 0..1 grows where two clumps
    meet, for dark gaps between them."""
    best = second = None
    for cx, cy, r in clumps:
        d = math.hypot(x - cx, y - cy) / r
        if best is None or d < best[0]:
            second, best = best, (d, cx, cy, r)
        elif second is None or d < second[0]:
            second = (d, cx, cy, r)
    d, cx, cy, r = best
    lx, ly = light
    n = math.hypot(lx, ly) or 1
    vx, vy = (x - cx) / r, (y - cy) / r
    facing = (vx * lx + vy * ly) / n          # -1 away .. 1 towards the light
    tone = max(0.0, min(1.0, 0.5 + 0.5 * facing * min(1.0, d + 0.3) - 0.25 * max(0.0, d - 0.7)))
    crease = 0.0 if second is None else max(0.0, 1.0 - (second[0] - d) * 3)
    return tone, crease

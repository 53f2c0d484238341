"""Small helpers shared by the creature and character painting scripts:
outline cells, figure checks while painting, and preview sheets over the
room colours the creatures walk on."""
from __future__ import annotations

from collections import Counter

from PIL import Image

from ..kit.bgr555 import channels, chebyshev, hexc, join, to_rgb
from ..kit.pixart import Canvas
from ..kit import paths
from ..kit.write_file import write_whole


# Room colours a creature is seen on: black, the cave blue, grass greens.
BACKGROUNDS = [0x0000, 0x050c, 0x0666, 0x06b5]


def boundary(cv: Canvas, inside: set | None = None) -> set:
    """Stored cells with a 4-neighbour that is not stored; cells listed in
    `inside` count as stored (holes that should not draw an outline)."""
    inside = inside or set()
    out = set()
    for (x, y) in cv.px:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            n = (x + dx, y + dy)
            if n not in cv.px and n not in inside:
                out.add((x, y))
                break
    return out


def fill_spans(cv: Canvas, spans: dict[int, tuple[int, int]], c: int) -> None:
    for y, (a, b) in spans.items():
        cv.hline(a, b, y, c)


def histogram(cv: Canvas) -> Counter:
    return Counter(cv.px.values())


def preview(canvases: list[Canvas], path: str, scale: int = 8, subtract: bool = False,
            backgrounds: list[int] = BACKGROUNDS) -> None:
    """One row per background: each canvas at 1x, then at `scale`x."""
    w = max(c.width for c in canvases) + 2
    h = max(c.height for c in canvases) + 2
    cols = len(canvases)
    img = Image.new("RGB", (cols * w * (1 + scale), len(backgrounds) * h * scale), (60, 60, 60))
    for r, bg in enumerate(backgrounds):
        for i, cv in enumerate(canvases):
            tile = Image.new("RGB", (w, h), to_rgb(bg))
            for (x, y), c in cv.px.items():
                v = ((c - bg) & 0xffff) & 0x7fff if subtract else c
                tile.putpixel((x + 1 - cv.min_x, y + 1), to_rgb(v))
            img.paste(tile, (i * w, r * h * scale))
            big = tile.resize((w * scale, h * scale), Image.NEAREST)
            img.paste(big, (cols * w + i * w * scale, r * h * scale))
    write_whole(path, lambda f: img.save(f, format="PNG"))


def save(family: str, png: str, name: str, cv: Canvas) -> None:
    """Writes the picture, first printing each size figure its manifest
    states that the canvas misses."""
    stated, have = paths.stated(family, name), cv.stats()
    for key in ("stored", "columns", "rows", "colours"):
        if key in stated and have.get(key) != stated[key]:
            print(f"{name}: {key} {have.get(key)} want {stated[key]}")
    cv.save(paths.target(family, png))


# Small channel moves that keep a colour's look; the first ones darken
# towards the lower right, the later ones tint.
_DARKER = [(-1, -1, -1), (-1, -1, 0), (0, -1, -1), (-1, 0, -1), (-1, 0, 0), (0, -1, 0), (0, 0, -1),
           (-2, -2, -2), (-2, -1, -1), (-1, -2, -1), (-1, -1, -2), (-2, -2, -1), (-2, -1, -2), (-1, -2, -2)]
_LIGHTER = [tuple(-d for d in delta) for delta in _DARKER]


def _moved(c: int, delta) -> int | None:
    r, g, b = channels(c)
    r2, g2, b2 = r + delta[0], g + delta[1], b + delta[2]
    if not all(0 <= v <= 31 for v in (r2, g2, b2)):
        return None
    v = join(r2, g2, b2)
    return v or None


def variant(c: int, used: set, lighter: bool) -> int:
    """A colour one or two steps from c that no pixel uses yet."""
    order = (_LIGHTER + _DARKER) if lighter else (_DARKER + _LIGHTER)
    for delta in order:
        v = _moved(c, delta)
        if v is not None and v not in used:
            return v
    raise ValueError(f"no free variant of {hexc(c)}")


def _near(c: int, pool: set, reach: int = 3) -> int | None:
    """The colour of `pool` closest to c, if every channel is within reach."""
    best = None
    for v in sorted(pool):
        d = chebyshev(c, v)
        if d <= reach and (best is None or d < best[0]):
            best = (d, v)
    return best[1] if best else None


def diversify(cv: Canvas, colours: int, cap: int, exact: dict | None = None, keep: set | None = None,
              group: int = 1, prefer: set | None = None, prefer_limit: int = 0,
              avoid: set | None = None) -> None:
    """Spreads the picture over `colours` distinct colours with no colour
    above `cap` pixels (colours in `exact` end with exactly that count), by
    moving pixels to near variants: lower-right pixels of a colour get a
    darker one, upper-left ones a lighter one. Pixels in `keep` stay.
    Up to `prefer_limit` variants are taken from `prefer` (colours another
    picture uses) where one lies near; no variant is ever one of `avoid`."""
    exact = exact or {}
    keep = keep or set()
    pool = set(prefer or ()) - set(cv.px.values())
    used = set(cv.px.values()) | set(avoid or ()) | pool
    budget = [prefer_limit]

    def pick(c, lighter):
        if budget[0] > 0:
            v = _near(c, pool)
            if v is not None:
                pool.discard(v)
                budget[0] -= 1
                return v
        return variant(c, used, lighter)

    def movable(c):
        cells = [p for p, v in cv.px.items() if v == c and p not in keep]
        cx = sum(x for x, _ in cells) / max(1, len(cells))
        cy = sum(y for _, y in cells) / max(1, len(cells))
        # outermost first, so the middle of each patch keeps its colour
        cells.sort(key=lambda p: (-(abs(p[0] - cx) + abs(p[1] - cy)), p[1], p[0]))
        return cells, cx, cy

    def move(c, n):
        cells, cx, cy = movable(c)
        assert len(cells) >= n, f"{hexc(c)}: only {len(cells)} movable pixels"
        new, left = None, 0
        for p in cells[:n]:
            if left == 0:
                new = pick(c, (p[0] - cx) + (p[1] - cy) < 0)
                used.add(new)
                left = group
            cv.px[p] = new
            left -= 1

    for c, n in exact.items():
        have = sum(1 for v in cv.px.values() if v == c)
        assert have >= n, f"{hexc(c)}: {have} pixels, want {n}"
        if have > n:
            move(c, have - n)
    while True:
        over = [(c, k) for c, k in histogram(cv).items() if k > cap and c not in exact]
        if not over:
            break
        c, k = max(over, key=lambda ck: (ck[1], ck[0]))
        move(c, k - cap)
    while len(histogram(cv)) < colours:
        cands = [(k, c) for c, k in histogram(cv).items()
                 if c not in exact and k > 1 and any(p not in keep for p, v in cv.px.items() if v == c)]
        assert cands, "nothing left to split"
        if budget[0] > 0:   # split where another picture's colour lies near
            near = [kc for kc in cands if _near(kc[1], pool) is not None]
            cands = near or cands
        k, c = max(cands)
        save_group, group = group, 1
        move(c, 1)
        group = save_group
    assert len(histogram(cv)) == colours, f"{len(histogram(cv))} colours, want {colours}"


def shade_cells(cv: Canvas, cells, ramp: list[int], light=(-1.0, -1.0), rim: float = 0.35,
                bias: float = 0.0) -> None:
    """Paints `cells` from the dark end of `ramp` to its light end: lighter
    towards `light` (a direction), darker where a cell borders the outside
    on the side away from the light."""
    cells = list(cells)
    if not cells:
        return
    inside = set(cells)
    lx, ly = light
    proj = {p: -(lx * p[0] + ly * p[1]) for p in cells}
    lo, hi = min(proj.values()), max(proj.values())
    span = (hi - lo) or 1.0
    sx = 1 if lx < 0 else -1
    sy = 1 if ly < 0 else -1
    for p in cells:
        t = 1.0 - (proj[p] - lo) / span           # 1 at the lit end
        if (p[0] + sx, p[1]) not in inside or (p[0], p[1] + sy) not in inside:
            t -= rim
        if (p[0] - sx, p[1]) not in inside or (p[0], p[1] - sy) not in inside:
            t += rim / 2
        t = min(1.0, max(0.0, t + bias))
        cv.set(p[0], p[1], ramp[round(t * (len(ramp) - 1))])


def cells_of(rows: list[str], chars: str, x0: int = 0, y0: int = 0) -> list[tuple[int, int]]:
    """The grid positions holding any of `chars`."""
    return [(x0 + x, y0 + y) for y, r in enumerate(rows) for x, ch in enumerate(r) if ch in chars]


def adjust_count(cv: Canvas, c: int, n: int, other: int) -> None:
    """Brings colour c to exactly n pixels by trading with the neighbouring
    shade `other` along the border between their patches."""
    def border(a, b):
        return sorted(p for p, v in cv.px.items() if v == a and any(
            cv.px.get((p[0] + dx, p[1] + dy)) == b for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))))
    while True:
        have = sum(1 for v in cv.px.values() if v == c)
        if have == n:
            return
        src, dst = (other, c) if have < n else (c, other)
        cells = border(src, dst)
        assert cells, f"no border between {hexc(src)} and {hexc(dst)}"
        for p in cells[:abs(have - n)]:
            cv.px[p] = dst

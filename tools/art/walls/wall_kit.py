"""Tools the side-post, lower-corner, lone-beam and corner-joint painters
share: reading the other wall pictures, setting a region's number of
colours and of colours used once by moving single pixels between colours,
and finding where another picture repeats a piece's pixels.

A picture here is a dict {(x, y): colour}.
"""
from __future__ import annotations

import random
from collections import Counter

from ..kit.bgr555 import c555, channels
from ..kit.pixart import Canvas
from ..kit import paths
from .wall_common import dist2


def load(name: str) -> dict:
    """The stored pixels of assets/walls/NAME.png, or {} before it exists."""
    path = paths.source("walls", name + ".png")
    if not paths.present(path):
        return {}
    return dict(Canvas.load(path).px)


def save(name: str, px: dict, w: int = 45, h: int = 45) -> None:
    cv = Canvas(w, h)
    for (x, y), c in px.items():
        cv.set(x, y, c)
    cv.save(paths.target("walls", name + ".png"))


def palette(*pics) -> set:
    out = set()
    for p in pics:
        out |= set(p.values())
    return out


def mirror(px: dict, w: int = 45) -> dict:
    return {(w - 1 - x, y): c for (x, y), c in px.items()}


# -- exact numbers of colours ---------------------------------------------------

def tune_counts(assign: dict, cells, colours: int, singles: int | None, ok, target, frozen=(),
                avoid=(), whole=None, seed: int = 1, cap: int | None = None, radius: int = 1) -> None:
    """Moves single pixels of `cells` between colours until they hold
    `colours` distinct colours and, counted over `whole` (the whole
    picture's cells, by default `cells`), `singles` colours of theirs sit
    on one pixel. A new colour keeps `ok(colour, cell)`, is not in `avoid`
    and lies next to the pixel's target; a pixel moves to the colour of
    the region nearest its target. Frozen cells keep their colours."""
    rng = random.Random(seed)
    cells = list(cells)
    movable = [p for p in cells if p not in frozen]
    whole = list(whole or cells)
    for _ in range(6000):
        here = Counter(assign[p] for p in cells)
        allc = Counter(assign[p] for p in whole)
        d = len(here)
        s = sum(1 for c in here if allc[c] == 1)
        if d == colours and (singles is None or s == singles):
            return
        cand = rng.sample(movable, min(len(movable), 80))

        def move(src, dst=None):
            best = None
            for p in cand:
                a = assign[p]
                if not src(allc[a]):
                    continue
                if dst is None:
                    t = target[p]
                    span = range(-radius, radius + 1)
                    for dr in span:
                        for dg in span:
                            for db in span:
                                r, g, b = (min(31, max(0, int(round(v)) + dd)) for v, dd in zip(t, (dr, dg, db)))
                                c = c555(r, g, b)
                                if c == 0 or c in allc or c in avoid or not ok(c, p):
                                    continue
                                k = dist2(c, t)
                                if best is None or k < best[0]:
                                    best = (k, p, c)
                else:
                    for c in here:
                        if c == a or not dst(allc[c]) or not ok(c, p):
                            continue
                        if cap is not None and allc[c] + 1 > cap:
                            continue
                        k = dist2(c, target[p])
                        if best is None or k < best[0]:
                            best = (k, p, c)
            return best

        one, two, big, many = (lambda n: n == 1), (lambda n: n == 2), (lambda n: n >= 3), (lambda n: n >= 2)
        if d > colours:
            mv = (singles is not None and s - singles >= 2 and move(one, one)) or move(one, many) or move(one, one)
        elif d < colours:
            mv = (singles is not None and singles - s >= 2 and move(two)) or move(big) or move(two)
        elif singles is not None and s > singles:
            mv = move(big, one)
        else:
            mv = move(two, many)
        if mv:
            assign[mv[1]] = mv[2]
    here = Counter(assign[p] for p in cells)
    raise ValueError(f"tune_counts: {len(here)} colours, want {colours} ({singles} singles)")


def share(a: dict, cells, other, n: int, ok, fixed=(), stop=None) -> None:
    """Gives whole colours of `cells` (held nowhere else) the nearest
    colour of `other` not yet in `cells`, until the two share `n` colours
    (or `stop()` says enough). A colour moves only where `ok(colour, cell)`
    holds for each of its cells."""
    cells = list(cells)
    inside = set(cells)
    theirs_cells = list(other)
    while True:
        mine = {a[p] for p in cells}
        theirs = {a[p] for p in theirs_cells}
        if len(mine & theirs) >= n or (stop and stop()):
            return
        best = None
        for c0 in mine - theirs:
            where = [p for p in a if a[p] == c0]
            if any(p in fixed or p not in inside for p in where):
                continue
            for c in theirs - mine:
                if not all(ok(c, p) for p in where):
                    continue
                k = sum((u - v) ** 2 for u, v in zip(channels(c), channels(c0))) * len(where)
                if best is None or k < best[0]:
                    best = (k, c0, c)
        if not best:
            return
        for p in cells:
            if a[p] == best[1]:
                a[p] = best[2]


def limit_counts(a: dict, cells, limit: int, keep, ok, target: dict, frozen=(), count_in=None) -> None:
    """Pixels of `cells` whose colour is on more than `limit` cells of
    `count_in` (the whole picture by default), but the colours in `keep`,
    take new colours of their own next to their targets."""
    used = set(a.values())
    counted = a if count_in is None else count_in
    for p in cells:
        c0 = a[p]
        if p in frozen or c0 in keep or sum(1 for q in counted if a[q] == c0) <= limit:
            continue
        t = target[p]
        best = None
        for dr in range(-2, 3):
            for dg in range(-2, 3):
                for db in range(-2, 3):
                    r, g, b = (min(31, max(0, int(round(v)) + d)) for v, d in zip(t, (dr, dg, db)))
                    c = c555(r, g, b)
                    if c == 0 or c in used or not ok(c, p):
                        continue
                    k = dist2(c, t)
                    if best is None or k < best[0]:
                        best = (k, c)
        if best:
            a[p] = best[1]
            used.add(best[1])


def region_stats(assign: dict, cells) -> tuple[int, int]:
    here = Counter(assign[p] for p in cells)
    return len(here), sum(1 for n in here.values() if n == 1)


# -- repeats at any shift, turn or mirror -----------------------------------------

def _turns(px: dict, turns: bool = True):
    for t in range(8):
        if not turns and t % 4:
            continue                # as it is and mirrored only
        out = {}
        for (x, y), c in px.items():
            tx, ty = x, y
            for _ in range(t % 4):
                tx, ty = -ty, tx
            if t >= 4:
                tx = -tx
            out[(tx, ty)] = c
        yield t, out


def alike_best(mine: dict, other: dict, turns: bool = True):
    """The most pixels of `mine` that one shifted turn or mirror of `other`
    meets in the same colour: (count, turn, shift, the matching cells).
    With `turns` false only `other` as it is and mirrored counts."""
    by_colour: dict = {}
    for p, c in mine.items():
        by_colour.setdefault(c, []).append(p)
    best = (0, None, None)
    for t, o in _turns(other, turns):
        at = Counter()
        for (x, y), c in o.items():
            for (mx, my) in by_colour.get(c, ()):
                at[(mx - x, my - y)] += 1
        if at:
            s, n = at.most_common(1)[0]
            if n > best[0]:
                best = (n, t, s)
    n, t, s = best
    cells = []
    if t is not None:
        o = dict(list(_turns(other))[t][1])
        cells = [p for p, c in mine.items() if o.get((p[0] - s[0], p[1] - s[1])) == c]
    return n, t, s, cells


# -- any picture of the game ------------------------------------------------------

_ENTRIES: dict = {}


def manifest_entry(name: str) -> tuple[str, dict]:
    """(family, manifest entry) of the picture drawn by `name`."""
    if not _ENTRIES:
        for family in paths.families():
            for e in paths.manifest(family)["pictures"]:
                _ENTRIES[e["name"]] = (family, e)
    return _ENTRIES[name]


def picture_names() -> list[str]:
    """Every picture of the game, by its drawing name."""
    manifest_entry("draw_housewallnorth1")
    return sorted(_ENTRIES)


def game_picture(name: str) -> dict:
    """The stored pixels of any picture of the game ({} without art); a
    picture made from another by its entry's "from" and "op" is derived as
    the converter derives it."""
    family, e = manifest_entry(name)
    if "from" in e:
        src = game_picture(e["from"])
        _, se = manifest_entry(e["from"])
        w, h = se["frame"]
        op = e["op"]
        if op == "mirror_antidiagonal":
            src, op = {(w - 1 - x, y): c for (x, y), c in src.items()}, "turn_cw"
        move = {"same": lambda x, y: (x, y),
                "mirror": lambda x, y: (w - 1 - x, y),
                "turn_cw": lambda x, y: (h - 1 - y, x),
                "turn_ccw": lambda x, y: (y, w - 1 - x),
                "turn_180": lambda x, y: (w - 1 - x, h - 1 - y),
                "shift": lambda x, y: (x + e["by"][0], y + e["by"][1])}[op]
        return {move(x, y): c for (x, y), c in src.items()}
    if "png" not in e:
        return {}
    path = paths.source(family, e["png"])
    if not paths.present(path):
        return {}
    left = e.get("anchor", [0, 0])[0] == 1
    return dict(Canvas.load(path, left_column=left).px)


def boxes(rects, px: dict) -> set:
    """The stored cells of `px` inside a figure's rectangle or list of
    rectangles (a missing side is the whole frame; None is everything)."""
    if rects is None:
        return set(px)
    out = set()
    for r in rects if isinstance(rects, list) else [rects]:
        x0, x1 = r.get("x", [-10 ** 6, 10 ** 6])
        y0, y1 = r.get("y", [-10 ** 6, 10 ** 6])
        out |= {(x, y) for (x, y) in px if x0 <= x <= x1 and y0 <= y <= y1}
    return out

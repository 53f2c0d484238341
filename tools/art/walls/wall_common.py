"""Helpers the wall and corner painting scripts share: picking colours near
a painted target, cutting a region into an exact number of colours, and
writing colour figures as rules.

The wall pieces are painted in two steps. First every cell gets a target
colour (floats, the look: grain, light, shade). Then `quantise` turns the
targets of a region into stored colours: named colours take the cells
nearest to them until their counts are met, the other cells are cut, in
order of lightness, into the stated number of colours, each the valid
colour nearest the mean target of its cells. `solve.TermFit` then trades
colours between cells until the sums and counts of the figures hold.
"""
from __future__ import annotations


from ..kit import paths
from ..kit.bgr555 import c555, channels, hexc, luma, luma_rgb


def clamp(v: float, lo: float = 0, hi: float = 31) -> float:
    return max(lo, min(hi, v))


def dist2(c: int, t) -> float:
    r, g, b = channels(c)
    return (r - t[0]) ** 2 + (g - t[1]) ** 2 + (b - t[2]) ** 2


def nearest(t, ok, used=(), prefer=None, radius: int = 6) -> int:
    """The colour nearest the target (r, g, b) that keeps `ok` and is not
    in `used`; with `prefer` (a set) a preferred colour wins when it is
    not more than one step farther away."""
    best = None
    for rad in (radius, 12, 31):
        r0, g0, b0 = (int(round(v)) for v in t)
        for r in range(max(0, r0 - rad), min(31, r0 + rad) + 1):
            for g in range(max(0, g0 - rad), min(31, g0 + rad) + 1):
                for b in range(max(0, b0 - rad), min(31, b0 + rad) + 1):
                    c = c555(r, g, b)
                    if c == 0 or c in used or not ok(c):
                        continue
                    d = dist2(c, t)
                    if prefer is not None and c in prefer:
                        d -= 1.5
                    if best is None or d < best[0]:
                        best = (d, c)
        if best:
            return best[1]
    raise ValueError(f"no colour near {t}")


def quantise(cells, target, n_free: int, ok, used=(), weight=None, fixed=(), prefer=None,
             key=None) -> dict:
    """Colours for `cells`: each (colour, count) of `fixed` takes the cells
    whose targets are nearest to it until the count (of weights) is met;
    the rest are cut in order of `key` (lightness of the target) into
    n_free runs of about equal weight, each run the colour (keeping `ok`,
    not in `used`, not reused) nearest its mean target."""
    weight = weight or (lambda c: 1)
    key = key or (lambda c: luma_rgb(*target[c]))
    out = {}
    left = list(cells)
    used = set(used) | {c for c, _ in fixed}
    for colour, count in fixed:
        order = sorted(left, key=lambda p: dist2(colour, target[p]))
        got = 0
        for p in order:
            if got == count:
                break
            if got + weight(p) <= count:
                out[p] = colour
                got += weight(p)
        if got != count:
            raise ValueError(f"quantise: cannot place {count} of {hexc(colour)}")
        left = [p for p in left if p not in out]
    left.sort(key=key)
    if n_free == 0:
        if left:
            raise ValueError(f"quantise: {len(left)} cells left without a colour")
        return out
    total = sum(weight(p) for p in left)
    if n_free > len(left):
        raise ValueError(f"quantise: {n_free} colours for {len(left)} cells")
    runs, i = [], 0
    for k in range(n_free):
        want = total * (k + 1) / n_free
        run = [left[i]]
        acc = sum(weight(p) for p in left[:i + 1])
        i += 1
        # leave at least one cell for each run still to come
        while i < len(left) - (n_free - k - 1) and acc + weight(left[i]) / 2 <= want:
            acc += weight(left[i])
            run.append(left[i])
            i += 1
        runs.append(run)
    runs[-1].extend(left[i:])
    for run in runs:
        t = [sum(target[p][j] for p in run) / len(run) for j in range(3)]
        c = nearest(t, ok, used, prefer)
        used.add(c)
        for p in run:
            out[p] = c
    return out


def rank_fill(cells, key, counts, weight=None, colour_key=None) -> dict:
    """Hands out colours by rank: the cells in order of `key` take the
    colours in order of `colour_key` (lightness), each colour until its
    count (of weights) is met exactly."""
    weight = weight or (lambda c: 1)
    colour_key = colour_key or luma
    order = sorted(cells, key=key)
    out = {}
    for c, n in sorted(counts, key=lambda cn: colour_key(cn[0])):
        got = 0
        i = 0
        while got < n:
            while order[i] in out or got + weight(order[i]) > n:
                i += 1
            out[order[i]] = c
            got += weight(order[i])
            i += 1
        order = [p for p in order if p not in out]
    if order:
        raise ValueError(f"rank_fill: {len(order)} cells left over")
    return out


def allocate(named, b_cells: int, d_cells: int, free: bool) -> dict:
    """How a colour's cells split between the other columns (R), a band of
    columns shown twice in one picture (B) and a band shown twice in the
    other (D), when the colour must show N times in the first picture and
    W times in the second: R + 2B + D = N and R + B + 2D = W. named is
    [(colour, N, W)]; W None means "fewer than N". Without free colours to
    fill the bands, every B and D cell goes to a named colour, spread over
    the commonest ones. Returns {colour: [R, B, D]}."""
    out = {}
    for c, n, w in named:
        d = n - (n - 1 if w is None else w)
        b_, d_ = max(d, 0), max(-d, 0)
        out[c] = [n - 2 * b_ - d_, b_, d_]
        if out[c][0] < 0:
            raise ValueError(f"allocate: {c:#06x} cannot show {n} and {w} times")
    nb = sum(v[1] for v in out.values())
    nd = sum(v[2] for v in out.values())
    if nb > b_cells or nd > d_cells:
        raise ValueError("allocate: the doubled bands are too small")
    if not free:
        if b_cells - nb != d_cells - nd:
            raise ValueError("allocate: the doubled bands cannot be filled")
        k = b_cells - nb
        while k:
            c = max(out, key=lambda c: out[c][0])
            if out[c][0] < 3:
                raise ValueError("allocate: not enough cells to fill the doubled bands")
            out[c][0] -= 3
            out[c][1] += 1
            out[c][2] += 1
            k -= 1
    return out


# -- figures -------------------------------------------------------------------

def strip(x: int, y: int, colours, down: bool = False) -> dict:
    return {"at": [x, y], "dir": "down" if down else "right",
            "colours": [None if c is None else hexc(c) for c in colours]}


GREY = "r=g & g=b"


WALL_PIECES = {
    "draw_housewallnorth1": "housewallnorth1.png", "draw_wallleftcorner1": "wallleftcorner1.png",
    "draw_housewallsouth1": "housewallsouth1.png", "draw_wall1": "wall1.png",
    "draw_housewallwest1": "housewallwest1.png", "draw_housewalleast1": "housewalleast1.png",
    "draw_housewallrightcorner1": "housewallrightcorner1.png", "draw_housewallleftcorner1": "housewallleftcorner1.png",
    "draw_housewallleftlowercorner": "housewallleftlowercorner.png",
    "draw_housewallrightlowercorner": "housewallrightlowercorner.png",
    "draw_housewallleftcorner2": "housewallleftcorner2.png", "draw_housewallrightcorner2": "housewallrightcorner2.png",
}


def painted(names) -> list[str]:
    """The pictures among `names` that have their PNG already: figures
    that weigh one picture against others name only those, so each
    piece can land before the others."""
    names = set(names)
    return [n for n, png in WALL_PIECES.items() if n in names and paths.present(paths.source("walls", png))]

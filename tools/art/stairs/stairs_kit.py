"""Shared pieces of the staircase paintings: the regions of the 60 x 60
frame (each a list of rectangles), a filler that paints a region's free
cells to stated colour counts from tones, and the colour pools the wood,
wall and outline textures draw from.

Used by paint_stairs.py and paint_stairsdown.py.
"""
from __future__ import annotations



from ..kit.bgr555 import c555, channels, luma
from ..kit.pixart import Canvas, spread_counts
from ..kit.solve import fit_counts


# region name -> inclusive rectangles (x0, x1, y0, y1)
REGIONS = {
    "block": [(1, 9, 1, 9), (10, 10, 2, 3)],
    "beam_outline": [(18, 51, 3, 3), (52, 52, 4, 11)],
    "beam_face": [(10, 51, 4, 9)],
    "beam_band": [(10, 51, 10, 11)],
    "beam_shadow": [(10, 51, 12, 12)],
    "post": [(1, 9, 10, 36)],
    "post_edge": [(10, 10, 13, 36)],
    "post_foot": [(1, 10, 37, 37)],
    "right_outline": [(50, 51, 13, 15)],
    "wall": [(11, 20, 13, 31), (21, 29, 13, 23), (30, 37, 13, 17)],
    "step1": [(11, 20, 32, 48)],
    "step2": [(21, 29, 24, 48)],
    "step3": [(30, 38, 18, 48)],
    "step4": [(39, 49, 13, 48), (38, 38, 13, 17)],
    "bottom": [(2, 51, 49, 58), (2, 49, 59, 59)],
}


def cells(rects) -> list[tuple[int, int]]:
    out = []
    for x0, x1, y0, y1 in rects:
        out += [(x, y) for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)]
    return out


def wood(c: int) -> bool:
    """An orange-brown: red above green above blue."""
    r, g, b = channels(c)
    return r > g > b


def pool(pred, rr, gg, bb) -> list[int]:
    """Every colour within the channel ranges that meets pred, dark to light."""
    out = [c555(r, g, b) for r in range(rr[0], rr[1] + 1) for g in range(gg[0], gg[1] + 1)
           for b in range(bb[0], bb[1] + 1)]
    return sorted((c for c in out if c and pred(c)), key=lambda c: (luma(c), c))


# colours whose number in the picture is fixed: no texture borrows them
RESERVED = {0x2216, 0x0488, 0x110c, 0x2529, 0x2108, 0x294a, 0x1ce7, 0x18c6, 0x2f1f, 0x333f, 0x2aff,
            0x0045, 0x0044, 0x1df6, 0x19b5}
# the descending picture's own colours, which the rising one never uses
DOWN_ONLY = {0x1d4e, 0x1d6e, 0x1d70, 0x216e, 0x252a, 0x254a, 0x256d, 0x258d, 0x258e, 0x25f4, 0x2637,
             0x2698, 0x269b, 0x296d, 0x298d, 0x2a9b, 0x2e78, 0x2e98, 0x2e99, 0x2ebb, 0x32b8, 0x32db, 0x0c63}
RESERVED |= DOWN_ONLY


class Painter:
    """Paints regions in turn, remembering which colours are in use so a
    region can borrow colours other regions already have or take new ones."""

    def __init__(self, cv: Canvas):
        self.cv = cv
        self.keep_out: set = set()   # colours the textures leave alone

    def put(self, x: int, y: int, c: int) -> None:
        self.cv.set(x, y, c)

    def row(self, x0: int, y: int, colours) -> None:
        for i, c in enumerate(colours):
            self.cv.set(x0 + i, y, c)

    def col(self, x: int, y0: int, colours) -> None:
        for i, c in enumerate(colours):
            self.cv.set(x, y0 + i, c)

    def in_use(self) -> set:
        return set(self.cv.px.values())

    def fill(self, free, tone, dominant: dict, extra: int, candidates: list[int], new: int,
             hi: int, seed: int = 1, avoid=(), region=None, must=()) -> None:
        """Paints the cells `free` from tones: the dominant colours with their
        counts, and `extra` further colours (each at most `hi` pixels) taken
        from `candidates`, `new` of them not used anywhere yet and the rest
        borrowed from colours already in the picture; the colours `must` are
        among the extra ones whatever else is picked."""
        rest = len(free) - sum(dominant.values())
        counts = spread_counts(rest, extra, hi=hi, seed=seed) if extra else []
        if rest and not extra:
            raise ValueError("cells left over")
        used = self.in_use()
        taken = set(dominant) | set(avoid) | RESERVED
        taken |= {self.cv.get(*q) for q in (region or [])} - {None}
        taken |= set(must) | self.keep_out
        extra -= len(must)
        fresh = [c for c in candidates if c not in used and c not in taken]
        old = [c for c in candidates if c in used and c not in taken]
        if len(fresh) < new or len(old) < extra - new:
            raise ValueError(f"pool too small: {len(fresh)} new, {len(old)} borrowed")
        pick = [fresh[round(i * (len(fresh) - 1) / max(new - 1, 1))] for i in range(new)] if new else []
        k = extra - new
        pick += [old[round(i * (len(old) - 1) / max(k - 1, 1))] for i in range(k)] if k else []
        pick += list(must)
        assert len(set(pick)) == extra + len(must), "colour picked twice"
        pairs = list(dominant.items()) + list(zip(sorted(pick, key=luma), counts_by_luma(counts)))
        fit_counts(self.cv, {p: tone(*p) for p in free}, pairs)


def counts_by_luma(counts: list[int]) -> list[int]:
    """Spreads the larger counts over the middle tones: a texture has most of
    its pixels near its middle, few at its darkest and lightest."""
    s = sorted(counts, reverse=True)
    out = [0] * len(s)
    mid = (len(s) - 1) / 2
    order = sorted(range(len(s)), key=lambda i: abs(i - mid))
    for i, n in zip(order, s):
        out[i] = n
    return out


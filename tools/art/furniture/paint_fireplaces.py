"""Paints the dark stone fireplaces seen from the front: the large one of the
great room (fireplacebig.png), with its arched mantel, carved boss, khaki
scrolls, thick jambs, near-black opening and wide base, and the small one
(fireplace.png), the same fireplace drawn at about 0.58 of the size with a
slate blue-grey top edge and an opening left mostly open. Cell by scaled
cell, the small one keeps close to the colours of the large one."""
from __future__ import annotations

from collections import Counter

from .furniture_grids import FIREPLACE, FIREPLACEBIG
from .furniture_kit import Painter, report
from ..kit.bgr555 import c555, channels, chebyshev, distance, luma
from ..kit import paths

# The 22 plain greys are the levels 1 to 22 (0x0421 .. 0x5ad6), one colour
# each; their pixels number 2061. Levels 1 to 8 are the dark classes' main
# colours, levels 9 to 22 lie in the lighter classes below.
BIG = {
    "A": (0x0842, 9, {0x0842: 196, 0x0421: 131}),
    "B": (0x0c63, 7, {0x0c63: 302}),
    "C": (0x1084, 7, {0x1084: 291}),
    "D": (0x14a5, 7, {0x14a5: 244}),
    "E": (0x14c6, 4, {0x1c27: 1}),
    "F": (0x18c6, 1, {0x18c6: 189}),
    "G": (0x10c5, 12, {}),
    "H": (0x1ce7, 7, {0x1ce7: 145}),
    "I": (0x2108, 9, {0x2108: 152}),
    "J": (0x2529, 20, {0x2529: 100}),
    "K": (0x294a, 24, {0x294a: 90}),
    "L": (0x2d6b, 47, {0x2d6b: 76}),
    "M": (0x318c, 6, {0x318c: 40, 0x35ad: 20}),
    "N": (0x2dce, 32, {}),
    "O": (0x3def, 23, {0x3def: 30, 0x39ce: 15, 0x4210: 10}),
    "P": (0x4631, 21, {0x4631: 14, 0x4a52: 6, 0x4e73: 4, 0x5294: 3, 0x56b5: 2, 0x5ad6: 1}),
}
# Of the other colours, 189 hold less blue than red and green (403 pixels);
# the rest, 25 colours of 74 pixels with the purple, are greys with a slight
# red or green cast.
BIG_CAST = (25, 74)
BIG_CELLS = {(36, 2): 0x5ad6, (70, 44): 0x1c27}

# The 18 plain greys: the classes' main greys and 0x3def and 0x4210, 447 pixels.
SMALL = {
    "A": (0x0421, 1, {0x0421: 27}),
    "B": (0x0842, 2, {0x0842: 11}),
    "C": (0x0c63, 3, {0x0c63: 31}),
    "D": (0x1084, 3, {0x1084: 36}),
    "E": (0x14a5, 4, {0x14a5: 66}),
    "F": (0x18c6, 4, {0x18c6: 64}),
    "G": (0x1ce7, 3, {0x1ce7: 61}),
    "H": (0x1107, 4, {}),
    "I": (0x2108, 1, {0x2108: 35}),
    "J": (0x1d08, 11, {}),
    "K": (0x2529, 5, {0x2529: 32}),
    "L": (0x1d4a, 8, {}),
    "M": (0x294a, 1, {0x294a: 20}),
    "N": (0x356a, 5, {}),
    "O": (0x2d6b, 6, {0x2d6b: 14}),
    "P": (0x256c, 11, {0x25ee: 1}),
    "Q": (0x318c, 10, {0x318c: 15}),
    "R": (0x31ad, 2, {}),
    "S": (0x35ad, 7, {0x35ad: 12}),
    "T": (0x39ce, 6, {0x39ce: 9, 0x3def: 3}),
    "U": (0x3212, 8, {}),
    "V": (0x4631, 3, {0x4631: 5, 0x4210: 2}),
    "W": (0x3651, 8, {}),
    "X": (0x4a52, 4, {0x4a52: 4, 0x4e96: 1}),
}
# Of the other colours 79 hold less blue than red and green (149 pixels), 9
# slate blue-greys of row 0 more blue than red (16), and 14 are greys with a
# slight red or green cast (23). 94 colours, 600 pixels, are the large
# fireplace's colours too.
SMALL_CAST = (14, 23)
SMALL_SHARED = (94, 600)
SMALL_CELLS = {(8, 2): 0x4e96, (21, 2): 0x25ee, (8, 0): 0x1084, (22, 25): 0x18c6}
# Of the small fireplace's cells that scale to a stored cell of the large one,
# this many lie within 2 steps of it in each channel.
SMALL_NEAR_BIG = next(f["near"] for f in paths.stated("furniture", "draw_fireplace")["overlap"] if "near" in f)


# The small fireplace's classes H, L and P have two equally common colours,
# the class's main colour the lower; the pale green khaki W holds no colour
# below its main one. Seven cells take another colour of their class (or, in
# W, of the large fireplace) so that they do, the counts of the families and
# of the colours shared with the large fireplace kept.
SMALL_TIES = {(30, 20): 0x1108, (6, 13): 0x298C, (16, 5): 0x216B,
              (25, 4): 0x3A30, (26, 4): 0x3E51, (27, 4): 0x3E72, (32, 1): 0x3A31}


def no_blue(c: int) -> bool:
    """Stone greys and the khaki of the carvings: never bluer than red or
    green, and no pink or purple cast."""
    r, g, b = channels(c)
    return b <= min(r, g) and abs(r - g) <= 1


def paint(grid, classes, width, height, cells, cap, seed, allow=None, slate=None, model=None):
    """slate: (classes painted wholly in blue-greys, {class: colours of its
    top-row cells, which are blue-greys too})."""
    p = Painter(grid, width, height, seed=seed, cap=cap)
    p.reserve([c for main, _, pin in classes.values() for c in [main, *pin]])
    if model is not None:
        # shade each cell as the large fireplace shades the cell it scales to
        grain = p.tone

        def tone(x, y):
            c = model.px.get((x * 77 // 45 + 1, y * 45 // 26 + 3))
            return (luma(c) if c else 0.0) + 0.02 * grain(x, y)
        p.tone = tone
    for letter, (main, distinct, pin) in classes.items():
        p.allow = allow
        if slate and letter in slate[0]:
            p.allow = blue_grey
        if slate and letter in slate[1]:
            top = [q for q in p.cells[letter] if q[1] == 0]
            rest = [q for q in p.cells[letter] if q[1] != 0]
            k0 = slate[1][letter]
            r, g, b = channels(main)
            seed_colour = next(c for c in (c555(r, g, r + d) for d in (2, 3, 4, 1)) if c not in p.used)
            p.allow = blue_grey
            p.paint_class(letter, seed_colour, k0, {}, cells=top)
            p.allow = allow
            p.paint_class(letter, main, distinct - k0, pin, cells=rest)
            continue
        p.paint_class(letter, main, distinct, pin)
    keep = set()
    for (x, y), c in cells.items():
        p.pin_cell(x, y, c, keep=keep)
        keep.add((x, y))
    return p


def warm(c: int) -> bool:
    r, g, b = channels(c)
    return b < r and b < g


def cast_some(p, colours: int, pixels: int) -> None:
    """Turns free colours into greys with a slight red or green cast (blue
    level with the lower of red and green) until `colours` colours that are
    neither plain greys nor warm fill `pixels` pixels; the others stay warm
    (blue below red and green). Each colour keeps its cells."""
    count = {}
    for c in p.cv.px.values():
        count[c] = count.get(c, 0) + 1
    fixed = [c for c in count if kind(c) == "cast"]
    need_c, need_p = colours - len(fixed), pixels - sum(count[c] for c in fixed)
    used = set(count)
    cands = []
    for c in sorted((c for cols in p.free.values() for c in cols if warm(c)), key=lambda c: (-count[c], c)):
        r, g, b = channels(c)
        options = sorted((c555(r + dr, g + dg, min(r + dr, g + dg)) for dr in (-2, -1, 0, 1, 2) for dg in (-2, -1, 0, 1, 2)
                          if 1 <= abs(r + dr - g - dg) <= 2 and 0 <= min(r + dr, g + dg) and max(r + dr, g + dg) <= 31),
                         key=lambda t: (distance(t, c), t))
        t = next((t for t in options if t not in used), None)
        if t is not None:
            cands.append((c, t))
            used.add(t)
    best = {(0, 0): []}
    for c, t in cands:
        for (k, n), chosen in sorted(best.items(), reverse=True):
            key = (k + 1, n + count[c])
            if key[0] <= need_c and key[1] <= need_p and key not in best:
                best[key] = chosen + [(c, t)]
    assert (need_c, need_p) in best, (need_c, need_p)
    for c, t in best[(need_c, need_p)]:
        rename(p, c, t)


def rename(p, c: int, t: int) -> None:
    """Colour t takes every cell of c, and c's place among the free colours."""
    for q, v in list(p.cv.px.items()):
        if v == c:
            p.cv.px[q] = t
    for cols in p.free.values():
        if c in cols:
            cols[cols.index(c)] = t


# the small fireplace's brownish olive stays its own; every other colour of it
# that fills two pixels or more the large one takes over
SMALL_OWN = 0x256c


def adopt(p, colours, keep=frozenset()) -> None:
    """Each colour takes the place of the nearest free colour of its kind
    (never one of `keep`)."""
    have = set(p.cv.px.values())
    for t in colours:
        if t in have:
            continue
        c = min((c for cols in p.free.values() for c in cols if kind(c) == kind(t) and c not in colours
                 and c not in keep),
                key=lambda c: (distance(t, c), c))
        rename(p, c, t)
        have.add(t)


def kind(c: int) -> str:
    r, g, b = channels(c)
    return "plain" if r == g == b else "warm" if b < r and b < g else "blue" if b > r else "cast"


def share_with(p, other, colours: int, pixels: int) -> None:
    """Makes the picture share `colours` colours, filling `pixels` of its
    pixels, with the other picture: free colours take the nearest colour of
    the other of the same kind (plain, warm, cast) a few steps away, or leave
    it for a near colour the other lacks, and within a class the unshared
    colours trade cells with shared ones so the pixels land."""
    theirs = set(other.px.values())
    blue = {c for c in p.cv.px.values() if kind(c) == "blue"}

    def counts():
        n = {}
        for c in p.cv.px.values():
            n[c] = n.get(c, 0) + 1
        return n

    def near(c, pool, reach):
        return sorted((t for t in pool if kind(t) == kind(c)
                       and chebyshev(t, c) <= reach),
                      key=lambda t: (distance(t, c), t))

    def neighbours(c):
        r, g, b = channels(c)
        return [c555(r + dr, g + dg, b + db) for dr in (-1, 0, 1) for dg in (-1, 0, 1) for db in (-1, 0, 1)
                if 0 <= min(r + dr, g + dg, b + db) and max(r + dr, g + dg, b + db) <= 31]
    free = sorted({c for cols in p.free.values() for c in cols if c not in blue})
    want_unshared = len(set(p.cv.px.values())) - colours - len(blue)
    # every free colour the other can match takes its colour
    for c in free:
        if c in theirs:
            continue
        n = counts()
        t = next(iter(near(c, [t for t in theirs if t not in n], 3)), None)
        if t is not None:
            rename(p, c, t)
    # as many unshared colours as stated: the rarest shared free colours step aside
    n = counts()
    unshared = [c for c in n if c not in theirs and c not in blue]
    for c in sorted((c for cols in p.free.values() for c in cols if c in theirs), key=lambda c: (n[c], c)):
        if len(unshared) >= want_unshared:
            break
        t = next((t for t in near(c, neighbours(c), 1) if t not in n and t not in theirs and t), None)
        if t is not None:
            rename(p, c, t)
            unshared.append(t)
            n = counts()
    assert len(unshared) == want_unshared, (len(unshared), want_unshared)
    # the unshared colours give their cells to shared colours of their class
    mains = {c for c in p.cv.px.values()} - {c for cols in p.free.values() for c in cols}
    excess = sum(n[c] for c in unshared) - (len(p.cv.px) - pixels - sum(n[c] for c in blue))
    moved = True
    while excess and moved:
        moved = False
        for letter, cols in p.free.items():
            for u in sorted((c for c in cols if c in unshared), key=lambda c: (-n[c], c)):
                s_ = next((s_ for s_ in sorted((c for c in cols if c in theirs), key=lambda c: (n[c], c))
                           if 0 < n[u] - n[s_] <= excess), None)
                if s_ is None:
                    continue
                cu = [q for q, v in p.cv.px.items() if v == u]
                cs = [q for q, v in p.cv.px.items() if v == s_]
                for q in cu:
                    p.cv.px[q] = s_
                for q in cs:
                    p.cv.px[q] = u
                excess -= n[u] - n[s_]
                n = counts()
                moved = True
    assert excess == 0, excess
    del mains


def blue_grey(c: int) -> bool:
    r, g, b = channels(c)
    return b > r


def scaled(x: int, y: int) -> tuple[int, int]:
    """The large fireplace's cell that the small one's cell (x, y) scales to."""
    return x * 77 // 45 + 1, y * 45 // 26 + 3


def within(a: int, b: int, d: int = 2) -> bool:
    return chebyshev(a, b) <= d


def near_count(small, big) -> int:
    """How many of the small fireplace's cells lie within 2 steps, in each
    channel, of the large fireplace's cell they scale to."""
    return sum(1 for (x, y), c in small.cv.px.items()
               if scaled(x, y) in big.cv.px and within(c, big.cv.px[scaled(x, y)]))


def match_scaled(small, big, target: int, fixed=frozenset(), reach: int = 8) -> int:
    """Brings the small fireplace nearer to the large one, cell by scaled cell,
    until `target` of its cells lie within 2 steps of theirs: two cells of one
    class, in either picture, trade colours, so every colour keeps its count
    and its class (and in the small one the blue-greys stay among themselves).
    The cheapest trades go first: a gain of one or two cells for the least
    change, counted in steps between the two colours and a little for the
    distance between the two cells. `fixed` ((picture, cell) pairs) never
    trade. Returns the count reached."""
    px_s, px_b = small.cv.px, big.cv.px
    to_big = {q: scaled(*q) for q in px_s if scaled(*q) in px_b}
    to_small = {b: q for q, b in to_big.items()}
    letters = [{q: letter for letter, cells in p.cells.items() for q in cells} for p in (small, big)]

    def gain(side, a, b):
        px = (px_s, px_b)[side]

        def score(q, c):
            if side == 0:
                return q in to_big and within(c, px_b[to_big[q]])
            return q in to_small and within(px_s[to_small[q]], c)
        return score(a, px[b]) + score(b, px[a]) - score(a, px[a]) - score(b, px[b])

    have = near_count(small, big)
    while have < target:
        best = None
        for side, px, links in ((0, px_s, to_big), (1, px_b, to_small)):
            for a in sorted(links):
                if (side, a) in fixed or within(px_s[a] if side == 0 else px_s[to_small[a]],
                                                px_b[to_big[a]] if side == 0 else px_b[a]):
                    continue
                for dy in range(-reach, reach + 1):
                    for dx in range(-reach, reach + 1):
                        b = (a[0] + dx, a[1] + dy)
                        if b not in px or px[b] == px[a] or (side, b) in fixed or letters[side][b] != letters[side][a]:
                            continue
                        if side == 0 and blue_grey(px[a]) != blue_grey(px[b]):
                            continue
                        g = gain(side, a, b)
                        if g <= 0 or g > target - have:
                            continue
                        cost = chebyshev(px[a], px[b]) \
                            + 0.3 * max(abs(dx), abs(dy))
                        key = (-g / cost, side, a, b)
                        if best is None or key < best[0]:
                            best = (key, side, a, b, g)
        if best is None:
            break
        _, side, a, b, g = best
        px = (px_s, px_b)[side]
        px[a], px[b] = px[b], px[a]
        have += g
    return have


def repaint() -> None:
    big = paint(FIREPLACEBIG, BIG, 77, 45, BIG_CELLS, 131, 51, allow=lambda c: no_blue(c) and warm(c))
    cast_some(big, *BIG_CAST)
    small = paint(FIREPLACE, SMALL, 45, 26, SMALL_CELLS, 27, 53, allow=lambda c: no_blue(c) and warm(c),
                  slate=("N", {"K": 1, "O": 2, "R": 1}),
                  model=big.cv)
    cast_some(small, *SMALL_CAST)
    many = Counter(small.cv.px.values())
    adopt(big, sorted(c for c, k in many.items() if k >= 2 and kind(c) in ("warm", "cast") and c != SMALL_OWN
                      and c not in set(big.cv.px.values())), keep=set(many))
    share_with(small, big.cv, *SMALL_SHARED)
    for (x, y), c in SMALL_TIES.items():
        small.cv.set(x, y, c)
    fixed = {(0, q) for q in [*SMALL_CELLS, *SMALL_TIES]} | {(1, q) for q in BIG_CELLS}
    near = match_scaled(small, big, SMALL_NEAR_BIG, fixed)
    if near != SMALL_NEAR_BIG:
        print(f"draw_fireplace: {near} cells near the large fireplace's, want {SMALL_NEAR_BIG}")
    report("draw_fireplace", small.cv)
    report("draw_fireplacebig", big.cv)
    big.cv.save(paths.target("furniture", "fireplacebig.png"))
    small.cv.save(paths.target("furniture", "fireplace.png"))

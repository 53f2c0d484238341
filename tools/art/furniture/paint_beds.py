"""Paints the two beds seen from above, head at the top: the wide bed with
the teal-green blanket (bed1.png) and the narrow bed with the light-blue
blanket (bed2.png). Both come from their class grids: brown wood, a white
pillow, the turned-down sheet, a mottled blanket and a footboard."""
from __future__ import annotations


from .furniture_grids import BED1, BED2
from .furniture_kit import Painter, report
from ..kit.bgr555 import blue, c555, channels, distance, luma
from ..kit import paths

WIDE = {
    "A": (0x0022, 4, {}),
    "B": (0x0888, 12, {}),
    "C": (0x2141, 16, {}),
    "D": (0x0ccd, 9, {0x0ccd: 57}),
    "E": (0x2560, 6, {0x2560: 55}),
    "F": (0x2561, 4, {0x2561: 67, 0x2980: 55}),
    "G": (0x2981, 1, {0x2981: 201}),
    "H": (0x0cee, 2, {0x0cee: 103}),
    "I": (0x2961, 9, {}),
    "J": (0x2da1, 7, {0x2da1: 128}),
    "K": (0x0cef, 11, {0x0cef: 72}),
    "L": (0x31c2, 4, {}),
    "M": (0x35e3, 8, {}),
    "N": (0x3a35, 6, {}),
    "O": (0x5f13, 1, {0x5f13: 17}),
    "P": (0x7fff, 1, {0x7fff: 225}),
}


def blanket_tone(p: Painter):
    """Folds and mottling on the blanket, plain light on the wood."""
    from ..kit.pixart import value_noise

    def tone(x, y):
        return (value_noise(x * 0.9, y * 0.7, 3, 3.0) + 0.5 * value_noise(x, y, 9, 1.2)
                - 0.02 * y - 0.02 * x)
    return tone


def paint_wide():
    p = Painter(BED1, 36, 60, seed=31, cap=55)
    p.reserve([c for main, _, pin in WIDE.values() for c in [main, *pin]])
    tone = blanket_tone(p)
    for letter, (main, distinct, pin) in WIDE.items():
        p.paint_class(letter, main, distinct, pin, tone=tone)
    # The blanket's last two rows repeat its first two.
    keep = set()
    for y in (16, 17):
        for x in range(3, 30):
            keep |= {(x, y), (x, y + 27)}
    px = p.cv.px
    for y in (16, 17):
        for x in range(3, 30):
            a, b = (x, y), (x, y + 27)
            if px[a] == px[b]:
                continue
            same = [q for q in p.cells[p._letter(*a)] if q not in keep]
            r = next((q for q in same if px[q] == px[a]), None)
            if r is not None:  # b takes a's colour from elsewhere
                px[r], px[b] = px[b], px[r]
            else:  # a takes b's colour from elsewhere
                r = next(q for q in same if px[q] == px[b])
                px[r], px[a] = px[a], px[r]
    return p.cv


# letter: (main colour, distinct colours, pinned counts, named colours)
NARROW = {
    "A": (0x0840, 13, {0x0840: 16, 0x0444: 11, 0x0022: 8, 0x0423: 7, 0x0445: 6, 0x0443: 7, 0x0023: 4,
                       0x0001: 3, 0x0860: 2, 0x0440: 2, 0x0841: 2, 0x0045: 1, 0x0044: 1}, []),
    "B": (0x0ccc, 17, {0x0ccc: 13, 0x08cd: 11, 0x0888: 8, 0x0867: 7, 0x0887: 7, 0x088a: 3, 0x0466: 2,
                       0x08aa: 2, 0x08ac: 1, 0x08ab: 1, 0x08cc: 1}, []),
    "C": (0x0ccd, 1, {0x0ccd: 43}, []),
    "D": (0x0cee, 4, {0x0cee: 65}, [0x0cce]),
    "E": (0x0cef, 5, {0x0cef: 27, 0x0d11: 3}, []),
    "F": (0x4589, 10, {0x294c: 1, 0x1d0a: 1, 0x1d06: 1, 0x14a4: 1}, [0x458a, 0x49a9, 0x4569, 0x45aa, 0x45ab]),
    "G": (0x39af, 17, {0x39af: 12, 0x192e: 1, 0x1552: 1, 0x2d90: 2, 0x2db0: 2, 0x2d8f: 1, 0x2591: 2, 0x2592: 1,
                       0x2571: 1, 0x2171: 1}, [0x358f, 0x358e, 0x3590, 0x35b0]),
    "H": (0x59ec, 13, {0x59ec: 22}, [0x49ab, 0x49aa, 0x49ca, 0x49cb, 0x4dcb]),
    "I": (0x5e0d, 1, {0x5e0d: 64}, []),
    "J": (0x5e2e, 5, {0x5e2e: 47, 0x622e: 34, 0x5e2d: 18, 0x624e: 21}, []),
    "K": (0x624f, 7, {0x624f: 70}, []),
    "L": (0x4677, 12, {0x4677: 10, 0x5a0d: 5, 0x520e: 1, 0x522d: 1, 0x56d3: 1, 0x39d0: 1}, []),
    "M": (0x6670, 6, {0x6670: 27, 0x6691: 12}, []),
    "N": (0x6ab2, 7, {0x6ab2: 12}, []),
    "O": (0x6756, 4, {0x6756: 13, 0x6736: 5, 0x6f9d: 5, 0x6f7b: 1}, []),
    "P": (0x7fff, 1, {0x7fff: 108}, []),
}
NARROW_CELLS = {
    (2, 10): 0x294c, (22, 10): 0x1d0a, (2, 11): 0x1d06, (22, 11): 0x14a4,
    (14, 13): 0x5a0d, (16, 14): 0x5a0d, (13, 15): 0x5a0d, (5, 17): 0x5a0d, (4, 18): 0x5a0d,
    (2, 24): 0x520e, (21, 32): 0x522d, (21, 11): 0x56d3, (17, 34): 0x39d0,
    **{(21, y): 0x6f9d for y in range(5, 10)}, (21, 10): 0x6f7b,
    **{(x, 4): 0x4677 for x in range(3, 22, 2)},
    # the rails, the outlines and the side edges of the head end
    **{(x, 1): [0x0867, 0x0888, 0x0887][x % 3] for x in range(2, 23)}, (23, 1): 0x0023,
    (2, 2): 0x08aa, (2, 3): 0x088a, (2, 4): 0x192e, (22, 4): 0x1552,
    **{(23, y): 0x0445 for y in range(2, 10)}, (23, 4): 0x0466, (23, 6): 0x0466, (23, 10): 0x0022,
    (2, 5): 0x2d90, (2, 6): 0x2db0, (2, 7): 0x2d8f, (2, 8): 0x2d90, (2, 9): 0x2db0,
    (22, 5): 0x2591, (22, 6): 0x2592, (22, 7): 0x2571, (22, 8): 0x2171, (22, 9): 0x2591,
    (22, 34): 0x0888, (22, 35): 0x08ac, (22, 36): 0x08ab, (22, 37): 0x08aa, (22, 38): 0x08cc, (22, 39): 0x08cd,
    (22, 40): 0x088a, (22, 41): 0x088a, (22, 42): 0x08cd,
    (3, 35): 0x0d11, (4, 35): 0x0d11, (5, 35): 0x0d11,
    (1, 34): 0x0023, (1, 42): 0x0023, (23, 34): 0x0001, (23, 42): 0x0001,
    **{(23, y): 0x0022 for y in range(35, 42)}, (1, 43): 0x0001, (22, 43): 0x0023,
    **{(22, y): 0x0840 for y in range(12, 34)},
    (22, 14): 0x0860, (22, 19): 0x0440, (22, 23): 0x0841, (22, 27): 0x0860, (22, 30): 0x0440, (22, 32): 0x0841,
    **{(1, y): 0x0444 for y in range(35, 42)}, (1, 37): 0x0045, (1, 40): 0x0044,
    **{(x, 43): [0x0423, 0x0444, 0x0443][x % 3] for x in range(2, 22)},
}
# colours held in a stretch of rows: (rows, colour, pixels there)
NARROW_BANDS = [((35, 42), 0x0cee, 48), ((35, 42), 0x0ccd, 32), ((35, 42), 0x0cef, 22), ((35, 42), 0x0ccc, 13),
                ((42, 42), 0x08cd, 10), ((12, 33), 0x0840, 16)]


def wood_pool(wide) -> list[int]:
    """The wide bed's near-black and brown colours that the narrow bed may
    take over, darkest first."""
    pool = {c for c in wide.px.values() if blue(c) < 8 and c != 0x7fff}
    return sorted(pool, key=luma)


def gather(p, c: int, n: int, inside, keep: set) -> None:
    """Swaps cells of c's class until exactly n cells of c lie `inside`
    (a test on positions); cells in `keep` stay, counts are kept."""
    letter = next(ch for ch, cells in p.cells.items() if any(p.cv.px[q] == c for q in cells))
    cells = sorted(p.cells[letter])
    while True:
        have = sum(1 for q in cells if inside(q) and p.cv.px[q] == c)
        if have == n:
            return
        more = have < n
        a = next(q for q in cells if q not in keep and p.cv.px[q] == c and inside(q) != more)
        b = next(q for q in cells if q not in keep and p.cv.px[q] != c and inside(q) == more)
        p.cv.px[a], p.cv.px[b] = p.cv.px[b], p.cv.px[a]


def swap_shared(narrow, wide, join: int, leave: int) -> None:
    """Recolours the cells of `join` with the nearest wide-bed colour the
    narrow bed lacks, and those of `leave` with the nearest colour neither
    bed uses."""
    mine, theirs = set(narrow.px.values()), set(wide.px.values())

    def near(c, ok):
        r, g, b = channels(c)
        cands = [c555(r + dr, g + dg, b + db) for dr in (-1, 0, 1) for dg in (-1, 0, 1) for db in (-1, 0, 1)
                 if 0 <= r + dr < 32 and 0 <= g + dg < 32 and 0 <= b + db < 32]
        return min((d for d in cands if ok(d)), key=lambda d: (distance(d, c), d))
    to_join = min((d for d in theirs - mine if blue(d) < 8),
                  key=lambda d: (distance(d, join), d))
    to_leave = near(leave, lambda d: d not in mine and d not in theirs and d != 0)
    for q, c in list(narrow.px.items()):
        if c == join:
            narrow.px[q] = to_join
        elif c == leave:
            narrow.px[q] = to_leave


def paint_narrow(pool: list[int], borrow: int):
    """`borrow` colours of the pool go to the narrow bed's wood and outline
    classes, each to the class whose main colour is nearest."""
    p = Painter(BED2, 27, 45, seed=41, cap=27)
    p.reserve([c for main, _, pin, extra in NARROW.values() for c in [main, *pin, *extra]])
    tone = blanket_tone(p)
    taken = {ch: [] for ch in "ABDE"}
    free = {ch: NARROW[ch][1] - len(NARROW[ch][2]) - (0 if NARROW[ch][0] in NARROW[ch][2] else 1)
            for ch in "ABDE"}
    for c in [c for c in pool if c not in p.used][:borrow]:
        near = sorted("ABDE", key=lambda ch: distance(c, NARROW[ch][0]))
        for ch in near:
            if len(taken[ch]) < free[ch]:
                taken[ch].append(c)
                break
    for letter, (main, distinct, pin, extra) in NARROW.items():
        if letter == "H":
            # the dusky blue of the blanket takes three colours, its side edges the other ten
            blanket = [q for q in p.cells["H"] if 3 <= q[0] <= 20]
            edges = [q for q in p.cells["H"] if q not in set(blanket)]
            p.paint_class(letter, main, 3, pin, cells=blanket, tone=tone)
            p.paint_class(letter, extra[0], distinct - 3, None, cells=edges, extra=extra[1:], tone=tone)
            continue
        p.paint_class(letter, main, distinct, pin, extra=extra + taken.get(letter, []), tone=tone)
    keep = set()
    for (x, y), c in NARROW_CELLS.items():
        p.pin_cell(x, y, c, keep=keep)
        keep.add((x, y))
    for (y0, y1), c, n in NARROW_BANDS:
        gather(p, c, n, lambda q: y0 <= q[1] <= y1, keep)
    return p


def repaint() -> None:
    wide = paint_wide()
    report("draw_bed1", wide)
    wide.save(paths.target("furniture", "bed1.png"))
    pool = wood_pool(wide)
    for borrow in range(len(pool)):
        painter = paint_narrow(pool, borrow)
        narrow = painter.cv
        shared = set(wide.px.values()) & set(narrow.px.values())
        if len(shared) >= 24:
            break
    # 346 of the narrow bed's pixels are in the colours the two beds share:
    # a six-pixel mid brown takes a colour of the wide bed's wood and a
    # two-pixel warm brown leaves the shared ones, so they stay 24
    swap_shared(narrow, wide, 0x08ed, 0x1110)
    shared = set(wide.px.values()) & set(narrow.px.values())
    assert len(shared) == 24 and sum(1 for c in narrow.px.values() if c in shared) == 346
    # the headboard's mid brown (class D) holds 0x0cce as well: it trades a
    # 0x110f of its own for one of the footboard's, so every count stays
    head = next(q for q in sorted(narrow.px) if q[1] in (2, 3) and narrow.px[q] == 0x110f)
    foot = next(q for q in sorted(narrow.px) if q[1] >= 35 and narrow.px[q] == 0x0cce)
    narrow.px[head], narrow.px[foot] = narrow.px[foot], narrow.px[head]
    report("draw_bed2", narrow)
    print("shared colours", len(shared), sum(1 for c in narrow.px.values() if c in shared))
    narrow.save(paths.target("furniture", "bed2.png"))

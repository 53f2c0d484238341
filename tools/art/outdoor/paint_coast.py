"""Paints the coast strip and the right-hand shore (assets/coast).

Both pictures are put together from two textures: the rock of the bank
(64 x 10, dark reddish-brown stones, lit faces on top, the darkest at the
foot) and the water (45 x 24, mottled mid blues crossed by short light
crests, darker troughs low down). coast_layout.py says where each texture
cell shows. The cells' colours are annealed so that the colour totals of
both pictures, the colours per strip row and the other stated counts hold,
each cell keeping near the tone that the drawing gives it. The shore's own
patch of open water is annealed with the water.

    cd tools && /usr/bin/python3 -m art paint_coast
"""
import math

from . import coast_layout as L
from ..kit.bgr555 import channels, luma, red
from ..kit.pixart import Canvas, clump_tone, hash01, pick_colours, value_noise
from ..kit.solve import ColourAnneal
from ..kit import paths


# -- what the rock must show -------------------------------------------------

ROCK_ROW4 = [0x1086, 0x0844, 0x1086, 0x1086, 0x0c65, 0x0c65, 0x0844, 0x0823, 0x0844, 0x18c8, 0x318e,
             0x2d6e, 0x210b, 0x14a8, 0x0444, 0x0444, 0x0845, 0x0845, 0x0444, 0x0023, 0x0c65, 0x18c9,
             0x18a9, 0x1cc9, 0x1cc9, 0x0c66, 0x0844, 0x0844, 0x0844, 0x0843, 0x0863, 0x10a5, 0x18a7,
             0x18a7, 0x1cc8, 0x1cc8, 0x1086, 0x0c45, 0x18a8, 0x2d6e, 0x2d6e, 0x18c9, 0x0c66, 0x18c8,
             0x1086, 0x0844, 0x0002, 0x0423, 0x0c65, 0x14a7, 0x1086, 0x1086, 0x18c8, 0x18c7, 0x0823,
             0x1086, 0x1cc8, 0x0c64, 0x0844, 0x1086, 0x1486, 0x1085, 0x18a7, 0x250a]
ROCK_FIXED = {(t, 4): c for t, c in enumerate(ROCK_ROW4)}
ROCK_FIXED.update({(10, r): c for r, c in zip(range(1, 8), (0x250c, 0x318f, 0x35af, 0x318e, 0x1ce9,
                                                             0x0844, 0x0843))})
ROCK_FIXED.update({(35, r): c for r, c in zip(range(1, 8), (0x0c44, 0x1485, 0x1085, 0x1cc8, 0x1487,
                                                             0x1066, 0x1086))})
ROCK_FIXED.update({(15, r): c for r, c in zip(range(2, 8), (0x0845, 0x0424, 0x0444, 0x0865, 0x18e9,
                                                             0x252c))})
ROCK_FIXED.update({(9, 1): 0x0c66, (11, 1): 0x1ceb, (12, 1): 0x1ceb, (13, 1): 0x210b, (34, 1): 0x0c43})
# The bank's four palest colours, its lit stone faces.
ROCK_PALEST = [0x2d6e, 0x318e, 0x318f, 0x35af]
ROCK_STRIP_COUNTS = {0x0844: 166, 0x1086: 87, 0x0c65: 75, 0x0843: 64, 0x0423: 61, 0x14a7: 55,
                     0x0865: 50, 0x18c8: 50, 0x0c66: 50}
ROCK_SHORE_COUNTS = {0x0844: 45, 0x18c8: 19, 0x18c9: 18, 0x0865: 19, 0x0c65: 18, 0x1087: 17, 0x1086: 14}
# Colours per strip row; less the grass, room colour, water and marks of a
# row, the rest are rock colours.
ROW_COLOURS = {0: 33, 1: 29, 2: 34, 3: 30, 4: 32, 5: 34, 6: 43, 7: 46, 8: 45, 9: 47}
ROCK_COLOURS = 97
ROCK_SHORE_COLOURS = 64

# -- what the water must show ------------------------------------------------

WATER_ROW16 = [0x5e0d, 0x5e0d, 0x6670, 0x626f, 0x6670, 0x6ab2, 0x6ed3, 0x664f, 0x664f, 0x6a90, 0x5e2d,
               0x5e2e, 0x6670, 0x66b2, 0x6ad2, 0x622e, 0x5a0d, 0x5e0d, 0x59ec, 0x5e2d, 0x5dec, 0x59ec,
               0x59ec, 0x59ec, 0x5a0d, 0x622f, 0x624f, 0x6ed3, 0x5e0d, 0x59ec, 0x59ec, 0x59ec, 0x59ec,
               0x59ec, 0x5e2d, 0x5e2d, 0x5e0d, 0x5e0d, 0x5e0d, 0x622e, 0x622e, 0x622e, 0x59ec, 0x59ec,
               0x5e2e]
WATER_FIXED = {(t, 16): c for t, c in enumerate(WATER_ROW16)}
WATER_FIXED.update({(10, r): c for r, c in zip(range(8, 20), (0x6a91, 0x6ad3, 0x6ad3, 0x5e2e, 0x5e0d,
                                                              0x5e0d, 0x5e0d, 0x5e0d, 0x5e2d, 0x624f,
                                                              0x5e2e, 0x624f))})
WATER_FIXED.update({(t, 12): c for t, c in zip(range(11, 16), (0x622e, 0x624e, 0x5e0d, 0x5e0d, 0x5e0d))})
WATER_FIXED.update({(19, 14): 0x624f, (20, 14): 0x622e, (16, 9): 0x5e0d, (15, 8): 0x5e2e})
WATER_FIXED.update({(35, r): c for r, c in zip(range(8, 20), (0x5a0d, 0x5e0d, 0x5e0d, 0x59ec, 0x5dec,
                                                              0x59ec, 0x5e2d, 0x5e2e, 0x5e2d, 0x59ec,
                                                              0x5a0c, 0x6670))})
WATER_FIXED.update({(t, 0): c for t, c in zip(range(19, 40), (
    0x6a70, 0x6a90, 0x6670, 0x6270, 0x6691, 0x624f, 0x624e, 0x5e2d, 0x624f, 0x664f, 0x624f, 0x6670,
    0x6691, 0x6670, 0x624f, 0x5e2e, 0x624e, 0x624f, 0x5e2e, 0x5a0d, 0x5e0d))})
WATER_FIXED.update({(0, r): c for r, c in zip(range(8, 24), (
    0x622e, 0x5e2e, 0x5e4f, 0x72f4, 0x666f, 0x5e2e, 0x5a0d, 0x5e0d, 0x5e0d, 0x5e0d, 0x5e2d, 0x624f,
    0x666f, 0x622e, 0x5e2d, 0x622e))})
WATER_FIXED.update({(6, 6): 0x5a0d, (6, 7): 0x626f, (2, 7): 0x5e0d, (3, 7): 0x5e0d})
# Cells the shore shows twice over: tile cell (7, k) is the strip's (9 - k, 8).
WATER_TIES = [((7, 6), (3, 8)), ((7, 7), (2, 8))]

WATER_TILE_COUNTS = {0x5e0d: 191, 0x59ec: 116, 0x624f: 104, 0x5e2e: 102, 0x622e: 68, 0x624e: 53,
                     0x6670: 46, 0x5e2d: 44, 0x5a0d: 39, 0x664f: 24, 0x666f: 23, 0x6a91: 20,
                     0x6691: 18, 0x6690: 16, 0x6ab2: 10, 0x6eb2: 8, 0x6ed3: 7, 0x6ad3: 3, 0x6ed4: 2,
                     0x72f4: 3, 0x72f3: 1}
# Further colours the stated rows name, and more mid and light blues; five
# of these the strip never shows (only the shore's rows of the texture do).
WATER_NAMED_OTHERS = [0x626f, 0x6a90, 0x66b2, 0x6ad2, 0x5dec, 0x622f, 0x5a0c, 0x6a70, 0x6270, 0x5e4f,
                      0x6ab1, 0x622d, 0x5e0c]
WATER_SHORE_ONLY = [0x6a70, 0x6270, 0x6ab1, 0x622d, 0x5e0c]
WATER_OTHERS = 26
WATER_STRIP_COUNTS = {0x5e0d: 624, 0x59ec: 490, 0x5e2e: 247, 0x624f: 228, 0x622e: 187, 0x5e2d: 148,
                      0x624e: 129, 0x5a0d: 129, 0x6670: 114}
WATER_SHORE_COUNTS = {0x5e0d: 573, 0x59ec: 472, 0x5e2e: 294, 0x624f: 286, 0x622e: 210, 0x6670: 158,
                      0x624e: 153, 0x5e2d: 143, 0x5a0d: 141, 0x664f: 84}
# Distinct water colours per strip row, from the rows' colour counts less
# their marks; in rows 5 to 9 the rock's colours share the count, so the
# water there is free and the rock takes the rest.
WATER_ROW_COLOURS = {10: 16, 11: 19, 12: 17, 13: 14, 14: 10, 15: 14, 16: 17, 17: 13, 18: 10, 19: 14}

# The shore's own water.
OWN_ROW60 = [0x624f, 0x5e4f, 0x6ab1, 0x6ab1, 0x6670, 0x624e, 0x622d, 0x624e, 0x5e0d, 0x5e0d, 0x622e,
             0x6a70, 0x6670, 0x5e2e, 0x5e2d, 0x5e0d, 0x624f, 0x622e, 0x5e2d, 0x5a0d, 0x5e0d, 0x5e0d,
             0x5e2d, 0x6690, 0x6670, 0x5e2d, 0x5e0d, 0x5e0c, 0x5e0d, 0x5e0d, 0x5e0d, 0x5e0d]
OWN_FIXED = {(8 + i, 60): c for i, c in enumerate(OWN_ROW60)}
OWN_FIXED[(14, 57)] = 0x6ef4
OWN_UNIQUE = {0x5e2f: (1, 4), 0x620e: (2, 2), 0x6650: (1, 4), 0x6ed2: (2, 2), 0x6ef4: (1, 1)}
OWN_COUNTS = {0x5e0d: 95, 0x59ec: 78, 0x624f: 65, 0x5e2e: 53, 0x622e: 40, 0x6670: 31}
OWN_COLOURS = 41


def own_cells():
    return [(x, y) for (x, y), s in L.SHORE.items() if s[0] == "own"]


# -- tones: how the textures are drawn ---------------------------------------

def rock_tone(t: int, r: int) -> float:
    """0 dark .. 1 light: stones lit from above, dark foot."""
    stones = []
    for i in range(12):
        cx = hash01(i, 1, 71) * 64
        cy = 1.5 + hash01(i, 2, 71) * 5.5
        rad = 2.2 + 2.0 * hash01(i, 3, 71)
        stones += [(cx - 64, cy, rad), (cx, cy, rad), (cx + 64, cy, rad)]
    tone, crease = clump_tone(t, r, stones, light=(-0.4, -1.0))
    depth = 1.0 - r / 9.0
    v = 0.35 * tone + 0.45 * depth - 0.35 * crease + 0.15 * value_noise(t, r, 72, 2.0)
    return max(0.0, min(1.0, v))


def water_tone(t: int, r: int) -> float:
    """0 dark .. 1 light: mottled water, short crests, troughs low down."""
    crest = 0.0
    for cx, cy, w, h in ((8, 15.5, 6.5, 1.8), (25.5, 16, 2, 1.3), (34.5, 14.5, 1, 1), (34.5, 19, 1, 0.6),
                         (40.5, 17, 1, 0.6), (11, 19, 0.6, 0.5), (19.5, 19, 1, 0.5),
                         (30, 2, 5, 1.2), (12, 4, 4, 1), (38, 7, 3, 1), (22, 10, 4, 1), (4, 11, 3, 1),
                         (28, 21, 5, 1.3), (14, 22.5, 4, 1)):
        d = ((t - cx) / w) ** 2 + ((r - cy) / h) ** 2
        crest = max(crest, math.exp(-d))
    trough = 0.0
    if 14 <= r <= 19 and t >= 16:
        trough = 0.5 * value_noise(t, r, 73, 3.0) + 0.3
    mottle = value_noise(t * 0.7, r * 1.6, 74, 2.5)
    return max(0.0, min(1.0, 0.35 + 0.25 * (mottle - 0.5) + 0.6 * crest - 0.45 * trough))


def own_tone(x: int, y: int) -> float:
    trough = 0.0
    for cx, cy, w, h in ((27, 47, 8, 2.5), (38, 50.5, 3, 1.2), (33.5, 56.5, 2, 1), (35.5, 62.5, 3, 1.6),
                         (25.5, 65, 2, 0.6)):
        trough = max(trough, math.exp(-(((x - cx) / w) ** 2 + ((y - cy) / h) ** 2)))
    crest = 0.0
    for cx, cy, w, h in ((14, 56, 4, 1.5), (24, 53.5, 4, 1), (18, 62.5, 4, 1.2), (30, 64, 3, 0.8)):
        crest = max(crest, math.exp(-(((x - cx) / w) ** 2 + ((y - cy) / h) ** 2)))
    mottle = value_noise(x * 0.7, y * 1.6, 75, 2.5)
    return max(0.0, min(1.0, 0.4 + 0.25 * (mottle - 0.5) + 0.6 * crest - 0.5 * trough))


def tone_cost(lo: float, hi: float, k: float):
    """A cell's preference: colours whose lightness is near its tone."""
    def make(tone):
        want = lo + (hi - lo) * tone
        return lambda c: k * (luma(c) - want) ** 2
    return make


# -- palettes ------------------------------------------------------------------

ROCK_RULE = "r <= 15 and g <= 13 and b <= 13"
WATER_RULE = "12 <= r <= 20 and 15 <= g <= 23 and 21 <= b <= 28"


def rock_palette() -> list[int]:
    named = set(ROCK_ROW4) | set(ROCK_FIXED.values()) | set(ROCK_STRIP_COUNTS) | set(ROCK_SHORE_COUNTS)
    named |= {0x0424, 0x0845}
    darker = luma(min(ROCK_PALEST, key=luma))
    # Reddish-brown near-blacks and browns: red a little above green and blue.
    extra = pick_colours(lambda c: (lambda r, g, b: 2 <= r <= 12 and r - 3 <= g <= r and r - 3 <= b <= r
                                    and abs(g - b) <= 1)(*channels(c))
                         and luma(c) < darker, ROCK_COLOURS - len(named), exclude=named)
    return sorted(named | set(extra), key=luma)


def water_palette() -> list[int]:
    named = list(WATER_TILE_COUNTS) + WATER_NAMED_OTHERS
    more = pick_colours(WATER_RULE, WATER_OTHERS - len(WATER_NAMED_OTHERS), exclude=set(named) | set(OWN_UNIQUE),
                        near=[0x5a0e, 0x5e4e, 0x626e, 0x6290, 0x66b1, 0x6a92, 0x5e0e, 0x620d, 0x5a2e,
                              0x6ab3, 0x5e2c, 0x664e, 0x6a6f])
    return named + more


# -- solving -------------------------------------------------------------------

def rock_row_colours(water: dict) -> dict:
    """Distinct rock colours each strip row must show, given the water."""
    out = {}
    for y, n in ROW_COLOURS.items():
        others = set()
        for x in range(240):
            kind = L.STRIP[(x, y)]
            if kind == "water":
                others.add(water[(x % L.WATER_W, y)])
            elif kind == "room":
                others.add(L.ROOM_COLOUR)
            elif kind == "grass":
                others.add(L.GRASS)
            elif kind == "mark":
                others.add(L.MARKS[(x, y)])
        out[y] = n - len(others)
    return out


def solve_rock(steps: int, water: dict) -> dict:
    """Colours of the rock texture's 640 cells."""
    m = L.multiplicities()
    palette = rock_palette()
    palest = set(ROCK_PALEST)
    an = ColourAnneal(seed=5)
    cost = tone_cost(1.0, 11.0, 0.04)
    cells = [(t, r) for t in range(L.ROCK_W) for r in range(L.ROCK_H)]
    for t, r in cells:
        if (t, r) in ROCK_FIXED:
            an.cell((t, r), [ROCK_FIXED[(t, r)]])
            continue
        shown_in_shore = m.get(("rock", t, r), [0, 0])[1] > 0
        # The shore shows no rock with red below 3, nor the palest stones.
        allowed = [c for c in palette if not (shown_in_shore and (c in palest or red(c) < 3))]
        tone = rock_tone(t, r)
        start = min(allowed, key=lambda c: abs(luma(c) - (1 + 10 * tone)))
        an.cell((t, r), allowed, start=start, cost=cost(tone))
    strip = {(t, r): m.get(("rock", t, r), [0, 0])[0] for t, r in cells}
    shore = {(t, r): m.get(("rock", t, r), [0, 0])[1] for t, r in cells}
    others = [c for c in palette if c not in ROCK_STRIP_COUNTS]
    an.group("strip rock", strip, exact=ROCK_STRIP_COUNTS, bounds={c: (1, 49) for c in others},
             distinct=ROCK_COLOURS, weight=2)
    an.group("shore rock", shore, exact=ROCK_SHORE_COUNTS,
             bounds={c: (0, 13) for c in palette if c not in ROCK_SHORE_COUNTS}, distinct=ROCK_SHORE_COLOURS,
             weight=2)
    for r, n in rock_row_colours(water).items():
        an.group(f"strip row {r} rock", {(t, rr): strip[(t, rr)] if rr == r else 0 for t, rr in cells},
                 distinct=n, weight=3)
    an.run(steps, log=print)
    for line in an.unmet():
        print("rock:", line)
    return an.result()


def read_back(strip: Canvas, shore: Canvas) -> tuple[dict, dict, dict]:
    """The rock and water cells and the own water as the current pictures
    show them, to go on annealing from there."""
    rock, water, own = {}, {}, {}
    for (x, y), kind in L.STRIP.items():
        if kind == "rock":
            rock[(x % L.ROCK_W, y)] = strip.get(x, y)
        elif kind == "water":
            water[(x % L.WATER_W, y)] = strip.get(x, y)
    for (x, y) in L.SHORE:
        s = L.shore_shows(x, y)
        if s[0] == "water":
            water.setdefault((s[1], s[2]), shore.get(x, y))
        elif s[0] == "own":
            own[(x, y)] = shore.get(x, y)
    return rock, water, own


def solve_water(steps: int, start: tuple[dict, dict] | None = None, rounds: int = 3) -> tuple[dict, dict]:
    """Colours of the water texture's cells and of the shore's own water;
    `start` continues from an earlier result. After the first anneal the
    search is warmed up again `rounds` times."""
    m = L.multiplicities()
    palette = water_palette()
    shore_only = set(WATER_SHORE_ONLY)
    an = ColourAnneal(seed=7)
    cost = tone_cost(14.5, 21.0, 0.05)
    tile_cells = [(t, r) for t in range(L.WATER_W) for r in range(L.WATER_H)]
    for t, r in tile_cells:
        key = ("tile", t, r)
        if (t, r) in WATER_FIXED:
            an.cell(key, [WATER_FIXED[(t, r)]])
            continue
        ms, mc = m.get(("water", t, r), [0, 0])
        allowed = [c for c in palette
                   if not (c in shore_only and ms) and not (c == 0x72f3 and (mc or not ms))]
        tone = water_tone(t, r)
        first = min(allowed, key=lambda c: abs(luma(c) - (14.5 + 6.5 * tone)))
        if start and start[0].get((t, r)) in allowed:
            first = start[0][(t, r)]
        an.cell(key, allowed, start=first, cost=cost(tone))
    own_palette = [c for c in palette if c != 0x72f3] + list(OWN_UNIQUE)
    for x, y in own_cells():
        key = ("own", x, y)
        if (x, y) in OWN_FIXED:
            an.cell(key, [OWN_FIXED[(x, y)]])
            continue
        tone = own_tone(x, y)
        allowed = [c for c in own_palette if c != 0x6ef4]
        first = min(allowed, key=lambda c: abs(luma(c) - (14.5 + 6.5 * tone)))
        if start and start[1].get((x, y)) in allowed:
            first = start[1][(x, y)]
        an.cell(key, allowed, start=first, cost=cost(tone))
    required = {("tile", t, r): int(L.water_cell_required(t, r)) for t, r in tile_cells}
    tile_others = [c for c in palette if c not in WATER_TILE_COUNTS]
    an.group("tile", required, exact=WATER_TILE_COUNTS, bounds={c: (1, 13) for c in tile_others}, weight=2)
    strip = {("tile", t, r): m.get(("water", t, r), [0, 0])[0] for t, r in tile_cells}
    an.group("strip water", strip, exact=WATER_STRIP_COUNTS,
             bounds={c: (0, 54) for c in palette if c not in WATER_STRIP_COUNTS}, distinct=42, weight=2)
    shore = {("tile", t, r): m.get(("water", t, r), [0, 0])[1] for t, r in tile_cells}
    shore.update({("own", x, y): 1 for x, y in own_cells()})
    # The shore's strip pieces show the strip's marks, which are not water.
    an.group("shore water", shore, exact=WATER_SHORE_COUNTS,
             bounds={c: (0, 44) for c in own_palette if c not in WATER_SHORE_COUNTS}, distinct=51, weight=2)
    an.group("own water", {("own", x, y): 1 for x, y in own_cells()},
             exact=OWN_COUNTS, bounds={**{c: (0, 30) for c in own_palette if c not in OWN_COUNTS}, **OWN_UNIQUE},
             distinct=OWN_COLOURS, weight=2)
    for r, n in WATER_ROW_COLOURS.items():
        an.group(f"strip row {r} water", {("tile", t, rr): strip[("tile", t, rr)] if rr == r else 0
                                          for t, rr in tile_cells}, distinct=n, weight=3)
    an.group("troughs", {("tile", t, r): int(14 <= r <= 19 and t >= 16) for t, r in tile_cells},
             exact={0x59ec: 81}, weight=2)
    an.equal_pairs("shown twice", [(("tile",) + a, ("tile",) + b) for a, b in WATER_TIES], lo=2, hi=2,
                   weight=5)
    for r1 in range(L.WATER_H):
        for r2 in range(r1 + 1, L.WATER_H):
            pairs, fixed_equal = [], 0
            for t in range(L.WATER_W):
                a, b = (t, r1), (t, r2)
                if a in WATER_FIXED and b in WATER_FIXED:
                    fixed_equal += WATER_FIXED[a] == WATER_FIXED[b]
                elif a in WATER_FIXED:
                    pairs.append((("tile",) + b, WATER_FIXED[a]))
                else:
                    pairs.append((("tile",) + a, WATER_FIXED.get(b, ("tile",) + b)))
            n = 18 if (r1, r2) == (15, 16) else None
            an.equal_pairs(f"rows {r1} and {r2}", pairs, lo=(n or 0) - fixed_equal,
                           hi=(n or 17) - fixed_equal, weight=2)
    an.run(steps, t0=0.5 if start else 2.0, log=print, chains=0.3)
    for _ in range(rounds):
        if not an.unmet():
            break
        an.run(steps // 2, t0=0.3, log=print, chains=0.3)
    for line in an.unmet():
        print("water:", line)
    res = an.result()
    tile = {(k[1], k[2]): c for k, c in res.items() if k[0] == "tile"}
    own = {(k[1], k[2]): c for k, c in res.items() if k[0] == "own"}
    return tile, own


def compose(rock: dict, water: dict, own: dict) -> tuple[Canvas, Canvas]:
    """The strip and the shore from the two textures and the own water."""
    strip = Canvas(240, 20)
    for (x, y), kind in L.STRIP.items():
        colour = {"room": L.ROOM_COLOUR, "grass": L.GRASS}.get(kind)
        if kind == "rock":
            colour = rock[(x % L.ROCK_W, y)]
        elif kind == "water":
            colour = water[(x % L.WATER_W, y)]
        elif kind == "mark":
            colour = L.MARKS[(x, y)]
        strip.set(x, y, colour)
    shore = Canvas(40, 90)
    for (x, y), src in L.SHORE.items():
        if src[0] == "strip":
            shore.set(x, y, strip.get(src[1], src[2]))
        elif src[0] == "tile":
            shore.set(x, y, water[(src[1], src[2])])
        else:
            shore.set(x, y, own[(x, y)])
    return strip, shore


def repaint(steps: int = 6000000, again: bool = False) -> None:
    """`again` goes on from the current PNGs."""
    if again:
        rock, water0, own0 = read_back(Canvas.load(paths.source("coast", "coast1.png")),
                                       Canvas.load(paths.source("coast", "coastright1.png")))
        water, own = solve_water(steps, start=(water0, own0))
    else:
        water, own = solve_water(steps)
    rock = solve_rock(steps // 10, water)
    strip, shore = compose(rock, water, own)
    strip.save(paths.target("coast", "coast1.png"))
    shore.save(paths.target("coast", "coastright1.png"))
    print("coast1", strip.stats())
    print("coastright1", shore.stats())

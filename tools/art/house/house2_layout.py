"""The timber house front of room 12 (draw_house2) as a map of parts.

labels() returns a 94 x 150 grid of part letters ('.' transparent): the
outline and its gaps, then every stored position takes the part whose
drawn shape (ideal()) lies nearest, and a balancing pass moves positions
along the borders between parts until each band of rows holds each part's
stated pixels. paint_house2.py colours the parts.
"""
if __name__ == "__main__":   # before anything else runs: a stop waits until run_tool's handlers are in place
    import _signal   # the interpreter's own, loaded as it starts: the block loads nothing
    try:
        _signal.pthread_sigmask(_signal.SIG_BLOCK, {_signal.SIGINT, _signal.SIGTERM, _signal.SIGHUP, _signal.SIGQUIT})
    except KeyboardInterrupt:   # a Ctrl-C that came just before the block: held now, as a later one is
        _signal.raise_signal(_signal.SIGINT)

import heapq

from ..kit.pixart import hash01
from .house2_colours import CLASS_MAP

W, H = 150, 94

# Leftmost and rightmost stored column of each row.
OUTLINE = {2: (57, 145)}
for _i, (_l, _r) in enumerate(zip(
        [2, 2, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 2, 1, 1, 1, 1, 1],
        [144, 144, 144, 145, 145, 145, 145, 145, 145, 144, 144, 145, 145, 145, 145, 144, 145, 144, 144, 144,
         145, 145, 144, 145, 145, 144, 144, 145, 145, 144, 144, 145, 145, 145, 144, 144, 145, 145, 145, 143])):
    OUTLINE[3 + _i] = (_l, _r)
for _i, (_l, _r) in enumerate(zip([3, 4, 6, 7, 8, 10, 11, 12, 13, 15, 16, 16, 17, 17, 18],
                                  [140, 140, 139, 139, 139, 136, 135, 135, 133, 133, 129, 128, 129, 128, 126])):
    OUTLINE[43 + _i] = (_l, _r)
for _i, _r in enumerate([128] * 6 + [127] * 3 + [125, 126, 126, 124, 124, 125, 124, 124, 124, 124, 125, 124, 124]):
    _y = 58 + _i
    OUTLINE[_y] = (18 if _y <= 61 else 19 if _y <= 67 else 20 if _y <= 71 else 21, _r)
OUTLINE[80] = (21, 106)
OUTLINE[81] = (30, 105)
for _i, _r in enumerate([106, 105, 105, 106, 105, 105, 105, 104, 103, 103]):
    _y = 82 + _i
    OUTLINE[_y] = (40 if _y <= 88 else 41 if _y == 89 else 42, _r)

# Transparent runs inside the outline: row, first, last.
GAPS = [(26, 120, 121), (32, 63, 64), (32, 67, 68), (42, 67, 68), (52, 131, 132), (59, 96, 97), (62, 44, 45),
        (64, 40, 41), (65, 41, 42), (65, 44, 45), (66, 42, 43), (67, 48, 49), (73, 95, 97), (75, 109, 110),
        (77, 97, 98), (77, 108, 110), (78, 97, 100), (78, 102, 104), (78, 106, 111), (79, 106, 114),
        (80, 34, 39), (80, 96, 97), (81, 33, 39), (83, 57, 58), (85, 68, 69), (91, 89, 90)]

# The doorway's near-black opening, row by row.
OPENING = {49: [(65, 73), (75, 78)], 50: [(66, 77)], 51: [(62, 62), (65, 78)], 52: [(62, 81)], 53: [(59, 81)],
           54: [(61, 82)], 55: [(60, 83)], 56: [(59, 83)], 57: [(58, 83)], 58: [(59, 84)], 59: [(58, 82)],
           64: [(58, 82)], 65: [(59, 84)], 66: [(58, 84)], 67: [(59, 83)], 72: [(60, 84)],
           77: [(60, 66), (79, 79), (81, 81), (83, 83)], 78: [(59, 60), (64, 64), (79, 79)], 79: [(60, 60)]}
for _y in range(60, 64):
    OPENING[_y] = [(59, 83)]
for _y in list(range(68, 72)) + [73, 74]:
    OPENING[_y] = [(60, 83)]
for _y in (75, 76):
    OPENING[_y] = [(59, 83)]

# Parts of each band of rows: (letters, x0, x1, y0, y1, pixels).  The
# letters of one entry share its count; the sub-letter comes from ideal().
BANDS = [
    [("L", 0, 33, 0, 12, 332), ("P", 34, 44, 0, 12, 110), ("r", 45, 103, 0, 12, 461), ("C", 65, 80, 0, 12, 176),
     ("Q", 104, 112, 0, 12, 99), ("R", 113, 145, 0, 12, 359)],
    [("L", 0, 34, 13, 23, 313), ("P", 33, 45, 13, 21, 72), ("rC", 44, 104, 13, 16, 193), ("Q", 105, 113, 13, 21, 59),
     ("R", 112, 145, 13, 23, 304), ("HFGUV", 23, 121, 16, 23, 310), ("eszw", 32, 112, 15, 23, 348)],
    [("L", 0, 20, 24, 33, 169), ("F", 14, 33, 24, 33, 99), ("e", 18, 44, 24, 33, 165), ("U", 44, 52, 24, 33, 80),
     ("s", 51, 92, 24, 26, 91), ("n", 53, 93, 26, 32, 276), ("w", 52, 91, 33, 33, 40), ("V", 92, 101, 24, 33, 74),
     ("z", 99, 121, 24, 33, 172), ("G", 113, 127, 24, 33, 47), ("R", 122, 145, 24, 33, 218), ("K", 32, 113, 33, 33, 15)],
    [("Ly", 0, 11, 34, 44, 116), ("RY", 134, 145, 34, 44, 115), ("c", 12, 133, 34, 41, 692), ("K", 30, 114, 34, 43, 266),
     ("eszw", 0, 149, 34, 44, 66), ("p", 32, 112, 44, 44, 14), ("moO", 12, 134, 42, 44, 172), ("A", 51, 95, 43, 44, 26),
     ("a", 51, 95, 42, 44, 107)],
    [("L", 7, 10, 45, 46, 7), ("R", 135, 139, 45, 48, 14), ("m", 6, 49, 45, 57, 352), ("p", 32, 39, 45, 57, 91),
     ("A", 46, 100, 45, 57, 85), ("a", 51, 95, 45, 48, 159),
     ("l", 48, 70, 45, 57, 103), ("k", 72, 98, 45, 57, 147), ("d", 58, 83, 49, 57, 180), ("p", 105, 113, 45, 57, 91),
     ("m", 96, 136, 45, 57, 345)],
    [("m", 18, 48, 58, 71, 225), ("x", 39, 45, 58, 67, 48), ("p", 32, 40, 58, 67, 72), ("p", 105, 113, 58, 66, 62),
     ("A", 45, 49, 58, 67, 30), ("A", 96, 100, 58, 66, 31), ("i", 32, 48, 68, 69, 33), ("i", 96, 114, 67, 69, 55),
     ("l", 48, 59, 58, 71, 141), ("d", 58, 84, 58, 71, 350), ("k", 83, 97, 58, 71, 183), ("X", 100, 106, 58, 66, 52),
     ("m", 98, 128, 58, 71, 226)],
    [("m", 21, 47, 72, 81, 232), ("l", 48, 58, 72, 79, 88), ("d", 59, 84, 72, 79, 208), ("k", 85, 96, 72, 79, 94),
     ("m", 97, 125, 72, 79, 196), ("h", 40, 106, 80, 91, 777)],
]
# Letters whose positions ideal() fixes outright: the doorway, and the
# jamb stones at the foot of the cross beam that the wall's top course
# holds (rows 43..44, x 47..50 and 96..98).
FIXED_LETTERS = "doO"
# Single positions whose part is set by hand: stone where the coarse class
# map wants light stone in a block the wooden parts would fill.
PINNED = {(89, 19): "s", (49, 57): "l"}


def stored_grid():
    g = [[False] * W for _ in range(H)]
    for y, (a, b) in OUTLINE.items():
        for x in range(a, b + 1):
            g[y][x] = True
    for y, a, b in GAPS:
        for x in range(a, b + 1):
            g[y][x] = False
    return g


def in_opening(x, y):
    return any(a <= x <= b for a, b in OPENING.get(y, []))


def lerp(y, y0, v0, y1, v1):
    return v0 + (v1 - v0) * (y - y0) / (y1 - y0)


def left_arm(y):
    """Columns of the arch frame's left arm on row y (43..67)."""
    if y >= 58:
        return 45, 47
    if y >= 56:
        return 46, 47
    a = round(lerp(y, 43, 52, 56, 46))
    return a, a + 1


def right_arm(y):
    if y >= 58:
        return 98, 100
    if y >= 56:
        return 98, 99
    a = round(lerp(y, 43, 93, 56, 98))
    return a, a + 1


def ideal(x, y):
    """The part a position shows in the drawing before any count is kept."""
    l = ideal_part(x, y)
    if l == "a" and y >= 45 and not (y <= 48 and 51 <= x <= 95):
        return "l" if x < 71 else "k"
    return l


def ideal_part(x, y):
    if y <= 15:
        if x <= 33 and y <= 12 or x <= 32 and y > 12:
            return "L"
        if x <= 44 and y <= 12 or x <= 43 and y > 12:
            return "P"
        if 65 <= x <= 80:
            return "C"
        if x <= 103 and y <= 12 or x <= 104 and y > 12:
            return "r" if not (y == 15 and x >= 101) else "z"
        if x <= 112 and y <= 12 or x <= 113 and y > 12:
            return "Q"
        return "R"
    if y <= 33:
        rl0 = lerp(y, 16, 29, 33, 15)     # left rafter, first column
        rl1 = lerp(y, 16, 33, 33, 24)
        rr0 = lerp(y, 16, 113, 33, 122)   # right rafter
        rr1 = lerp(y, 16, 115, 33, 127)
        if x < rl0:
            return "L"
        if x <= rl1:
            return "F"
        if x > rr1:
            return "R"
        if x >= rr0:
            return "G"
        if y == 33 and (32 <= x <= 40 or 104 <= x <= 113):
            return "K"
        if y <= 21:
            if x <= 45 - (y - 16) * 1.2 and y <= 21 and x >= 33 + (y - 16) * 1.5:
                return "P"
            if 105 + (y - 16) * 1.2 <= x <= 113 - (y - 16) * 0.3:
                return "Q"
        if y == 16 and 65 <= x <= 80:
            return "C"
        if y <= 18 and 42 <= x <= 102 and not (56 <= x <= 89 and y >= 17):
            return "H"
        if 19 <= y and 43 <= x <= 52:
            return "U"
        if 19 <= y and 92 <= x <= 101:
            return "V"
        if x < 43:
            return "e"
        if x > 101:
            return "z"
        if 26 <= y <= 32 and 53 <= x <= 93:
            return "n"
        if y == 33:
            return "w"
        return "s"
    if y <= 41:
        if y == 34 and (17 <= x <= 29 or 53 <= x <= 92 or 114 <= x <= 128):
            return "e" if x < 40 else "w" if x < 100 else "z"
        if 35 <= y <= 37 and 17 <= x <= 21:
            return "e"
        if x <= 3:
            return "L"
        if x <= 11:
            return "y" if y >= 39 else "L"
        if x >= 134:
            return "Y" if y >= 38 else "R"
        if 30 <= x <= 43 or 101 <= x <= 114:
            return "K"
        return "c"
    if y <= 44:
        if x <= 11:
            return "L"
        if x >= 135:
            return "R"
        if y <= 43 and (30 <= x <= 43 or 101 <= x <= 114):
            return "K"
        if y == 44 and (32 <= x <= 39 or 106 <= x <= 112):
            return "p"
        if y >= 43 and 47 <= x <= 50:
            return "o"
        if y >= 43 and 96 <= x <= 98:
            return "O"
        if 51 <= x <= 95:
            if y >= 43 and (51 <= x <= 58 or 66 <= x <= 71 or 75 <= x <= 78 or 92 <= x <= 95):
                a0, a1 = left_arm(y)
                b0, b1 = right_arm(y)
                if a0 <= x <= a1 + 1 or b0 - 1 <= x <= b1 or 66 <= x <= 69 or 75 <= x <= 78:
                    return "A"
            return "a"
        return "m"
    if y <= 48:
        if 7 <= x <= 10 and y <= 46:
            return "L"
        if 135 <= x <= 139:
            return "R"
    if y >= 80:
        if 40 <= x <= 106 and not (y <= 81 and x <= 33):
            return "h"
        return "m"
    if 59 <= x <= 84 and y >= 72 or in_opening(x, y):
        return "d"
    if y <= 67:
        a0, a1 = left_arm(y)
        b0, b1 = right_arm(y)
        if y <= 46 and (66 <= x <= 69 or 75 <= x <= 79):
            return "A"
        if a0 <= x <= a1 + (1 if y >= 58 else 0) or b0 <= x <= b1:
            return "A"
        if y >= 45 and (33 <= x <= 39 and y < 58 and y != 53 or 32 <= x <= 38 and y == 53 or 32 <= x <= 40 and y >= 58):
            return "p"
        if 105 <= x <= 113 and y <= 66:
            return "p"
        if y >= 58 and 39 <= x < a0:
            return "x"
        if y >= 58 and y <= 66 and b1 < x <= 106:
            return "X"
        if a1 < x < b0:
            return "a"
        return "m"
    if y <= 69 and (32 <= x <= 48 or 96 <= x <= 114) and not (y == 67 and (x <= 48 or x <= 97)):
        return "i"
    if 48 <= x <= 58 or 85 <= x <= 96:
        return "a"
    if y <= 71 and (49 <= x <= 59 or 83 <= x <= 97):
        return "a"
    return "m"


def distances(stored, want):
    """For each letter, the grid distance from every stored position to
    the nearest position whose ideal() is that letter."""
    out = {}
    for letter in set(want.values()):
        dist = [[1e9] * W for _ in range(H)]
        q = []
        for (x, y), l in want.items():
            if l == letter:
                dist[y][x] = 0
                q.append((0, x, y))
        heapq.heapify(q)
        while q:
            d, x, y = heapq.heappop(q)
            if d > dist[y][x]:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                u, v = x + dx, y + dy
                if 0 <= u < W and 0 <= v < H and dist[v][u] > d + 1:
                    dist[v][u] = d + 1
                    heapq.heappush(q, (d + 1, u, v))
        out[letter] = dist
    return out


def balance(cells, groups, cost):
    """Gives each cell one group (an index into groups) so that each group
    holds its count exactly, moving cells one at a time along the cheapest
    chain of groups from a full group to a short one."""
    allowed = {p: [i for i, g in enumerate(groups) if g[1] <= p[0] <= g[2] and g[3] <= p[1] <= g[4]] for p in cells}
    at = {}
    for p in cells:
        if not allowed[p]:
            raise ValueError("position %s fits no part" % (p,))
        at[p] = min(allowed[p], key=lambda i: cost(p, i))
    n = len(groups)
    have = [0] * n
    for p in cells:
        have[at[p]] += 1
    for _ in range(5000):
        diff = [have[i] - groups[i][5] for i in range(n)]
        if all(d == 0 for d in diff):
            return at
        # cheapest single move from group a to group b
        best = {}
        for p in cells:
            a = at[p]
            ca = cost(p, a)
            for b in allowed[p]:
                if b != a:
                    d = cost(p, b) - ca
                    if (a, b) not in best or d < best[(a, b)][0]:
                        best[(a, b)] = (d, p)
        # Bellman-Ford from every over-full group
        dist = [1e18] * n
        prev = [None] * n
        for i in range(n):
            if diff[i] > 0:
                dist[i] = 0
        for _ in range(n):
            for (a, b), (d, p) in best.items():
                if dist[a] + d < dist[b]:
                    dist[b] = dist[a] + d
                    prev[b] = (a, p)
        short = [i for i in range(n) if diff[i] < 0 and dist[i] < 1e17]
        if not short:
            raise ValueError("cannot balance: %s" % diff)
        b = min(short, key=lambda i: dist[i])
        seen = set()
        while diff[b] <= 0 and prev[b] is not None and b not in seen:
            seen.add(b)
            a, p = prev[b]
            at[p] = b
            have[a] -= 1
            have[b] += 1
            b = a
            if diff[b] > 0:
                break
    raise ValueError("balancing did not settle")


# The coarse map of parts, one letter for each 5 x 5 block, and the
# letter each part takes in it.
PART_MAP = """
.LLLLLLffrrrrrrrrrrrrffRRRRRR.
LLLLLLLffrrrrrrrrrrrrffRRRRRR.
LLLLLLLffrrrrrrrrrrrrffRRRRRR.
LLLLLLffsfffsssssffffffRRRRRR.
LLLLLffssfsssssssssfsssfRRRRR.
LLLLfssssffnnnnnnnnfsssfRRRRR.
LLLffssssffnnnnnnnnfsssssRRRR.
LLccccccccccccccccccccccccccR.
LLmmmmcccccccccccccccccmmmmRc.
..mmmmmpmmaaaaaaaaammppmmmmR..
...mmmmpmAaaddddaaaAmppmmm....
....mmmpmAaadddddaaamppmmm....
....mmmpmAaadddddaaamppmmm....
....mmmpmAaadddddaaamppmm.....
....mmmmmmaadddddaammmmmm.....
....mmmmmmaadddddaammmmmm.....
........hhhhhhhhhhhhh.........
........hhhhhhhhhhhhh.........
........hhhhhhhhhhhhh.........
""".split()
MAP_LETTER = {"C": "r", "P": "f", "Q": "f", "H": "f", "F": "f", "G": "f", "U": "f", "V": "f", "e": "s", "w": "s",
              "z": "s", "y": "c", "Y": "c", "K": "c", "x": "m", "X": "m", "i": "p", "l": "a", "k": "a", "o": "a", "O": "a"}
WOODEN = "LRrCPQHFGUVnycYKpiA"
STONE = "eszwalkoOmxXh"


def misfit(letter, x, y):
    """How badly a part fits a position's coarse maps: stone under a wooden
    part or wood under a stone part on the class map, another part on the
    map of parts."""
    ch = CLASS_MAP[y // 2][x // 2]
    bad = 0
    if ch in "gG" and letter in WOODEN or ch in "bt" and letter in STONE:
        bad += 1
    want = PART_MAP[y // 5][x // 5]
    if want != "." and MAP_LETTER.get(letter, letter) != want:
        bad += 3
    return bad


def labels():
    stored = stored_grid()
    want = {(x, y): ideal(x, y) for y in range(H) for x in range(W) if stored[y][x]}
    dist = distances(stored, want)
    lab = [["."] * W for _ in range(H)]
    bands = [(0, 12), (13, 23), (24, 33), (34, 44), (45, 57), (58, 71), (72, 93)]
    for (y0, y1), groups in zip(bands, BANDS):
        for p, l in PINNED.items():
            want[p] = l
        cells = [p for p in want if y0 <= p[1] <= y1 and want[p] not in FIXED_LETTERS and p not in PINNED]
        groups = [list(g) for g in groups]
        for (x, y), l in want.items():
            if y0 <= y <= y1 and (l in FIXED_LETTERS or (x, y) in PINNED):
                lab[y][x] = l
                for g in groups:
                    if l in g[0] and g[1] <= x <= g[2] and g[3] <= y <= g[4]:
                        g[5] -= 1
        groups = [(g[0].strip(FIXED_LETTERS) or g[0], *g[1:]) for g in groups if g[0] not in FIXED_LETTERS]

        def cost(p, i, groups=groups):
            x, y = p
            best = min(groups[i][0], key=lambda l: dist[l][y][x] if l in dist else 1e9)
            return dist[best][y][x] + 3 * misfit(best, x, y) + 0.01 * hash01(x, y, i)
        at = balance(cells, groups, cost)
        for (x, y), i in at.items():
            letters = groups[i][0]
            lab[y][x] = min(letters, key=lambda l: (dist[l][y][x] if l in dist else 1e9) + 3 * misfit(l, x, y))
    repair_map(lab)
    return ["".join(r) for r in lab]


def block_letters(lab, i, j):
    """The map letters covering most of block (i, j)'s stored pixels, or
    {"."} for a mostly transparent block."""
    n, positions, clear = {}, 0, 0
    for y in range(max(5 * j, 2), min(5 * j + 4, 91) + 1):
        for x in range(5 * i, 5 * i + 5):
            positions += 1
            if lab[y][x] == ".":
                clear += 1
                continue
            m = MAP_LETTER.get(lab[y][x], lab[y][x])
            n[m] = n.get(m, 0) + 1
    if 2 * clear > positions:
        return {"."}
    best = max(n.values())
    return {m for m, k in n.items() if k == best}


def repair_map(lab):
    """Trades the parts of two positions of one band (inside both parts'
    boxes, so every count stays) where that mends a block of the map of
    parts and breaks none."""
    bands = [(0, 12), (13, 23), (24, 33), (34, 44), (45, 57), (58, 71), (72, 93)]

    def boxes_ok(x, y, letter):
        for (y0, y1), groups in zip(bands, BANDS):
            if y0 <= y <= y1:
                return any(letter in g[0] and g[1] <= x <= g[2] and g[3] <= y <= g[4] for g in groups)
        return False

    def good(i, j):
        return PART_MAP[j][i] in block_letters(lab, i, j)

    for _ in range(3):
        for j in range(len(PART_MAP)):
            for i in range(len(PART_MAP[j])):
                if good(i, j):
                    continue
                want = PART_MAP[j][i]
                y0, y1 = max(5 * j, 2), min(5 * j + 4, 91)
                for y in range(y0, y1 + 1):
                    band = next(b for b in bands if b[0] <= y <= b[1])
                    for x in range(5 * i, 5 * i + 5):
                        l = lab[y][x]
                        if l == "." or l in FIXED_LETTERS or MAP_LETTER.get(l, l) == want or good(i, j):
                            continue
                        # a position of the wanted part nearby to trade with
                        done = False
                        for r in range(1, 12):
                            for v in range(max(band[0], y - r), min(band[1], y + r) + 1):
                                for u in (x - r, x + r) if abs(v - y) < r else range(x - r, x + r + 1):
                                    if not (0 <= u < W and 0 <= v < H):
                                        continue
                                    f = lab[v][u]
                                    if f == "." or f in FIXED_LETTERS or MAP_LETTER.get(f, f) != want:
                                        continue
                                    if not (boxes_ok(x, y, f) and boxes_ok(u, v, l)):
                                        continue
                                    bi, bj = u // 5, v // 5
                                    if (bi, bj) == (i, j):
                                        continue
                                    before = good(bi, bj)
                                    lab[y][x], lab[v][u] = f, l
                                    if before and not good(bi, bj):
                                        lab[y][x], lab[v][u] = l, f
                                        continue
                                    done = True
                                    break
                                if done:
                                    break
                            if done:
                                break


if __name__ == "__main__":   # prints the map; one line for a stop, memory; standard output checked
    import sys
    from ..messages import run_tool

    def show() -> None:
        for r in labels():
            print(r)
    sys.exit(run_tool("house2_layout", show))

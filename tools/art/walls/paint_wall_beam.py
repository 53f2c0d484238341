"""Paints the lone beam draw_housewallsouth1.

A wooden beam across the whole frame in rows 24..40: a tan face of
one-row grain streaks (rows 24..33, dark lines in rows 29 and 32, the
lightest row 33), a dark brown underside (rows 34..36) and a near-black
lower edge (rows 37..40), with four near-black strays hanging in row 41.
Columns 30..44 repeat columns 0..14 (but column 30, and column 31 in rows
24, 30 and 31, and column 44 in rows 31, 36 and 40, which take colours of
their own).

Each row is cut into its stated number of colours around the row's mean
colour; colours held by one row only are then folded into near colours of
other rows of the same band until each band holds its stated number.
Fixed seeds: the PNG comes out the same on every run.

Run: cd tools && /usr/bin/python3 -m art paint_wall_beam
"""
from __future__ import annotations

from collections import Counter

from ..kit.grain import noise, smooth_noise
from ..kit.bgr555 import c555, channels
from .wall_common import clamp, quantise
from .wall_kit import load, save

PROFILE = {24: (29, (15, 11, 6)), 25: (25, (18, 13, 8)), 26: (23, (22, 16, 8)), 27: (28, (16, 12, 7)),
           28: (28, (18, 13, 7)), 29: (26, (14, 8, 4)), 30: (27, (21, 15, 7)), 31: (23, (21, 16, 8)),
           32: (28, (15, 8, 4)), 33: (25, (22, 17, 9)), 34: (26, (11, 5, 2)), 35: (21, (9, 4, 1)),
           36: (18, (7, 3, 1)), 37: (11, (4, 2, 0)), 38: (11, (6, 2, 0)), 39: (7, (4, 2, 0)), 40: (7, (3, 1, 0))}
ROW33 = [0x1df7, 0x1e38, 0x1e17, 0x2216, 0x36fa, 0x2e78, 0x2e78, 0x19b2, 0x21b0, 0x19d2, 0x1df3, 0x31d1, 0x1d4e,
         0x3e99, 0x36fb, 0x36db, 0x269a, 0x1df6, 0x2636, 0x2237, 0x1e17, 0x1e17, 0x2216, 0x2a57, 0x36da, 0x2e78,
         0x1e16, 0x19b2, 0x29f1, 0x19b1, 0x2238]
ROW40 = [0x0023, 0x0024, 0x0023, 0x0044, 0x0044, 0x0044, 0x0023, 0x0023, 0x0022, 0x0023, 0x0023, 0x0002, 0x0023,
         0x0045, 0x0022, 0x0045, 0x0022, 0x0024, 0x0044, 0x0045, 0x0023, 0x0023, 0x0045, 0x0044, 0x0043, 0x0045,
         0x0023, 0x0022, 0x0023, 0x0022, 0x0045]
OWN31 = (24, 30, 31)      # rows where column 31 does not repeat column 1
OWN44 = (31, 36, 40)      # rows where column 44 does not repeat column 14
SAME30 = (25, 39)         # rows where column 30 does repeat column 0


def band(y: int) -> str:
    return "face" if y <= 33 else "under" if y <= 36 else "edge"


def repeats(x: int, y: int) -> bool:
    """Whether base cell (x, y) comes back 30 columns along."""
    if 2 <= x <= 13:
        return True
    if x == 1:
        return y not in OWN31
    if x == 14:
        return y not in OWN44
    if x == 0:
        return y in SAME30
    return False


def own_cells(y: int) -> list:
    """The cells of row y that are painted: columns 0..29 and the cells of
    columns 30, 31 and 44 that do not repeat."""
    out = [(x, y) for x in range(30)]
    if y not in SAME30:
        out.append((30, y))
    if y in OWN31:
        out.append((31, y))
    if y in OWN44:
        out.append((44, y))
    return out


def ok_band(b: str):
    def ok(c) -> bool:
        r, g, bl = channels(c)
        if not (r > g >= bl):
            return False
        if b == "face":
            return 6 <= r <= 28 and 3 <= g <= 23 and bl <= 16 and r + g + bl < 55
        if b == "under":
            return 5 <= r <= 15 and 2 <= g <= 9 and bl <= 6
        return 1 <= r <= 9 and g <= 4 and bl <= 1
    return ok


# colours stated by count, by row: (colour, pixels) with repeated cells counting twice
QUOTA = {
    24: [(0x192d, 3), (0x10ea, 2)], 25: [(0x2637, 3)], 26: [(0x1e17, 4), (0x2216, 4), (0x19f7, 3)],
    27: [(0x192d, 3), (0x10ea, 2)], 28: [(0x1df6, 3), (0x2637, 2)],
    29: [(0x10ea, 2), (0x0066, 1), (0x0068, 1), (0x0069, 1), (0x0488, 1), (0x192d, 2)],
    30: [(0x1e17, 3), (0x2216, 3), (0x19f7, 3), (0x1df6, 2)], 31: [(0x1e17, 3), (0x2216, 2), (0x19f7, 3),
                                                                  (0x1df6, 2), (0x2637, 2)],
    32: [(0x10ea, 2)],
    34: [(0x048a, 2), (0x0488, 2), (0x0489, 2), (0x0487, 2)],
    35: [(0x048a, 4), (0x0488, 4), (0x0489, 3), (0x0487, 3), (0x0068, 4), (0x0067, 3), (0x0089, 3), (0x0466, 3),
         (0x0045, 2)],
    36: [(0x048a, 4), (0x0488, 3), (0x0489, 2), (0x0487, 2), (0x0068, 3), (0x0067, 3), (0x0089, 3), (0x0466, 3),
         (0x0046, 5), (0x0066, 1)],
    37: [(0x0023, 7), (0x0044, 6), (0x0045, 4), (0x0024, 6), (0x0046, 4), (0x0022, 3), (0x0067, 3), (0x0066, 4),
         (0x0068, 4), (0x0043, 1)],
    38: [(0x0023, 2), (0x0044, 5), (0x0045, 7), (0x0024, 4), (0x0046, 6), (0x0067, 8), (0x0066, 5), (0x0068, 5),
         (0x0069, 1), (0x0488, 1), (0x0047, 1)],
    39: [(0x0023, 6), (0x0044, 8), (0x0045, 8), (0x0024, 8), (0x0046, 8), (0x0022, 4), (0x0043, 3)],
}


STATED = {c for q in QUOTA.values() for c, _ in q} | set(ROW33) | set(ROW40)


def target(x: int, y: int):
    n, (r, g, b) = PROFILE[y]
    k = 1 + 0.16 * smooth_noise(x * 1.0 + y * 17, y * 3, 3.0) + 0.08 * noise(x, y)
    return (clamp(r * k), clamp(g * k), clamp(b * k))


def weight(p) -> int:
    return 2 if p[0] < 30 and repeats(*p) else 1


def paint(tgt: dict) -> dict:
    a = {}
    for x, c in enumerate(ROW33):
        a[(x, 33)] = c
    for x, c in enumerate(ROW40):
        a[(x, 40)] = c
    a[(44, 40)] = 0x0023
    fixed_cells = {(14, 25): 0x3efb, (15, 31): 0x3afc, (4, 37): 0x0001, (23, 37): 0x0001, (0, 24): 0x2614,
                   (20, 26): c555(25, 21, 16)}
    a.update(fixed_cells)
    # the other bright face pixels (channel sum 55 or more), ten with those above
    bright = {(5, 26): c555(25, 19, 12), (22, 28): c555(24, 19, 12), (8, 31): c555(25, 20, 11),
              (25, 25): c555(24, 19, 13)}
    a.update(bright)
    a[(16, 34)] = c555(15, 9, 6)   # the underside's lightest: the top of its stated ranges
    for y in PROFILE:
        if y in (33, 40):
            continue
        cells = [p for p in own_cells(y) if p not in a]
        row_fixed = {a[p] for p in own_cells(y) if p in a}
        quota = [(c, n - sum(weight(p) for p in own_cells(y) if a.get(p) == c)) for c, n in QUOTA.get(y, [])]
        quota = [(c, n) for c, n in quota if n > 0]
        ok = ok_band(band(y))
        n_free = PROFILE[y][0] - len(row_fixed | {c for c, _ in quota})
        # stated colours first, on repeated cells where they can (so fewer cells go to them)
        for c, n in quota:
            near = sorted(cells, key=lambda p: sum((u - v) ** 2 for u, v in zip(channels(c), tgt[p])))
            got = 0
            for w in (2, 1):
                for p in near:
                    if got == n:
                        break
                    if p not in a and weight(p) == w and got + w <= n:
                        a[p] = c
                        got += w
            assert got == n, (y, hex(c))
            cells = [p for p in cells if p not in a]
        out = quantise(cells, tgt, n_free, lambda c, ok=ok: ok(c), used=row_fixed | STATED | PINNED,
                       weight=weight)
        a.update(out)
    # exceptions must differ from the cell 30 columns left
    for y in PROFILE:
        for x in (30, 31, 44):
            if (x, y) in a and (x - 30, y) in a and a[(x, y)] == a[(x - 30, y)]:
                for q in own_cells(y):
                    if weight(q) == 1 and a[q] != a[(x, y)] and q[0] not in (x - 30, x) and q not in fixed_cells:
                        a[(x, y)], a[q] = a[q], a[(x, y)]
                        break
    # the repeat
    for y in PROFILE:
        for x in range(30, 45):
            if (x, y) not in a:
                a[(x, y)] = a[(x - 30, y)]
    for x in (0, 1, 20, 31):
        a[(x, 41)] = 0x0001
    return a


PINNED = {c555(15, 9, 6), 0x3efb, 0x3afc, 0x0001, 0x2614, c555(25, 21, 16), c555(25, 19, 12), c555(24, 19, 12), c555(25, 20, 11),
          c555(24, 19, 13)}


def spread(a: dict, rows, want: int) -> None:
    """In one row, a colour held by several rows of the band gives way to a
    new colour next to it, until the band holds `want` colours."""
    cells = [p for p in a if p[1] in rows]
    keep = STATED | PINNED
    used = set(a.values())
    for y in list(rows) * 40:
        if len({a[p] for p in cells}) >= want:
            return
        rows_of = {}
        for p in cells:
            rows_of.setdefault(a[p], set()).add(p[1])
        for c in sorted({a[p] for p in cells if p[1] == y}):
            if c in keep or len(rows_of[c]) < 2:
                continue
            r, g, b = channels(c)
            done = False
            for d in ((1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)):
                n = c555(*(max(0, min(31, v + dv)) for v, dv in zip((r, g, b), d)))
                if n in used or n == 0 or not ok_band(band(y))(n):
                    continue
                for p in cells:
                    if p[1] == y and a[p] == c:
                        a[p] = n
                used.add(n)
                done = True
                break
            if done:
                break


def join_bands(a: dict, rows, other_rows, n: int) -> None:
    """Colours of `rows` held by one row only take the nearest colour of
    `other_rows` that the row lacks and the band's ranges allow, until the
    two bands share `n` colours."""
    cells = [p for p in a if p[1] in rows]
    others = {a[p] for p in a if p[1] in other_rows}
    keep = STATED | PINNED
    for _ in range(40):
        mine = {a[p] for p in cells}
        if len(mine & others) >= n:
            return
        rows_of = {}
        for p in cells:
            rows_of.setdefault(a[p], set()).add(p[1])
        best = None
        for c, ys in rows_of.items():
            if len(ys) != 1 or c in keep or c in others:
                continue
            y = next(iter(ys))
            row = {a[p] for p in cells if p[1] == y}
            for d in others - row:
                if d in STATED or not ok_band(band(y))(d):
                    continue
                k = sum((u - v) ** 2 for u, v in zip(channels(c), channels(d)))
                if best is None or k < best[0]:
                    best = (k, c, d)
        if best is None:
            return
        for p in cells:
            if a[p] == best[1]:
                a[p] = best[2]


def leave_north(a: dict, n: int) -> None:
    """Moves whole colours the north wall piece also holds a step to a
    colour it lacks, until `n` colours are shared with it."""
    north = set(load("housewallnorth1").values())
    for c in sorted(set(a.values())):
        used = set(a.values())
        if len(used & north) <= n:
            return
        if c not in north or c in STATED | PINNED:
            continue
        ys = {p[1] for p in a if a[p] == c}
        r, g, b = channels(c)
        for d in ((0, 0, 1), (0, 0, -1), (1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0)):
            m = c555(*(max(0, min(31, v + dv)) for v, dv in zip((r, g, b), d)))
            if m in used or m in north or m == 0 or not all(ok_band(band(y))(m) for y in ys):
                continue
            for p in a:
                if a[p] == c:
                    a[p] = m
            break


def fold(a: dict, rows, want: int) -> None:
    """Folds colours held by one row only into the nearest colour of another
    row of the band (one the row lacks) until the band holds `want`."""
    cells = [p for p in a if p[1] in rows]
    keep = {c for y in rows for c, _ in QUOTA.get(y, [])} | set(ROW33) | set(ROW40) | PINNED
    for _ in range(400):
        colours = {a[p] for p in cells}
        if len(colours) <= want:
            return
        rows_of = {}
        for p in cells:
            rows_of.setdefault(a[p], set()).add(p[1])
        best = None
        for c, ys in rows_of.items():
            if len(ys) != 1 or c in keep:
                continue
            y = next(iter(ys))
            row = {a[p] for p in cells if p[1] == y}
            for d, dys in rows_of.items():
                if d in row:
                    continue
                k = sum((u - v) ** 2 for u, v in zip(channels(c), channels(d)))
                if best is None or k < best[0]:
                    best = (k, c, d)
        if best is None:
            return
        for p in cells:
            if a[p] == best[1]:
                a[p] = best[2]


# Browns of the face that reached as many cells as its commonest colours hand a
# cell or two (a cell and its repeat 30 columns on) to a near brown of the same
# row, so the face's commonest colours stand alone at the top of its counts.
# Every row keeps its colours and the repeat of columns 0 to 14 holds.
THIN_FACE = {
    (1, 25): 0x1d92, (31, 25): 0x1d92,   # 0x1db2
    (21, 26): 0x1d92,                    # 0x1db2
    (3, 25): 0x1db0, (33, 25): 0x1db0,   # 0x1db1
    (27, 24): 0x1d71,                    # 0x1d91
    (18, 31): 0x19d3,                    # 0x1dd3
}


def thin_face(a: dict) -> None:
    a.update(THIN_FACE)


def repaint() -> None:
    tgt = {(x, y): target(x, y) for y in PROFILE for x in list(range(31)) + [31, 44]}
    for _round in range(4):
        a = paint(tgt)
        for y, (_, m) in PROFILE.items():
            row = [(x, y) for x in range(45)]
            free = [p for p in own_cells(y) if p in tgt]
            for i in range(3):
                miss = m[i] * 45 - sum(channels(a[p])[i] for p in row)
                for p in free:
                    t = list(tgt[p])
                    t[i] = clamp(t[i] + miss / 45 * 0.9)
                    tgt[p] = tuple(t)
    a = paint(tgt)
    spread(a, range(24, 34), 187)
    spread(a, range(34, 37), 44)
    join_bands(a, range(34, 37), range(24, 34), 10)
    spread(a, range(34, 37), 48)
    fold(a, range(24, 34), 187)
    fold(a, range(34, 37), 48)
    fold(a, range(37, 41), 15)
    leave_north(a, 92)
    thin_face(a)
    save("housewallsouth1", a)
    under = {a[p] for p in a if 34 <= p[1] <= 36}
    edge = {a[p] for p in a if 37 <= p[1] <= 40}
    print("under and edge", sorted(hex(c) for c in under & edge))
    cnt = Counter(a.values())
    print(len(cnt), cnt.most_common(6))


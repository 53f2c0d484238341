"""Paints the brown stone doorway tile draw_tile5rightdoor (open to the left,
closed on the right). draw_tile5updoor (arched at the top, open to the
bottom) is this tile turned a quarter anticlockwise, derived from its PNG
by the manifest.

A near-black opening is lined along its top and bottom by a course of six
small stones and closed on the right by a jamb of five larger stones with
small corner stones above and below it. The top course is painted by hand
as two alternating stone designs; every other stone is lit from the upper
left as tones, and the tones become the stated colour counts group by
group (joints, shaded edges, faces), the darkest tone taking the darkest
colour.

Run: cd tools && /usr/bin/python3 -m art paint_tile5_door
"""
from __future__ import annotations


from ..kit.bgr555 import hexc
from ..kit.pixart import Canvas, hash01
from ..kit.solve import fit_counts
from ..kit import paths

OPEN = 0x0421

DARK = {0x0001: 21, 0x0021: 7, 0x0022: 15, 0x0422: 5, 0x0423: 13, 0x0443: 48, 0x0444: 27,
        0x0464: 17, 0x0465: 15, 0x0865: 25, 0x0866: 8, 0x0886: 29, 0x0887: 10}
SHADED = {0x0ca7: 13, 0x0ca8: 7, 0x0cc8: 4, 0x0cc9: 7, 0x10c9: 3, 0x10e9: 7, 0x10ea: 22,
          0x10eb: 6, 0x110b: 5}
FACE = {0x150b: 17, 0x150c: 21, 0x152c: 36, 0x192d: 17, 0x194d: 45, 0x194e: 43, 0x196e: 7,
        0x1d6e: 21, 0x1d6f: 35, 0x1d8f: 4, 0x1d90: 20,
        0x1db1: 9, 0x1db2: 8, 0x1dd2: 8, 0x1dd3: 5, 0x1dd4: 4, 0x21d3: 2,
        0x1df4: 6, 0x1df5: 7, 0x1df6: 13, 0x1df7: 4, 0x1df8: 4, 0x1e17: 3, 0x1e18: 3,
        0x1e19: 2, 0x1e39: 1}

# Where each row ends (38 unless listed) and its transparent gaps.
ROW_END = {11: 36, 14: 36, 26: 36, 30: 36, 12: 37, 13: 37, 27: 37, 28: 37, 29: 37, 37: 29}
GAPS = {1: [8, 18, 28], 2: [29], 3: [30, 31, 32, 33], 6: [35, 36], 7: [35], 8: [33, 36],
        9: [36], 31: [36], 33: [36], 16: [34], 24: [34], 32: [35], 38: [29],
        39: [3, 13, 23, 28]}
# Last column of the opening in rows 7-33.
OPEN_END = {7: 23, 8: 27, 9: 28, 15: 30, 16: 31, 17: 32, 23: 32, 24: 31, 25: 30, 29: 31,
            30: 28, 31: 28, 32: 27, 33: 23}
OPEN_END.update({y: 29 for y in (10, 11, 12, 13, 14, 26, 27, 28)})
OPEN_END.update({y: 31 for y in (18, 19, 20, 21, 22)})
OPEN_MORE = [(27, 7), (27, 33), (3, 6), (8, 6), (13, 6), (18, 6), (23, 6), (8, 3), (18, 3),
             (8, 4), (18, 4), (3, 34), (13, 34)]

# The top course by hand, rows 1-7: one column a string of colours from row 1.
A1 = [0x0866, 0x1df8, 0x1d6f, 0x152c, 0x194d, 0x110b, OPEN]
A2 = [0x0865, 0x1df6, 0x1db2, 0x194e, 0x1dd4, 0x0ca8, OPEN]
J1 = [0x0443, 0x0887, 0x0444, 0x0444, 0x0444, OPEN, OPEN]
J2 = [0x0465, 0x0464, 0x0865, 0x0865, 0x0865, 0x0464, OPEN]
B0 = [0x0886, 0x1e17, 0x1d8f, 0x194e, 0x1d6e, 0x0cc8, OPEN]
B1 = [0x0865, 0x1df5, 0x1db1, 0x1d6f, 0x1d6f, 0x10ea, OPEN]
B2 = [0x0444, 0x1dd2, 0x194e, 0x152c, 0x194e, 0x150b, OPEN]
K1 = [None, 0x0886, OPEN, OPEN, 0x0422, OPEN, OPEN]
K2 = [0x0464, 0x0865, 0x0886, 0x0886, 0x0886, 0x0465, OPEN]
A0 = [0x0443, 0x1d90, 0x1d6f, 0x194e, 0x194e, 0x0cc9, OPEN]
PERIOD = [A1, A2, J1, J2, B0, B1, B2, K1, K2, A0]          # columns 1-10, 11-20
TOP = {0: [0x0022, 0x1d90, 0x1d6f, 0x194e, 0x194d, 0x0cc9, OPEN],
       23: J1, 24: J2[:6] + [0x0443],
       25: [0x0886, 0x1e18, 0x1d90, 0x194e, 0x192d, 0x194d, 0x150c],
       26: [0x0865, 0x1df7, 0x1db1, 0x1d6f, 0x152c, 0x150b, 0x0cc9],
       27: [0x0444, 0x1dd3, 0x194e, 0x194d, 0x194d, 0x0ca7, OPEN],
       28: [None, 0x1d8f, 0x152c, 0x150c, 0x0001, 0x0022, 0x0443]}
for i, col in enumerate(PERIOD):
    TOP[1 + i] = col
    TOP[11 + i] = col
TOP[21], TOP[22] = A1, A2
TOP[1] = A1[:5] + [0x10eb] + A1[6:]

# Telling pixels of the closed side and of the columns the turned tile names.
PINNED = {}
for x, c in zip(range(29, 39), [0x0866, 0x1db1, 0x1db1, 0x1df6, 0x150c, 0x0887, 0x0865,
                                0x0464, 0x0886, 0x0021]):
    PINNED[(x, 5)] = c
for x, c in zip(range(32, 39), [0x194d, 0x1d6e, 0x194e, 0x194d, 0x150c, 0x1db1, 0x0464]):
    PINNED[(x, 20)] = c
for y, c in {0: 0x0ca8, 1: 0x0464, 3: 0x0ca8, 4: 0x0887, 6: 0x0cc9, 7: 0x1d6f, 8: 0x194d,
             9: 0x0cc9, 30: 0x0443, 31: 0x150b, 32: 0x1db1, 33: 0x1d8f, 34: 0x0ca8, 35: 0x0865,
             36: 0x0887, 37: 0x0887, 39: 0x0443}.items():
    PINNED[(29, y)] = c
for y, c in {34: 0x152c, 35: 0x1df7, 36: 0x1df4, 37: 0x194d, 38: 0x196e, 39: 0x0443}.items():
    PINNED[(21, y)] = c
PINNED[(0, 32)] = 0x110b
PINNED[(1, 32)] = 0x10ea


def box(x0, x1, y0, y1, cut=()):
    return {(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)} - set(cut)


# Faces of the stones outside the hand-painted top course: (cells, light box).
STONES = [
    # bottom course
    box(0, 2, 34, 38, [(0, 34), (2, 38), (1, 38)]), box(5, 7, 34, 38, [(7, 38), (6, 38)]),
    box(10, 12, 34, 38, [(12, 38), (11, 38)]), box(15, 17, 34, 38, [(17, 38), (16, 38)]),
    box(20, 22, 34, 38, [(20, 34), (22, 38), (21, 38)]),
    box(25, 28, 33, 38, [(26, 33), (27, 33), (28, 33), (28, 34), (28, 38), (27, 38), (26, 38)]),
    # corner stones
    box(30, 32, 0, 2, [(32, 2)]), box(35, 37, 0, 4, [(37, 4), (35, 4), (37, 3)]),
    box(31, 32, 38, 39, [(32, 39)]), box(36, 37, 38, 39, [(37, 39)]),
    # the jamb, top to bottom
    box(29, 33, 4, 8, [(29, 4), (29, 5), (29, 6), (33, 8), (33, 4), (32, 8)]),
    box(31, 36, 9, 15, [(36, 9), (31, 15), (36, 15), (36, 14), (36, 10), (31, 9), (35, 15), (36, 13), (36, 12)]),
    box(32, 37, 16, 24, [(32, 16), (33, 16), (32, 24), (33, 24), (34, 16), (34, 24), (32, 17),
                         (32, 23), (37, 16), (37, 24), (37, 17), (37, 23), (33, 23)]),
    box(31, 36, 25, 30, [(31, 25), (36, 26), (31, 29), (36, 30), (36, 25), (31, 30), (36, 29),
                         (32, 30), (31, 26)]),
    box(29, 34, 31, 36, [(29, 34), (29, 35), (29, 36), (34, 36), (34, 31), (34, 35), (30, 36),
                         (33, 36), (34, 32)]),
    # lit slivers at the outer edge
    {(37, 7), (37, 8), (37, 9), (35, 8)},
    {(36, 32), (37, 32), (37, 33), (36, 34), (37, 34), (36, 35), (37, 35)},
]


def silhouette() -> set:
    cells = {(x, 0) for x in range(29, 39)}
    for y in range(1, 40):
        for x in range(0, ROW_END.get(y, 38) + 1):
            if x not in GAPS.get(y, []):
                cells.add((x, y))
    return cells


def opening_cells() -> set:
    cells = {(x, y) for y in range(7, 34) for x in range(2 if y == 32 else 0, OPEN_END[y] + 1)}
    return cells | set(OPEN_MORE)


def paint() -> Canvas:
    cells = silhouette()
    opening = opening_cells()
    cv = Canvas(40, 40)
    fixed = {}
    for x, col in TOP.items():
        for y, c in enumerate(col, start=1):
            if c is not None:
                fixed[(x, y)] = c
    fixed.update(PINNED)
    for p in opening:
        fixed[p] = OPEN
    assert set(fixed) <= cells, sorted(set(fixed) - cells)
    for p, c in fixed.items():
        cv.set(*p, c)

    left = {g: dict(d) for g, d in (("dark", DARK), ("shaded", SHADED), ("face", FACE))}
    group_of = {c: g for g, d in left.items() for c in d}
    for c in fixed.values():
        if c != OPEN:
            left[group_of[c]][c] -= 1
    for g, d in left.items():
        bad = {hexc(c): n for c, n in d.items() if n < 0}
        assert not bad, (g, bad)

    free = cells - set(fixed)
    faces = {}
    for stone in STONES:
        xs = [x for x, _ in stone]
        ys = [y for _, y in stone]
        x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
        for (x, y) in stone:
            if (x, y) in free:
                t = 1 - 0.55 * (x - x0) / max(1, x1 - x0) - 0.45 * (y - y0) / max(1, y1 - y0)
                faces[(x, y)] = t + 0.35 * hash01(x, y, 7)
    rest = free - set(faces)
    need_faces = sum(left["face"].values())
    assert len(faces) == need_faces, (len(faces), need_faces)
    fit_counts(cv, faces, list(left["face"].items()))

    # Shaded edges: the free cells right of or below a stone face, most faces first.
    def face_near(p):
        x, y = p
        n = 0
        for dx, dy, w in ((-1, 0, 2), (0, -1, 2), (1, 0, 1), (0, 1, 1)):
            c = cv.get(x + dx, y + dy)
            if c is not None and c in FACE:
                n += w
        return n + 0.5 * hash01(x, y, 3)
    order = sorted(rest, key=lambda p: -face_near(p))
    n_shaded = sum(left["shaded"].values())
    shaded = {p: face_near(p) for p in order[:n_shaded]}
    fit_counts(cv, shaded, list(left["shaded"].items()))

    dark = {}
    for (x, y) in order[n_shaded:]:
        near_open = sum(cv.get(x + dx, y + dy) == OPEN for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)))
        dark[(x, y)] = face_near((x, y)) - 1.5 * near_open + hash01(x, y, 11)
    fit_counts(cv, dark, list(left["dark"].items()))
    return cv


def repaint() -> None:
    # draw_tile5updoor, this tile turned a quarter anticlockwise, is derived
    # from this PNG by the manifest (`from`/`op`)
    right = paint()
    right.save(paths.target("tiles", "tile5rightdoor.png"))
    print(right.stats())

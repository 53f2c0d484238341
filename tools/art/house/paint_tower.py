"""Paints draw_tower1, the top of the round stone tower that fills room 31,
seen from above: a ring of stone blocks lit on its left and shaded on its
right around a near-black floor, a tall block at the bottom left and dark
marks outside the ring.

The shape comes from tower_shape.py; here the telling rows are set, the
marks scattered, each row group brought to its pixel count, and each part
coloured from its own ramp by tone (light from the upper left, grain from
value noise), the darkest tone taking the darkest colour.

Run: cd tools && /usr/bin/python3 -m art paint_tower
"""
from __future__ import annotations

from collections import Counter

from ..kit.bgr555 import brightness, c555, channels, hexc, luma
from ..kit.pixart import Canvas, hash01, value_noise
from ..kit.solve import fit_counts
from .tower_shape import GROUPS, ROW_ENDS, add_marks, layout, touches
from ..kit import paths

FLOOR = 0x0421

ROW24 = [(28, 28, 0x0cc8), (29, 29, 0x0021), (36, 36, 0x0884), (37, 55, 0x3297), (56, 57, 0x21b0),
         (58, 58, 0x3297), (59, 150, FLOOR), (151, 154, 0x21b0), (155, 155, 0x1d8e),
         (156, 161, 0x21b0), (162, 162, 0x194c), (163, 163, 0x1d6d), (164, 164, 0x194c),
         (165, 165, 0x1d4c), (166, 166, 0x1d6d), (167, 167, 0x218e), (168, 168, 0x216e),
         (169, 169, 0x1d6d), (170, 170, 0x1d4c), (171, 171, 0x192b), (172, 172, 0x0885),
         (188, 188, FLOOR), (189, 190, 0x0842)]
ROW61 = [(20, 20, 0x0001), (21, 21, 0x0cc7), (22, 22, 0x3655), (23, 23, 0x194b), (24, 24, 0x0885),
         (25, 25, 0x25f2), (26, 26, 0x3276), (27, 27, 0x3697), (28, 28, 0x3277), (29, 32, 0x3297),
         (33, 33, 0x3277), (34, 34, 0x2e76), (35, 35, 0x3277), (36, 36, 0x21b0), (37, 37, 0x194c),
         (38, 38, 0x3697), (39, 40, 0x21b0), (41, 157, FLOOR), (161, 161, 0x0020),
         (165, 165, 0x152a), (166, 166, 0x29f1), (167, 167, 0x3eb8), (168, 177, 0x471b),
         (178, 178, 0x42d9), (179, 179, 0x1d6c), (180, 180, 0x0422), (181, 181, 0x3eb7),
         (182, 182, 0x42f9), (183, 183, 0x2df1), (184, 184, FLOOR)]
ROW93 = [(24, 24, 0x0443), (25, 25, 0x152b), (26, 26, 0x154c), (27, 27, 0x194d), (28, 28, 0x1d8f),
         (29, 29, 0x1db0), (30, 30, 0x1d8f), (31, 31, 0x196e), (32, 32, 0x10e9), (33, 33, 0x194c),
         (34, 34, 0x25d0), (35, 35, 0x1d8e), (36, 36, 0x196e), (37, 37, 0x154d), (38, 55, 0x3297),
         (56, 157, FLOOR), (161, 161, 0x0c85), (162, 162, 0x192b), (163, 163, 0x1d6d),
         (164, 164, 0x192b), (165, 165, 0x14e8), (166, 166, 0x1d4c), (167, 167, 0x216d),
         (168, 170, 0x1d6d), (171, 171, 0x192c), (179, 179, 0x0ca6), (180, 180, 0x0021),
         (181, 181, 0x0442), (182, 182, 0x0463), (183, 183, 0x0442), (187, 187, 0x0422),
         (188, 188, 0x0864), (189, 189, 0x0021)]
TELLING = {24: ROW24, 61: ROW61, 93: ROW93}
COMMONEST = [(0x0421, 7960), (0x3297, 572), (0x1d4c, 529), (0x1d6d, 514), (0x194c, 436),
             (0x21b0, 388), (0x152b, 387), (0x150a, 368), (0x218e, 327), (0x0021, 317),
             (0x192b, 257), (0x0442, 249)]


DOOR_X = 80          # where the room sets the arched doorway over the tower
HIDDEN_GAPS = {(0, 17), (0, 18), (0, 19), (1, 11), (39, 11), (39, 16), (1, 21), (37, 1), (37, 2), (37, 3)}
UNDER_DOOR = 458     # tower pixels under the doorway's stored pixels, rows 1-21


def up_door() -> Canvas:
    """The doorway tile the room sets over the tower: the right-hand doorway
    turned a quarter anticlockwise."""
    return Canvas.load(paths.source("tiles", "tile5rightdoor.png")).turn_ccw()


def under_doorway(part: dict) -> None:
    """Rows 1-21 under the doorway tile: the tower shows through the tile's
    gaps (but for a few) and lies under UNDER_DOOR of its stored pixels."""
    door = up_door()
    under = []
    for y in range(1, 22):
        for x in range(40):
            q = (DOOR_X + x, y)
            if (x, y) not in door.px:
                if (x, y) in HIDDEN_GAPS:
                    part.pop(q, None)
                else:
                    part.setdefault(q, "upper" if y < 19 else "lit")
            elif q in part:
                under.append(q)
    # keep the cells nearest the ring's outer edge first
    under.sort(key=lambda q: (part[q] == "fragment", -q[1] if q[1] > 9 else 0, hash01(*q, 21)))
    have = len(under)
    if have > UNDER_DOOR:
        for q in under[UNDER_DOOR:]:
            del part[q]
    while have < UNDER_DOOR:
        # grow the arc's ends inwards, the top rows first
        grow = [(DOOR_X + x, y) for y in range(10, 22) for x in range(40)
                if (x, y) in door.px and (DOOR_X + x, y) not in part
                and part.get((DOOR_X + x - 1, y)) in ("upper", "lit")]
        grow += [(DOOR_X + x, y) for y in range(10, 22) for x in range(40)
                 if (x, y) in door.px and (DOOR_X + x, y) not in part
                 and part.get((DOOR_X + x + 1, y)) in ("upper", "right")]
        if not grow:
            break
        q = grow[0]
        part[q] = part.get((q[0] - 1, q[1])) or part[(q[0] + 1, q[1])]
        have += 1


def shape() -> tuple[dict, dict]:
    part = layout()
    pinned = {}
    for y, runs in TELLING.items():
        for x in range(0, 218):
            part.pop((x, y), None)
        for a, b, c in runs:
            for x in range(a, b + 1):
                pinned[(x, y)] = c
                part[(x, y)] = "floor" if c == FLOOR and a > 40 and b - a > 50 else "pin"
    # the straight joint between the upper lit stones, out to the ring's edge
    for x in range(39, 54):
        pinned[(x, 22)] = 0x21b0
        part[(x, 22)] = "pin"
    # the block's shadow column darkens towards its foot
    for y, c in zip(range(149, 153), (0x0ca6, 0x0ca6, 0x0864, 0x0021)):
        pinned[(31, y)] = c
        part[(31, y)] = "block"
    for q in ((161, 60), (161, 62), (160, 61), (162, 61)):
        part.pop(q, None)
    fixed = [{(19, 6)}, {(28, 24), (29, 24)}, {(188, 24), (189, 24), (190, 24)}, {(161, 61)},
             {(x, 93) for x in range(179, 184)}, {(187, 93), (188, 93), (189, 93)}]
    for m in fixed:
        for x, y in m:
            for q in ((x, y - 1), (x, y + 1), (x - 1, y), (x + 1, y)):
                if q not in m and q not in pinned:
                    part.pop(q, None)
    under_doorway(part)
    # below the interior's bottom edge the ring is open but for three dark
    # drips, two of them where the key chest's foot stands
    for q in ((106, 94), (107, 94), (140, 94)):
        part[q] = "speck"
    # the crescent runs down beside the interior until the gap opens
    for q in ((158, 35), (158, 36), (157, 37), (158, 37)):
        part[q] = "right"
    # the two long joints of rows 136 and 137, as long as the row step, kept
    # clear while the marks are scattered; a small mark stands past them
    runs = {136: (137, 158), 137: (136, 157)}
    for y, (a, b) in runs.items():
        part[(a - 1, y)] = part.get((a - 1, y), "lower")
        for x in range(a, b + 1):
            part[(x, y)] = "void"
    end = {(159, 136), (159, 137), (158, 137)}
    for x, y in end:
        for q in ((x, y - 1), (x, y + 1), (x - 1, y), (x + 1, y)):
            if q not in end and part.get(q) != "void":
                part.pop(q, None)
    fixed.append(end)
    marks = add_marks(part, 1130, 88, fixed, dots=((19, 6),))
    for q in [q for q, w in part.items() if w == "void"]:
        del part[q]
    return part, pinned, marks


GREY_BLUES = (0x294a, 0x296a, 0x296b, 0x296c, 0x2d6b)
BODY = ("upper", "lit", "right", "lower")


def drop_islands(part: dict) -> int:
    """Removes small pieces of the ring cut off from it (not marks)."""
    seen, dropped = set(), 0
    for p in sorted(part):
        if p in seen:
            continue
        piece, todo = [], [p]
        seen.add(p)
        while todo:
            x, y = todo.pop()
            piece.append((x, y))
            for q in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if q in part and q not in seen:
                    seen.add(q)
                    todo.append(q)
        if len(piece) < 60 and all(part[q] in BODY + ("fragment",) for q in piece):
            for q in piece:
                del part[q]
            dropped += len(piece)
    return dropped


def ends(part: dict, y: int) -> tuple:
    xs = [x for (x, yy), w in part.items() if yy == y and w != "mark"]
    return (min(xs), max(xs)) if xs else (None, None)


def free(part: dict, q: tuple) -> bool:
    """q may join the ring: open, inside the frame's span and no mark beside it."""
    x, y = q
    if q in part or not 16 <= x <= 196:
        return False
    return not any(part.get(r) == "mark" for r in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)))


def window(y: int):
    for a, b, first, last in ROW_ENDS:
        if a <= y <= b:
            return first, last
    return None


def clamp_ends(part: dict, pinned: dict) -> None:
    """Brings each row's first and last ring column into the row's window."""
    for y in range(1, 155):
        w = window(y)
        if not w or y in (24, 61, 93):
            continue
        (f0, f1), (l0, l1) = w
        f, l = ends(part, y)
        while f < f0 and (f, y) not in pinned:
            del part[(f, y)]
            f, l = ends(part, y)
        while f > f1 and free(part, (f - 1, y)):
            part[(f - 1, y)] = part[(f, y)] if part[(f, y)] in BODY else "lit"
            f -= 1
        while l > l1 and (l, y) not in pinned:
            del part[(l, y)]
            f, l = ends(part, y)
        while l < l0 and free(part, (l + 1, y)):
            part[(l + 1, y)] = part[(l, y)] if part[(l, y)] in BODY else "right"
            l += 1


def balance(part: dict, pinned: dict) -> None:
    """Brings each row group to its pixel count by moving the ends of the
    ring's rows in or out, a pixel a row in turn, each end staying in its
    row's window."""
    for a, b, n in GROUPS:
        rows = [y for y in range(a, b + 1) if y not in (24, 61, 93, 136, 137)]
        diff = n - sum(1 for (x, y) in part if a <= y <= b)
        k = stuck = 0
        while diff and stuck < len(rows):
            y = rows[k % len(rows)]
            k += 1
            stuck += 1
            (f0, f1), (l0, l1) = window(y)
            f, l = ends(part, y)
            if f is None:
                continue
            if diff < 0:
                for q, ok in (((l, y), l > l0), ((f, y), f < f1)):
                    if ok and q not in pinned and part[q] in BODY:
                        del part[q]
                        diff += 1
                        stuck = 0
                        break
            else:
                for q, src, ok in (((l + 1, y), (l, y), l < l1), ((f - 1, y), (f, y), f > f0)):
                    if ok and free(part, q):
                        part[q] = part[src] if part[src] in BODY else "lower"
                        diff -= 1
                        stuck = 0
                        break
        while diff > 0:
            q = inner_cell(part, rows, k)
            if q is None:
                break
            part[q] = part.get((q[0] - 1, q[1])) if part.get((q[0] - 1, q[1])) in BODY else part[(q[0] + 1, q[1])]
            diff -= 1
            k += 1
        if diff > 0:
            diff -= lend_marks(part, a, b, diff)
        if diff:
            print("group", a, b, "left over", diff)


def inner_cell(part: dict, rows: list, k: int):
    """An open cell beside the ring inside a row's ends where the ring may
    close in: the arc's inner ends in rows 10-21 (clear of the doorway), the
    shaded side's gap in rows 35-98 down to two open columns."""
    for i in range(len(rows)):
        y = rows[(k + i) % len(rows)]
        if 10 <= y <= 21:
            spans = [range(41, 80), range(120, 156)]
        elif 35 <= y <= 93:
            spans = [range(157, 170)] if sum(1 for x in range(157, 170) if (x, y) not in part) > 2 else []
        elif 94 <= y <= 98:
            spans = [range(160, 170)]
        else:
            spans = []
        for span in spans:
            for x in span:
                q = (x, y)
                side = [r for r in ((x - 1, y), (x + 1, y)) if part.get(r) in BODY]
                if side and free(part, q):
                    return q
    return None


def lend_marks(part: dict, a: int, b: int, need: int) -> int:
    """Moves `need` mark pixels into rows a-b: strokes there grow at their
    ends, strokes of the lower right lose their end pixels (the ring there
    then grows to keep its rows' counts). Returns the pixels moved."""
    def piece(q):
        seen, todo = {q}, [q]
        while todo:
            x, y = todo.pop()
            for r in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if part.get(r) == "mark" and r not in seen:
                    seen.add(r)
                    todo.append(r)
        return seen

    moved = 0
    here = sorted(q for q, w in part.items() if w == "mark" and a <= q[1] <= b)
    tries = 0
    while moved < need and tries < 5000 and here:
        q = here[tries % len(here)]
        tries += 1
        own = piece(q)
        for r in ((q[0] + 1, q[1]), (q[0] - 1, q[1]), (q[0], q[1] + 1), (q[0], q[1] - 1)):
            if r in part or not (a <= r[1] <= b and 16 <= r[0] <= 196) or r[1] in (24, 61, 93):
                continue
            if touches(part, r[0], r[1], own | {r}):
                continue
            part[r] = "mark"
            here.append(r)
            moved += 1
            break
    donors = sorted((q for q, w in part.items() if w == "mark" and 99 <= q[1] <= 140 and q[0] > 150),
                    key=lambda q: (-q[1], q[0]))
    taken = 0
    for q in donors:
        if taken >= moved:
            break
        own = piece(q)
        near = sum(1 for r in ((q[0] + 1, q[1]), (q[0] - 1, q[1]), (q[0], q[1] + 1), (q[0], q[1] - 1)) if r in own)
        if len(own) > 3 and near == 1:
            del part[q]
            taken += 1
    return moved


def flat_start(y: int, inner: int) -> int | None:
    """First column of the flat corner stone in row y (inner: first floor column)."""
    if 22 <= y <= 33:
        return 37
    if 34 <= y <= 51:
        return inner - round(21 * (51 - y) / 18)
    if 70 <= y <= 97:
        return inner - round(20 * (y - 70) / 27)
    return None


def stone_tone(x: int, y: int) -> float:
    """Blocks round the ring: lit towards the upper left, darker at joints;
    rows below the middle take the tone of the rows above, turned over."""
    if y > 60:
        x, y = x + 2, 121 - y
    import math
    ang = math.atan2(y - 58, x - 100)
    seg = (ang * 180 / math.pi + 180) / 14
    joint = min(seg % 1, 1 - seg % 1)
    t = 0.55 + 0.25 * value_noise(x, y, 3, 4.0) - 0.003 * (x - 100) - 0.002 * (y - 60)
    if joint < 0.08:
        t -= 0.35
    return t + 0.08 * hash01(x, y, 13)


def ramp(c0: int, c1: int, n: int, used: set) -> list:
    """n unused colours walking from c0 to c1, nudged a step where taken."""
    out = []
    r0, g0, b0 = channels(c0)
    r1, g1, b1 = channels(c1)
    for i in range(n):
        t = i / max(1, n - 1)
        base = [round(r0 + (r1 - r0) * t), round(g0 + (g1 - g0) * t), round(b0 + (b1 - b0) * t)]
        for k in range(200):
            d = [((k >> (2 * j)) & 3) - 1 if k else 0 for j in range(3)]
            r, g, b = (max(0, min(31, v + e)) for v, e in zip(base, d))
            c = c555(r, g, b)
            if c and c not in used and c != FLOOR:
                break
        used.add(c)
        out.append(c)
    return out


def colour(part: dict, pinned: dict) -> Canvas:
    cv = Canvas(218, 160)
    for p, c in pinned.items():
        cv.set(*p, c)
    roles: dict[str, dict] = {}

    def role(name, p, t):
        roles.setdefault(name, {})[p] = t

    floor_left = {}
    for (x, y), w in part.items():
        if w == "floor":
            floor_left[y] = min(x, floor_left.get(y, 999))
    body_left = {}
    body_right = {}
    for (x, y), w in part.items():
        if w in ("upper", "lit", "right", "lower", "pin", "block"):
            body_left[y] = min(x, body_left.get(y, 999))
            body_right[y] = max(x, body_right.get(y, -1))
    for (x, y), w in part.items():
        if (x, y) in pinned:
            continue
        t = stone_tone(x, y)
        if w == "floor":
            cv.set(x, y, FLOOR)
        elif w in ("mark", "fragment", "speck"):
            role("dark", (x, y), hash01(x, y, 5) + (0.5 if w == "speck" else 0))
        elif w == "block":
            if y == 122 or x == 31 or y == 154:
                role("dark", (x, y), 0.6 + 0.3 * hash01(x, y, 2))
            elif x == 16:
                role("blockedge", (x, y), hash01(x, y, 3))
            else:
                role("blockface", (x, y), 1.2 - 0.02 * x + 0.2 * hash01(x, y, 4) + (0.4 if x == 17 else 0) - (0.5 if x == 30 else 0))
        elif w == "lit" and 19 <= y <= 98:
            d = x - body_left.get(y, x)
            inner = floor_left.get(y, 57 + (y - 94) if y >= 94 else 69)
            fs = flat_start(y, inner)
            if d == 0:
                role("dark", (x, y), 0.9)
            elif d <= 4:
                role("shadeband", (x, y), d / 4 + 0.3 * hash01(x, y, 6))
            elif fs is not None and x == fs - 1 or y == 98 and x > body_left[y] + 8 or y == 22 and 39 <= x <= 53:
                role("joint", (x, y), 1.0)
            elif fs is not None and x >= fs:
                role("flat", (x, y), 1.0)
            else:
                streak = value_noise(x * 3, y * 0.4, 8, 4.0)
                role("litface", (x, y), 1.2 - abs(x - 29) / 10 + 0.8 * streak + 0.1 * hash01(x, y, 7)
                     - (0.8 if 58 <= y <= 63 else 0) - (0.6 if 33 <= y - (x - 25) // 3 <= 35 else 0))
        elif w == "right" and 19 <= y <= 98:
            r = body_right.get(y, x)
            fl = max((xx for (xx, yy), ww in part.items() if yy == y and ww == "floor"), default=None)
            if x == r:
                role("dark", (x, y), 0.8)
            elif y <= 37 and fl is not None and x <= fl + 2 + max(0, 9 - abs(y - 26)) or (y <= 21 and x < 150):
                role("crescent", (x, y), 1.0)
            elif 59 <= y <= 62 and 165 <= x <= 178:
                role("bar", (x, y), 2.0 - abs(x - 172) / 10)
            elif 36 <= y <= 69 and r - 5 <= x <= r - 2:
                role("strip", (x, y), hash01(x, y, 8) + (1 if x == r - 3 else 0))
            elif y in (55, 56, 57, 64, 65, 66) and 165 <= x <= 178:
                role("dark", (x, y), 0.5 + 0.3 * hash01(x, y, 9))
            elif x == min(xx for (xx, yy), ww in part.items() if yy == y and ww == "right"):
                role("joint", (x, y), 0.8)
            else:
                role("right", (x, y), t - (0.25 if y >= 70 else 0))
        elif w == "lower" and (x - body_left.get(y, x) == 0 or x == body_right.get(y)):
            role("dark", (x, y), 0.7)
        elif w == "lower" and 110 <= y <= 113 and 77 <= x <= 104:
            role("grey", (x, y), hash01(x, y, 10) + (113 - y))
        elif w == "lower":
            role("lower", (x, y), t + 0.004 * (100 - x))
        elif w == "upper" and (y == 1 or x == body_left.get(y) or x == body_right.get(y)):
            role("dark", (x, y), 0.7)
        elif w == "upper" and 9 <= y <= 18 and hash01(x, y, 12) < 0.05:
            role("grey", (x, y), hash01(x, y, 10))
        else:
            role("upper", (x, y), t)
    return cv, roles


def spread(total: int, colours: list, hi: int, seed: int) -> list:
    """Counts for colours (dark to light) adding to total, fuller in the middle."""
    n = len(colours)
    w = [1.0 + 2.0 * (1 - abs(2 * i / max(1, n - 1) - 1)) + hash01(i, seed, 17) for i in range(n)]
    raw = [max(1, min(hi, int(total * v / sum(w)))) for v in w]
    i = 0
    while sum(raw) != total:
        k = i % n
        if sum(raw) < total and raw[k] < hi:
            raw[k] += 1
        elif sum(raw) > total and raw[k] > 1:
            raw[k] -= 1
        i += 1
    return list(zip(colours, raw))


def bright(c: int) -> bool:
    return brightness(c) > 55


def fill(cv: Canvas, roles: dict, pinned: dict, extra_browns: int) -> None:
    left = {c: n for c, n in COMMONEST}
    for c in pinned.values():
        if c in left:
            left[c] -= 1
    used = set(pinned.values()) | set(left)
    floor_now = sum(1 for c in cv.px.values() if c == FLOOR)
    left[FLOOR] -= floor_now - sum(1 for c in pinned.values() if c == FLOOR)

    def fit(name, plan):
        cells = roles.get(name, {})
        assert sum(n for _, n in plan) == len(cells), (name, sum(n for _, n in plan), len(cells))
        fit_counts(cv, cells, [(c, n) for c, n in plan if n > 0])

    # block: face of 0x216e and 0x218e, its left edge mostly 0x192b
    face = roles["blockface"]
    n218e, n216e = 200, 150
    rest = len(face) - n218e - n216e
    fit("blockface", [(0x194c, 30)] + spread(rest - 30, ramp(0x1d6d, 0x25d0, 6, used), 60, 1)
        + [(0x216e, n216e), (0x218e, n218e)])
    left[0x218e] -= n218e
    left[0x194c] -= 30
    fit("blockedge", [(0x192b, 26)] + spread(len(roles["blockedge"]) - 26, ramp(0x152a, 0x1d4d, 2, used), 20, 2))
    left[0x192b] -= 26
    # flat corner stone
    flat = roles["flat"]
    fit("flat", spread(len(flat) - left[0x3297], ramp(0x2e55, 0x3276, 4, used), 60, 3) + [(0x3297, left[0x3297])])
    left[0x3297] = 0
    # crescent and joint lines
    n = len(roles["crescent"]) + len(roles["joint"])
    j21 = min(left[0x21b0], n)
    cells = dict(roles["crescent"])
    cells.update(roles["joint"])
    roles["lines"] = cells
    fit("lines", spread(n - j21, ramp(0x1d8e, 0x21af, 3, used), 60, 4) + [(0x21b0, j21)] if n > j21 else [(0x21b0, j21)])
    left[0x21b0] -= j21
    # lit side: shading band, tans, cream highlights
    fit("shadeband", spread(len(roles["shadeband"]), ramp(0x0c86, 0x1d6c, 14, used), 60, 5))
    lit = roles["litface"]
    nb = 580
    tans = ramp(0x218e, 0x2e55, 12, used)
    # the named lights first, the brightest of them 0x535e, then lights between
    named = [0x46fa, 0x4b3b, 0x4f3c, 0x535e]
    used |= set(named)
    creams = [c for c in ramp(0x3ab8, 0x4f1b, 50, used) if bright(c)][:42 - len(named)] + named
    creams.sort(key=luma)
    assert len(creams) == 42, len(creams)
    fit("litface", spread(len(lit) - nb, tans, 60, 6) + spread(nb, creams, 40, 7))
    # right side light strip and bar
    rb = [c for c in ramp(0x3ab8, 0x46fa, 14, used) if bright(c)][:10]
    assert len(rb) == 10
    cells = dict(roles["strip"])
    cells.update(roles["bar"])
    roles["rightlight"] = cells
    nbar = len(roles["bar"])
    fit("rightlight", spread(len(cells) - 160, ramp(0x25b0, 0x2df2, 3, used), 20, 8)
        + spread(160 - nbar, rb, 30, 9) + [(0x471b, nbar)])
    # greys
    fit("grey", spread(len(roles["grey"]), [0x294a, 0x296a, 0x296b, 0x296c, 0x2d6b]
                       + ramp(0x2129, 0x318c, 6, used), 40, 10))
    # near-blacks
    dk = [0x0001, 0x0022, 0x0422, 0x0443, 0x0842, 0x0864, 0x0020, 0x0863, 0x0885, 0x0ca6, 0x0c85, 0x0463, 0x0884]
    used |= set(dk)
    dk += ramp(0x0421, 0x0ca7, 10, used)
    nd = len(roles["dark"]) - left[0x0021] - left[0x0442] - left[FLOOR]
    plan = [(FLOOR, left[FLOOR]), (0x0021, left[0x0021]), (0x0442, left[0x0442])] + spread(nd, dk, 150, 11)
    fit("dark", sorted(plan, key=lambda cn: luma(cn[0])))
    # browns of the upper stones, the right side and the lower ring
    cells = {}
    for k in ("upper", "right", "lower"):
        cells.update(roles[k])
    roles["browns"] = cells
    big = [(c, left[c]) for c in (0x1d4c, 0x1d6d, 0x194c, 0x152b, 0x150a, 0x218e, 0x192b, 0x21b0) if left[c] > 0]
    nb = len(cells) - sum(n for _, n in big)
    plan = big + spread(nb, ramp(0x0ca7, 0x25d1, extra_browns, used), 240, 12)
    fit("browns", plan)


CRESCENT = next(f["pixels"] for f in paths.stated("tower", "draw_tower1")["connected"] if f["at"] == [145, 22])


def crescent_cells(cv: Canvas) -> set:
    seen, todo = {(145, 22)}, [(145, 22)]
    while todo:
        x, y = todo.pop()
        for q in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if cv.get(*q) == 0x21b0 and q not in seen:
                seen.add(q)
                todo.append(q)
    return seen


def trim_crescent(cv: Canvas, roles: dict, pinned: dict) -> None:
    """The crescent beside the interior's upper-right corner holds CRESCENT
    pixels of 0x21b0 and reaches row 37: its lowest cells take the colour,
    its outermost cells give it to the side's inner edge further down."""
    edge = [q for q in roles["joint"] if q[0] > 150 and 38 <= q[1] <= 98 and cv.get(*q) == 0x21b0]
    inner = sorted((q for q in roles["browns"] if (q[0] - 1, q[1]) in edge and cv.get(*q) != 0x21b0),
                   key=lambda q: (-q[1], q[0]))
    def rim(cres):
        return max((q for q in cres if q[1] < 35 and q not in pinned), key=lambda q: (q[0] - q[1] // 2, q[1]))

    for q in ((158, 35), (158, 36), (157, 37), (158, 37)):
        if cv.get(*q) != 0x21b0:
            r = rim(crescent_cells(cv))
            cv.set(*r, cv.get(*q))
            cv.set(*q, 0x21b0)
    cres = crescent_cells(cv)
    while len(cres) > CRESCENT:
        q = rim(cres)
        r = inner.pop(0)
        cv.set(*q, cv.get(*r))
        cv.set(*r, 0x21b0)
        cres = crescent_cells(cv)


def unmatch_doorway(cv: Canvas, roles: dict) -> None:
    """Only the floor matches the doorway tile colour for colour: a ring pixel
    under the tile that happens to share its colour trades colours with a
    pixel of its own part away from the tile."""
    door = up_door()
    for name in ("browns", "dark", "grey", "lit", "litface", "shadeband", "lines", "flat"):
        cells = roles.get(name, {})
        away = [q for q in sorted(cells) if not (DOOR_X <= q[0] < DOOR_X + 40 and q[1] < 40)]
        for q in sorted(cells):
            dc = door.get(q[0] - DOOR_X, q[1]) if DOOR_X <= q[0] < DOOR_X + 40 and q[1] < 40 else None
            if dc is None or cv.get(*q) != dc:
                continue
            for r in away:
                if cv.get(*r) != dc:
                    a, b = cv.get(*q), cv.get(*r)
                    cv.set(*q, b)
                    cv.set(*r, a)
                    break
    # and exactly one ring pixel under the tile keeps the tile's colour
    same = sum(1 for (x, y), c in door.px.items() if cv.get(x + DOOR_X, y) == c)
    for name in ("browns", "dark"):
        cells = roles.get(name, {})
        for q in sorted(cells):
            if same >= 487:
                return
            dc = door.get(q[0] - DOOR_X, q[1]) if DOOR_X <= q[0] < DOOR_X + 40 and q[1] < 40 else None
            if dc is None or cv.get(*q) == dc:
                continue
            r = next((r for r in sorted(cells) if cv.get(*r) == dc and not (DOOR_X <= r[0] < DOOR_X + 40 and r[1] < 40)), None)
            if r:
                a = cv.get(*q)
                cv.set(*q, dc)
                cv.set(*r, a)
                same += 1


def settle_floor_marks(cv: Canvas, roles: dict, pinned: dict, want: int = 4149) -> None:
    """Rows 61-120 hold `want` pixels in colours other than the floor's: a
    mark or edge pixel of 0x0421 there trades colours with a dark pixel of
    another colour outside those rows."""
    floor, todo = {(100, 50)}, [(100, 50)]
    while todo:
        x, y = todo.pop()
        for q in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
            if cv.get(*q) == FLOOR and q not in floor:
                floor.add(q)
                todo.append(q)
    have = sum(1 for (x, y), c in cv.px.items() if 61 <= y <= 120 and c != FLOOR)
    inside = [q for q, c in sorted(cv.px.items()) if c == FLOOR and 61 <= q[1] <= 120
              and q not in floor and q not in pinned]
    outside = [q for q in sorted(roles["dark"]) if not 61 <= q[1] <= 120 and q not in pinned
               and cv.get(*q) != FLOOR and luma(cv.get(*q)) < luma(0x0c86)]
    for q, r in zip(inside, outside[::7]):
        if have >= want:
            break
        cv.set(*q, cv.get(*r))
        cv.set(*r, FLOOR)
        have += 1


def mirror_lower_half(cv: Canvas, pinned: dict, want: int = 2520) -> None:
    """Rows 61-120 repeat rows 1-60 turned over and two columns left: a
    pixel takes the colour of (x + 2, 121 - y) by trading colours with a
    pixel that matches nothing, the closest colours first, until `want`
    pixels match; each partner is the one whose neighbours suit its new
    colour best."""
    def side(q, c):
        return (True, q[0] < 60) if brightness(c) > 55 else (False,)

    def mirror(q):
        return cv.get(q[0] + 2, 121 - q[1])

    def matched(q):
        return 61 <= q[1] <= 120 and mirror(q) == cv.get(*q)

    def misfit(r, c):
        ns = [cv.get(r[0] + dx, r[1] + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))]
        ns = [luma(n) for n in ns if n]
        return abs(sum(ns) / len(ns) - luma(c)) if ns else 99

    def lip_ok(q, c):
        # the grey-blues stay on the inner edge below the interior
        return c not in GREY_BLUES or 101 <= q[1] <= 112

    sel = [q for q, c in sorted(cv.px.items()) if 61 <= q[1] <= 120 and c != FLOOR]
    same = sum(matched(q) for q in sel)
    todo = [q for q in sel if q not in pinned and not matched(q) and mirror(q) not in (None, FLOOR)]
    todo.sort(key=lambda q: abs(luma(mirror(q)) - luma(cv.get(*q))))
    for q in todo:
        if same >= want:
            break
        m, c = mirror(q), cv.get(*q)
        if matched(q) or m == c or not lip_ok(q, m):
            continue
        spare = [r for r, rc in cv.px.items() if rc == m and r != q and r not in pinned and r[1] > 60
                 and not matched(r) and not (r[1] <= 120 and mirror(r) == c)
                 and side(r, m) == side(q, m) and side(q, c) == side(r, c) and lip_ok(r, c)]
        if not spare:
            continue
        r = min(spare, key=lambda r: (misfit(r, c), r))
        cv.set(*r, c)
        cv.set(*q, m)
        same += 1
    print("mirror", same)


def repaint() -> None:
    part, pinned, marks = shape()
    clamp_ends(part, pinned)
    balance(part, pinned)
    for _ in range(6):
        if not drop_islands(part):
            break
        balance(part, pinned)
    for a, b, n in GROUPS:
        c = sum(1 for (x, y) in part if a <= y <= b)
        print(a, b, n, c, n - c)
    print(len(part), len(marks), sum(map(len, marks)))
    cv, roles = colour(part, pinned)
    fill(cv, roles, pinned, 145)
    trim_crescent(cv, roles, pinned)
    unmatch_doorway(cv, roles)
    settle_floor_marks(cv, roles, pinned)
    mirror_lower_half(cv, pinned)
    st = cv.stats()
    print(st)
    hist = Counter(cv.px.values())
    print(len(hist), [(hexc(c), n) for c, n in hist.most_common(14)])
    print(sum(1 for c in hist if bright(c)), sum(n for c, n in hist.items() if bright(c)))
    cv.save(paths.target("tower", "tower1.png"))

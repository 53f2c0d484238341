"""The tall gabled house of room 24 (draw_house6) as a material map.

layout() returns the silhouette and, for every stored position, a material
kind and a tone (0 dark .. 1 light, light from the upper left):
  W wood (tan when lit, brown in shade), S stone (greys), G glass,
  H carved head (light greys), D dark lines and shadows, B cool grey edges.
paint_house6.py turns kinds and tones into the stated colour families.
"""
from __future__ import annotations

from ..kit.pixart import hash01, parse_rows, value_noise

W, H = 97, 150

SILHOUETTE = """
1: 24..25; 2: 23..25 and 68..70; 3: 23..25 and 67..70; 4: 22..26 and 67..70;
5: 21..27 and 67..71; 6: 21..27 and 66..72; 7: 18..27 and 66..76;
8: 17..27 and 44..49 and 66..76; 9: 16..27 and 42..50 and 66..77;
10: 16..77; 11: 16..78; 12: 13..80; 13-15: 12..82; 16: 8..83; 17: 7..86;
18: 7..87; 19: 4 and 7..87; 20: 3..87; 21: 3..90; 22-23: 3..91; 24: 1..91;
25: 1..92; 26-27: 0..93; 28: 1..93; 29-73: 0..93; 74: 1..90; 75: 2..90;
76: 4..90; 77: 5..89; 78-79: 7..86; 80: 9..84; 81: 10..83; 82: 11..82;
83: 11..81; 84-85: 11..82; 86: 12..81; 87: 12..80; 88-119: 12..81;
120: 12..43 and 51..81; 121: 12..42 and 52..81; 122: 12..39 and 54..81;
123-128: 12..39 and 55..81; 129-130: 12..38 and 55..81;
131-134: 12..39 and 55..81; 135: 12..39 and 43 and 55..81; 136: 12..80;
137-140: 12..81; 141: 18..81; 142: 18..76; 143: 18..75; 144-146: 37..57
"""

# Cells with colours of their own: the darkest and the lightest pixels and
# the stone fallen on the threshold.
FIXED = {(70, 2): 0x0001, (21, 5): 0x0001, (76, 7): 0x0001, (1, 24): 0x0001,
         (93, 59): 0x0001, (37, 22): 0x6739, (39, 25): 0x6739, (43, 135): 0x0421}


class Map:
    def __init__(self):
        self.runs = parse_rows(SILHOUETTE)
        self.stored = {(x, y) for y, rr in self.runs.items() for a, b in rr for x in range(a, b + 1)}
        self.kind: dict = {}
        self.tone: dict = {}

    def put(self, x, y, kind, tone):
        if (x, y) in self.stored:
            self.kind[(x, y)] = kind
            self.tone[(x, y)] = max(0.0, min(1.0, tone))

    def box(self, x0, x1, y0, y1, kind, tone_fn):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, kind, tone_fn(x, y) if callable(tone_fn) else tone_fn)


def n(x, y, seed, scale=3.0, amp=0.1):
    return (value_noise(x, y, seed, scale) - 0.5) * 2 * amp


def speck(x, y, seed, amp=0.06):
    return (hash01(x, y, seed) - 0.5) * 2 * amp


def board_left(y):
    """First and last column of the left edge board on row y (55..76)."""
    if y <= 67:
        b0 = round(23 - (y - 55) * 14 / 12)
        b1 = round(25 - (y - 55) * 10 / 12)
        return b0, b1
    return {68: (8, 14), 69: (4, 5), 70: (3, 5), 71: (3, 5), 72: (1, 5), 73: (0, 5),
            74: (1, 5), 75: (2, 5), 76: (4, 5)}[y]


def upper_storey(m: Map):
    # Roof slopes: the left one in full light, the right one in shade.
    for y in range(7, 74):
        for x in range(0, 22):
            inside = y <= 54 or (y <= 76 and x < board_left(y)[0])
            if inside:
                m.put(x, y, "W", 0.74 + n(x, y, 1, 3.0, 0.09) + speck(x, y, 2, 0.05))
        for x in range(72, W):
            mx = 93 - x
            yy = y - 1 if y >= 56 else y
            inside = y <= 56 or (yy >= 55 and mx < board_left(min(yy, 76))[0]) or yy < 55
            if x >= 73 and inside:
                m.put(x, y, "W", 0.32 + n(x, y, 3, 3.0, 0.09) + speck(x, y, 4, 0.05))
    # Broken dark outline on the roofs' stepped outer edges.
    for (x, y) in list(m.stored):
        if 7 <= y <= 73 and (x <= 20 or x >= 73) and m.kind.get((x, y)) == "W":
            out = [(x - 1, y), (x + 1, y), (x, y - 1)]
            if any(p not in m.stored for p in out):
                if x <= 20 and 33 <= y <= 70 and x == 0:
                    continue
                if hash01(x, y, 5) < (0.55 if x <= 20 else 0.4):
                    m.put(x, y, "D", 0.1 + speck(x, y, 6, 0.1))
    # Corner posts with pointed tops.
    for y in range(1, 54):
        for x in range(21, 28):
            if y <= 6 or 22 <= x <= 26:
                lit = x <= 24 if y > 6 else x <= 24
                m.put(x, y, "W", (0.9 if lit else 0.5) + speck(x, y, 7, 0.05) - (0.05 if x == 21 else 0))
        for x in range(66, 73):
            if y >= 2 and (y <= 9 or 67 <= x <= 71):
                lit = x <= 68
                m.put(x, y, "W", (0.88 if lit else 0.42) + speck(x, y, 8, 0.05))
    for y in range(5, 26):
        m.put(27, y, "D", 0.2)
    for y in range(7, 57):
        m.put(72, y, "W", 0.12 + speck(72, y, 9, 0.04))
    # Window head beam, mullion, panes, transom, sill.
    m.box(28, 66, 10, 14, "W", lambda x, y: {10: 0.5, 14: 0.55}.get(y, 0.82 - (0.08 if x < 47 else 0)) + speck(x, y, 10, 0.04))
    for y in range(15, 48):
        for x in list(range(27, 44)) + list(range(50, 67)):
            if 29 <= y <= 33:
                m.put(x, y, "W", {29: 0.86, 33: 0.5}.get(y, 0.76) + speck(x, y, 11, 0.04))
                continue
            right = x >= 50
            t = 0.93 + speck(x, y, 12, 0.05) + (0.04 if right else 0)
            if not right and x <= 33:
                t = 0.05 + (x - 27) * 0.14 + speck(x, y, 13, 0.03)
            if right and x <= 52:
                t = 0.62 + (x - 50) * 0.1 + speck(x, y, 14, 0.03)
            if y in (15, 34):
                t = min(t, 0.62 + speck(x, y, 15, 0.03))
            if y in (28, 47):
                t -= 0.08
            m.put(x, y, "G", t)
    for y in range(8, 57):
        for x in range(42, 51):
            if (y == 9 and x <= 50) or (44 <= x <= 49 and y != 9) or (y == 8 and 44 <= x <= 49):
                if y <= 47 or x <= 49:
                    m.put(x, y, "W", (0.78 if x <= 48 else 0.5) + speck(x, y, 16, 0.04))
    for y in range(48, 56):
        for x in range(23, 73):
            if y <= 52 and not 27 <= x <= 66:
                continue
            t = {48: 0.92, 52: 0.5}.get(y, 0.8 if y <= 51 else 0.2)
            if 42 <= x <= 48 and y <= 52:
                t += 0.08
            m.put(x, y, "W", t + speck(x, y, 17, 0.04))
    m.box(26, 65, 56, 56, "W", lambda x, y: 0.0 + speck(x, y, 18, 0.02))
    recess_and_boards(m)
    jetty(m)


def recess_and_boards(m: Map):
    for y in range(57, 69):
        l0, l1 = board_left(y)
        r0, r1 = 93 - l1, 93 - l0
        for x in range(l1 + 1, r0):
            if y == 57 or 28 <= x <= 33 or 59 <= x <= 64:
                m.put(x, y, "W", 0.2 + (0.08 if x in (28, 59) else 0) + speck(x, y, 19, 0.04))
            elif 58 <= y <= 62:
                m.put(x, y, "S", 0.32 + n(x, y, 20, 2.0, 0.12))
            elif y == 63:
                m.put(x, y, "D", 0.1)
            elif 64 <= y <= 66:
                m.put(x, y, "W", (0.32 if y == 64 else 0.18) + speck(x, y, 21, 0.04))
            elif y == 67:
                m.put(x, y, "D", 0.05)
            else:
                m.put(x, y, "S", 0.4 + speck(x, y, 22, 0.05) if 34 <= x <= 58 else 0.1)
            if x <= 27 and not (28 <= x <= 33):
                fade = (x - l1) / max(1, 27 - l1)
                m.put(x, y, "D" if fade < 0.5 else "S", 0.02 + 0.3 * fade + speck(x, y, 23, 0.03))
            if x >= 65:
                m.put(x, y, "S", 0.5 + speck(x, y, 24, 0.02))
    for y in range(55, 78):
        if y <= 76:
            l0, l1 = board_left(y)
            for x in range(l0, l1 + 1):
                m.put(x, y, "D" if x == l1 and y <= 68 else "W", 0.3 + 0.06 * (x == l0) + speck(x, y, 25, 0.05))
        yy = y - 1 if y >= 70 else y
        if 55 <= yy <= 76:
            l0, l1 = board_left(yy)
            for x in range(93 - l1, 94 - l0):
                if y >= 69 and x < 87:
                    continue
                m.put(x, y, "D" if x == 93 - l1 and y <= 68 else "W", 0.26 + speck(x, y, 26, 0.05))
    for y in range(74, 78):
        for x in range(86, 91):
            if (x, y) in m.stored and m.kind.get((x, y)) is None:
                m.put(x, y, "W", 0.24 + speck(x, y, 27, 0.05))


def jetty(m: Map):
    seams = {11, 12, 26, 27, 45, 46, 73, 74, 85, 86}
    for y in range(69, 74):
        for x in range(6, 88):
            if y == 73 and not 7 <= x <= 86:
                continue
            t = {69: 0.42, 73: 0.04}.get(y, 0.28)
            if x in seams and y < 73:
                t = 0.06
            m.put(x, y, "W", t + speck(x, y, 28, 0.04))
    for cx0, cx1 in ((19, 27), (66, 72)):
        for y in range(68, 75):
            for x in range(cx0, cx1 + 1):
                dx = (x - (cx0 + cx1) / 2) / ((cx1 - cx0) / 2 + 0.5)
                dy = (y - 71) / 3.5
                if dx * dx + dy * dy <= 1.0:
                    m.put(x, y, "W", 0.46 - 0.12 * (dx + dy) + speck(x, y, 29, 0.04))


def stone_tone(x, y, seed, base=0.32):
    """Coursed masonry: stones 3 or 4 rows high, 5 to 9 wide, darker joints."""
    course = (y - 84) // 4
    off = (course * 5) % 9
    block = (x + off) // 7
    h = hash01(block, course, seed)
    t = base + (h - 0.5) * 0.22 + n(x, y, seed + 1, 2.0, 0.06)
    if (y - 84) % 4 == 3 or (x + off) % 7 == 0:
        t -= 0.16
    if (y - 84) % 4 == 0 and (x + off) % 7 in (1, 2):
        t += 0.06
    return t


def lower_storey(m: Map):
    # Wall, piers and the stone band swelling out under the jetty.
    for (x, y) in m.stored:
        if y >= 74 and (x, y) not in m.kind:
            m.put(x, y, "S", stone_tone(x, y, 30))
    for y in range(74, 88):
        for x in range(0, W):
            if (x, y) in m.stored and y <= 86:
                edge = (x - 1, y) not in m.stored or (x + 1, y) not in m.stored
                t = 0.22 + n(x, y, 31, 2.0, 0.12) + speck(x, y, 32, 0.05)
                if edge:
                    t = 0.5 if x < 46 else 0.38
                if m.kind.get((x, y)) != "W" or y >= 78:
                    m.put(x, y, "S", t)
    for y in range(74, 87):
        k = min(1.0, (y - 74) / 10)
        for xa in (round(34 - 5 * k), round(59 + 5 * k)):
            for x in (xa, xa + 1):
                m.put(x, y, "W", 0.1 + speck(x, y, 33, 0.04))
        if y <= 81:
            k2 = (y - 74) / 7
            for xa in (round(44 - 3 * k2), round(48 + 4 * k2) - 1):
                for x in (xa, xa + 1):
                    m.put(x, y, "W", 0.12 + speck(x, y, 34, 0.04))
    for y in (85, 86):
        for x in list(range(19, 31)) + list(range(63, 75)):
            m.put(x, y, "W", (0.16 if y == 85 else 0.07) + speck(x, y, 35, 0.04))
    m.box(40, 52, 82, 82, "W", 0.1)
    for y in range(75, 85):
        for x in list(range(31, 44)) + list(range(50, 62)):
            if m.kind.get((x, y)) == "S":
                m.put(x, y, "S", 0.42 + n(x, y, 36, 2.0, 0.06))
    for y in range(84, 144):
        m.put(12, y, "D", 0.05 + speck(12, y, 37, 0.04))
        m.put(81, y, "S", 0.42 + speck(81, y, 38, 0.04))
        for x in list(range(13, 18)) + list(range(76, 81)):
            if y <= 140 + (x >= 76):
                m.put(x, y, "S", stone_tone(x, y, 39, 0.36 if x < 46 else 0.3))
    for x in range(76, 82):
        m.put(x, 141, "D", 0.05)
    beams(m)
    head(m)
    frames(m)
    door(m)


def beams(m: Map):
    joints = (32, 52, 71)
    segments = ((18, 31, 23, 30), (33, 51, 43, 49), (53, 70, 62, 68), (72, 75, 72, 75))
    for x0, x1, l0, l1 in segments:
        for x in range(x0, x1 + 1):
            mid = (x - x0) / max(1, x1 - x0)
            bottom = 95 + round(4 * (1 - (2 * mid - 1) ** 2))
            for y in range(88, bottom + 1):
                if y == 88:
                    t = 0.9
                elif y <= 92:
                    t = 0.8
                else:
                    t = 0.78 if l0 <= x <= l1 else 0.32
                    if y == bottom:
                        t -= 0.15
                m.put(x, y, "W", t + speck(x, y, 40, 0.04))
    for x in joints:
        for y in range(88, 96):
            m.put(x, y, "W", 0.08)
    # Lower band: upper plank in two halves, dark joint, lower plank, boss.
    for y in range(104, 117):
        for x in range(18, 76):
            if 104 <= y <= 107 and not (x <= 38 or x >= 55):
                continue
            if y <= 107:
                t = 0.34 - (y - 104) * 0.04
            elif y == 108:
                t = 0.03
            elif y <= 113 and x >= 19:
                t = 0.36 - (y - 109) * 0.05
            else:
                continue
            m.put(x, y, "W", t + speck(x, y, 41, 0.04))
    m.box(43, 49, 110, 112, "W", lambda x, y: 0.58 - 0.04 * (x - 43) + speck(x, y, 42, 0.03))
    m.box(44, 49, 114, 116, "W", lambda x, y: 0.36 - 0.04 * (x - 44) + speck(x, y, 43, 0.03))
    m.box(50, 52, 114, 116, "D", 0.02)


def head(m: Map):
    for y in range(98, 109):
        if y == 98:
            xs = list(range(40, 43)) + [52, 53]
        elif y <= 103:
            xs = range(38 + (y == 99), 57 - (y == 99) * 2)
        elif y <= 107:
            xs = range(39 + (y - 104), 55 - (y - 104))
        else:
            xs = range(45, 49)
        for x in xs:
            t = 0.7 - 0.015 * (x - 38) + speck(x, y, 44, 0.04)
            edge = x == min(xs) or x == max(xs)
            if y == 98:
                t = 0.8
            elif y == 99:
                t = 0.92 - 0.01 * (x - 39)
            elif edge:
                t = 0.42 if x < 47 else 0.34
            elif y in (101, 102) and (41 <= x <= 44 or 49 <= x <= 52):
                t = 0.18 if y == 102 else 0.3
            elif 100 <= y <= 104 and x in (46, 47):
                t = 0.9 if x == 46 else 0.66
            elif y >= 104:
                t = 0.6 - 0.05 * (y - 104) - 0.012 * (x - 39)
                if y == 106 and 44 <= x <= 49:
                    t = 0.3
            if y == 108:
                t = 0.1
            m.put(x, y, "H", t)


def frames(m: Map):
    cx, cy = 27.5, 121.5
    for y in range(114, 129):
        for x in range(19, 37):
            dx, dy = (x - cx) / 9.0, (y - cy) / 7.6
            r_out = dx * dx + dy * dy
            rb = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
            if rb <= 5.2:
                lit = -((x - cx) + (y - cy)) / 7.4
                t = 0.3 + 0.18 * lit + n(x, y, 45, 2.0, 0.05)
                m.put(x, y, "S", t)
            elif r_out <= 1.0:
                t = 0.28 + 0.1 * (-(x - cx) / 9 - (y - cy) / 8) + speck(x, y, 46, 0.04)
                if y >= 127:
                    t = 0.04
                if rb <= 6.2:
                    t -= 0.1
                m.put(x, y, "W", t)
            else:
                m.put(x, y, "D", 0.12 + 0.06 * (y < cy) + speck(x, y, 47, 0.03))
    # The right frame is the left one moved 38 columns.
    for y in range(104, 129):
        for x in range(19, 38):
            if (x, y) in m.kind and (x + 38, y) in m.stored and x + 38 <= 75:
                m.put(x + 38, y, m.kind[(x, y)], m.tone[(x, y)])


def door(m: Map):
    for y in range(129, 136):
        for x in list(range(19, 39)) + list(range(55, 76)):
            t = {129: 0.5, 130: 0.46, 134: 0.01, 135: 0.3}.get(y, 0.08)
            m.put(x, y, "S" if y in (129, 130, 135) else "D", t + speck(x, y, 48, 0.04))
    for (x, y) in m.stored:
        if 119 <= y <= 137 and 36 <= x <= 58:
            near = any((x + dx, y + dy) not in m.stored for dx in (-1, 0, 1) for dy in (-1, 0, 1))
            if near and y <= 135:
                m.put(x, y, "D", 0.04 + speck(x, y, 49, 0.03))
    m.box(43, 51, 119, 119, "D", 0.0)
    for y in range(120, 136):
        for x in (37, 38):
            if m.kind.get((x, y)) != "D":
                m.put(x, y, "S", 0.5 + speck(x, y, 50, 0.04))
        for x in (56, 57):
            m.put(x, y, "S", 0.55 + speck(x, y, 51, 0.04))
    m.box(39, 54, 136, 137, "D", lambda x, y: 0.02 + speck(x, y, 52, 0.02))
    for y in range(136, 141):
        for x in list(range(19, 39)) + list(range(55, 76)):
            m.put(x, y, "S", stone_tone(x, y, 53, 0.18))
    for y in range(141, 144):
        for x in range(18, 76):
            if y == 143 and (19 <= x <= 37 or 57 <= x <= 75):
                m.put(x, y, "D", 0.06 + speck(x, y, 54, 0.04))
            elif y < 143:
                m.put(x, y, "S", stone_tone(x, y, 55, 0.42))
    for y in range(138, 147):
        for x in range(37, 58):
            if y <= 140 and not 39 <= x <= 55:
                continue
            if y in (141, 142):
                continue
            t = {138: 0.3, 139: 0.36, 140: 0.42, 143: 0.5, 144: 0.56, 145: 0.34, 146: 0.12}[y]
            kind = "S"
            if x == 42 or x == 57 or (y <= 140 and x == 55):
                kind, t = "D", 0.05
            m.put(x, y, kind, t + speck(x, y, 56, 0.03))


def blue_edges(m: Map):
    """The cool greys: 45 positions on the roof's left edge, the seam beside
    the left pier and the doorstep's edge."""
    cells = [(0, y) for y in range(33, 71, 3)]
    cells += [(18, y) for y in range(102, 144, 2)]
    cells += [(37, 144), (37, 145), (37, 146)]
    cells += [(x, 146) for x in range(39, 55, 2)]
    assert len(cells) == 45, len(cells)
    for x, y in cells:
        m.put(x, y, "B", 0.3 + speck(x, y, 57, 0.2))


def layout() -> Map:
    m = Map()
    upper_storey(m)
    lower_storey(m)
    blue_edges(m)
    for (x, y) in m.stored:
        if (x, y) not in m.kind:
            m.put(x, y, "S", 0.3)
    return m

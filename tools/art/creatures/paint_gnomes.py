"""Paints the gnomes who stand and talk: the red gnome and the same gnome in
green, the bartender, the red fat gnome (the bartender's head on a fat red
body) and the gnome wizard.
Run: cd tools && /usr/bin/python3 -m art paint_gnomes"""
from __future__ import annotations


from .creature_kit import cells_of, diversify, preview, save, shade_cells
from ..kit.pixart import Canvas

INK = 0x0421


# -- the small gnome: red cap and tunic, pink face -------------------------
GNOME = [
    "....................",
    "......dddddddd......",
    ".....dCCCCCCCcd.....",
    "....dCCCCCCCCccd....",
    "...PdCCCCCCCcccdP...",
    "...PPdcccccccccPP...",
    "....PddddddddddP....",
    ".....ssppppppss.....",
    ".....pWKppppKWp.....",
    ".....pWKppppKWp.....",
    ".....ppppNpppps.....",
    ".....spppppppps.....",
    "....ddaaaaaaaadd....",
    "....aabbbbbbbbaa....",
    "...KKabbfffbbaKK....",
    "...KKabfffffbaKK....",
    "....aabbfffbbbaa....",
    "....aabbbbbbbbaa....",
    ".....daaaaaaaad.....",
    ".....KKKK..KKKK.....",
]
GNOME_COLOURS = {"d": 0x0013, "C": 0x001c, "c": 0x0018, "a": 0x0018, "b": 0x0019, "f": 0x001d,
                 "P": 0x421b, "p": 0x421b, "s": 0x39dc, "W": 0x7fff, "K": INK, "N": 0x2955}
REDS = (0x0013, 0x0018, 0x0019, 0x001c, 0x001d)
# the green gnome's skin and ink follow the red one's one for one
SKIN_TO_GREEN = {0x421b: 0x55fc, 0x39dc: 0x4dbd, 0x2955: 0x347b, INK: 0x0c03, 0x7fff: 0x7fff}
GREENS = [0x0040, 0x00a0, 0x0100, 0x0180, 0x01e0]     # dark to light


def paint_gnome() -> Canvas:
    cv = Canvas(20, 20)
    cv.grid(0, 0, GNOME, GNOME_COLOURS)
    return cv


def paint_greengnome(red: Canvas) -> Canvas:
    """Skin recoloured one for one; cap and tunic shaded anew in greens:
    each red's place on the dark-to-light scale, moved one step lighter
    towards the upper left and one darker towards the lower right, so one
    red becomes several greens."""
    cv = red.recolour(SKIN_TO_GREEN)
    level = {c: i for i, c in enumerate(REDS)}
    level[0x001c] = 3
    level[0x001d] = 4
    for (x, y), c in red.px.items():
        if c not in level:
            continue
        lean = (x - 9.5) / 7 + (y - 10) / 9          # -1 upper left .. +1 lower right
        step = -1 if lean > 0.55 else (1 if lean < -0.55 else 0)
        cv.px[(x, y)] = GREENS[min(4, max(0, level[c] + step))]
    return cv


# -- the bartender: a big square head over a bulging grey apron ------------
BARTENDER_HEAD = [     # rows 1..11
    "........P........P............",
    "........PP......PP............",
    "........hhhhhhhhhh............",
    "........hhhhhhhhhh............",
    "........hhWKhhKWhh............",
    "........hhWKhhKWhh............",
    "........hhhhhnhhhh............",
    "........hhhhhhhhhh............",
    "........hhhmmmmhhh............",
    ".........hhhhhhhh.............",
    "..........ccccc...............",
]
SALMON, APRON, FOLD, SHINE = 0x35be, 0x4e32, 0x2d29, 0x5eb6
BARTENDER_BODY = {12: (8, 18), 13: (8, 18), 14: (7, 19), 15: (7, 19), 16: (6, 20), 17: (6, 20),
                  18: (6, 20), 19: (7, 19), 20: (8, 18), 21: (8, 18)}
BUCKLE = {(12, 22): 0x03ff, (13, 22): INK, (14, 22): 0x03ff}


def paint_bartender() -> Canvas:
    cv = Canvas(30, 30)
    cv.grid(0, 1, BARTENDER_HEAD, {"P": SALMON, "h": SALMON, "W": 0x7fff, "K": INK, "n": 0x3dad,
                                   "m": 0x3a1b, "c": FOLD})
    head = cells_of(BARTENDER_HEAD, "hPWKnm", 0, 1)
    shade_cells(cv, head, [0x299a, SALMON, SALMON, SALMON, 0x3dff], rim=0.3)
    cv.grid(0, 1, BARTENDER_HEAD, {"W": 0x7fff, "K": INK, "n": 0x3dad, "m": 0x3a1b})
    for p in ((9, 8), (16, 8)):
        cv.set(*p, 0x3a1b)                                 # rosy cheeks
    apron = [(x, y) for y, (a, b) in BARTENDER_BODY.items() for x in range(a, b + 1)]
    shade_cells(cv, apron, [FOLD, APRON, APRON, SHINE], rim=0.4)
    edge = {p for p in apron if any((p[0] + dx, p[1] + dy) not in cv.px
                                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))}
    for p in edge | {(10, 17), (10, 18), (10, 19), (16, 17), (16, 18), (16, 19), (13, 19), (13, 20)}:
        cv.set(*p, FOLD)                                   # outline and apron folds
    for p in ((5, 14), (6, 14), (5, 15), (6, 15), (20, 14), (21, 14), (20, 15), (21, 15)):
        cv.set(*p, 0x421b)                                 # small hands
    for x in range(8, 19):
        cv.set(x, 22, 0x14a5)                              # the belt
    for p, c in BUCKLE.items():
        cv.set(*p, c)
    for x in (9, 10, 11, 15, 16, 17):                      # short legs and feet
        cv.set(x, 23, 0x318c)
    for x in (8, 9, 10, 11, 15, 16, 17, 18):
        cv.set(x, 24, 0x318c)
    keep = {p for p in cv.px if p[1] <= 11} | set(BUCKLE)      # the head stays smooth
    diversify(cv, 28, 999, keep=keep, group=2)
    return cv


# -- the red fat gnome: the bartender's head moved right, a fat red body ---
FAT_RED = [0x000b, 0x002f, 0x0051, 0x0052, 0x0473, 0x0474]     # outline to light
FAT_BODY = {12: (11, 20), 13: (10, 21), 14: (9, 22), 15: (9, 22), 16: (8, 23), 17: (8, 23),
            18: (8, 23), 19: (8, 23), 20: (9, 22), 21: (10, 21), 22: (11, 19)}


def paint_redfat(bartender: Canvas) -> Canvas:
    cv = Canvas(30, 30)
    for (x, y), c in bartender.px.items():
        if y <= 11:
            cv.set(x + 4, y, c)
    nose = bartender.get(13, 7)
    cv.set(17, 7, bartender.get(12, 7))                    # the nose one column further left
    cv.set(16, 7, nose)
    cv.set(12, 1, None)                                    # an ear tip moves to the other ear
    cv.set(20, 1, bartender.get(17, 1))
    body = [(x, y) for y, (a, b) in FAT_BODY.items() for x in range(a, b + 1)]
    shade_cells(cv, body, FAT_RED[2:], rim=0.35)
    for p in body:
        if any((p[0] + dx, p[1] + dy) not in cv.px or p[1] + dy <= 11
               for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
            cv.set(*p, FAT_RED[0] if p[0] > 15 or p[1] > 18 else FAT_RED[1])
    cv.set(14, 11, FAT_RED[1])                             # the collar's corners
    cv.set(18, 11, FAT_RED[1])
    for x in range(8, 24):
        cv.set(x, 19, 0x14a5)                              # the belt
    cv.set(15, 19, 0x03ff)
    cv.set(16, 19, INK)
    cv.set(17, 19, 0x03ff)
    for p in ((7, 14), (8, 14), (7, 15), (8, 15), (7, 16), (8, 16), (23, 14), (24, 14), (23, 15), (24, 15),
              (23, 16), (24, 16)):
        cv.set(*p, 0x421b)
    for y in (23, 24):                                     # short red legs
        for x in (11, 12, 13, 18, 19, 20):
            cv.set(x, y, FAT_RED[3] if y < 24 else FAT_RED[0])
    cv.set(10, 24, FAT_RED[0])                             # toes
    cv.set(21, 24, FAT_RED[0])
    keep = {p for p in cv.px if p[1] <= 11} | {(15, 19), (16, 19), (17, 19)}
    diversify(cv, 24, 999, keep=keep, group=2)
    return cv


# -- the gnome wizard: pointed hat, white beard, a wide robe and a staff ---
WIZ_ROBE = [0x2845, 0x3066, 0x3c88, 0x48aa, 0x54cc]       # dark to light violet
WIZ_SLEEVE = [0x3066, 0x48aa, 0x54cc, 0x60ee]
WIZ_HAT = [0x3020, 0x4441, 0x5862, 0x6c83]
WIZ_SKIN = [0x2d3a, 0x3a1d, 0x465f]
WIZ_BEARD = [0x4a52, 0x5ef7, 0x6f7b, 0x77bd]
WIZ_WOOD = [0x0844, 0x1066, 0x14a9, 0x1d0d]


def paint_gnomewizard() -> Canvas:
    cv = Canvas(40, 40)

    def region(inside):
        return [(x, y) for y in range(40) for x in range(40) if inside(x, y)]

    robe = region(lambda x, y: y >= 16 and max(6, 16 - (y - 16) * 1.6) <= x)
    hat = region(lambda x, y: (2 <= y <= 8 and abs(x - 27.5) <= 0.6 + (y - 2) * 1.2)
                 or (y == 9 and abs(x - 27.5) <= 11))
    head = region(lambda x, y: ((x - 27.5) / 9.5) ** 2 + ((y - 13.5) / 6.5) ** 2 <= 1 and y >= 8)
    beard = region(lambda x, y: 15 <= y <= 27 and abs(x - 27.5) <= 9 - max(0, y - 19) * 0.9)
    arm = region(lambda x, y: 20 <= y <= 25 and 5 <= x <= 20 and y <= 23 + (x - 5) * 0.15)
    staff = region(lambda x, y: 2 <= x <= 4 and 4 <= y <= 39 and (x == 3 or y >= 8))
    shade_cells(cv, robe, WIZ_ROBE)
    shade_cells(cv, arm, WIZ_SLEEVE)
    for (x, y) in arm:                                     # the sleeve's seams
        if (x, y + 1) not in arm:
            cv.set(x, y + 1, WIZ_ROBE[0])
        if (x, y - 1) not in arm and x > 6:
            cv.set(x, y - 1, WIZ_ROBE[0])
    for y in range(28, 40):                                # golden trim down the front
        cv.set(27, y, 0x02b5)
        cv.set(28, y, 0x01f1)
    shade_cells(cv, staff, WIZ_WOOD, light=(-1, 0))
    shade_cells(cv, head, WIZ_SKIN)
    shade_cells(cv, beard, WIZ_BEARD)
    shade_cells(cv, hat, WIZ_HAT)
    for p in ((5, 22), (6, 22), (5, 23), (6, 23), (5, 24)):
        cv.set(*p, WIZ_SKIN[1])                            # the hand on the staff
    for p in ((2, 5), (3, 4), (4, 5), (3, 5), (2, 6), (3, 6), (4, 6), (3, 7)):
        cv.set(*p, 0x7f6a)                                 # a crystal on top, from row 4
    for ex in (23, 31):                                    # eyes
        cv.set(ex, 12, 0x7fff)
        cv.set(ex + 1, 12, 0x7fff)
        cv.set(ex, 13, 0x7fff)
        cv.set(ex + 1, 13, INK)
    # trim the robe's upper left corner to the picture's size
    corner = sorted((p for p in robe if cv.get(*p) in WIZ_ROBE and p not in arm), key=lambda p: (p[0] + p[1], p))
    while len(cv.px) > 1084:
        cv.set(*corner.pop(0), None)
    return cv


def repaint(preview_png: str | None = None) -> None:
    """`preview_png`: also lay the pictures out over the room colours there."""
    red = paint_gnome()
    green = paint_greengnome(red)
    bartender = paint_bartender()
    redfat = paint_redfat(bartender)
    wizard = paint_gnomewizard()
    out = [("gnome1.png", "draw_gnome1", red),
           ("greengnome1.png", "draw_greengnome1", green),
           ("bartendergnome1.png", "draw_bartendergnome1", bartender),
           ("redfatgnome1.png", "draw_redfatgnome1", redfat),
           ("gnomewizard1.png", "draw_gnomewizard1", wizard)]
    for png, name, cv in out:
        save("gnome", png, name, cv)
    if preview_png:
        preview([cv for _, _, cv in out], preview_png)

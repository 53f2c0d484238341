"""Paints the two fairies (two frames each, the second with the wing in
another pose) and the brownie (one picture; its second frame is derived from it
by the manifest, not painted).
Run: cd tools && /usr/bin/python3 -m art paint_fairies"""
from __future__ import annotations


from .creature_kit import diversify, preview, save
from ..kit.pixart import Canvas

WHITE, INK = 0x7fff, 0x0421


def from_grids(w: int, h: int, parts: list[tuple[int, int, list[str]]], legend: dict) -> Canvas:
    cv = Canvas(w, h)
    for x0, y0, rows in parts:
        cv.grid(x0, y0, rows, legend)
    return cv


# -- the blue fairy: flying to the left, wand held low ---------------------
BLUE_BODY = [
    "....................",
    "....................",
    "......bbb...........",
    "....bbbbbbb.........",
    "...bbbbbbbbb........",
    "...LLLLLbbbb........",
    "...LLLKLbbbb........",
    "...LLLWWbbbb........",
    "...LLLKWbbbb........",
    "...KLLLLbbb.........",
    ".W...LLbbbb.........",
    ".WW.LLLbbbb.........",
    "..W..L.bLLLb........",
    "..WW...bLLLb........",
    "...WWL..bLbbb.......",
    "....WLL..bbbbbb.....",
    "....LL...LL...LL....",
    "...............L....",
]
BLUE_WING = [          # columns 12..18, rows 3..11: raised, with a vein
    ".KKKKK.",
    "KKWWWKK",
    "KWWWWWK",
    "WWWKWWK",
    "WWKWWWK",
    "WKWWWK.",
    "KWWWWK.",
    "KWWWWK.",
    ".K.....",
]
BLUE = {"b": 0x4800, "L": 0x6610, "W": WHITE, "K": INK}


def paint_fairyblue1() -> Canvas:
    return from_grids(20, 20, [(0, 0, BLUE_BODY), (12, 3, BLUE_WING)], BLUE)


def paint_fairyblue2(first: Canvas) -> Canvas:
    """The wing lowered: its raised top goes, and below it the wing reaches
    one column further out, white to its tip."""
    cv = first.copy()
    for y in range(3, 6):
        for x in range(12, 19):
            cv.set(x, y, None)
    for y in range(8, 11):
        cv.set(17, y, WHITE)
        cv.set(18, y, WHITE)
    return cv


# -- the green fairy: antennae, thin legs, its own wing --------------------
GREEN_BODY = [
    "....................",
    "....................",
    "....................",
    "...WWWW.............",
    "......W.............",
    ".......Wggg.........",
    "...WWgYYYYg.........",
    ".....gWWYYg.........",
    ".....gKWYYg.........",
    ".....gYYYYg.........",
    "......gggggg........",
    ".....gggYYYg........",
    "......ggYYYYg.......",
    ".......gYYYYg.......",
    "........gYYYYg......",
    "........ggggggg.....",
    "........g...gg......",
    ".......gg...ggg.....",
]
GREEN_WING = [         # columns 11..18, rows 3..11
    ".KKKKK..",
    "KWWWWWKK",
    "KWWWWWWK",
    "KWWWKWWK",
    "KWWKWWWK",
    "KWKWWWWK",
    "KWWWWWK.",
    ".KWWK...",
    "..KKK...",
]
GREEN = {"Y": 0x03ec, "g": 0x0164, "W": WHITE, "K": INK}
# the beating wing: a blur of greys (light to dark: 0..f) and grey-green
# tints (p..x) over the fairy's back, columns 8..14, rows 2..11
BLUR_GREYS = [2, 3, 4, 5, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 30]
BLUR_TINTS = [0x47f7, 0x0da7, 0x5b58, 0x2b0a, 0x4fb5, 0x1e49, 0x6bdb, 0x3ae8, 0x5fd9]
GREEN_BLUR = [
    "...79a.",
    "p78cfe5",
    ".qWKWWd",
    ".qWKWWb",
    "YWWKWW8",
    "YtWKWx6",
    "YYuKWK4",
    "YYvKwK3",
    "g21K2r1",
    "YYY0su.",
]


def paint_fairygreen1() -> Canvas:
    return from_grids(20, 20, [(0, 0, GREEN_BODY), (11, 3, GREEN_WING)], GREEN)


def paint_fairygreen2(first: Canvas) -> Canvas:
    cv = first.copy()
    for (x, y) in list(cv.px):
        if 8 <= x <= 18 and 2 <= y <= 11:
            cv.set(x, y, None)
    legend = dict(GREEN)
    legend.update({ch: n * 0x0421 for ch, n in zip("0123456789abcdef", BLUR_GREYS)})
    legend.update(dict(zip("pqrstuvwx", BLUR_TINTS)))
    cv.grid(8, 2, GREEN_BLUR, legend)
    return cv


# -- the brownie: a leafy green head over a stout brown body ---------------
BROWNIE = [
    "....................",
    "......g..gg.........",
    "......gg.gggg.g.....",
    "......ggPPPgggg.....",
    "......ggRgRgggg.....",
    "......ggggggggg.....",
    ".......ggggggg......",
    "........ggggg.......",
    "......aAAoAAaa......",
    "......aAoooAAa......",
    "......AoooooAa......",
    "......aAoAoAaa......",
    "......aAAoAAaa......",
    "......aAAoAAaa......",
    ".....ggaaAoaaagg....",
    ".....ggaaAAaa.gg....",
    "......ggg..ggg......",
]
BROWNIE_COLOURS = {"g": 0x0164, "a": 0x0064, "A": 0x0065, "o": 0x00e9, "P": 0x00a7, "R": 0x0013}
BROWNIE_FACE = {(8, 3): 0x00a7, (9, 3): 0x00a7, (10, 3): 0x00a7, (8, 4): 0x0013, (10, 4): 0x0013}


def paint_brownie() -> Canvas:
    cv = from_grids(20, 20, [(0, 0, BROWNIE)], BROWNIE_COLOURS)
    # shade each patch with a few near colours, keeping the main four counts
    diversify(cv, 19, 12, {0x0164: 50, 0x0064: 18, 0x0065: 18, 0x00e9: 13}, set(BROWNIE_FACE), group=3)
    return cv


def repaint(preview_png: str | None = None) -> None:
    """`preview_png`: also lay the pictures out over the room colours there."""
    blue1 = paint_fairyblue1()
    blue2 = paint_fairyblue2(blue1)
    green1 = paint_fairygreen1()
    green2 = paint_fairygreen2(green1)
    brownie = paint_brownie()
    out = [("fairy", "fairyblue1.png", "draw_fairyblue1", blue1),
           ("fairy", "fairyblue2.png", "draw_fairyblue2", blue2),
           ("fairy", "fairygreen1.png", "draw_fairygreen1", green1),
           ("fairy", "fairygreen2.png", "draw_fairygreen2", green2),
           ("brownie", "brownie1.png", "draw_brownie1", brownie)]
    for family, png, name, cv in out:
        save(family, png, name, cv)
    if preview_png:
        preview([blue1, blue2, green1, green2, brownie], preview_png)

"""Paints the kobold folk: the kobold wizard walking (20 x 20) and standing
(30 x 30, the same figure larger, sharing most of its colours), and the
kobold with and without its spear.
Run: cd tools && /usr/bin/python3 -m art paint_kobolds"""
from __future__ import annotations


from .creature_kit import cells_of, diversify, histogram, preview, save, shade_cells
from ..kit.pixart import Canvas

OUTLINE = 0x0421


# -- the kobold wizard, walking: 20 x 20 ------------------------------------
WIZARD_SMALL = [
    "....................",
    ".....o........o.....",
    ".ss..onoooooono.....",
    "..s..ohhehehhho.....",
    "..s..ohhehehhho.....",
    "..s..ohhhhmmhho.....",
    "..s..ohhhhhhhho.....",
    "..s....ohhhho.......",
    "..s...orrrdrro......",
    "..s...orrrdrrro.....",
    "..s...orrrdrrro.....",
    "..s..orrrrdrrro.....",
    "..s..ooorrdrrro.....",
    "..ffrrrrrrdrrro.....",
    "..ffrrrrorrdrro.....",
    "..s...oorrdrrro.....",
    "..s...ooooooooo.....",
    "..s...ff.....ff.....",
]
SMALL_HEAD = [0x0004, 0x0007, 0x0008, 0x0009]
SMALL_ROBE = [0x0822, 0x0c23, 0x1023, 0x1424, 0x1825, 0x2407]
SMALL_STAFF = [0x0063, 0x00c7, 0x012b, 0x018f]
SMALL_EYES = {(8, 3): 0x0185, (10, 3): 0x0185, (8, 4): 0x00c7, (10, 4): 0x00a7}


def paint_wizard_small_base() -> Canvas:
    g = WIZARD_SMALL
    cv = Canvas(20, 20)
    cv.grid(0, 0, g, {"o": OUTLINE, "m": 0x0004, "n": 0x0007, "d": 0x0822})
    shade_cells(cv, cells_of(g, "h"), SMALL_HEAD)
    shade_cells(cv, cells_of(g, "r"), SMALL_ROBE)
    shade_cells(cv, cells_of(g, "s"), SMALL_STAFF)
    shade_cells(cv, cells_of(g, "f"), SMALL_HEAD)
    cv.set(2, 2, 0x018f)                            # the staff's polished top
    cv.set(2, 3, 0x018f)
    for p, c in SMALL_EYES.items():
        cv.set(*p, c)
    return cv


# -- the kobold wizard, standing: 30 x 30 ----------------------------------
WIZARD_HEAD = [
    "..............................",
    "..............................",
    "..........o.........o.........",
    "..........onooooooono.........",
    ".sss......ohhhhhhhhho.........",
    "..ss......ohhhhhhhhho.........",
    "..ss......oheehhheeho.........",
    "..ss......oheehhheeho.........",
    "..ss......ohhhhhhhhho.........",
    "..ss......ohhhmmmhhho.........",
    "..ss.......ohhhhhhho..........",
]
# the robe row by row: first and last column, outline included
WIZARD_ROBE = {11: (11, 19), 12: (10, 20), 13: (10, 20), 14: (10, 20), 15: (10, 20), 16: (10, 20),
               17: (10, 20), 18: (10, 20), 19: (9, 21), 20: (9, 21), 21: (8, 22), 22: (8, 22),
               23: (7, 23), 24: (7, 23), 25: (7, 23)}
BIG_HEAD = [0x0001, 0x0002, 0x0005, 0x0006, 0x0008, 0x0009]
BIG_ROBE = [0x0822, 0x0c23, 0x1023, 0x1424, 0x1825, 0x2026]
BIG_STAFF = [0x00c7, 0x018f, 0x01b0, 0x01f3]
BIG_EYES = [0x0142, 0x01a2, 0x0203, 0x0263]


def wizard_big_rows() -> list[str]:
    rows = [list(r) for r in WIZARD_HEAD] + [list("." * 30) for _ in range(19)]
    for y, (a, b) in WIZARD_ROBE.items():
        for x in range(a, b + 1):
            rows[y][x] = "r"
        rows[y][a] = rows[y][b] = "o"
        rows[y][15 + (y - 11) // 5] = "d"          # the front seam
    for x in range(7, 24):
        rows[26][x] = "o"                           # the hem
    for x in range(11, 20):
        rows[18][x] = "b"                           # a golden sash
    for x in (8, 9):
        rows[13][x] = "o"                           # the sleeve, out to the staff
    for x in range(4, 11):
        rows[14][x] = rows[15][x] = "r"
    rows[15][9] = "o"
    for x in range(6, 10):
        rows[16][x] = "o"
    for y in range(4, 30):                          # the staff
        for x in (2, 3):
            if rows[y][x] == ".":
                rows[y][x] = "s"
    for y in (14, 15):                              # the hand on it
        rows[y][1] = "s"
        rows[y][2] = rows[y][3] = "f"
    for y in (27, 28, 29):                          # the feet
        for x in ((10, 11) if y == 27 else (9, 10, 11)):
            rows[y][x] = "f"
        for x in ((19, 20) if y == 27 else (19, 20, 21)):
            rows[y][x] = "f"
    return ["".join(r) for r in rows]


def paint_wizard_big_base() -> Canvas:
    g = wizard_big_rows()
    cv = Canvas(30, 30)
    cv.grid(0, 0, g, {"o": OUTLINE, "m": 0x0001, "n": 0x0005, "d": 0x0822})
    shade_cells(cv, cells_of(g, "h"), BIG_HEAD)
    shade_cells(cv, cells_of(g, "r"), BIG_ROBE)
    shade_cells(cv, cells_of(g, "sb"), BIG_STAFF)
    shade_cells(cv, cells_of(g, "f"), BIG_HEAD[1:])
    for (x, y) in cells_of(g, "e"):                 # green eyes, lit at the upper left
        cv.set(x, y, BIG_EYES[3 - (x - 12) % 5 % 2 - 2 * (y - 6)])
    return cv


def paint_wizards() -> tuple[Canvas, Canvas]:
    small, big = paint_wizard_small_base(), paint_wizard_big_base()
    keep_small = {p for p, c in small.px.items() if c == OUTLINE} | set(SMALL_EYES)
    diversify(small, 51, 999, keep=keep_small)
    keep_big = {p for p, c in big.px.items() if c == OUTLINE}
    shared = len(set(histogram(big)) & set(histogram(small)))
    diversify(big, 59, 999, keep=keep_big, prefer=set(histogram(small)), prefer_limit=42 - shared,
              avoid=set(histogram(small)))
    return small, big


# -- the kobold: flat colours with a sword, and again outlined with a spear -
KOBOLD = [
    "....................",
    "....................",
    "...H.........H...W..",
    "...HH.......HH..WW..",
    "...HHHHHHHHHHH..WW..",
    "...HHHHHHHHHHH..WW..",
    "...HHRRHHHRRHH..WW..",
    "...HHRRHHHRRHH..WW..",
    "....HHHHHHHHH...WW..",
    ".....HHHHHHH....WW..",
    "...dRRdddddRRd..WW..",
    "...ddddmmmdddd..WW..",
    "...dddmmmmmddd..WW..",
    "...dddmmmmmdd.GGGGG.",
    ".HHdddmmmmmdddHGG...",
    ".HHdddmmmmmdddHGG...",
    "...ddddmmmdddd..GG..",
    "...ddddddddddd......",
    "...dddd...dddd......",
    "...RRRRgggRRRR......",
]
KOBOLD_COLOURS = {"H": 0x6413, "R": 0x001f, "d": 0x000b, "m": 0x3413, "g": 0x0c63, "W": 0x7fff, "G": 0x01f3}
# the spear carrier's inside; the outline goes round it
SPEARMAN = [
    "....................",
    "....................",
    "...H.........H......",
    "...HH.......HH......",
    "...HHHHHHHHHHH......",
    "...HHHHHHHHHHH......",
    "...HHEEHHHEEHH......",
    "...HHERHHHREHH......",
    "....HHHMMMHHH.......",
    ".....HHHHHHH........",
    "....TTTTTTTTT.......",
    "...TTTTTTTTTTT......",
    "...TTTTTTTTTTT......",
    "...TTTTTTTTTTT......",
    "..ATTTTTTTTTTTA.....",
    "..ATTTTTTTTTTTA.....",
    "...BBBBBYBBBBB......",
    "...LLLLBYBLLLL......",
    "...LLLL...LLLL......",
    "...FFFF...FFFF......",
]
SPEAR_INK = 0x0c63
SPEAR_HEAD = [0x340a, 0x480f, 0x6413, 0x7016, 0x7c18]                  # violet, dark to light
SPEAR_TUNIC = [0x041e, 0x0c1e, 0x181d, 0x241d, 0x341c, 0x401c, 0x4c1c, 0x581c]
SPEAR_FLAT = {"E": 0x7fff, "R": 0x001f, "M": 0x0842, "B": 0x1084, "Y": 0x03df, "L": 0x000b, "F": 0x001f,
              "A": 0x5c13}


def paint_kobold() -> Canvas:
    cv = Canvas(20, 20)
    cv.grid(0, 0, KOBOLD, KOBOLD_COLOURS)
    return cv


def paint_spearman(kobold: Canvas) -> Canvas:
    inside = {(x, y): ch for y, r in enumerate(SPEARMAN) for x, ch in enumerate(r) if ch != "."}
    cv = Canvas(20, 20)
    for (x, y) in inside:
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            if (x + dx, y + dy) not in inside:
                cv.set(x + dx, y + dy, SPEAR_INK)
    head = [p for p, ch in inside.items() if ch == "H"]
    shade_cells(cv, head, SPEAR_HEAD)
    shade_cells(cv, [p for p, ch in inside.items() if ch == "T"], SPEAR_TUNIC)
    for p, ch in inside.items():
        if ch in SPEAR_FLAT:
            cv.set(*p, SPEAR_FLAT[ch])
    # the spear: a grey point on a thin brown shaft, held at the right
    cv.set(17, 0, 0x5ad6)
    cv.set(16, 0, SPEAR_INK)
    for y in range(1, 7):
        cv.set(15, y, SPEAR_INK)
        cv.set(16, y, 0x5ad6)
        cv.set(17, y, 0x39ce)
    cv.set(16, 7, 0x0190)
    cv.set(17, 7, 0x0190)
    for y in range(8, 20):
        cv.set(16, y, 0x01f3)
    for y in range(8, 12):
        cv.set(15, y, SPEAR_INK)
    for y in (13, 14, 15, 16):
        cv.set(17, y, 0x5c13)
    for y in (14, 15, 16):
        cv.set(15, y, 0x5c13)
    # as many head pixels in the plain kobold's violet as make 45 pixels
    # that both kobolds colour alike
    def alike():
        return sum(1 for p, c in cv.px.items() if kobold.get(*p) == c)
    for p in sorted(head, key=lambda p: (p[1], p[0])):
        if alike() >= 45:
            break
        if kobold.get(*p) == 0x6413 and cv.get(*p) != 0x6413:
            cv.set(*p, 0x6413)
    keep = {p for p, c in cv.px.items() if kobold.get(*p) == c} | {p for p, ch in inside.items() if ch in "ERY"}
    diversify(cv, 34, 999, keep=keep | {p for p, c in cv.px.items() if c == SPEAR_INK}, group=2)
    return cv


def repaint(preview_png: str | None = None) -> None:
    """`preview_png`: also lay the pictures out over the room colours there."""
    small, big = paint_wizards()
    print("shared colours", len(set(histogram(big)) & set(histogram(small))))
    save("koboldwizard", "koboldwizard1.png", "draw_koboldwizard1", small)
    save("koboldwizard", "koboldwizard3.png", "draw_koboldwizard3", big)
    kobold = paint_kobold()
    spearman = paint_spearman(kobold)
    save("kobold", "kobold1.png", "draw_kobold1", kobold)
    save("kobold", "kobold1_spear.png", "draw_kobold1_spear", spearman)
    if preview_png:
        preview([small, big, kobold, spearman], preview_png)

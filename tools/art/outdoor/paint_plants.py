"""Paints the bush (assets/plant) and the two grass tufts (assets/grass).

Every pixel of these three is fixed, so they are drawn straight from their
character grids; the bush's characters are green levels in base 32 (its
colours are pure greens), the tufts use one mark per colour.

    cd tools && /usr/bin/python3 -m art paint_plants
"""

from ..kit.bgr555 import c555
from ..kit.pixart import Canvas
from ..kit import paths


# A low bush of pointed leaves fanning out from one foot: bright outlines,
# darker leaf mass lightening from left to right, a dark foot.
BUSH = [
    "....................",
    "..........HH........",
    "...H....H...H.......",
    "....H...H...HH......",
    ".....HHH....HAH...HH",
    "HH....HH....HBH..HH.",
    "..HH..H9H..HBBHHH...",
    "..H8HH9AH..HBBCHH...",
    "..H89H9AAHHBBCCHHHH.",
    "...H99HAAAHBBCHCDDDH",
    "....H9AHBBHBCCCDDDH.",
    "..HHHHAHBBBHCCDDDH..",
    ".H99AAHBBBCCCDDDH...",
    "HHHHABBBCCCDDDEH....",
    "....HBBBCCCCDDEH....",
    ".....HBCCCDDDDEH....",
    "...HHBBCCCDDDEHH....",
    "..H6HCCHDDHEH6..H...",
    "...666HH6HH6H666H...",
    "...6666666666666....",
]

# Two small tufts, each a clump with one blade bending outward.
DOUBLE_TUFT = [
    "...G......G...",
    "....G....G....",
    "....GG..GG....",
    "GGGGG...GGGGG.",
    ".GGGG...GGGG..",
    "..GG......GG..",
]

# Three blades; the outer ones stand on a foot with a pale outer pixel.
SINGLE_TUFT = [
    "...m...",
    "m..m..m",
    "pm...mp",
]


def green_level(ch: str) -> int:
    return int(ch, 32)


def bush() -> Canvas:
    cv = Canvas(20, 20)
    cv.grid(0, 0, BUSH, {ch: c555(0, green_level(ch), 0) for ch in "6890ABCDEH"})
    return cv


def double_tuft() -> Canvas:
    cv = Canvas(14, 6)
    cv.grid(0, 0, DOUBLE_TUFT, {"G": c555(1, 11, 5)})
    return cv


def single_tuft() -> Canvas:
    cv = Canvas(7, 3)
    cv.grid(0, 0, SINGLE_TUFT, {"m": c555(4, 14, 3), "p": c555(18, 26, 15)})
    return cv


def repaint() -> None:
    bush().save(paths.target("plant", "plant1.png"))
    double_tuft().save(paths.target("grass", "grass2.png"))
    single_tuft().save(paths.target("grass", "grass1.png"))
    for name, cv in (("plant1", bush()), ("grass2", double_tuft()), ("grass1", single_tuft())):
        print(name, cv.stats())

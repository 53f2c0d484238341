"""Paints the hero: an elf with a big bald head, long pointed ears and a
sword, in a walking pose and a sword pose for each facing (assets/elf).

The front pose and the right-facing profile are drawn as character grids;
the back pose, the left-facing profile and the north sword pose are derived
from them (recolour, mirror, move), so their copy relations hold by
construction. Run with Debian's Python from the repository root:

    cd tools && /usr/bin/python3 -m art paint_hero
"""
from __future__ import annotations


from ..kit.pixart import Canvas
from ..kit import paths


SKIN = 0x35be
INK = 0x0421          # outlines of the front and back views, belt, shoes
GREY = 0x14a5         # outlines and folds of the profiles, back-view belt
WHITE = 0x7fff
GOLD = 0x03ff

PALETTE = {
    "K": INK, "s": SKIN, "W": WHITE, "Y": GOLD, "G": GREY,
    # dark reds of the front and back tunic, lit from the upper left
    "h": 0x0013, "g": 0x0030, "f": 0x002f, "r": 0x002e, "d": 0x000d, "c": 0x000c, "b": 0x000b,
    # red-browns of the profile tunic and boots
    "T": 0x0474, "t": 0x0454, "u": 0x0054, "v": 0x0053, "n": 0x0452, "m": 0x0473,
}


def from_grid(x0: int, y0: int, rows: list[str], cv: Canvas | None = None) -> Canvas:
    """Paints rows of palette letters at (x0, y0); '.' leaves a cell alone,
    '_' clears it."""
    cv = cv or Canvas(30, 30)
    for dy, row in enumerate(rows):
        for dx, ch in enumerate(row):
            if ch == "_":
                cv.set(x0 + dx, y0 + dy, None)
            elif ch != ".":
                cv.set(x0 + dx, y0 + dy, PALETTE[ch])
    return cv


# ---- front -------------------------------------------------------------
# Columns 4..21, rows 1..24.
SOUTH = [
    # 456789012345678901
    "Ks....KKKKKK....sK",  # 1  ear tips, crown
    ".ss.KKKssssKKK.ss.",  # 2
    "..KssssssssssssK..",  # 3
    "..KssssssssssssK..",  # 4
    "..KsssWWssWWsssK..",  # 5  eyes
    "...KssWKssKWssK...",  # 6
    "...KsssKssKsssK...",  # 7
    "...KssssssssssK...",  # 8
    "...KssssssssssK...",  # 9
    "....KKssssssKK....",  # 10
    "....bbKKKKKKbb....",  # 11 chin line
    "...KKKbgffrbKKK...",  # 12 shoulders
    ".KhbhfrrrrddccbcK.",  # 13 sleeve, fold, tunic, fold, sleeve
    ".KgbgrrrrdddccbcK.",  # 14
    ".Kf_grrrdddccb_cK.",  # 15
    ".Kr_frrrdddccb_cK.",  # 16
    ".Kd_rrrdddccbb_cK.",  # 17
    ".KssrrdddccbbbbsK.",  # 18 hands
    ".ss_frdddcccb_ss..",  # 19
    ".....KKKYKYKK.....",  # 20 belt and buckle
    ".....KKKKYbK......",  # 21
    "....KrdK..KdrK....",  # 22 legs
    "...KKnnK..KnnKK...",  # 23 shoes
    "...KKKKK..KKKKK...",  # 24
]


def south() -> Canvas:
    return from_grid(4, 1, SOUTH)


# The back view: the same positions, no face, and the line under the head
# and the belt in dark grey.
EYES = [(10, 5), (11, 5), (14, 5), (15, 5), (10, 6), (15, 6), (11, 6), (14, 6), (11, 7), (14, 7)]
BACK_GREY = [(x, 11) for x in range(10, 16)] + [(x, 20) for x in range(10, 16)] + \
    [(x, 21) for x in range(10, 15)]


def north(front: Canvas) -> Canvas:
    cv = front.copy()
    for x, y in EYES:
        cv.set(x, y, SKIN)
    for x, y in BACK_GREY:
        cv.set(x, y, GREY)
    return cv


# The north sword pose: the back view moved 2 columns right and 3 rows
# down, its right arm (and the tip of the right ear, now behind the blade)
# taken away, the arm raised beside the head with the sword upright.
RIGHT_ARM = [(20, y) for y in range(13, 19)] + [(19, y) for y in range(13, 18)] + \
    [(19, 18), (18, 19), (19, 19)]
RAISED_SWORD = [
    # 890123456789012345678
    "...............W.",  # 3  blade
    "..............._.",  # 4
    ".................",  # 5
    ".................",  # 6
    ".................",  # 7
    ".................",  # 8
    ".................",  # 9
    ".............YYYY",  # 10 crossguard
    "..............sYs",  # 11 grip in the hand
    ".............rrrr",  # 12 raised arm
    "............rrr..",  # 13
    "............rrr..",  # 14
]
BLADE_N = [(23, 3), (23, 4), (24, 4), (23, 5), (24, 5), (23, 6), (24, 6),
           (22, 7), (23, 7), (22, 8), (23, 8), (22, 9), (23, 9)]


def north_sword(back: Canvas) -> Canvas:
    cv = back.shifted(2, 3)
    for x, y in RIGHT_ARM:
        cv.set(x + 2, y + 3, None)
    from_grid(8, 3, RAISED_SWORD, cv)
    for x, y in BLADE_N:
        cv.set(x, y, WHITE)
    return cv


# The south sword pose: the front view's head (the right eye's pupil is
# left out, so the background shows through it, and the left eye looks
# blank), a lower, broader stance with the arms spread, the belt higher up,
# and the sword held at the lower right pointing down.
SOUTH_SWORD_BODY = [
    # 456789012345678901
    "..KKKKKgffrKKKKK..",  # 12
    "KhhKhffrrrdcccKccK",  # 13
    "KggKgrrrdddcccKccK",  # 14
    "Kgg_hgffrrrccd_cbK",  # 15
    "Krr_KKKYKYKKK__ccK",  # 16 belt and buckle
    "KKs_dKKKYKKKKc_ccK",  # 17
    "..KKddcccbbbbKK_ss",  # 18 the right hand on the hilt
    "...KrdK...KdrK..Y.",  # 19 legs, grip
    "...KnnK..KnnK.YYYY",  # 20 shoes, crossguard
]
BLADE_S = [(19, y) for y in range(21, 27)] + [(20, y) for y in range(21, 27)] + [(19, 27)]


def south_sword(front: Canvas) -> Canvas:
    cv = Canvas(30, 30)
    for (x, y), c in front.px.items():
        if y <= 11:
            cv.set(x, y, c)
    cv.rect(13, 6, 14, 7, None)          # the 2 x 2 patch where the pupil was
    cv.set(11, 6, SKIN)
    cv.set(11, 7, SKIN)
    cv.set(20, 3, INK)                    # the right ear swings out
    from_grid(4, 12, SOUTH_SWORD_BODY, cv)
    for x, y in BLADE_S:
        cv.set(x, y, WHITE)
    return cv


# ---- profile ------------------------------------------------------------
# Facing right; columns 7..19, rows 1..26. The ear is a dark-grey angle at
# the back of the bald head, the arm hangs down the middle of the tunic
# between two folds.
EAST = [
    # 7890123456789
    "...ssssss....",  # 1
    "Gssssssssss..",  # 2  ear tip
    ".Gssssssssss.",  # 3
    "..GssssWWsss.",  # 4  eye
    "..sGsssWKssss",  # 5  nose
    "..Gssssssssss",  # 6
    "..ssssssssss.",  # 7
    "..sssssssssG.",  # 8
    "...sssssssG..",  # 9
    "...ssssssG...",  # 10
    ".....GGGGG...",  # 11 collar
    "....GTTTT....",  # 12
    "..mGTTTGT....",  # 13
    "..nGTTTGm....",  # 14
    "..nGTTTGu....",  # 15
    "..nGTTTGT....",  # 16
    "..nGTTTGT....",  # 17
    "..vGTTTGT....",  # 18
    "..vGTTTGY....",  # 19 buckle
    "..vGsssGT....",  # 20 hand
    "..nTsssTT....",  # 21
    "..tttttt.....",  # 22 hem
    "....GGg......",  # 23 ankle
    "...GTttG.....",  # 24 boot
    "...GTTTTTTG..",  # 25
    "...GGGGGGGGG.",  # 26
]


def east() -> Canvas:
    return from_grid(7, 1, EAST)


# West: the profile mirrored; the ankle of the boot stands one column
# further left than the mirror puts it.
def west(right: Canvas) -> Canvas:
    cv = right.mirror()
    ankle = [cv.get(x, 23) for x in (16, 17, 18)]
    cv.rect(16, 23, 18, 23, None)
    for i, c in enumerate(ankle):
        cv.set(15 + i, 23, c)
    return cv


# The east sword pose: the profile lunging, the near arm stretched forward
# at chest height and the sword thrust straight out; the tunic front falls
# in the arm's shadow and swings forward.
ARM_AND_SWORD = [
    # 567890123456
    "XTTG........",  # 12
    "XTTG........",  # 13
    "XGsY........",  # 14 hand on the grip
    ".TsYYWWWWWW.",  # 15 crossguard and blade
    ".TGTYWWWWWWW",  # 16
    ".TT.Y.......",  # 17
    ".TT.........",  # 18
    ".TT.........",  # 19
    ".T..........",  # 20
    ".T..........",  # 21
    "TT..........",  # 22
]
ARM_SHADOW = 0x000c


def east_sword(right: Canvas) -> Canvas:
    cv = right.copy()
    palette = dict(PALETTE, X=ARM_SHADOW)
    for dy, row in enumerate(ARM_AND_SWORD):
        for dx, ch in enumerate(row):
            if ch != ".":
                cv.set(15 + dx, 12 + dy, palette[ch])
    cv.set(14, 22, PALETTE["T"])
    return cv


# West: the east sword pose mirrored; the chest row and the ankle stand one
# column further left than the mirror puts them.
def west_sword(right_sword: Canvas) -> Canvas:
    cv = west(right_sword)
    chest = [cv.get(x, 14) for x in range(30)]
    for x in range(29):
        cv.set(x, 14, chest[x + 1])
    cv.set(29, 14, None)
    return cv


def paint() -> dict[str, Canvas]:
    front = south()
    back = north(front)
    right = east()
    right_sword = east_sword(right)
    return {
        "draw_elf_south": front,
        "draw_elf_north": back,
        "draw_elf_east": right,
        "draw_elf_west": west(right),
        "draw_elf_north_sword": north_sword(back),
        "draw_elf_east_sword": right_sword,
        "draw_elf_south_sword": south_sword(front),
        "draw_elf_west_sword": west_sword(right_sword),
    }


def repaint() -> None:
    for name, cv in paint().items():
        cv.save(paths.target("elf", f"{name[len('draw_'):]}.png"))
        print(name, cv.stats())

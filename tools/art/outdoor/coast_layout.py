"""Where everything lies in the two coast pictures (assets/coast): the strip
along the bottom of the shore rooms and the right-hand shore that carries it
around the corner. paint_coast.py colours them.

The strip (240 x 20) is made of the room's ground, a grass line, the bank
(a rock texture 64 wide, repeated from column 0), the water (a texture
45 x 24, repeated from column 0, tile row y on strip row y) and a few marks.
The shore (40 x 90) is the strip's left end turned a quarter turn
anticlockwise, the water texture unturned, and a patch of its own water.
"""
from ..kit.pixart import spans


ROOM_COLOUR = 0x06b5
GRASS = 0x01ad
MARK = 0x5400
GLINT = 0x7d08

# The strip's first water row, column by column.
SHORELINE = {}
for _part in ("0: 6; 1-8: 7; 9-21: 8; 22-30: 7; 31-32: 6; 33-34: 7; 35-45: 8; 46-49: 7; 50-55: 6; "
              "56-57: 7; 58-59: 8; 60-61: 9; 62-88: 10; 89-92: 9; 93: 8; 94-96: 7; 97-98: 6; 99-101: 5; "
              "102-103: 6; 104-105: 7; 106-123: 8; 124-127: 7; 128: 8; 129-140: 9; 141-144: 8; 145-147: 7; "
              "148-150: 8; 151: 9; 152-168: 10; 169-170: 9; 171-172: 8; 173-178: 7; 179: 6; 180-181: 7; "
              "182-185: 8; 186-187: 9; 188-194: 10; 195-196: 9; 197-200: 8; 201-218: 7; 219-229: 6; "
              "230-239: 7").split(";"):
    _cols, _row = _part.split(":")
    for _x in spans(_cols):
        SHORELINE[_x] = int(_row)

# The ground of the rooms reaching into the strip's top rows.
ROOM_ROWS = {0: spans("0-7, 15-32, 58-85, 91-103, 127-136, 145-178, 188-197"),
             1: spans("66-82, 95-101, 163-176")}

GRASS_ROWS = {
    0: spans("8-14, 33-35, 47-52, 57, 86-90, 104-116, 123-126, 137-144, 179-187, 198-201, 206-211, 238-239"),
    1: spans("0-8, 14-33, 58-65, 83-85, 91-94, 102-103, 109, 126-136, 145-162, 177-178, 187-198, 212-218"),
    2: spans("42, 49, 57, 66-83, 94-102, 162-176, 224, 233"),
    3: spans("6, 9, 31, 86-87, 96, 102, 119, 130, 140, 149, 179, 189, 195, 203, 210, 215"),
    4: spans("36, 71, 107, 115, 154, 171, 184, 195, 206"),
    5: spans("14, 42, 61, 63, 78, 160, 184, 195, 224, 233"),
    6: spans("69, 92, 190, 234"),
    7: spans("135, 152"),
    8: spans("63, 80, 162"),
}

MARKS = {(10, 11): MARK, (19, 14): MARK, (20, 14): MARK, (61, 9): GLINT}
MARKS.update({(x, 12): MARK for x in range(10, 16)})

ROCK_W, ROCK_H = 64, 10
WATER_W, WATER_H = 45, 24


def strip_region(x: int, y: int) -> str:
    if y >= SHORELINE[x]:
        return "mark" if (x, y) in MARKS else "water"
    if x in ROOM_ROWS.get(y, ()):
        return "room"
    if x in GRASS_ROWS.get(y, ()):
        return "grass"
    return "rock"


STRIP = {(x, y): strip_region(x, y) for x in range(240) for y in range(20)}

# The shore's bank: columns 0 to edge in rows 0 to 73.
SHORE_BANK_EDGE = {}
for _rows, _last in (("0", 6), ("1-2", 5), ("3-4", 4), ("5-13", 5), ("14-19", 6), ("20-21", 5), ("22-23", 4),
                     ("24-32", 5), ("33-40", 6), ("41-42", 5), ("43-44", 4), ("45-53", 5), ("54-66", 6),
                     ("67-73", 5)):
    for _y in spans(_rows):
        SHORE_BANK_EDGE[_y] = _last


def shore_source(x: int, y: int):
    """What the shore's pixel (x, y) shows: ("strip", c, r), ("tile", t, r)
    or ("own", x, y)."""
    if (y <= 18 and x <= 18) or (y in (19, 20) and 8 <= x <= 18):
        return ("strip", 35 - y, x + 1)
    if 19 <= y <= 39 and x <= 7:
        return ("strip", 54 - y, x + 1)
    if 40 <= y <= 73 and x <= 7:
        return ("strip", 75 - y, x + 1)
    if 21 <= y <= 56 and 8 <= x <= 18:
        return ("strip", 56 - y, x + 1)
    if y <= 20 and x >= 19:
        return ("tile", x, y)
    if 21 <= y <= 44 and x >= 19:
        return ("tile", x, y - 21)
    if (66 <= y <= 73 and x >= 8) or y >= 74:
        return ("tile", x, y - 66)
    return ("own", x, y)


SHORE = {(x, y): shore_source(x, y) for x in range(40) for y in range(90)}


def shore_shows(x: int, y: int):
    """The shore pixel's source reduced to a texture cell: ("rock", t, r),
    ("water", t, r), ("grass",), ("mark", colour) or ("own", x, y)."""
    src = SHORE[(x, y)]
    if src[0] == "strip":
        c, r = src[1], src[2]
        kind = STRIP[(c, r)]
        if kind == "rock":
            return ("rock", c % ROCK_W, r)
        if kind == "water":
            return ("water", c % WATER_W, r)
        if kind == "grass":
            return ("grass",)
        if kind == "mark":
            return ("mark", MARKS[(c, r)])
        raise ValueError(f"shore ({x}, {y}) shows the room colour")
    if src[0] == "tile":
        return ("water", src[1], src[2])
    return src


def multiplicities():
    """How often each rock and water cell shows: {("rock"|"water", t, r):
    [in the strip, in the shore]}."""
    m = {}
    for (x, y), kind in STRIP.items():
        if kind == "rock":
            m.setdefault(("rock", x % ROCK_W, y), [0, 0])[0] += 1
        elif kind == "water":
            m.setdefault(("water", x % WATER_W, y), [0, 0])[0] += 1
    for (x, y) in SHORE:
        s = shore_shows(x, y)
        if s[0] in ("rock", "water"):
            m.setdefault(s, [0, 0])[1] += 1
    return m


# Cells of the water tile that no picture takes from it.
def water_cell_required(t: int, r: int) -> bool:
    if r <= 5 and (t <= 7 or t >= 40):
        return False
    if r >= 20 and t >= 40:
        return False
    return True

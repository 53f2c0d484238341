"""The two cliff faces (assets/cliff) as stated: their coarse sketches, the
rules their outlines keep, and the cliff row in which the shore rooms draw
them side by side. paint_cliffs.py shapes and colours them.

Both faces are 80 x 90; a few rows of each start one column left of the
frame (x = -1). In the sketches one character stands for 2 columns by 4
rows (the last line for rows 88 and 89): R light rock, r rock, s dark rock,
v plants, b browns, ~ slate blue, . mostly transparent.
"""

CLIFF3_SKETCH = """\
sRvvvvvrrRRrRRRrRRRvRRvrRRRRRRrvvvRRRRRR
svvRvvvvrrrrRRrrRRRvvvvRRRRRRrrrRRRRRRRR
srvvvvvvsrsrRrrrRRRrvrRRRRRRRrrRRRRRRRRR
srvvvrvvvvrrrrrRRRrrrrrRRRRrrrrRRRRRRrRR
srrsrrvvvrsvrrRvRRrrrRRRRRrrsrRRRRRRrrRR
srrvrvvvvvsvrrrrrrrsrrrRrrrrsrRRRRRrrrrr
srrrrrvrrsvvrsrrrrrsrrrrrrssrrrRrRrrrrrr
rrvsrrrvsrrrsssrrrsvsrrrrsssrrrRRRrrrrrr
sssvsrrssrrsvrsvrrrvrrrrsrssrrrrRrrrrrrr
sss.srrrrrvvvRvvvvrrrsssrrsssrrrrrrrrsrr
sss.sssrrrvvvvvvvvvvsssrrsssvrrrrrrrrrrr
......srrrvvrvvvvrvvssrrrrsvvvvrrrrrvvrr
......r..svvvvvssvvssvRRrssvvvvvrrvvrvrs
.......ss.rvssrRvssvvrRRsssvvvrrvvvvvvss
...........s.rvssvsssrRssvvvvvvrvssvvvss
............srbvvvvbvrrs.vssvvvrrssvvvsv
.................svvssssvvvvsvrrsvvrvvsv
..................ssrssvrrrvvsvr.svvvssv
..................rsvvrssssvrvss.vsssssv
...................rrrrsssssrrssbsrsvvvb
....................rssrsrss...rrsvsvsvr
......................rssss..r..ssvsv~~~
...................................~~~~~""".split("\n")

CLIFF4_SKETCH = """\
RbRvvvvrvRRRrRRrrrrRRRRrRrrvvrrvrRrrssrr
RvRvvvrvvvrrRRRrRrrRRrrrrrrrrrvvrrrrrsrr
vvvvvvvvrvrRrrrRRRrssssrrrrrrsrrrrrrrsrr
RRRRvrvvvvrRrrRRRsrrsssrrrrrrrrrrrvrssrr
RRRRRRRrvrrrsRRRRsrssssssrrrssrrrvrvssrs
RRRRRRRrrrrsRRRrssrrsssvrrsrrsrrrvvvsrrr
RRRRRrrrssrsrRrrsrrsssvrbvvvbrsvrrrsssrs
RRRRrrrrssssrRsssssvssvvvvrrrrsvrrssssss
rrrrrrrrrsssrrrssssvrsvvvvrrrsssvvssssss
rrrrrrrrrrsvvrrsssvvvsvvrrrvssssssvsssss
rrrrrrrrrrsvvrsssbsssssrrrssssrrsrrssrss
rrrrrrrrrssssss..svsrvsssssssrr.........
srrrrrrrsrrsvvvsvvvvssss................
srrrrsrrrsrvvvvvvssvbrss................
srrrssrrrvvvvrvvvvvvvvs.................
ssrrssrssvvsvssvsvvvv.....rr............
ssrrssssvsvvvvvvvvss....................
s.rrrsssvvvvvvvvvsssrr..................
vvbrrssssvvsvbvvvvrrr...................
vvvsssssrrrrvvvvvvvvr...................
vvssrssssrrrrrrvvvvv....................
..r.rs......rrrvvr......................
.............bvvr.......................""".split("\n")

SKETCH_MARKS = {
    "R": "r == g and g == b and r >= 12",
    "r": "r == g and g == b and 6 <= r <= 11",
    "s": "r == g and g == b and r <= 5",
    "v": "g > r and g > b",
    "b": "r >= g and g >= b and r > b",
    "~": "c == 0x3d89",
}

# The cliff row: eleven placements along the top of rooms 4 to 7.
CLIFF_ROW = [("cliff3", 0), ("cliff4", 40), ("cliff3", 60), ("cliff4", 40), ("cliff3", 100), ("cliff4", 120),
             ("cliff3", 140), ("cliff4", 160), ("cliff3", 180), ("cliff4", 200), ("cliff3", 220)]
# Pixels each placement shows in the finished row (nothing beyond the
# screen's right edge drawn), and the band's pixels left to the background.
ROW_SHOWS = [2306, 0, 1125, 4499, 998, 2508, 998, 2508, 917, 2485, 910]
ROW_BACKGROUND = 2346


def sketch_cells(sketch):
    """{(column, line): mark} of a sketch."""
    return {(i, j): ch for j, line in enumerate(sketch) for i, ch in enumerate(line)}


def cell_of(x: int, y: int) -> tuple[int, int]:
    return x // 2, y // 4


def compose_row(shapes: dict, wrap: bool = False, skip=()):
    """Which placement shows at each pixel of the cliff band (rows 0 to 89,
    and row 90 with wrap): {(x, y): order} for placements whose stored
    pixels (shapes[name] = set of (x, y) drawn positions) reach it. Without
    wrap a pixel beyond column 239 or left of column 0 is dropped; with
    wrap it lands one row lower or higher, as offsets do."""
    shown = {}
    for order, (name, ax) in enumerate(CLIFF_ROW):
        if order in skip:
            continue
        for x, y in shapes[name]:
            sx, sy = ax + x, y
            if wrap:
                o = sx + 240 * sy
                if o < 0:
                    continue
                sx, sy = o % 240, o // 240
            elif not 0 <= sx < 240:
                continue
            shown[(sx, sy)] = order
    return shown


# Bushes and tufts that the rooms' plain layers place inside the cliff band,
# with how many of their pixels the sprites layer (the cliff row, and in
# room 7 the shore from row 70 down) also writes: (picture, x, y, shared).
UNDER_THE_ROW = [("grass2", 120, 80, 28), ("grass2", 170, 55, 30), ("grass2", 170, 75, 30),
                 ("plant1", 30, 60, 222), ("plant1", 75, 55, 110), ("plant1", 130, 65, 217),
                 ("plant1", 172, 52, 223), ("plant1", 130, 60, 223), ("plant1", 200, 51, 223),
                 ("plant1", 100, 58, 209)]
SHORE_RECT = (200, 70, 239, 159)    # room 7's right-hand shore, drawn after the row

"""The pieces of the two-storey house front of room 20 (draw_house4): the
rectangles of the corner house's pixel table it is made of, and the grey
upright of its own hung over the seam. paint_house4 composes the front
from them; paint_house3 reads them to know which of its cells the front
shows.
"""

# (columns, rows, source offset dx, dy): position (x, y) takes the table's
# pixel at (x + dx, y + dy), stored or transparent.
PIECES = [
    ((1, 33), (0, 11), 6, 44),     # foot of the tall window, main wing below
    ((1, 43), (12, 68), 6, 44),
    ((34, 99), (0, 11), -27, 44),  # the window band again, post and roof strip
    ((44, 99), (12, 67), 29, -12), # the rear wing: roof, carved face, door, step
]

# The grey upright over the seam: row -> [(column, colour), ...].
UPRIGHT = {
    37: [(40, 0x294a), (41, 0x294a), (42, 0x2108), (43, 0x212a)],
    38: [(38, 0x18c7), (39, 0x1ce7), (40, 0x18c6), (41, 0x2109), (42, 0x294a), (43, 0x294a)],
    39: [(40, 0x1ce7), (41, 0x18c6), (43, 0x318c), (44, 0x2108)],
    40: [(41, 0x2529), (42, 0x294a), (43, 0x294a), (45, 0x2108)],
    41: [(43, 0x294a), (44, 0x2108), (45, 0x2108), (46, 0x294a), (47, 0x2108)],
    42: [(43, 0x294a), (44, 0x2108), (46, 0x294a), (47, 0x294a)],
    43: [(42, 0x1ce7), (43, 0x318c), (44, 0x294a), (47, 0x18e7), (48, 0x2529)],
    44: [(42, 0x294a), (43, 0x2108), (44, 0x1d2a), (47, 0x294a)],
    45: [(42, 0x2108), (43, 0x294a), (45, 0x294a), (46, 0x2108), (47, 0x294a)],
    46: [(42, 0x1ce7), (43, 0x2108), (44, 0x2108), (46, 0x294a), (47, 0x18c7)],
    47: [(43, 0x2108), (44, 0x294a)],
    48: [(43, 0x294a), (44, 0x294a)],
    49: [(43, 0x18e7), (44, 0x2108)],
    50: [(44, 0x2108)], 51: [(44, 0x2108)],
    52: [(43, 0x2108), (44, 0x294a)],
    53: [(40, 0x2108), (41, 0x2108), (42, 0x2108), (43, 0x2108), (44, 0x2108)],
    54: [(39, 0x10a6), (40, 0x294a), (42, 0x18c6), (43, 0x10a6), (44, 0x2529), (45, 0x294a)],
    55: [(39, 0x1ce7), (41, 0x2529), (42, 0x2129), (44, 0x294a)],
    56: [(44, 0x2108)], 57: [(43, 0x1ce7), (44, 0x294a)], 58: [(44, 0x2108)],
    60: [(44, 0x294a)], 61: [(44, 0x294a)], 62: [(44, 0x294a)], 63: [(44, 0x318c)],
    65: [(44, 0x2108)], 66: [(44, 0x294a)], 67: [(44, 0x294a)],
}

"""The features of draw_house6 and the colours each is painted chiefly in.

FEATURES lists, in the order they are settled (those whose main colours
are scarce first), each feature's areas
(inclusive boxes x0, x1, y0, y1), the colours it counts (a colour rule) and
its main colours, commonest first. paint_house6.lead_features trades colours
into these orders after the families are painted; the manifest states the
same orders as `commonest_in` figures.
"""
from __future__ import annotations

from .house6_layout import board_left

NEUTRAL = "max - min <= 1"
WOOD = "r - b >= 3 and max >= 5"
TAN = "r - b >= 3 and r >= 17"
PANE = "max - min <= 1 and max >= 20"
LIGHT_GREY = "max - min <= 1 and 12 <= max <= 19"
STONE = "max - min <= 1 and max <= 11"
ANY = "b <= r"
HEAD = "max - min <= 1 and 12 <= max <= 19 or c == 0x5294 or c == 0x56b5"

# Cells no trade touches: the blue-tinged greys (column 0 of rows 33 to 70,
# column 18 of rows 102 to 143, the doorstep's left edge and bottom row) and
# the lower storey's outline columns 12 and 81.
KEEP = [(0, 0, 33, 70), (18, 18, 102, 143), (37, 38, 138, 145), (37, 57, 146, 146), (12, 12, 84, 141),
        (81, 81, 84, 141)]

def _boards():
    """The edge boards from under the sill down to the jetty beam, row by
    row, the right one the left one mirrored."""
    out = []
    for y in range(56, 69):
        b0, b1 = board_left(y)
        out += [(b0, b1, y, y), (93 - b1, 93 - b0, y, y)]
    return out


BOARDS = _boards()

# Features whose main colours are painted by name in a few dozen pixels
# each: they take as few of them as will lead, so every feature gets its
# share. The others keep what they hold and trade only what is in the way.
SCARCE = {"edge boards", "right corner post, lit face", "window head beam", "upper beam band", "bosses", "mullion", "transom",
          "transom's shadow", "sill", "jetty beam", "carved head", "lower beam band", "horseshoe frames",
          "threshold", "lowest wall course", "base course's bottom edge", "blocks under the frames"}

# The four panes and the transom's shadow: only the features counted in
# their greys trade colours with them.
PANES = [(27, 43, 15, 47), (50, 66, 15, 47)]
GLASS_RULES = (PANE, LIGHT_GREY, HEAD)

# name, areas, rule, main colours
FEATURES = [
    ("right corner post, lit face", [(67, 68, 6, 52)], TAN, [0x4297, 0x4277]),
    ("window head beam", [(28, 43, 10, 14), (50, 66, 10, 14)], WOOD, [0x3a56, 0x3e76, 0x3a55]),
    ("upper beam band", [(18, 75, 88, 99)], WOOD, [0x3214, 0x2df3, 0x31f3, 0x194e, 0x152d]),
    ("bosses", [(19, 36, 117, 126), (57, 74, 117, 126)], STONE, [0x2108, 0x14a5, 0x1ce7]),
    ("blocks under the frames", [(19, 38, 129, 135), (55, 75, 129, 135)], ANY, [0x1ce7, 0x1084, 0x0c63, 0x0421]),
    ("edge boards", BOARDS, WOOD, [0x192c, 0x1d4f, 0x2190, 0x14ea]),
    ("mullion", [(44, 49, 8, 47)], WOOD, [0x3635, 0x3a56, 0x3214]),
    ("transom", [(27, 43, 29, 33), (50, 66, 29, 33)], WOOD, [0x3e76, 0x3a56, 0x3635]),
    ("transom's shadow", [(27, 43, 34, 34), (50, 66, 34, 34)], LIGHT_GREY, [0x4a52, 0x4e73]),
    ("sill", [(27, 66, 48, 52), (23, 72, 53, 55)], WOOD, [0x4297, 0x3a56, 0x194f, 0x150c]),
    ("jetty beam", [(6, 87, 69, 72)], WOOD, [0x10eb, 0x110c, 0x0cca, 0x192d]),
    ("carved head", [(38, 56, 98, 103), (39, 54, 104, 104), (40, 53, 105, 105), (41, 52, 106, 106),
                     (42, 51, 107, 107)], HEAD, [0x3def, 0x4631, 0x4a52, 0x5294, 0x56b5]),
    ("lower beam band", [(18, 75, 104, 113), (44, 49, 114, 116)], WOOD, [0x110c, 0x150c, 0x10eb, 0x192d]),
    ("horseshoe frames", [(19, 36, 114, 128), (57, 74, 114, 128)], WOOD, [0x10eb, 0x0cc9, 0x0886]),
    ("threshold", [(39, 54, 136, 137)], ANY, [0x0421, 0x0842]),
    ("lowest wall course", [(19, 38, 136, 140), (56, 75, 136, 140)], ANY, [0x14a5, 0x1084]),
    ("base course's bottom edge", [(19, 37, 143, 143), (57, 75, 143, 143)], ANY, [0x1084, 0x0c63]),
    ("left corner post, lit face", [(22, 24, 5, 52)], TAN, [0x3e77, 0x3e76, 0x4297]),
    ("left corner post, shaded face", [(25, 26, 5, 52)], WOOD, [0x2db0, 0x258f]),
    ("right corner post, shaded face", [(69, 71, 6, 52)], WOOD, [0x25b2, 0x2190, 0x25b1]),
    ("left roof slope", [(1, 20, 7, 54)], TAN, [0x3e55, 0x3a34, 0x3613, 0x4276, 0x3a13]),
    ("right roof slope", [(73, 93, 7, 56)], WOOD, [0x2db0, 0x31d1, 0x35f2, 0x298f]),
    ("upper panes", [(27, 43, 15, 28), (50, 66, 15, 28)], PANE, [0x5ef7, 0x6318, 0x5ad6]),
    ("lower panes", [(27, 43, 35, 47), (50, 66, 35, 47)], PANE, [0x5ef7, 0x6318]),
    ("shadow under the sill", [(26, 65, 56, 56)], ANY, [0x0886]),
    ("recess under the sill", [(26, 65, 57, 68)], ANY, [0x150c, 0x110c, 0x2108, 0x1ce7, 0x294a, 0x1084]),
    ("jetty beam's underside", [(7, 86, 73, 73)], ANY, [0x0865, 0x0885]),
    ("stone band", [(6, 87, 74, 83)], NEUTRAL, [0x14a5, 0x18c6, 0x1084, 0x2108]),
    ("timbers in the stone band", [(19, 74, 74, 86)], WOOD, [0x0cc9, 0x0886]),
    ("base course", [(19, 75, 141, 142)], ANY, [0x2529, 0x2108]),
    ("stone wall", [(13, 17, 84, 140), (76, 80, 84, 140)], NEUTRAL, [0x2529, 0x2108, 0x294a, 0x0c63, 0x1ce7]),
]

# Colours named for parts whose main colours cannot lead there (the doorstep's
# 0x1483 has six pixels in the picture; the jambs share columns 37 and 38
# with the blocks under the left frame): each occurs in its part.
EXAMPLES = [
    ([(39, 55, 138, 140), (38, 56, 143, 143), (37, 57, 144, 146)], [0x2529, 0x1ce7, 0x1083, 0x1483]),
    ([(37, 57, 119, 137)], [0x0c63, 0x1085, 0x0421]),
    ([(37, 39, 119, 135), (55, 57, 119, 135)], [0x254b, 0x2529]),
]

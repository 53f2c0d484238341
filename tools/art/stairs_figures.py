"""The figures the staircase pictures must meet (written into
assets/stairs/manifest.json by paint_stairs.py and paint_stairsdown.py)."""
from __future__ import annotations


def rect(x0, x1, y0, y1):
    return {"x": [x0, x1], "y": [y0, y1]}


def hexes(cs):
    return [f"0x{c:04x}" for c in cs]


RISING_RUNS = {"0": [], "1": [[1, 9]], "2": [[1, 10]], "3": [[1, 10], [18, 51]], "4-11": [[1, 52]],
               "12-15": [[1, 51]], "16-37": [[1, 49]], "38-48": [[11, 49]], "49-58": [[2, 51]],
               "59": [[2, 49]]}

# region: (rectangles, pixels, distinct colours, channel rule, [(colour, pixels), ...])
REGIONS = {
    "block": ([(1, 9, 1, 9), (10, 10, 2, 3)], 83, 55, "2<=r<=21 & 1<=g<=18 & 0<=b<=12",
              [(0x1970, 5), (0x112f, 5), (0x1971, 4), (0x1992, 3), (0x21d3, 3)]),
    "beam outline": ([(18, 51, 3, 3), (52, 52, 4, 11)], 42, 10, "1<=r<=6 & 0<=g<=4 & 0<=b<=2",
                     [(0x0022, 11), (0x0023, 8), (0x0043, 7), (0x0465, 4), (0x0886, 4)]),
    "beam face": ([(10, 51, 4, 9)], 252, 80, "9<=r<=24 & 5<=g<=19 & 1<=b<=12 & r>g & g>b",
                  [(0x2216, 22), (0x1dd5, 17), (0x19b5, 16), (0x1594, 14), (0x1df6, 13)]),
    "beam band": ([(10, 51, 10, 11)], 84, 31, "10<=r<=17 & 5<=g<=11 & 2<=b<=6",
                  [(0x0ceb, 11), (0x110c, 8), (0x0cec, 8), (0x0ced, 8), (0x10ec, 6)]),
    "beam shadow": ([(10, 51, 12, 12)], 42, 24, "5<=r<=13 & 3<=g<=10 & 1<=b<=8",
                    [(0x0cca, 4), (0x10eb, 4), (0x110c, 4), (0x190a, 3), (0x10c8, 3)]),
    "post": ([(1, 9, 10, 36)], 243, 38, "4<=r<=14 & 2<=g<=8 & 0<=b<=4",
             [(0x0488, 40), (0x0489, 23), (0x0487, 23), (0x0467, 23), (0x0468, 14)]),
    "post edge": ([(10, 10, 13, 36)], 24, 16, "5<=r<=13 & 2<=g<=10 & 0<=b<=8",
                  [(0x0ca8, 3), (0x0887, 3), (0x150b, 2), (0x10c8, 2), (0x0865, 2)]),
    "post foot": ([(1, 10, 37, 37)], 10, 4, "2<=r<=4 & 1<=g<=2 & b=0",
                  [(0x0044, 5), (0x0043, 3), (0x0023, 1), (0x0022, 1)]),
    "right outline": ([(50, 51, 13, 15)], 6, 4, "1<=r<=4 & 0<=g<=1 & b=0",
                      [(0x0022, 2), (0x0001, 2), (0x0023, 1), (0x0024, 1)]),
    "wall": ([(11, 20, 13, 31), (21, 29, 13, 23), (30, 37, 13, 17)], 329, 34,
             "4<=r<=11 & 4<=g<=11 & 3<=b<=11",
             [(0x2529, 130), (0x2108, 66), (0x294a, 38), (0x1ce7, 12), (0x18c6, 11)]),
    "step 1": ([(11, 20, 32, 48)], 170, 23, "2<=r<=31 & 1<=g<=25 & 0<=b<=13",
               [(0x2f1f, 24), (0x269a, 16), (0x26df, 16), (0x26ff, 16), (0x1d92, 16), (0x1150, 16)]),
    "step 2": ([(21, 29, 24, 48)], 225, 33, "11<=r<=31 & 8<=g<=25 & 4<=b<=14",
               [(0x2f1f, 39), (0x2aff, 27), (0x26bd, 23), (0x2b3f, 19), (0x110c, 17)]),
    "step 3": ([(30, 38, 18, 48)], 279, 19, "12<=r<=31 & 7<=g<=25 & 4<=b<=12",
               [(0x333f, 48), (0x2aff, 39), (0x110c, 30), (0x2f1f, 30), (0x26df, 30)]),
    "step 4": ([(39, 49, 13, 48), (38, 38, 13, 17)], 401, 38, "3<=r<=31 & 2<=g<=26 & 1<=b<=14",
               [(0x333f, 59), (0x271f, 37), (0x1994, 35), (0x375e, 35), (0x32ff, 35)]),
    "bottom beam": ([(2, 51, 49, 58), (2, 49, 59, 59)], 548, 159, "1<=r<=29 & 0<=g<=23 & 0<=b<=12",
                    [(0x0045, 27), (0x2216, 26), (0x1df6, 25), (0x0044, 25), (0x19b5, 24)]),
    "bottom face": ([(3, 50, 50, 55)], 288, 72, "7<=r<=23 & 4<=g<=18 & 1<=b<=12", []),
    "underside": ([(13, 50, 56, 58), (13, 49, 59, 59)], 151, 22, "1<=r<=14 & 0<=g<=6 & 0<=b<=2", []),
    "left end": ([(3, 12, 56, 59)], 40, 32, "2<=r<=21", []),
    "top row of the bottom beam": ([(2, 51, 49, 49)], 50, 42, "r>=0", []),
}

GOLDEN_COLUMNS = [(14, 18, 33, 48), (23, 28, 26, 48), (32, 37, 19, 48), (40, 47, 14, 48)]

STRIPS = [
    ((1, 1), "right", [0x0022, 0x0022, 0x0866, 0x0045, 0x0467, 0x0466, 0x0ca7, 0x0c87, 0x0023]),
    ((1, 3), "right", [0x1530, 0x21d3, 0x1970, 0x0d0e, 0x1570, 0x25d3, 0x21d3, 0x1970, 0x3215, 0x150b]
     + [None] * 7),
    ((10, 13), "down", [0x150b, 0x1d0b, 0x190a]),
    ((10, 34), "down", [0x0045, 0x0045, 0x0465]),
    ((50, 12), "right", [0x08a9, 0x0887]),
    ((38, 14), "right", [0x1d4d, 0x1994, 0x375e, 0x333f, 0x32ff, 0x2aff, 0x333f, 0x271f, 0x2f1f, 0x333f,
                         0x2258, 0x08ca, 0x0024, 0x0022]),
    ((11, 32), "right", [0x10a6, 0x0cec]),
    ((19, 32), "right", [0x110d, 0x110d]),
    ((11, 33), "down", [0x10c8, 0x04a9, 0x0488, 0x0488, 0x0044]),
    ((21, 24), "right", [0x192b]),
    ((21, 25), "right", [0x150b, 0x2259, 0x269a, 0x2e9a, 0x229a, 0x2a9a, 0x267a, 0x225a, 0x1df6]),
    ((30, 18), "right", [0x110c]),
    ((38, 18), "right", [0x154f]),
    ((38, 13), "right", [0x1d2c, 0x154f, 0x1df3, 0x1df4, 0x1dd4, 0x19d4, 0x1df4, 0x19f4, 0x1df4, 0x1df4,
                         0x1991, 0x0887]),
    ((28, 40), "down", [0x22bf, 0x1a7f, 0x1a9f]),
    ((49, 14), "down", [0x08ca, 0x0cca, 0x0886, 0x0cca, 0x08ca, 0x0886, 0x0cca, 0x08ca] + [0x0443] * 27),
    ((10, 40), "right", [None, 0x0022, 0x10ec, 0x269a, 0x373f, 0x2f1f, 0x26df, 0x2f1f, 0x26ff, 0x1d92, 0x1150,
                         0x110c, 0x26bd, 0x2aff, 0x373f, 0x2b3f, 0x331f, 0x2aff, 0x22bf, 0x1e39,
                         0x110c, 0x2a9a, 0x2aff, 0x333f, 0x333f, 0x2f1f, 0x26df, 0x2eff, 0x19b3,
                         0x1994, 0x375e, 0x333f, 0x32ff, 0x2aff, 0x3b3f, 0x271f, 0x331f, 0x2aff, 0x1a18, 0x0443,
                         None]),
    ((1, 49), "right", [None, 0x0022, 0x0ca8, 0x10a7, 0x10c7, 0x0043, 0x0022, 0x0442, 0x0422, 0x0442,
                        0x0865, 0x0ceb, 0x1df4, 0x2678, 0x2659, 0x15d4, 0x2258, 0x2679, 0x2192, 0x1e15,
                        0x1dd2, 0x2a7a, 0x2a9a, 0x2a9a, 0x229a, 0x2abb, 0x2efd, 0x32fc, 0x2658,
                        0x1971, 0x19b2, 0x156e, 0x1990, 0x1dd2, 0x2a79, 0x2add, 0x2edc, 0x2236,
                        0x1df6, 0x2efc, 0x2edc, 0x2a9c, 0x269c, 0x2edc, 0x2adc, 0x2edd, 0x2efd, 0x2a78,
                        0x1db1, 0x1db1, 0x0cc8, None]),
    ((51, 50), "down", [0x0cea, 0x0cea, 0x08ca, 0x0cea, 0x0cea, 0x08a7, 0x0044, 0x0023, 0x0001, None]),
    ((2, 57), "down", [0x0022, 0x0022, 0x0022]),
]


def strip_figures(strips):
    return [{"at": list(at), "dir": d, "colours": [None if c is None else f"0x{c:04x}" for c in cs]}
            for at, d, cs in strips]


def rising_figures() -> dict:
    rule_counts, colour_in = [], []
    for name, (rects, pixels, distinct, channel_rule, dominant) in REGIONS.items():
        areas = [rect(*r) for r in rects]
        rule_counts.append({"where": channel_rule, "in": areas, "cells": pixels, "all": True,
                            "colours": distinct})
        colour_in += [{"colour": f"0x{c:04x}", "areas": [list(r) for r in rects], "pixels": n}
                      for c, n in dominant]
    golden = [rect(*r) for r in GOLDEN_COLUMNS]
    rule_counts += [
        {"where": "r>=0", "in": golden, "cells": 678, "colours": 22},
        {"where": "30<=r<=31 & 22<=g<=26 & 9<=b<=14", "in": golden, "cells": 675},
        # the wall: neutral greys but for 36 warm ones below its top row
        {"where": "r=g & g=b", "in": [rect(11, 20, 14, 31), rect(21, 29, 14, 23), rect(30, 37, 14, 17)],
         "cells": 266},
        {"where": "r>=g & g>=b & r-b<=4 & r>b", "in": [rect(11, 37, 14, 14), rect(26, 34, 15, 15),
                                                       rect(12, 12, 30, 30), rect(11, 20, 31, 31)],
         "cells": 36},
    ]
    return {
        "stored": 2738, "columns": [1, 52], "rows": [1, 59], "colours": 317,
        "commonest": [["0x2529", 130], ["0x2f1f", 127], ["0x333f", 113], ["0x2aff", 104], ["0x110c", 69]],
        "row_runs": RISING_RUNS,
        "rule_counts": rule_counts,
        "colour_in": colour_in,
        "strips": strip_figures(STRIPS),
        "cells": [{"at": [49, 59], "colour": "0x0022"}, {"at": [1, 1], "colour": "0x0022"}],
        "spans": [{"colour": "0x1150", "columns": {"20": [[33, 48]]}},
                  {"colour": "0x269a", "columns": {"13": [[33, 48]]}},
                  {"colour": "0x26bd", "columns": {"22": [[26, 48]]}},
                  {"colour": "0x1994", "columns": {"39": [[14, 48]]}},
                  {"colour": "0x375e", "columns": {"40": [[14, 48]]}}],
    }


def mirror_figures() -> dict:
    return {
        "stored": 2738, "colours": 317, "columns": [7, 58], "rows": [1, 59],
        "commonest": [["0x2529", 130], ["0x2f1f", 127], ["0x333f", 113], ["0x2aff", 104], ["0x110c", 69]],
        "row_runs": {"0": [], "1": [[50, 58]], "2": [[49, 58]], "3": [[8, 41], [49, 58]], "4-11": [[7, 58]],
                     "12-15": [[8, 58]], "16-37": [[10, 58]], "38-48": [[10, 48]], "49-58": [[8, 57]],
                     "59": [[9, 56]]},
        "copy": {"of": "draw_stairs", "op": "mirror", "except": [rect(0, 59, 59, 59)]},
        "copy_area": [{"of": "draw_stairs", "x": [0, 58], "y": [59, 59], "map": [[-1, 0, 58], [0, 1, 0]]}],
        "cells": [{"at": [50, 1], "colour": "0x0023"}, {"at": [56, 59], "colour": "0x0022"},
                  {"at": [59, 59], "transparent": True}],
    }


WALL = [rect(11, 48, 14, 31), rect(21, 48, 32, 37), rect(30, 48, 38, 38), rect(31, 48, 39, 43),
        rect(39, 48, 44, 47)]
DESCENT = [rect(20, 49, 13, 38), rect(30, 49, 39, 44), rect(38, 49, 45, 48)]


def descending_figures() -> dict:
    return {
        "stored": 2738, "colours": 318, "columns": [1, 52], "rows": [1, 59],
        "commonest": [["0x2529", 492], ["0x294a", 283], ["0x2108", 149], ["0x0488", 52], ["0x2216", 48]],
        "row_runs": RISING_RUNS,
        "same_outside": {"of": "draw_stairs", "except_rects": DESCENT},
        # inside the descent area (with the shared blocks beside it, 132 cells)
        "shares": {"of": "draw_stairs", "x": [20, 49], "y": [13, 48], "both": 1080, "same": 202},
        "rule_counts": [
            {"where": "r>=0", "in": DESCENT, "cells": 948, "colours": 56},
            # the wall of rows 14 to 47: greys within one step
            {"where": "max-min<=1", "in": WALL, "cells": 1001, "all": True, "colours": 16},
            {"where": "r=g & g=b & 8<=r<=10", "in": [rect(11, 48, 20, 20)], "all": True},
        ],
        "colour_in": [{"colour": f"0x{c:04x}", "areas": [[20, 49, 13, 48]], "pixels": n} for c, n in
                      ((0x2529, 434), (0x294a, 264), (0x2108, 107), (0x2d6b, 25), (0x1ce7, 7), (0x252a, 1),
                       (0x254a, 1), (0x0842, 19), (0x190b, 8), (0x192b, 2))]
        + [{"colour": f"0x{c:04x}", "areas": [a], "pixels": n} for c, n, a in
           ((0x2529, 17, [21, 48, 35, 35]), (0x294a, 10, [21, 48, 35, 35]), (0x2108, 1, [21, 48, 35, 35]),
            (0x2529, 7, [39, 48, 46, 46]), (0x294a, 3, [39, 48, 46, 46]))],
        "strips": strip_figures([
            ((49, 13), "down", [0x08a7]),
            ((20, 32), "down", [0x212a, 0x258e, 0x216e, 0x216e, 0x216e, 0x216e, 0x1d4e]),
            ((30, 44), "right", [0x150c, 0x2637, 0x2a9b, 0x2ebb, 0x32db, 0x2ebb, 0x269b, 0x2a9b, 0x1d6e]),
            ((38, 45), "down", [0x1d90, 0x1990, 0x1990, 0x19b2]),
            ((38, 48), "right", [0x19b2, 0x1d70, 0x32b8, 0x2e98, 0x2e78, 0x2a79, 0x2e99, 0x2698, 0x2a78,
                                 0x2a78, 0x25f4, 0x0443, None]),
            ((10, 35), "right", [0x0045, 0x0488, 0x110c, 0x269a, 0x331f, 0x331f, 0x26df, 0x2f1f, 0x26ff,
                                 0x1d92, 0x216e]),
            ((10, 46), "right", [None, 0x0023, 0x110c]),
            ((19, 46), "right", [0x1d92, 0x1150, 0x110c, 0x26bd, 0x2aff, 0x2f3f, 0x2b3f, 0x2f1f, 0x2b1f, 0x2b1f,
                                 0x2679, 0x110c, 0x2a9a, 0x2aff, 0x331f, 0x333f, 0x2f1f, 0x26df, 0x2aff,
                                 0x1990]),
            ((49, 46), "right", [0x0842]),
            ((11, 48), "right", [0x0043, 0x0cec]),
            ((19, 48), "right", [0x1d92, 0x1150, 0x110c]),
            ((29, 48), "right", [0x2659, 0x10ec]),
            ((49, 20), "right", [0x10c9]),
            ((10, 20), "right", [0x0ca8]),
            ((49, 44), "right", [0x0c63]),
        ]),
        "spans": [{"colour": "0x0842", "columns": {"49": [[22, 37], [45, 47]]}}],
        "colour_counts": {"0x252a": 1, "0x254a": 1},
    }


def copy_figures() -> dict:
    return {"stored": 2738, "colours": 318, "copy": {"of": "draw_stairsdown", "op": "same"}}

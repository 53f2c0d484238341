"""Paints the brown brick corner piece draw_tile4leftupcorner, where
horizontal and upright courses meet along a diagonal seam, and its three
copies: tile4leftdowncorner (a quarter turn anticlockwise),
tile4rightupcorner (mirrored left to right) and tile4rightdowncorner
(mirrored across the anti-diagonal). Only the base is saved: the manifest
derives the copies from it (`from`/`op`); they are made here to print them.

The base is drawn cell by cell as a keyed grid (below); `..` marks its two
transparent cells.

Run: cd tools && /usr/bin/python3 -m art paint_tile4_corner
"""
from __future__ import annotations


from ..kit.keyed_grid import canvas_from_grid
from ..kit import paths


BASE_PALETTE = {
    "0a": 0x0001, "0b": 0x0021, "0c": 0x0421, "0d": 0x0422, "0e": 0x0442, "0f": 0x0842,
    "0g": 0x0443, "0h": 0x0843, "1a": 0x0844, "1b": 0x0c63, "1c": 0x0864, "1d": 0x0865,
    "1e": 0x0c65, "1f": 0x1084, "1g": 0x0c85, "2a": 0x1085, "2b": 0x0c86, "2c": 0x14a5,
    "2d": 0x0ca7, "2e": 0x10a7, "2f": 0x14c7, "2g": 0x18c7, "3a": 0x14c8, "3b": 0x10c9,
    "3c": 0x14c9, "3d": 0x1ce7, "3e": 0x14e9, "3f": 0x18e9, "3g": 0x18ea, "4a": 0x14eb,
    "4b": 0x2108, "4c": 0x190a, "4d": 0x150b, "4e": 0x190b, "4f": 0x1d0b, "4g": 0x190d,
    "5a": 0x1d2b, "5b": 0x1d2c, "5c": 0x212c, "5d": 0x192d, "5e": 0x294b, "5f": 0x214c,
    "5g": 0x214d, "6a": 0x214e, "6b": 0x216e, "6c": 0x216f, "6d": 0x256f, "6e": 0x318c,
    "6f": 0x1d70, "6g": 0x258f, "7a": 0x2590, "7b": 0x2591, "7c": 0x2192, "7d": 0x25b1,
    "7e": 0x25b2, "7f": 0x29b2, "7g": 0x25b3, "8a": 0x25d3, "8b": 0x29d3, "8c": 0x25d4,
    "8d": 0x29d4, "8e": 0x25d5, "8f": 0x35f2, "8g": 0x25d6, "9a": 0x31f3, "9b": 0x25f6,
    "9c": 0x3613, "9d": 0x25f7, "9e": 0x29f7, "9f": 0x3216, "9g": 0x4654,
}
BASE_GRID = """
0b 2a 1c 5a 7b 5b 3e 5c 8c 4c 7b 9e 6d 0d 0e 1c 5a 7b 5b 3e 5c 8c 4c 7b 9e 6d 0d 0e 3a 4c 5b 7a 4c 6c 5g 4f 7b 7a 8c 6b
2e 0c 2b 7b 4c 6b 7a 7a 7b 7a 7g 8g 6b 0d 3e 2b 7b 4c 6b 7a 7a 7b 7a 7g 8g 6b 0d 3e 3f 5g 6c 4c 8a 5b 5g 6c 4c 7a 5a 6a
8e 0c 1e 5b 3e 6c 7e 7d 7a 7b 7g 8g 6b 0d 3f 1e 5b 3e 6c 7e 7d 7a 7b 7g 8g 6b 0d 3f 6b 5g 5g 7b 5b 7a 6a 5b 7d 7b 6g 5f
8c 8e 1c 4c 5g 5g 5g 6a 7d 7b 7g 9d 6c 0d 3e 1c 4c 5g 5g 5g 6a 7d 7b 7g 9d 6c 0d 3e 5g 4f 5b 8a 5f 7e 7a 6a 8c 7e 6b 6a
8e 8c 1c 4f 6d 4f 3e 4e 6c 7b 7g 8c 5c 0d 3g 1c 4f 6d 4f 3e 4e 6c 7b 7g 8c 5c 0d 3g 4c 3g 4f 6c 7e 6c 7a 7b 6b 6c 4c 5g
8e 7e 1c 3g 3g 3g 3g 3g 4c 6g 7b 5g 2e 0e 3e 1c 3g 3g 3g 3g 3g 4c 6g 7b 5g 2e 0e 3e 3g 3g 3g 4c 7a 4f 5f 6c 3f 4c 4c 3g
8e 7e 0d 0h 3g 4c 4c 4c 4c 4c 4f 2e 0d 0d 0g 0d 0h 3g 4c 4c 4c 4c 4c 4f 2e 0d 0d 0g 0d 2e 4e 4c 4c 4c 4c 4c 4c 7b 5a 5g
8c 8e 0d 0d 1c 1a 0g 0h 0h 0g 0g 0d 0a 0a 0a 0d 0d 1c 1a 0g 0h 0h 0g 0g 0d 0a 0a 0a 0c 0h 1d 1c 0h 0h 0g 0g 0h 1e 1d 1g
8g 8c 7b 7b 5b 3g 4c 4c 0c 0b 2e 8e 8c 8e 8e 8e 8c 8g 2b 0a 0c 0e 7g 9d 6a 4c 7a 3g 6d 5g 5b 8g 7d 5b 2b 0c 0d 0d .. 3g
2b 3a 5c 5c 4c 5g 6c 4c 4f 2a 8c 8c 8e 8c 7e 7e 8e 8c 3a 2b 4a 2e 7e 7e 6a 5g 7a 5b 6a 5g 5f 7b 7d 5b 2e 0h 0d 0d 1d 5g
0a 0d 1e 1e 1e 2e 3a 2b 2b 8b 8c 2c 0c 7e 5b 5b 8c 7b 5c 8c 8c 7e 7d 4f 6b 8c 7a 7b 4f 5g 6c 4c 7a 5b 4c 3a 0e 0d 6d 9e
0c 0g 1g 2b 2b 2b 1g 4d 8c 8c 8c 8c 9a 0c 6b 7b 4c 7b 5c 8c 4g 8e 8c 8e 6a 5a 7a 4c 6c 5g 5b 8a 4c 6c 5g 3f 3e 0d 6b 8g
0e 2e 7e 8e 8g 8g 7e 3g 5d 8c 3e 8c 8c 2c 8c 8a 6a 5b 4c 8c 4g 8g 8g 6a 5f 6g 7b 7d 5b 6a 7a 5b 7b 5g 5g 6b 3f 0d 6b 8g
7g 7e 7d 8c 8g 6b 4f 7a 3g 1c 8c 1e 4c 8c 2f 7g 7a 3g 5g 2e 4g 8g 6b 6b 6a 6b 7e 8c 6a 7a 7e 5f 8a 5b 4f 5g 3e 0d 6c 9d
9d 7e 4f 8e 6a 6b 7a 5b 7a 2b 8c 8c 6f 7c 8c 2f 7a 4c 6c 3a 8c 7e 4f 7a 5g 4c 6c 6b 7b 7a 6c 7e 6c 4f 3g 4c 3g 0d 5c 8c
6a 6a 6b 6a 5f 6a 5g 3g 5g 1g 8c 1d 4c 4c 3e 8c 1f 4c 4c 8c 7c 3g 7a 5b 3g 4c 4c 3f 6c 5f 4f 7a 4c 3g 3g 3g 3e 0e 2e 5g
4c 5g 8c 5a 6g 6b 4c 4c 5a 1d 8c 3c 7g 8g 7b 7a 8c 1g 4f 2e 0c 0h 3g 7a 5g 5a 7b 4c 4c 4c 4c 4c 4c 4e 2e 0d 0g 0d 0d 2e
7a 7a 7a 7a 7b 7e 6c 4c 7b 1e 3e 7b 4c 7a 5a 5g 8c 8c 1g 0g 0a 0b 1c 2b 1g 1d 1e 0h 0g 0g 0h 0h 1c 1d 0h 0c 0a 0a 0a 0d
3g 5b 7b 4c 7d 8c 6b 3f 4c 0h 3g 8g 7g 4c 7a 7g 8c 9g 1g 1g 3f 3e 0d 0b 0a 0g 3e 3g 4c 3f 3c 3a 0c 0c 0a 1a 4e 4c 4e 4c
6d 6a 4f 6c 5b 6a 7b 6c 4c 0g 4c 8a 5b 7d 7e 6b 4f 8c 8d 1g 1g 6c 1e 0d 1a 3c 7b 8g 8a 7e 7g 7b 2e 0g 0h 3g 8g 9d 7g 8c
5g 5g 5g 5g 6a 7a 7a 5f 4c 0g 3f 7e 5c 6b 7e 6a 3g 5g 8c 9a 8c 1g 4c 0g 4c 7g 4c 7g 5b 5c 7b 7b 7e 1d 3g 8g 7b 8a 5b 5b
5b 5f 6c 5b 7a 7e 6c 4f 4c 0h 3c 7g 7b 4f 6g 5g 4f 6d 4f 8c 8c 8c 4e 0g 4c 8g 7a 4c 7d 6b 4f 7b 4f 0g 3g 9d 8c 4c 6c 5g
8g 7b 4c 8a 5b 5f 7e 7a 4c 0h 3a 7b 7b 7b 5a 3g 3g 3g 3g 7c 8c 6e 0f 0h 3e 7b 5a 7a 7e 7e 6g 5a 6d 1c 3g 8c 5c 7b 5c 6a
7d 7d 7a 4c 7b 8a 6c 4c 4c 1c 0c 2e 7e 4f 6d 6a 4c 3g 5d 8c 4c 8b 4b 0c 3f 7e 5g 7g 6b 6a 5g 3g 6a 1c 3g 7d 3g 7e 6c 5g
5b 5b 5b 6c 5g 5b 4f 3g 4e 1d 0c 0g 1d 0g 1c 1c 4d 1d 8c 8c 4e 7g 0c 2g 8c 8e 6d 7b 4f 3g 4f 3g 4c 6f 3a 6b 4c 7a 7a 5c
2b 2e 4c 5g 5g 4f 3g 3g 2e 0h 0a 0h 3g 3g 3g 3g 3a 1g 8c 8c 4c 8e 6b 0c 2c 8c 3g 7a 4f 5g 6d 3g 3g 3b 1g 3g 4c 7a 5a 5f
0c 0h 3a 3f 6b 5g 4c 3g 0d 0c 1a 3g 8g 9d 8c 7d 6b 3g 1e 8c 4c 8g 7b 5b 8c 8c 8c 4e 4c 4c 4f 3g 7c 8c 8c 1e 4c 4c 6g 6a
0d 0d 0e 3e 3f 3e 3g 3e 0g 0a 4e 8g 7b 8c 5c 3g 4c 4c 4c 5d 4c 7e 4c 8a 5c 8f 2a 1e 1c 1c 2d 8c 8c 8c 8c 8c 7c 8c 1d 1d
0d 0d 0d 0d 0d 0d 0d 0e 0d 0a 4c 9d 8a 4c 7b 7e 7a 7a 4c 7c 3g 9b 7g 4e 6c 5g 9c 8c 8c 8c 7c 4c 4c 4e 4c 4c 4c 3g 3e 2e
.. 1d 6d 6b 6b 6c 5c 2e 0d 0a 4e 7g 5b 6c 5c 6c 7a 5a 6g 1d 3e 7e 5b 3g 4c 5g 9g 7f 8c 8c 3f 9d 8g 7g 8e 8g 7e 9b 7e 5g
3g 5g 9e 8g 8g 9d 8c 5g 2e 0d 4c 8c 5b 5g 6a 5g 5c 5f 6a 1d 2e 5g 5b 3g 5b 5g 5g 5c 8c 3c 8c 8c 7a 4f 6b 7b 4c 7g 5b 5b
9d 8e 7b 7g 7g 7g 7g 7b 4f 0g 3g 8g 7b 3f 7e 7a 5c 7d 4c 0h 2b 5g 7b 5b 6b 5b 4e 6c 0c 4b 9b 8c 4c 7d 6c 5b 8a 4e 3g 3g
8c 7a 4c 7a 7b 7b 7b 6g 4c 0g 3g 8e 6d 4c 7b 7e 7a 6g 4c 0g 3c 7e 7b 7d 5a 3g 4c 3g 4c 0c 3d 5b 6c 5g 4c 4c 5c 6c 4c 5b
3g 5c 8c 7b 7a 7d 6c 4c 4c 0h 3e 7a 4c 8a 5f 3g 4c 4c 4c 0h 3c 7e 7b 7d 4f 5g 6c 3g 4c 1c 4b 5f 5g 6b 5b 4c 5g 5g 5g 5g
7b 6d 5c 7a 7d 6a 4e 3g 4c 0h 3g 8c 6c 5b 6a 6d 6d 6c 4c 1a 2b 5g 7a 5a 3g 4c 4f 3g 4c 1a 2b 8c 0c 7a 6c 5b 6c 5a 6b 5g
9e 7e 3e 7a 7e 5g 3e 3g 4c 0g 3g 8a 5g 5g 5g 5g 5g 5g 4f 1a 1g 5c 7d 5g 4c 5a 5c 3f 4e 0h 3g 8c 8c 5a 5g 6c 4c 7a 4f 5c
6c 5g 5b 6b 6c 5g 4f 3g 4c 1a 2e 5f 5b 6d 5f 4c 3g 3g 3a 0h 1d 4c 6d 7a 4f 5c 6c 5a 3c 0e 4c 7g 5b 6e 0c 5b 7b 4f 4e 2b
0a 2b 7b 4c 3e 5g 6d 3g 3g 1c 0a 1g 7a 3f 6a 5f 3e 3e 0e 0d 0d 1c 3f 3e 3f 3e 4f 6c 0g 0a 3c 7e 8c 9f 8c 0f 1e 0h 0g 0d
0d 1c 5a 7b 5b 4c 4f 3g 0h 0d 0d 0d 0g 0d 0e 0d 0d 0d 0d 0d 0d 0d 0d 0d 0d 0d 0g 0g 0d 0d 0d 1g 4f 4f 4c 8d 0f 0c 4c 2b
0d 0g 1c 2b 1e 1c 1c 1c 0d 0d 0d 1e 5c 6a 6a 6b 6a 5a 0g 0d 0c 1g 6c 5b 6a 4e 3c 5b 3c 1a 0c 0e 1c 1c 1c 5e 0c 1b 0c 5b
"""


def repaint() -> None:
    base = canvas_from_grid(BASE_PALETTE, BASE_GRID)
    base.save(paths.target("tiles", "tile4leftupcorner.png"))
    pieces = {
        "tile4leftupcorner": base,
        "tile4leftdowncorner": base.turn_ccw(),
        "tile4rightupcorner": base.mirror(),
        # across the anti-diagonal: (x, y) shows the base's (39 - y, 39 - x)
        "tile4rightdowncorner": base.turn_ccw().mirror(),
    }
    n = base.width
    for name, cv in pieces.items():
        holes = [[x, y] for x in range(n) for y in range(n) if cv.get(x, y) is None]
        print(name, cv.stats(), holes)

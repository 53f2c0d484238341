"""Paints the small brown brick tile draw_tile5 with its three turns, and
the small brick corner piece draw_tile5leftupcorner with its three copies.

Both bases are drawn cell by cell as keyed grids (below) and saved; the
copies have no PNG of their own: the manifest derives each from its base
(`from`/`op`). They are made here from the base canvas only to print them:
- tile5right / tile5down / tile5left: the tile turned a quarter clockwise,
  a half, a quarter anticlockwise;
- tile5leftdowncorner: the corner turned a quarter anticlockwise,
  tile5rightupcorner: mirrored left to right,
  tile5rightdowncorner: mirrored across the anti-diagonal.

Run: cd tools && /usr/bin/python3 -m art paint_tile5
"""
from __future__ import annotations


from ..kit.keyed_grid import canvas_from_grid
from ..kit import paths


TILE_PALETTE = {
    "0a": 0x0422, "0b": 0x0442, "0c": 0x0443, "0d": 0x0843, "0e": 0x0844, "0f": 0x0864,
    "1a": 0x0865, "1b": 0x0c65, "1c": 0x0c85, "1d": 0x0c86, "1e": 0x10a6, "2a": 0x10a7,
    "2b": 0x10c8, "2c": 0x14c8, "2d": 0x14c9, "2e": 0x14e9, "3a": 0x18e9, "3b": 0x14ea,
    "3c": 0x18ea, "3d": 0x14eb, "3e": 0x190a, "4a": 0x190b, "4b": 0x1d0b, "4c": 0x190c,
    "4d": 0x1d2b, "4e": 0x1d2c, "5a": 0x212c, "5b": 0x192d, "5c": 0x1d2d, "5d": 0x192e,
    "5e": 0x1d4d, "5f": 0x214d, "6a": 0x1d4e, "6b": 0x214e, "6c": 0x1d4f, "6d": 0x214f,
    "6e": 0x216e, "7a": 0x216f, "7b": 0x256f, "7c": 0x1d70, "7d": 0x2170, "7e": 0x2171,
    "8a": 0x2190, "8b": 0x2590, "8c": 0x2191, "8d": 0x2591, "8e": 0x25b1, "9a": 0x25b2,
    "9b": 0x25b3, "9c": 0x25b4, "9d": 0x25d4, "9e": 0x25d5,
}
TILE_GRID = """
0e 9e 9d 9d 6a 0a 4a 8d 6b 5c 5a 9a 2e 0a 0a 7e 6d 9a 2d 0c
4c 9d 6b 7a 6e 1c 9b 7a 7d 5f 5f 6b 4e 2a 2c 9d 7d 5f 5f 3b
9a 7a 8d 8d 4b 1d 9c 5f 8b 7d 8b 7a 4e 4d 2c 9e 8d 7b 5c 2b
4e 4e 5f 7a 4b 1d 6b 5c 4b 6b 6b 7a 3e 3c 1d 8d 6e 3c 4d 2a
0b 2a 2a 2a 2a 0c 1a 3c 2e 2a 2a 2a 1e 0a 0a 1d 2a 2a 2a 0b
7d 7c 6a 7d 7a 6a 2b 0a 2e 7a 6a 2c 0a 4c 7d 7d 6a 6c 1e 0c
9a 9a 8d 7a 6b 4e 4e 2a 8c 7a 6b 7d 2a 9d 6b 5e 6b 5f 5f 2c
8e 6e 7a 7a 6b 4e 4a 1e 7a 8d 7a 4e 2a 7a 7a 7a 6e 6b 5a 2c
5e 5e 4e 6b 4b 3e 3e 1d 7a 6b 4e 3c 1c 4b 7a 5f 5e 6e 3a 2a
3c 2d 2c 2a 2d 0f 0a 0a 1c 2a 2a 0f 0a 1c 2c 2c 2a 2a 0f 0a
6a 6a 0f 0d 6c 7a 6c 7a 6a 0d 0f 7d 7a 7a 6c 3c 6a 2e 1c 0c
9b 7d 3e 5b 7a 5f 8c 5f 7a 2d 6c 8c 6e 7a 5c 5c 8d 7a 4e 2b
9b 7a 4a 5d 6e 6e 5f 5f 5f 2e 6b 5f 4e 4d 5f 5f 4b 4a 3e 2a
4e 6b 2c 2e 4d 3c 4a 4e 5f 2a 3b 5e 6b 5f 5f 5f 4b 4a 5f 1e
2a 2a 0a 0a 2c 0f 2a 3c 2a 0a 0b 2a 2e 2e 2a 0f 2a 2a 0f 0f
0e 6a 7d 7d 7a 7a 5e 0c 0d 5c 5e 7a 7c 6a 6a 1c 0c 5c 6a 0c
6b 8c 6e 7a 8a 5f 5e 2b 5b 7a 6e 6b 6e 9a 5f 4e 3b 9b 8d 2b
5f 6b 3e 4b 7a 3e 4e 2d 4c 5f 5f 5f 5f 6b 5f 3e 3d 7a 4d 2a
6a 6b 5f 5f 4e 5f 3c 2c 2a 4d 4e 6b 4a 5f 4d 2e 2a 6b 4a 2a
0c 3b 2d 2e 2a 2a 1b 0a 0b 2a 3c 2e 2b 2a 2a 0e 0a 2a 2a 0b
"""

CORNER_PALETTE = {
    "0a": 0x0422, "0b": 0x0442, "0c": 0x0842, "0d": 0x0443, "0e": 0x0843, "0f": 0x0863,
    "0g": 0x0864, "1a": 0x0c64, "1b": 0x0865, "1c": 0x0c65, "1d": 0x0c84, "1e": 0x0c85,
    "1f": 0x0c86, "1g": 0x10a6, "2a": 0x10a7, "2b": 0x10a8, "2c": 0x10c7, "2d": 0x10c8,
    "2e": 0x14c8, "2f": 0x14c9, "3a": 0x14e9, "3b": 0x18e9, "3c": 0x14ea, "3d": 0x18ea,
    "3e": 0x190a, "3f": 0x210a, "3g": 0x190b, "4a": 0x1d0b, "4b": 0x190c, "4c": 0x1d2b,
    "4d": 0x192c, "4e": 0x1d2c, "4f": 0x212c, "5a": 0x1d2d, "5b": 0x1d2e, "5c": 0x1d4d,
    "5d": 0x214d, "5e": 0x1d4e, "5f": 0x214e, "5g": 0x1d4f, "6a": 0x214f, "6b": 0x216e,
    "6c": 0x1d6f, "6d": 0x216f, "6e": 0x1d70, "6f": 0x2170, "6g": 0x2570, "7a": 0x1d71,
    "7b": 0x2171, "7c": 0x258f, "7d": 0x2190, "7e": 0x2590, "7f": 0x2191, "8a": 0x2591,
    "8b": 0x2192, "8c": 0x29b0, "8d": 0x25b1, "8e": 0x25b2, "8f": 0x29b2, "8g": 0x2db2,
    "9a": 0x25b3, "9b": 0x25b4, "9c": 0x25d3, "9d": 0x25d4, "9e": 0x25d5, "9f": 0x31f3,
}
CORNER_GRID = """
0f 3c 5d 5d 6f 9d 2e 1e 5f 5a 7e 6d 9a 0g 3e 5d 5f 5d 6d 6d
6e 2d 5a 6g 8a 9e 2e 2a 4a 6d 7e 8e 8e 1f 5d 6d 6d 5f 8e 6b
9d 2a 4c 3d 6b 8a 1f 2a 4c 3d 4c 8a 5a 1f 3d 4c 6d 6d 4e 3g
9d 0b 2a 2a 2a 1f 0a 0a 1c 2a 2a 2a 0d 0a 0e 2a 2a 2a 2f 2f
5e 6b 4a 4a 1d 7f 9d 9b 9e 1e 1e 9c 5d 5f 5d 6f 6d 0g 0a 2a
0a 1e 1f 2b 6f 6f 3e 5f 7d 7d 8b 7f 6d 6d 5d 5f 5d 3e 0g 9a
3g 9a 9b 5f 4b 5b 5e 7d 5c 5a 7a 6f 6b 8e 5f 6d 6d 5d 1f 8e
8a 6d 5d 5a 3d 6e 5c 5e 3e 5c 7d 5f 3g 4e 6d 6d 4c 3d 1f 5a
5f 6f 7e 4a 3a 5e 7f 6b 6e 2a 0a 2f 2f 2f 2a 2a 2a 0e 0a 0d
5a 5d 6f 5f 2a 6d 6d 8a 8g 2f 3a 0d 0g 5e 5f 5c 0e 1b 6f 6d
4f 5d 7e 5f 2a 5e 5f 6d 4e 8d 6e 2a 6d 5f 5f 6d 3a 6f 7f 5d
8e 5f 6d 6d 2a 2e 6f 4e 3d 6c 7c 1a 5c 6d 7e 4e 3a 5e 5f 5d
3a 4e 4e 3e 1g 0a 2a 2a 2a 9d 6d 1g 7d 6b 4a 4c 3g 3a 5c 5d
0a 2a 4c 3d 0a 4b 9d 6d 4a 4d 6d 6d 8f 3d 2a 4d 9b 6e 5g 3c
0a 2e 2e 1f 0a 6f 5f 6d 6d 4d 5g 5a 5d 9f 9d 5g 6d 6f 6d 4e
7b 9d 9e 8a 1f 6f 5c 6d 5f 2e 3d 5a 5d 5d 3d 9e 5f 6d 6d 4a
6a 6f 8a 6b 2a 5e 5f 6b 5c 2a 5e 8a 4a 4a 2a 3f 5f 3g 5d 4e
8e 5d 6g 3d 2a 5g 5d 5f 6b 2a 3a 6d 3g 3g 2a 5e 4d 5f 5d 5d
2f 5d 5a 4c 2a 1g 5d 4f 3b 0g 1e 4e 3e 5d 0g 5e 8c 3a 3a 1f
0d 3c 2d 2a 0b 0d 2e 2e 2a 0a 0d 2d 2a 1g 0g 0d 2d 4c 0c 2c
"""


def repaint() -> None:
    tile = canvas_from_grid(TILE_PALETTE, TILE_GRID)
    corner = canvas_from_grid(CORNER_PALETTE, CORNER_GRID)
    tile.save(paths.target("tiles", "tile5.png"))
    corner.save(paths.target("tiles", "tile5leftupcorner.png"))
    tiles = {
        "tile5": tile,
        "tile5right": tile.turn_cw(),
        "tile5down": tile.turn_180(),
        "tile5left": tile.turn_ccw(),
        "tile5leftupcorner": corner,
        "tile5leftdowncorner": corner.turn_ccw(),
        "tile5rightupcorner": corner.mirror(),
        # across the anti-diagonal: (x, y) shows the base's (19 - y, 19 - x)
        "tile5rightdowncorner": corner.turn_ccw().mirror(),
    }
    for name, cv in tiles.items():
        print(name, cv.stats())

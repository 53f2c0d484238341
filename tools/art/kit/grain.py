"""A fixed grain for rock, moss and stone textures: hashed white noise and
smooth value noise, both in -1..1 and the same on every run."""
from __future__ import annotations

import math


def noise(x: int, y: int) -> float:
    """A fixed grain in -1..1."""
    h = (x * 374761393 + y * 668265263) & 0xffffffff
    h = ((h ^ (h >> 13)) * 1274126177) & 0xffffffff
    return ((h & 0xffff) / 0xffff) * 2 - 1


def smooth_noise(x: float, y: float, scale: float = 3.0) -> float:
    """Value noise at a grain of `scale` cells, in -1..1."""
    gx, gy = x / scale, y / scale
    x0, y0 = int(gx // 1), int(gy // 1)
    fx, fy = gx - x0, gy - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    n = lambda i, j: noise(i + 101, j + 57)
    top = n(x0, y0) * (1 - fx) + n(x0 + 1, y0) * fx
    bottom = n(x0, y0 + 1) * (1 - fx) + n(x0 + 1, y0 + 1) * fx
    return top * (1 - fy) + bottom * fy


def nearest_stone(stones, x: float, y: float):
    """Which of `stones` (centre x, centre y, x stretch, y stretch) lies
    nearest (x, y), and how much nearer than the next one."""
    ds = sorted((math.hypot((x - sx) / kx, (y - sy) / ky), i) for i, (sx, sy, kx, ky) in enumerate(stones))
    return ds[0][1], ds[1][0] - ds[0][0]

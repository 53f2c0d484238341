"""BGR555 colour arithmetic: the one place that splits, joins and measures
the console's 15-bit colours (red in bits 0-4, green 5-9, blue 10-14).

    from art.kit.bgr555 import c555, channels, luma
    r, g, b = channels(0x7fff)        # (31, 31, 31)
"""
from __future__ import annotations


def c555(r: int, g: int, b: int) -> int:
    """BGR555 colour from 5-bit channels."""
    assert 0 <= r < 32 and 0 <= g < 32 and 0 <= b < 32
    return r | (g << 5) | (b << 10)


def join(r: int, g: int, b: int) -> int:
    """c555 without the range check, for channels already known in range."""
    return r | (g << 5) | (b << 10)


def channels(c: int) -> tuple[int, int, int]:
    return c & 31, (c >> 5) & 31, (c >> 10) & 31


def red(c: int) -> int:
    return c & 31


def green(c: int) -> int:
    return (c >> 5) & 31


def blue(c: int) -> int:
    return (c >> 10) & 31


def expand5(v: int) -> int:
    return (v << 3) | (v >> 2)


def to_rgb(c: int) -> tuple[int, int, int]:
    r, g, b = channels(c)
    return expand5(r), expand5(g), expand5(b)


def from_rgb(r: int, g: int, b: int) -> int | None:
    """The BGR555 colour whose expansion is exactly (r, g, b), else None."""
    c = (r >> 3, g >> 3, b >> 3)
    if tuple(expand5(v) for v in c) != (r, g, b):
        return None
    return c555(*c)


def hexc(c: int) -> str:
    return f"0x{c:04x}"


def level(c: int) -> int:
    """A colour's level: its largest channel."""
    return max(channels(c))


def brightness(c: int) -> int:
    """The sum of a colour's three channels (0 to 93)."""
    return sum(channels(c))


def neutral(c: int) -> bool:
    """Whether a colour is a plain grey (its three channels equal)."""
    r, g, b = channels(c)
    return r == g == b


def grey(k: int) -> int:
    """The neutral grey of level k (0x0421 * k)."""
    return 0x0421 * k


def luma(c: int) -> float:
    """Perceived lightness of a colour, for ordering colours dark to light."""
    r, g, b = channels(c)
    return 0.30 * r + 0.59 * g + 0.11 * b


def luma_rgb(r: float, g: float, b: float) -> float:
    """luma of channel values, which may be floats (a painted target)."""
    return 0.30 * r + 0.59 * g + 0.11 * b


def distance(a: int, b: int) -> int:
    """Sum of the channel differences of two colours."""
    return abs((a & 31) - (b & 31)) + abs(((a >> 5) & 31) - ((b >> 5) & 31)) \
        + abs(((a >> 10) & 31) - ((b >> 10) & 31))


def chebyshev(a: int, b: int) -> int:
    """Largest channel difference of two colours."""
    return max(abs((a & 31) - (b & 31)), abs(((a >> 5) & 31) - ((b >> 5) & 31)),
               abs(((a >> 10) & 31) - ((b >> 10) & 31)))


def ramp(c0: int, c1: int, n: int) -> list[int]:
    """n colours from c0 to c1, channel by channel (rounded)."""
    a, b = channels(c0), channels(c1)
    out = []
    for i in range(n):
        t = i / (n - 1) if n > 1 else 0
        out.append(c555(*(round(a[k] + (b[k] - a[k]) * t) for k in range(3))))
    return out


def shade(c: int, d: int) -> int:
    """c with every channel moved by d, kept in 1..31 (never black)."""
    r, g, b = (max(0, min(31, v + d)) for v in channels(c))
    return c555(r, g, b) or c555(1, 1, 1)

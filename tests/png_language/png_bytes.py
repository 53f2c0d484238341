"""PNG files made byte by byte, for the cases of the PNG language: any
colour type, depth and interlacing, and chunks put together at will (a
wrong CRC, a chunk out of place, one the readers do not know). The
standard library only."""
from __future__ import annotations

import struct
import zlib

SIGNATURE = b"\x89PNG\r\n\x1a\n"

# Adam7's passes: (first column, first row, column step, row step).
ADAM7 = ((0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2))

# Samples a pixel has, by colour type.
SAMPLES = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunk(kind: bytes, data: bytes = b"", crc: int | None = None) -> bytes:
    """A chunk; `crc` replaces the right one."""
    right = zlib.crc32(kind + data)
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", right if crc is None else crc)


def ihdr(width: int, height: int, depth: int = 8, colour: int = 6, compression: int = 0, filtering: int = 0,
         interlace: int = 0) -> bytes:
    return chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour, compression, filtering, interlace))


def scanline(pixels: list, depth: int) -> bytes:
    """One row of pixels (tuples of samples) packed at `depth`, filter 0."""
    samples = [s for p in pixels for s in p]
    if depth == 16:
        return b"\0" + b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return b"\0" + bytes(samples)
    bits = "".join(format(s, f"0{depth}b") for s in samples)
    bits += "0" * (-len(bits) % 8)
    return b"\0" + bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8))


def raw_image(grid: list, depth: int, interlace: int = 0) -> bytes:
    """The filtered rows of `grid` (rows of sample tuples), before
    compression: the whole image, or Adam7's seven passes."""
    if not interlace:
        return b"".join(scanline(row, depth) for row in grid)
    out = b""
    for x0, y0, dx, dy in ADAM7:
        for y in range(y0, len(grid), dy):
            row = grid[y][x0::dx]
            if row:
                out += scanline(row, depth)
    return out


def png(grid: list, colour: int = 6, depth: int = 8, interlace: int = 0, before: bytes = b"",
        after: bytes = b"", data: bytes | None = None, idat_parts: int = 1, end: bytes | None = None) -> bytes:
    """A whole PNG of `grid`: `before` between IHDR and IDAT (PLTE, tRNS,
    anything), `after` between the image data and IEND, `data` the image
    data in place of the compressed rows, split over `idat_parts` IDAT
    chunks; `end` in place of IEND."""
    height, width = len(grid), len(grid[0])
    if data is None:
        data = zlib.compress(raw_image(grid, depth, interlace), 9)
    step = -(-len(data) // idat_parts) if data else 1
    idats = b"".join(chunk(b"IDAT", data[i:i + step]) for i in range(0, max(len(data), 1), step))
    return (SIGNATURE + ihdr(width, height, depth, colour, interlace=interlace) + before + idats + after +
            (chunk(b"IEND") if end is None else end))


def chunks(file: bytes) -> list:
    """The chunks of a PNG as (offset, length, kind), as far as they go."""
    out, pos = [], len(SIGNATURE)
    while pos + 8 <= len(file):
        length, kind = struct.unpack(">I4s", file[pos:pos + 8])
        out.append((pos, length, kind))
        pos += 12 + length
    return out


def mend_crcs(file: bytes) -> bytes:
    """The file with the CRC of every whole chunk made right."""
    out = bytearray(file)
    for pos, length, kind in chunks(file):
        if pos + 12 + length > len(file):
            break
        out[pos + 8 + length:pos + 12 + length] = struct.pack(">I", zlib.crc32(file[pos + 4:pos + 8 + length]))
    return bytes(out)

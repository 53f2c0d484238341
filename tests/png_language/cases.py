"""The PNG language's table of cases: small PNG files made for the purpose,
each showing one rule of docs/assets.md ("The PNG"), and what every reader
of picture PNGs (the converter, and the painting package through
tools/pngread) says of it. A refused case carries what each says after
"FILE" ("FILE: reason" or "FILE:x,y: reason"); an accepted one carries the
pixels each reads: a row a line, None for a transparent position, else
the BGR555 colour.

    python3 tests/png_language/cases.py DIR

writes every case into DIR (accept/NAME.png, refuse/NAME.png) with
refusals.txt beside them, to look at. tools/test_png_language.py runs the
readers over the table."""
from __future__ import annotations

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from png_bytes import chunk, ihdr, png, raw_image, SIGNATURE  # noqa: E402


def expand(c5: int) -> int:
    return (c5 << 3) | (c5 >> 2)


def rgb(c: int) -> tuple:
    return expand(c & 31), expand(c >> 5 & 31), expand(c >> 10 & 31)


def rgba(grid: list) -> list:
    return [[rgb(c) + (255,) if c is not None else (0, 0, 0, 0) for c in row] for row in grid]


_ = None
# The picture most cases store, in every form a PNG can hold it.
PICTURE = [[0x001f, 0x03e0, _, 0x7c00],
           [_, 0x0421, 0x7fff, 0x4210],
           [0x2d6b, _, _, 0x001f]]
OPAQUE = [[0x001f, 0x03e0, 0x7c00],
          [0x0421, 0x7fff, 0x4210]]
# Greys whose value is an expanded 5-bit one: 8, 132, 255.
GREYS = [[0x0421, _, 0x4210], [0x7fff, 0x4210, _]]
GREY_LEVEL = {0x0421: 8, 0x4210: 132, 0x7fff: 255}
# Nine by nine, so that Adam7's seven passes each hold pixels.
WIDE = [[_ if (x * 3 + y) % 7 == 0 else (x + 1) | (y + 1) << 5 | ((x * y) % 31 + 1) << 10 for x in range(9)]
        for y in range(9)]
# A palette's colours, after its entry 0 (transparent, by tRNS).
PALETTE = [0x0421, 0x001f, 0x03e0, 0x7c00, 0x7fff, 0x4210, 0x2d6b]
WIDE_IN_PALETTE = [[_ if (x + y) % 5 == 0 else PALETTE[(x * 2 + y) % len(PALETTE)] for x in range(9)]
                   for y in range(9)]


def plte(colours: list) -> bytes:
    return chunk(b"PLTE", b"".join(bytes(rgb(c)) for c in colours))


def trns(*alphas: int) -> bytes:
    return chunk(b"tRNS", bytes(alphas))


def grey_grid(grid: list, alpha: bool) -> list:
    return [[(GREY_LEVEL.get(c, 0),) + ((255 if c is not None else 0,) if alpha else ()) for c in row]
            for row in grid]


def widened(grid: list) -> list:
    return [[tuple(s * 257 for s in p) for p in row] for row in grid]


def with_key(grid: list, key: tuple) -> list:
    """RGB rows: the transparent positions in the colour `key`."""
    return [[rgb(c) if c is not None else key for c in row] for row in grid]


RGBA = rgba(PICTURE)
TEXT = chunk(b"tEXt", b"Comment\0made by hand")
IEND = chunk(b"IEND")


def good() -> bytes:
    return png(RGBA)


def compressed(grid: list, depth: int = 8) -> bytes:
    return zlib.compress(raw_image(grid, depth), 9)


def bad_crc(c: bytes) -> bytes:
    return c[:-1] + bytes([c[-1] ^ 1])


def replace_ihdr(file: bytes, new: bytes) -> bytes:
    return file[:8] + new + file[8 + 25:]


def with_pixel(grid: list, x: int, y: int, pixel: tuple) -> list:
    out = [list(row) for row in grid]
    out[y][x] = pixel
    return out


def palette_case(depth: int, grid: list, interlace: int = 0) -> tuple:
    """`grid` in a palette of `depth` bits whose entry 0 is transparent,
    its colours folded onto the entries there are: (file, pixels)."""
    colours = min(1 << depth, len(PALETTE) + 1)
    picture = [[c if c is None else PALETTE[PALETTE.index(c) % (colours - 1)] for c in row] for row in grid]
    cells = [[(0,) if c is None else (PALETTE.index(c) + 1,) for c in row] for row in picture]
    file = png(cells, colour=3, depth=depth, interlace=interlace,
               before=plte([0x0421] + PALETTE[:colours - 1]) + trns(0))
    return file, picture


def accepted() -> list:
    """(name, file, pixels) for every case each reader takes."""
    cases = [
        ("rgba-8", good(), PICTURE),
        ("rgba-16", png(widened(RGBA), depth=16), PICTURE),
        ("rgb-8", png([[rgb(c) for c in row] for row in OPAQUE], colour=2), OPAQUE),
        ("rgb-8-transparent-colour", png(with_key(PICTURE, (8, 16, 24)), colour=2,
                                         before=chunk(b"tRNS", struct.pack(">HHH", 8, 16, 24))), PICTURE),
        ("rgb-16-transparent-colour", png(widened(with_key(PICTURE, (8, 16, 24))), colour=2, depth=16,
                                          before=chunk(b"tRNS", struct.pack(">HHH", 8 * 257, 16 * 257, 24 * 257))),
         PICTURE),
        ("grey-8", png(grey_grid([[0x0421, 0x4210, 0x7fff]], False), colour=0), [[0x0421, 0x4210, 0x7fff]]),
        ("grey-alpha-8", png(grey_grid(GREYS, True), colour=4), GREYS),
        ("grey-alpha-16", png(widened(grey_grid(GREYS, True)), colour=4, depth=16), GREYS),
        ("grey-1-transparent-black", png([[(0,), (1,), (1,)], [(1,), (0,), (1,)]], colour=0, depth=1,
                                         before=chunk(b"tRNS", struct.pack(">H", 0))),
         [[_, 0x7fff, 0x7fff], [0x7fff, _, 0x7fff]]),
        ("grey-4-transparent-black", png([[(0,), (15,)]], colour=0, depth=4,
                                         before=chunk(b"tRNS", struct.pack(">H", 0))), [[_, 0x7fff]]),
        ("rgba-8-interlaced", png(rgba(WIDE), interlace=1), WIDE),
        ("rgb-8-interlaced-transparent-colour", png(with_key(WIDE, (8, 16, 24)), colour=2, interlace=1,
                                                    before=chunk(b"tRNS", struct.pack(">HHH", 8, 16, 24))), WIDE),
        ("image-data-in-many-chunks", png(RGBA, idat_parts=7), PICTURE),
        ("an-empty-image-data-chunk", png(RGBA, after=chunk(b"IDAT")), PICTURE),
        ("colour-space-chunks", png(RGBA, before=chunk(b"gAMA", struct.pack(">I", 100000)) + chunk(b"sRGB", b"\0")
                                    + chunk(b"cHRM", bytes(32)) + chunk(b"iCCP", b"profile\0\0not deflate")),
         PICTURE),
        ("text-and-time", png(RGBA, before=TEXT, after=TEXT + chunk(b"tIME", bytes([7, 234, 12, 13, 1, 2, 3]))),
         PICTURE),
        ("unknown-ancillary-chunks", png(RGBA, before=chunk(b"abCD", b"xx"), after=chunk(b"abCD", b"yy")), PICTURE),
        ("one-pixel", png([[rgb(0x4210) + (255,)]]), [[0x4210]]),
        ("transparent-only", png([[(0, 0, 0, 0)] * 3]), [[_, _, _]]),
    ]
    for depth in (1, 2, 4, 8):
        file, picture = palette_case(depth, PICTURE if depth > 1 else [[0x0421, _, 0x0421]])
        cases.append((f"palette-{depth}", file, picture))
    file, picture = palette_case(8, WIDE_IN_PALETTE, interlace=1)
    cases.append(("palette-8-interlaced", file, picture))
    return cases


def gibibytes_of_zeros(gib: int) -> bytes:
    """A whole zlib stream that inflates to `gib` GiB of zero bytes, its
    check right, in about a thousandth of that: the same flushed block of a
    MiB of zeros, over and over."""
    mib = 1 << 20
    deflate = zlib.compressobj(9)
    head = deflate.compress(bytes(mib)) + deflate.flush(zlib.Z_FULL_FLUSH)
    block = deflate.compress(bytes(mib)) + deflate.flush(zlib.Z_FULL_FLUSH)
    assert head[2:] == block   # a full flush starts every block afresh
    size = gib << 30
    return head[:2] + block * (size // mib) + b"\3\0" + struct.pack(">I", (size % 65521) << 16 | 1)


def large_chunks() -> list:
    """(name, file, pixels) for the cases whose ancillary chunks are far
    larger than anything a reader should hold or inflate: each reads as the
    same picture without them. Apart from accepted(), as each is megabytes."""
    xmp = b"XML:com.adobe.xmp\0\0\0\0\0"
    xmp += b"<x:xmpmeta>" + b" " * (8_000_001 - len(xmp) - 23) + b"</x:xmpmeta>"
    bomb = gibibytes_of_zeros(4)
    file, picture = palette_case(8, PICTURE)
    colours = file[33:file.index(b"IDAT") - 4]   # PLTE, then tRNS
    between = colours.index(b"tRNS") - 4
    return [
        ("xmp-text-of-8000001-bytes-between-palette-and-transparency",
         file[:33] + colours[:between] + chunk(b"iTXt", xmp) + colours[between:] + file[33 + len(colours):], picture),
        ("private-chunk-of-60-mb", png(RGBA, after=chunk(b"prVt", bytes(range(250)) * 240_000)), PICTURE),
        ("text-inflating-to-4-gib", png(RGBA, before=chunk(b"zTXt", b"Comment\0\0" + bomb)), PICTURE),
        ("profile-inflating-to-4-gib", png(RGBA, before=chunk(b"iCCP", b"profile\0\0" + bomb)), PICTURE),
    ]


def refused() -> list:
    """(name, file, what every reader says after "FILE") for every case
    each reader refuses."""
    file = good()
    idat = next(i for i in range(len(file)) if file[i:i + 4] == b"IDAT") - 4
    raw = raw_image(RGBA, 8)
    plain = png([[rgb(c) for c in row] for row in OPAQUE], colour=2)
    cells = [[(1,), (2,)]]
    return [
        # The file's form
        ("empty", b"", ": cannot read PNG: the file ends before its IEND chunk"),
        ("not-a-png", b"GIF89a" + bytes(40), ": cannot read PNG: Not a PNG file"),
        ("signature-only", SIGNATURE, ": cannot read PNG: the file ends before its IEND chunk"),
        ("image-data-first", SIGNATURE + chunk(b"IDAT", compressed(RGBA)) + file[8:], ": cannot read PNG: its first chunk is not IHDR"),
        ("text-before-the-header", SIGNATURE + TEXT + file[8:], ": cannot read PNG: its first chunk is not IHDR"),
        ("second-header-before-the-image-data", png(RGBA, before=ihdr(4, 3)), ": cannot read PNG: IHDR: out of place"),
        ("second-header-after-the-image-data", png(RGBA, after=ihdr(4, 3)), ": cannot decode PNG: IHDR: out of place"),
        ("unknown-critical-chunk-before-the-image-data", png(RGBA, before=chunk(b"ABCD", b"xx")), ": cannot read PNG: ABCD: unhandled critical chunk"),
        ("unknown-critical-chunk-after-the-image-data", png(RGBA, after=chunk(b"ABCD", b"xx")), ": cannot decode PNG: ABCD: unhandled critical chunk"),
        ("header-compression-255", replace_ihdr(file, ihdr(4, 3, compression=255)), ": cannot read PNG: invalid IHDR: Unknown compression method in IHDR"),
        ("header-filter-1", replace_ihdr(file, ihdr(4, 3, filtering=1)), ": cannot read PNG: invalid IHDR: Unknown filter method in IHDR"),
        ("header-interlace-2", replace_ihdr(file, ihdr(4, 3, interlace=2)), ": cannot read PNG: invalid IHDR: Unknown interlace method in IHDR"),
        ("header-width-0", replace_ihdr(file, ihdr(0, 3)), ": cannot read PNG: invalid IHDR: Image width is zero in IHDR"),
        ("header-depth-3", replace_ihdr(file, ihdr(4, 3, depth=3)), ": cannot read PNG: invalid IHDR: Invalid bit depth in IHDR"),
        ("header-colour-type-1", replace_ihdr(file, ihdr(4, 3, colour=1)), ": cannot read PNG: invalid IHDR: Invalid color type in IHDR"),
        ("header-palette-16-bit", png([[(1,), (2,)]], colour=3, depth=16, before=plte(PALETTE)), ": cannot read PNG: invalid IHDR: Invalid color type/bit depth combination in IHDR"),
        ("header-short", SIGNATURE + chunk(b"IHDR", bytes(12)) + file[33:], ": cannot read PNG: IHDR: invalid"),
        ("wider-than-4096", png([[rgb(0x7fff) + (255,)] * 4097]), ": cannot read PNG: invalid IHDR: Image width exceeds user limit in IHDR"),
        # CRCs
        ("header-bad-crc", replace_ihdr(file, bad_crc(ihdr(4, 3))), ": cannot read PNG: IHDR: CRC error"),
        ("image-data-bad-crc", file[:idat] + bad_crc(file[idat:-12]) + IEND, ": cannot decode PNG: IDAT: CRC error"),
        ("end-bad-crc", file[:-12] + bad_crc(IEND), ": cannot decode PNG: IEND: CRC error"),
        ("palette-bad-crc", png(cells, colour=3, before=bad_crc(plte(PALETTE))), ": cannot read PNG: PLTE: CRC error"),
        ("text-bad-crc-before-the-image-data", png(RGBA, before=bad_crc(TEXT)), ": cannot read PNG: tEXt: CRC error"),
        ("text-bad-crc-after-the-image-data", png(RGBA, after=bad_crc(TEXT)), ": cannot decode PNG: tEXt: CRC error"),
        ("unknown-ancillary-bad-crc", png(RGBA, before=bad_crc(chunk(b"abCD", b"xx"))), ": cannot read PNG: abCD: CRC error"),
        # Where the file ends
        ("no-end", file[:-12], ": cannot decode PNG: the file ends before its IEND chunk"),
        ("end-cut-short", file[:-6], ": cannot decode PNG: the file ends before its IEND chunk"),
        ("cut-two-bytes-short", file[:-2], ": cannot decode PNG: the file ends before its IEND chunk"),
        ("chunk-longer-than-the-file", png(RGBA, after=struct.pack(">I", 1000) + b"abCDxx"), ": cannot decode PNG: the file ends before its IEND chunk"),
        ("chunk-claims-2-gib", file[:33] + struct.pack(">I", 0x7fffffff) + b"eXIfMM", ": cannot read PNG: the file ends before its IEND chunk"),
        ("bytes-after-the-end", file + b"trailing bytes", ": cannot decode PNG: the file goes on after its IEND chunk"),
        ("a-second-png-after-the-end", file + file, ": cannot decode PNG: the file goes on after its IEND chunk"),
        # The image data
        ("half-the-rows", png(RGBA, data=zlib.compress(raw[:len(raw) // 2])), ": cannot decode PNG: Not enough image data"),
        ("no-image-data", png(RGBA, data=b""), ": cannot decode PNG: Not enough image data"),
        ("one-row-too-many", png(RGBA, data=zlib.compress(raw + raw[:17])), ": cannot decode PNG: IDAT: Too much image data"),
        ("a-byte-too-many", png(RGBA, data=zlib.compress(raw + b"\0")), ": cannot decode PNG: IDAT: Too much image data"),
        ("image-data-split-by-a-chunk", SIGNATURE + ihdr(4, 3) + chunk(b"IDAT", compressed(RGBA)[:20]) + TEXT + chunk(b"IDAT", compressed(RGBA)[20:])
         + IEND, ": cannot decode PNG: Not enough image data"),
        ("image-data-not-deflate", png(RGBA, data=b"\x78\x9c" + bytes(30)), ": cannot decode PNG: IDAT: invalid stored block lengths"),
        ("image-data-bad-check", png(RGBA, data=compressed(RGBA)[:-1] + bytes([compressed(RGBA)[-1] ^ 1])), ": cannot decode PNG: IDAT: incorrect data check"),
        ("unknown-filter-type", png(RGBA, data=zlib.compress(b"\5" + raw[1:])), ": cannot decode PNG: bad adaptive filter value"),
        ("palette-missing", png(cells, colour=3), ": cannot read PNG: IDAT: Missing PLTE before IDAT"),
        ("palette-after-the-image-data", png(cells, colour=3, after=plte(PALETTE)), ": cannot read PNG: IDAT: Missing PLTE before IDAT"),
        ("palette-index-past-the-palette", png([[(1,), (9,)]], colour=3, before=plte(PALETTE[:3])), ":1,0: palette index 9 is past the palette's 3 colours"),
        ("transparency-longer-than-the-palette", png(cells, colour=3, before=plte(PALETTE[:2]) + trns(0, 0, 0)), ": cannot read PNG: tRNS: invalid"),
        ("transparency-with-alpha", png(RGBA, before=trns(0, 0, 0, 0, 0, 0)), ": cannot read PNG: tRNS: invalid with alpha channel"),
        ("transparency-wrong-length", plain[:33] + chunk(b"tRNS", b"\0\0") + plain[33:], ": cannot read PNG: tRNS: invalid"),
        # The pixels
        ("alpha-126", png(with_pixel(RGBA, 2, 1, rgb(0x7fff) + (126,))), ":2,1: alpha 126 is neither 0 nor 255"),
        ("alpha-254", png(with_pixel(RGBA, 0, 2, rgb(0x2d6b) + (254,))), ":0,2: alpha 254 is neither 0 nor 255"),
        ("alpha-1-on-black", png(with_pixel(RGBA, 2, 0, (0, 0, 0, 1))), ":2,0: alpha 1 is neither 0 nor 255"),
        ("palette-alpha-128", png(cells, colour=3, before=plte(PALETTE) + trns(255, 128)), ":0,0: alpha 128 is neither 0 nor 255"),
        ("grey-alpha-200", png([[(132, 255), (132, 200)]], colour=4), ":1,0: alpha 200 is neither 0 nor 255"),
        ("no-bgr555-colour", png(with_pixel(RGBA, 3, 0, (1, 2, 3, 255))), ":3,0: RGB (1, 2, 3) is not an expanded BGR555 colour"),
        ("no-bgr555-grey", png([[(132,), (133,)]], colour=0), ":1,0: RGB (133, 133, 133) is not an expanded BGR555 colour"),
        ("opaque-black", png(with_pixel(RGBA, 1, 1, (0, 0, 0, 255))), ":1,1: opaque black is not a stored colour"),
        ("opaque-black-in-a-palette", png([[(1,), (0,)]], colour=3, before=plte([0x0000] + PALETTE[:1])), ":1,0: opaque black is not a stored colour"),
        ("opaque-black-grey-1", png([[(1,), (0,)]], colour=0, depth=1), ":1,0: opaque black is not a stored colour"),
        ("sample-16-not-widened", png(with_pixel(widened(RGBA), 1, 0, (0, 0xffff, 0x0100, 0xffff)), depth=16), ":1,0: 16-bit sample 0x0100 of B is no 8-bit value widened, so it maps onto no 5-bit channel"),
    ]


def main() -> int:
    if len(sys.argv) != 2:
        print("usage: cases.py DIR", file=sys.stderr)
        return 2
    out = sys.argv[1]
    for folder in ("accept", "refuse"):
        os.makedirs(os.path.join(out, folder), exist_ok=True)
    for name, file, _pixels in accepted() + large_chunks():
        with open(os.path.join(out, "accept", name + ".png"), "wb") as f:
            f.write(file)
    with open(os.path.join(out, "refusals.txt"), "w", encoding="utf-8") as table:
        for name, file, says in refused():
            with open(os.path.join(out, "refuse", name + ".png"), "wb") as f:
                f.write(file)
            table.write(f"{name}.png\t{says}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())

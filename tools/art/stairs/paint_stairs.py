"""Paints draw_stairs and its mirror draw_stairs2: a staircase in a wooden
frame seen from the side. A light top beam with a block at its left end, a
dark post on the left, a heavy bottom beam, a grey back wall, and four
golden steps, each an upright slab shaded in vertical bands, rising from
left to right.

The steps, outlines and telling rows are laid cell by cell; the wood and
the wall are textured from tones (grain along the beams and the post) and
fitted to exact colour counts. draw_stairs2 is the mirror image, its bottom
row shifted one column (x -> 58 - x).

Run: cd tools && /usr/bin/python3 -m art paint_stairs
"""
from __future__ import annotations


from ..kit.grain import noise, smooth_noise
from ..kit.bgr555 import channels
from ..kit.pixart import Canvas, span
from .stairs_kit import REGIONS, Painter, cells, pool, wood
from ..kit import paths


def frame(p: Painter, wall_new: dict) -> None:
    """The top-left block, the beams, the post and the right outline."""
    # the block at the top beam's left end
    p.row(1, 1, [0x0022, 0x0022, 0x0866, 0x0045, 0x0467, 0x0466, 0x0ca7, 0x0c87, 0x0023])
    p.row(1, 3, [0x1530, 0x21d3, 0x1970, 0x0d0e, 0x1570, 0x25d3, 0x21d3, 0x1970, 0x3215, 0x150b])
    free = [c for c in cells(REGIONS["block"]) if c[1] not in (1, 3)]
    lw = pool(wood, (8, 21), (5, 18), (2, 12))
    p.fill(free, lambda x, y: 0.5 * smooth_noise(x * 1.3, y * 2, 2) + 0.5 * noise(x, y) - 0.04 * y,
           {0x1970: 3, 0x112f: 5, 0x1971: 4, 0x1992: 3, 0x21d3: 1}, 36, lw, wall_new["block"], 2, seed=3,
           region=cells(REGIONS["block"]))
    # the top beam: outline, face, lower band and the shadow it casts
    outline = [0x0022] * 11 + [0x0023] * 8 + [0x0043] * 7 + [0x0044, 0x0042, 0x0024] * 2 + [0x0001, 0x0443]
    row3 = sorted(outline, key=lambda c: noise(c, 7))
    order = sorted(span(18, 51), key=lambda x: noise(x, 3))
    for x, c in zip(order, row3):
        p.put(x, 3, c)
    p.col(52, 4, [0x0886, 0x0886, 0x0465, 0x0886, 0x0465, 0x0886, 0x0465, 0x0465])
    face = cells(REGIONS["beam_face"])

    def face_tone(x, y):
        pale = 0.35 + 0.25 * noise(x, y * 3) if x <= 17 else 0
        streak = smooth_noise(x / 5.0, y * 1.5, 1.0)
        return 0.9 - 0.13 * (y - 4) + 0.35 * streak + 0.12 * noise(x, y) + pale
    p.fill(face, face_tone, {0x2216: 22, 0x1dd5: 17, 0x19b5: 16, 0x1594: 14, 0x1df6: 13}, 75,
           pool(wood, (9, 24), (5, 19), (1, 12)), wall_new["face"], 12, seed=5)
    band = cells(REGIONS["beam_band"])
    p.fill(band, lambda x, y: 0.4 * (11 - y) + smooth_noise(x / 4.0, y, 1.0) + 0.3 * noise(x, y),
           {0x0ceb: 11, 0x110c: 8, 0x0cec: 8, 0x0ced: 8, 0x10ec: 6}, 26,
           pool(wood, (10, 17), (5, 11), (2, 6)), wall_new["band"], 5, seed=7)
    p.put(50, 12, 0x08a9)
    p.put(51, 12, 0x0887)
    shadow = [(x, 12) for x in span(10, 49)]
    browns = pool(lambda c: channels(c)[0] >= channels(c)[1] >= channels(c)[2], (5, 13), (3, 10), (1, 8))
    p.fill(shadow, lambda x, y: smooth_noise(x / 3.0, 0, 1.0) + 0.5 * noise(x, 12),
           {0x0cca: 4, 0x10eb: 4, 0x110c: 4, 0x190a: 3, 0x10c8: 3}, 17, browns, wall_new["shadow"], 2,
           seed=9, region=[(50, 12), (51, 12)], must=(0x190b, 0x192b, 0x150c, 0x1909))
    # the post: dark wood with grain running down, its edge and foot
    post = cells(REGIONS["post"])

    def post_tone(x, y):
        return -abs(x - 4) * 0.12 + 0.6 * smooth_noise(x * 1.2, y / 6.0, 1.0) + 0.25 * noise(x, y)
    p.fill(post, post_tone, {0x0488: 40, 0x0489: 23, 0x0487: 23, 0x0467: 23, 0x0468: 14, 0x110c: 1},
           32, pool(wood, (4, 14), (2, 8), (0, 4)), wall_new["post"], 13, seed=11, must=(0x10e9, 0x0c85))
    p.col(10, 13, [0x150b, 0x1d0b, 0x190a, 0x150b, 0x214d, 0x10c8, 0x10c9, 0x0ca8, 0x10c8, 0x0ca8,
                   0x0ca7, 0x0ca8, 0x0c87, 0x0887, 0x0887, 0x0887, 0x0886, 0x0865, 0x0866, 0x0865,
                   0x0c65, 0x0045, 0x0045, 0x0465])
    p.row(1, 37, [0x0043, 0x0044, 0x0044, 0x0023, 0x0044, 0x0043, 0x0044, 0x0044, 0x0043, 0x0022])
    p.row(50, 13, [0x0023, 0x0001])
    p.row(50, 14, [0x0024, 0x0022])
    p.row(50, 15, [0x0022, 0x0001])


ROW49 = [0x0022, 0x0ca8, 0x10a7, 0x10c7, 0x0043, 0x0022, 0x0442, 0x0422, 0x0442,
         0x0865, 0x0ceb, 0x1df4, 0x2678, 0x2659, 0x15d4, 0x2258, 0x2679, 0x2192, 0x1e15,
         0x1dd2, 0x2a7a, 0x2a9a, 0x2a9a, 0x229a, 0x2abb, 0x2efd, 0x32fc, 0x2658,
         0x1971, 0x19b2, 0x156e, 0x1990, 0x1dd2, 0x2a79, 0x2add, 0x2edc, 0x2236,
         0x1df6, 0x2efc, 0x2edc, 0x2a9c, 0x269c, 0x2edc, 0x2adc, 0x2edd, 0x2efd, 0x2a78,
         0x1db1, 0x1db1, 0x0cc8]


def bottom_beam(p: Painter, new: dict) -> None:
    """The bottom beam: the row the steps stand on, the grained face, the
    underside darkening downwards, the end grain at the left and the ends."""
    p.row(2, 49, ROW49)
    p.col(51, 50, [0x0cea, 0x0cea, 0x08ca, 0x0cea, 0x0cea, 0x08a7, 0x0044, 0x0023, 0x0001])
    p.col(2, 50, [0x0ca8, 0x0c87, 0x0887, 0x0866, 0x0865, 0x0045, 0x0045, 0x0022, 0x0022, 0x0022])
    under = {56: [0x0489] * 12 + [0x0488] * 10 + [0x048a] * 8 + [0x08ce] + [0x048b] * 2 + [0x0469] * 2
             + [0x0468] * 3,
             57: [0x0067] * 15 + [0x0066] * 13 + [0x0068] * 3 + [0x0047] * 3 + [0x0466] * 2 + [0x0046] * 2,
             58: [0x0045] * 22 + [0x0044] * 8 + [0x0065] * 5 + [0x0024] * 3,
             59: [0x0023] * 13 + [0x0044] * 13 + [0x0022] * 3 + [0x0001] * 2 + [0x0043] * 4
             + [0x0842 if new["under_grey"] else 0x0021]}
    for y, cs in under.items():
        xs = list(span(13, 50 if y < 59 else 48))
        if y == 59:
            p.put(49, 59, 0x0022)
        assert len(cs) == len(xs), (y, len(cs), len(xs))
        for x, c in zip(sorted(xs, key=lambda x: noise(x, y * 7)), sorted(cs, key=lambda c: noise(c, y))):
            p.put(x, y, c)
    face = [(x, y) for y in span(50, 55) for x in span(3, 50)]
    knots = [(9, 52.5, 2.2), (30, 51.8, 1.8), (44, 53.2, 2.0)]

    def face_tone(x, y):
        t = 0.7 - 0.12 * (y - 50) + 0.35 * smooth_noise(x / 6.0, y * 1.4, 1.0) + 0.1 * noise(x, y)
        for kx, ky, kr in knots:
            d = ((x - kx) ** 2 / kr ** 2 + (y - ky) ** 2 / (kr * 0.5) ** 2) ** 0.5
            if d < 1.3:
                t -= 0.9 * (1.3 - d)
        return t
    p.fill(face, face_tone, {0x2216: 26, 0x1df6: 24, 0x19b5: 24, 0x1dd5: 20}, 68,
           pool(wood, (7, 23), (4, 18), (1, 12)), new["face"], 12, seed=15, must=(0x1d90,))
    end = [(x, y) for y in span(56, 59) for x in span(3, 12)]
    ends = pool(lambda c: channels(c)[0] > channels(c)[1] >= channels(c)[2], (2, 21), (1, 14), (0, 8))
    p.fill(end, lambda x, y: -0.25 * (y - 56) - 0.06 * abs(x - 7) + 0.3 * noise(x, y),
           {0x0045: 3, 0x0044: 3}, 30, ends, new["end"], 2, seed=13,
           region=[q for q in cells(REGIONS["bottom"]) if q not in end][:new["end_apart"]])


WALL_A = {0x2529: 57, 0x294a: 19, 0x2108: 42, 0x2d6b: 2, 0x1ce7: 12, 0x18c6: 8}
WALL_C = {0x2529: 72, 0x2108: 24, 0x294a: 19, 0x2d6b: 3}
ROW13 = [0x0cc7, 0x14a7, 0x10c8, 0x14c8, 0x14e9, 0x18e9, 0x190a, 0x1d09, 0x1d0a, 0x1d2a, 0x256b]


def wall_tone(x, y):
    t = 0.6 + 0.5 * smooth_noise(x / 2.5, y / 2.5, 1.0) + 0.15 * noise(x, y)
    if x <= 20 and y >= 24:
        t -= 0.8 + 0.1 * (y - 24)
    if x <= 17 and y >= 23:
        t -= 0.6
    return t


def wall(p: Painter) -> None:
    """The grey back wall: warm along its top, darker low on the left with
    a dark streak, plain greys elsewhere."""
    p.col(17, 23, [0x18c6, 0x14a5, 0x1084, 0x14a5, 0x1084, 0x14a5, 0x18c6, 0x18c6])
    # warm top row under the beam's shadow (one neutral grey among them)
    row13 = sorted(ROW13 * 2 + ROW13[:4], key=lambda c: noise(c, 13))
    xs = [x for x in span(11, 37) if x != 15]
    for x, c in zip(xs, row13):
        p.put(x, 13, c)
    p.put(15, 13, 0x2529)
    # warm greys: light under the beam, darker low on the left
    for x, c in zip([11, 12, 13, 15, 16, 18, 19], [0x2109, 0x2129, 0x294b, 0x2109, 0x2129, 0x2109, 0x294b]):
        p.put(x, 14, c)
    for x, c in zip([11, 12, 13, 14, 16, 18], [0x18c7, 0x1ce8, 0x1d08, 0x1ce8, 0x18c7, 0x1d08]):
        p.put(x, 31, c)
    p.put(12, 30, 0x1ce8)
    warm_c = [0x212a, 0x214b, 0x212b, 0x214a, 0x18e8, 0x1909, 0x1d2b, 0x252b, 0x1d29, 0x2109, 0x2129,
              0x294b, 0x1d08]
    spots = [(x, 14) for x in (20, 21, 22, 24, 25, 27, 28, 30, 31, 33, 35, 36)] + [(x, 15) for x in span(26, 34)] \
        + [(20, 31)]
    for i, (x, y) in enumerate(spots):
        p.put(x, y, warm_c[i % len(warm_c)])
    done = set(p.cv.px)
    a = [(x, y) for x in span(11, 19) for y in span(14, 31) if (x, y) not in done]
    # the darkest greys only where the streak is, low on the left
    p.fill(a, lambda x, y: wall_tone(x, y) - (3 if x <= 17 and y >= 23 else 0), WALL_A, 0, [], 0, 1)
    c_cells = [(x, y) for x, x1, y0, y1 in [(20, 20, 14, 31), (21, 29, 14, 23), (30, 37, 14, 17)]
               for x in span(x, x1) for y in span(y0, y1) if (x, y) not in done]
    p.fill(c_cells, wall_tone, WALL_C, 0, [], 0, 1)


def column(p: Painter, x: int, y0: int, y1: int, main: int, subs: dict) -> None:
    for y in span(y0, y1):
        p.put(x, y, subs.get(y, main))


def steps(p: Painter) -> None:
    """Four upright slabs standing on the bottom beam, tops at rows 32, 24,
    18 and 13, each face in vertical bands."""
    # step 1
    p.row(11, 32, [0x10a6, 0x0cec, 0x154e, 0x154f, 0x154e, 0x154f, 0x154e, 0x154e, 0x110d, 0x110d])
    p.col(11, 33, [0x10c8, 0x04a9, 0x0488, 0x0488, 0x0044, 0x0022, 0x0023, 0x0022, 0x0043, 0x0023, 0x0022,
                   0x0043, 0x0022, 0x0023, 0x0022, 0x0043])
    column(p, 12, 33, 48, 0x110c, {**{y: 0x10ec for y in span(37, 42)}, 48: 0x0cec})
    column(p, 13, 33, 48, 0x269a, {})
    column(p, 14, 33, 48, 0x373f, {35: 0x331f})
    column(p, 15, 33, 48, 0x2f1f, {35: 0x331f, 38: 0x2aff, 44: 0x2aff, 42: 0x331f})
    column(p, 16, 33, 48, 0x26df, {})
    column(p, 17, 33, 48, 0x2f1f, {34: 0x2aff, 47: 0x2aff, 39: 0x331f, 45: 0x331f})
    column(p, 18, 33, 48, 0x26ff, {})
    column(p, 19, 33, 48, 0x1d92, {})
    column(p, 20, 33, 48, 0x1150, {})
    # step 2
    p.row(21, 24, [0x192b, 0x150b, 0x190b, 0x150b, 0x190b, 0x190b, 0x150b, 0x190b, 0x150b])
    p.row(21, 25, [0x150b, 0x2259, 0x269a, 0x2e9a, 0x229a, 0x2a9a, 0x267a, 0x225a, 0x1df6])
    column(p, 21, 26, 48, 0x110c, {26: 0x150c, 27: 0x150b, 28: 0x150c, 29: 0x150b, 30: 0x150c, 31: 0x150b})
    column(p, 22, 26, 48, 0x26bd, {})
    column(p, 23, 26, 48, 0x2aff, {})
    column(p, 24, 26, 48, 0x373f, {**{y: 0x333f for y in (27, 30, 33, 37, 41, 44)}, 35: 0x2aff, 46: 0x2f3f})
    column(p, 25, 26, 48, 0x2b3f, {29: 0x2f3f, 43: 0x2f3f, 36: 0x331f, 47: 0x331f})
    column(p, 26, 26, 48, 0x2f1f, {40: 0x331f, 30: 0x2aff, 44: 0x2b1f})
    column(p, 27, 26, 48, 0x2f1f, {40: 0x2aff, **{y: 0x2b1f for y in (46, 28, 33, 38, 43, 36)},
                                   **{y: 0x331f for y in (26, 31, 35, 42, 47)}})
    p.col(28, 26, [0x2f1f, 0x2eff, 0x2f1f, 0x331f, 0x2f1f, 0x26ff, 0x2f1f, 0x3b3f, 0x2f1f, 0x2b1f, 0x2f1f,
                   0x2f1f, 0x2eff, 0x2f1f, 0x22bf, 0x1a7f, 0x1a9f, 0x26ff, 0x3b1f, 0x2aff, 0x2b1f, 0x331f,
                   0x2f3f])
    column(p, 29, 26, 48, 0x2679, {31: 0x2659, 44: 0x2659, 48: 0x2659, 40: 0x1e39, 35: 0x1e39,
                                   27: 0x2299, 38: 0x2299, 42: 0x2259})
    # step 3
    p.row(30, 18, [0x110c, 0x110d, 0x112d, 0x110d, 0x110d, 0x112d, 0x110d, 0x110d, 0x154f])
    column(p, 30, 19, 48, 0x110c, {48: 0x10ec})
    column(p, 31, 19, 48, 0x2a9a, {y: 0x267a for y in (21, 26, 31, 36, 41, 47)})
    column(p, 32, 19, 48, 0x2aff, {})
    column(p, 33, 19, 48, 0x333f, {46: 0x331f, 22: 0x331f, 35: 0x331f, 28: 0x32ff, 42: 0x32ff, 25: 0x2f3f})
    column(p, 34, 19, 48, 0x333f, {31: 0x331f, 38: 0x32ff, 24: 0x2b1f, 44: 0x2b1f, 33: 0x2f3f, 47: 0x2f3f})
    column(p, 35, 19, 48, 0x2f1f, {})
    column(p, 36, 19, 48, 0x26df, {})
    column(p, 37, 19, 48, 0x2eff, {y: 0x2aff for y in (46, 20, 23, 27, 30, 34, 37, 41, 44)})
    column(p, 38, 19, 48, 0x19b3, {30: 0x1db3, 48: 0x19d3})
    # step 4
    p.row(38, 13, [0x1d2c, 0x154f, 0x1df3, 0x1df4, 0x1dd4, 0x19d4, 0x1df4, 0x19f4, 0x1df4, 0x1df4, 0x1991,
                   0x0887])
    column(p, 38, 14, 17, 0x1d4d, {})
    column(p, 39, 14, 48, 0x1994, {})
    column(p, 40, 14, 48, 0x375e, {})
    column(p, 41, 14, 48, 0x333f, {})
    column(p, 42, 14, 48, 0x32ff, {})
    column(p, 43, 14, 48, 0x2aff, {30: 0x2b1f, 22: 0x36ff})
    col44 = sorted(span(15, 48), key=lambda y: noise(44, y))
    column(p, 44, 14, 48, 0x3b3f, {14: 0x333f, **{y: 0x333f for y in [y for y in col44 if y != 40][:15]},
                                   [y for y in col44 if y != 40][15]: 0x2b5f})
    column(p, 45, 14, 48, 0x271f, {})
    column(p, 46, 14, 48, 0x2f1f, {40: 0x331f, 27: 0x3b1f})
    col47 = [0x333f] * 7 + [0x271f] * 2 + [0x2f1f] + [0x373f] * 6 + [0x2f3f] * 5 + [0x331f] * 4 \
        + [0x2b3f] * 4 + [0x335f] * 4
    ys = sorted([y for y in span(15, 48) if y != 40], key=lambda y: noise(47, y))
    column(p, 47, 14, 48, 0x333f, {40: 0x2aff, **dict(zip(ys, col47))})
    column(p, 48, 14, 48, 0x2258, {40: 0x1a18, 19: 0x2257, 26: 0x1e38, 33: 0x2237, 37: 0x2278, 44: 0x1e58})
    p.col(49, 14, [0x08ca, 0x0cca, 0x0886, 0x0cca, 0x08ca, 0x0886, 0x0cca, 0x08ca])
    column(p, 49, 22, 48, 0x0443, {})


# how many colours each textured region takes that no other region uses yet
NEW = {"block": 35, "face": 38, "band": 11, "shadow": 9, "post": 14, "end": 11, "face_bb": 8,
       "under_grey": 1, "keep": 2, "end_apart": 420}


def paint(new: dict = NEW) -> Canvas:
    cv = Canvas(60, 60)
    p = Painter(cv)
    steps(p)
    wall(p)
    # the cut-down steps repaint this area: some of its colours stay its own
    area = {(x, y) for y in span(13, 48) for x in span(20, 49)
            if not (x <= 29 and y >= 39) and not (30 <= x <= 37 and y >= 45)}
    own = sorted({cv.get(*q) for q in area} - {cv.get(*q) for q in cv.px if q not in area})
    p.keep_out = set(sorted(own, key=lambda c: noise(c, 5))[:new["keep"]])
    frame(p, new)
    bottom_beam(p, {"end": new["end"], "face": new["face_bb"], "under_grey": new["under_grey"], "end_apart": new["end_apart"],
                    "face_avoid": new.get("face_avoid", ())})
    pair_bottom_row(cv, BOTTOM_PAIRS)
    return cv


BOTTOM_PAIRS = 16   # pixels of row 59 that repeat their left neighbour's colour


def pair_bottom_row(cv: Canvas, want: int) -> None:
    """Reorders the underside's pixels in row 59 (columns 13-48) until
    `want` pixels of the row repeat the colour on their left; the row keeps
    its colours and counts."""
    def pairs():
        return sum(1 for x in span(3, 49) if cv.get(x, 59) is not None and cv.get(x, 59) == cv.get(x - 1, 59))
    cols = list(span(13, 48))
    while pairs() != want:
        have = pairs()
        best = None
        for i in cols:
            for j in cols:
                a, b = cv.get(i, 59), cv.get(j, 59)
                if i >= j or a == b:
                    continue
                cv.set(i, 59, b)
                cv.set(j, 59, a)
                gain = pairs() - have
                cv.set(i, 59, a)
                cv.set(j, 59, b)
                if (gain > 0) == (have < want) and gain != 0 and abs(have + gain - want) < abs(have - want):
                    best = (i, j)
                    break
            if best:
                break
        assert best, "row 59 cannot reach its pairs"
        i, j = best
        a, b = cv.get(i, 59), cv.get(j, 59)
        cv.set(i, 59, b)
        cv.set(j, 59, a)


def mirror(cv: Canvas) -> Canvas:
    """draw_stairs2: the mirror image; its bottom row lands one column
    further left (x -> 58 - x)."""
    out = Canvas(60, 60)
    for (x, y), c in cv.px.items():
        out.set((58 if y == 59 else 59) - x, y, c)
    return out


def repaint() -> None:
    cv = paint()
    cv.save(paths.target("stairs", "stairs.png"))
    mirror(cv).save(paths.target("stairs", "stairs2.png"))
    print(cv.stats())

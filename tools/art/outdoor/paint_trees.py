"""Paints the three tree pictures of assets/tree: the bright bushy tree, the
darker rounded tree and the large dead tree.

Each starts from its stated silhouette; the crowns are shaded as clumps of
leaves lit from the upper left, and fit_counts turns the shading into the
stated colours and counts.

    cd tools && /usr/bin/python3 -m art paint_trees
"""

from ..kit.bgr555 import luma
from ..kit.pixart import Canvas, clump_tone, hash01, parse_rows, pick_colours, rule, spread_counts, value_noise
from ..kit.solve import fit_counts
from ..kit import paths


TREE_ROWS = """5: 12..14 and 17..19; 6: 11..20; 7: 9..22; 8: 8..24; 9-10: 7..25; 11: 6..25;
12: 5..26; 13-14: 4..27; 15: 3..28; 16-18: 2..29; 19: 0..28; 20: 1..29; 21: 2..29;
22: 0..28; 23-24: -1..28; 25: 1..29; 26-27: 2..29; 28: 3..28; 29: 4..27; 30-31: 5..26;
32: 6..25; 33: 5..26; 34-36: 4..27; 37: 5..26; 38: 7..24; 39: 11..20"""

# The foot of the trunk seen from above: a brown oval (B) in a near-black
# ring (K), rows 34 to 38.
TREE_FOOT = {
    34: "..KBBK....",
    35: "KKBBBBBBKK",
    36: ".KKBBBBKK.",
    37: "...KBBK...",
    38: "....KK....",
}


def crown_clumps(top, bottom, left, right, r, seed):
    """Leaf clumps laid in staggered rows over a crown's bounding box."""
    out = []
    y, row = top + r * 0.6, 0
    while y < bottom + r:
        x = left + (r * 0.9 if row % 2 else 0)
        while x < right + r:
            jx = (hash01(int(x), int(y), seed) - 0.5) * r * 0.6
            jy = (hash01(int(y), int(x), seed + 1) - 0.5) * r * 0.6
            out.append((x + jx, y + jy, r * (0.85 + 0.3 * hash01(int(x), int(y), seed + 2))))
            x += r * 1.8
        y += r * 1.5
        row += 1
    return out


def tree() -> Canvas:
    shape = Canvas.from_runs(30, 40, parse_rows(TREE_ROWS))
    cv = Canvas(30, 40, left_column=True)
    crown = [p for p in shape.px if p[1] <= 33]
    clumps = crown_clumps(5, 33, -1, 29, 3.8, seed=3) + [(13, 6.5, 2.2), (18, 6.5, 2.2)]
    tones, top_light = {}, {}
    for x, y in crown:
        # Wobble the lookup so the leaf clumps get ragged, leafy edges.
        wx = x + (value_noise(x, y, 11, 1.7) - 0.5) * 2.4
        wy = y + (value_noise(x, y, 12, 1.7) - 0.5) * 2.4
        t, crease = clump_tone(wx, wy, clumps)
        lit = 1.0 - (y - 5) / 28.0 * 0.9 - abs(x - 11) / 40.0
        edge = 1.0 if any((x + dx, y + dy) not in shape.px for dx, dy in ((0, 1), (1, 0), (-1, 0))) and y > 22 else 0.0
        tone = 0.55 * t + 0.45 * lit - 0.7 * crease - 0.5 * edge + 0.12 * value_noise(x, y, 5, 2.5)
        tones[(x, y)] = tone
        top_light[(x, y)] = tone
    # The light yellow-green catches the tops of the upper leaves only.
    upper = {p: t for p, t in tones.items() if 6 <= p[1] <= 22}
    high = sorted(upper, key=lambda p: (-upper[p], p[1], p[0]))[:107]
    for p in high:
        cv.set(p[0], p[1], 0x1fcf)
        del tones[p]
    fit_counts(cv, tones, [(0x0061, 186), (0x0501, 241), (0x1247, 147)])
    # Ground shadow and the foot of the trunk.
    for x, y in shape.px:
        if y >= 34:
            cv.set(x, y, 0x0061)
    for y, row in TREE_FOOT.items():
        for i, ch in enumerate(row):
            if ch != ".":
                cv.set(11 + i, y, 0x0c65 if ch == "B" else 0x0421)
    return cv


TREE2_ROWS = """3: 12..18; 4: 10..20; 5: 8..22; 6-7: 7..23; 8-10: 6..24; 11: 6..25; 12: 5..26;
13-14: 4..27; 15-22: 3..28; 23-24: 4..27; 25: 5..26; 26: 6..25; 27: 7..24; 28: 8..23;
29: 9..22; 30: 12..19; 31-32: 13..19; 33: 10..22; 34: 7..25; 35: 6..26; 36: 7..25; 37: 10..22"""

# draw_tree2's palette by family, darkest first within each: the named
# colours with their counts, then the family's other colours, whose counts
# are spread below the named ones.
TREE2_TRUNK = [(0x012b, 20), (0x0086, 11)]
TREE2_SHADOW = [(0x0061, 46), (0x0020, 12), (0x0041, 6), (0x0040, 4)]
# Near-blacks of the crown: the rim ends of its rows and the hollow.
TREE2_CROWN_DARK = [(0x0020, 10), (0x0040, 8), (0x0421, 4), (0x0862, 3), (0x0060, 2), (0x0880, 2),
                    (0x0441, 2)]
TREE2_HIGHLIGHT = [(0x56c6, 6), (0x2686, 3), (0x4e85, 2), (0x52a6, 2), (0x4aa6, 2), (0x42a5, 2),
                   (0x5ae7, 2), (0x2a66, 2), (0x2e86, 1), (0x32a7, 1), (0x36a6, 1), (0x3ac7, 1),
                   (0x3e85, 1), (0x46c7, 1), (0x4ec7, 1), (0x52c7, 1), (0x5ee8, 1), (0x2245, 1),
                   (0x2a45, 1), (0x1e44, 1), (0x3ac6, 1)]
TREE2_GREYS = [0x4210, 0x4a52]          # two single grey pixels in row 8
TREE2_BLUEGREEN = [(0x1d21, 4), (0x1101, 2), (0x14e1, 2), (0x1d41, 1), (0x1502, 1), (0x1122, 1),
                   (0x1942, 2), (0x2162, 1), (0x1d62, 1), (0x1121, 1)]
TREE2_MID = [(0x09a5, 30), (0x0564, 22), (0x0984, 18), (0x0584, 13), (0x05a4, 6), (0x0d85, 5),
             (0x0963, 4), (0x09c5, 4), (0x0dc6, 3), (0x0d65, 2), (0x0de6, 1)]
TREE2_BODY = [(0x00a1, 293), (0x0523, 15), (0x0543, 14), (0x00a0, 10), (0x00c1, 6), (0x00e2, 5),
              (0x00c2, 4), (0x0502, 4), (0x04e2, 4), (0x0103, 3), (0x0122, 3), (0x00a2, 3),
              (0x0142, 2), (0x0503, 2), (0x04a3, 2), (0x04a1, 2), (0x0521, 2), (0x0121, 1),
              (0x04c3, 2)]


def tree2() -> Canvas:
    shape = Canvas.from_runs(30, 40, parse_rows(TREE2_ROWS))
    cv = Canvas(30, 40)
    crown = {p for p in shape.px if p[1] <= 30}
    # Trunk: olive between brown edges, the bottom row brown.
    for y in range(31, 36):
        run = [x for x in range(13, 20) if (x, y) in shape.px and not (y >= 34 and x in (13, 19))]
        for x in run:
            brown = y == 35 or (y <= 33 and x in (run[0], run[-1]))
            cv.set(x, y, 0x0086 if brown else 0x012b)
    # Ground shadow: a near-black rim around the oval.
    shadow = [p for p in shape.px if p[1] >= 33 and p not in cv.px]
    rim = [p for p in shadow if any((p[0] + dx, p[1] + dy) not in shape.px
                                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))]
    rim_tone = {p: hash01(*p, 7) for p in rim}
    rim = sorted(rim, key=lambda p: rim_tone[p])[:22]
    fit_counts(cv, {p: -abs(p[0] - 16) - (p[1] - 33) * 2 + hash01(*p, 8) for p in rim}, TREE2_SHADOW[1:])
    for p in shadow:
        if p not in cv.px:
            cv.set(p[0], p[1], 0x0061)
    # Crown: tones from leaf clumps lit from the upper left.
    clumps = crown_clumps(3, 30, 3, 28, 3.6, seed=21)
    tones, leaf = {}, {}
    for x, y in crown:
        wx = x + (value_noise(x, y, 31, 1.8) - 0.5) * 2.2
        wy = y + (value_noise(x, y, 32, 1.8) - 0.5) * 2.2
        t, crease = clump_tone(wx, wy, clumps)
        lit = 1.0 - (y - 3) / 27.0 - abs(x - 12) / 45.0
        tones[(x, y)] = 0.5 * t + 0.5 * lit - 0.6 * crease + 0.1 * value_noise(x, y, 33, 2.0)
        # The lit side of every clump, for the mid-green leaves.
        leaf[(x, y)] = 0.75 * t + 0.25 * lit - 0.8 * crease
    # Near-black rim at both ends of rows 15..26, and the hollow.
    dark = {}
    for y in range(15, 27):
        xs = [x for x, yy in crown if yy == y]
        dark[(min(xs), y)] = dark[(max(xs), y)] = 0.0
    for p in ((17, 22), (14, 23), (15, 23), (16, 23), (17, 23), (18, 23), (15, 24)):
        dark[p] = 0.0
    fit_counts(cv, {p: hash01(*p, 40) for p in dark}, TREE2_CROWN_DARK)
    rest = {p: t for p, t in tones.items() if p not in dark}
    # The band of pale highlights across the upper crown, two greys in row 8.
    band = sorted((p for p in rest if 7 <= p[1] <= 13), key=lambda p: -rest[p])[:36]
    greys = sorted((p for p in band if p[1] == 8), key=lambda p: -rest[p])[:2]
    for p, c in zip(greys, TREE2_GREYS):
        cv.set(p[0], p[1], c)
    fit_counts(cv, {p: rest[p] for p in band if p not in greys}, TREE2_HIGHLIGHT)
    for p in band:
        del rest[p]
    # Blue-green shading on the underside.
    under = sorted(rest, key=lambda p: rest[p] - (0.6 if p[1] >= 28 else 0))[:16]
    fit_counts(cv, {p: rest[p] for p in under}, TREE2_BLUEGREEN)
    for p in under:
        del rest[p]
    # Mid-green leaf clusters on the lit sides of the clumps, dark body below.
    lit = sorted(rest, key=lambda p: -leaf[p])[:108]
    fit_counts(cv, {p: leaf[p] for p in lit}, TREE2_MID)
    fit_counts(cv, {p: t for p, t in rest.items() if p not in lit}, TREE2_BODY)
    return cv


TREE3_ROWS = """2: 4..5; 3: 4..9; 4: 6..11; 5: 7..12; 6: 8..13; 7: 7..14; 8: 7..17; 9-10: 6..18;
11: 7..10 and 14..19; 12: 14..19 and 29..30; 13: 14..24 and 27..31 and 54..57;
14: 18..31 and 34..37 and 53..55; 15: 18..38 and 51..54; 16: 17..37 and 43..44 and 49..53;
17: 17..36 and 40..53; 18-19: 17..53; 20: 15..52; 21: 13..44 and 49..50; 22: 12..44;
23: 11..44; 24: 11..48; 25: 10..50; 26: 10..37 and 45..51; 27: 10..36; 28: 9..36;
29: 7..36 and 48; 30: 6..12 and 16..38; 31: 4..11 and 15..40; 32: 4..10 and 13..41;
33: 4..9 and 13..43; 34: 4..7 and 16..45; 35: 4..5 and 16..49; 36: 16..50; 37: 15..50;
38: 15..37 and 40..51; 39: 15..37 and 46..51; 40: 16..37 and 47..49; 41: 12 and 15..37;
42-44: 15..37; 45: 8 and 17..36; 46: 8 and 18..37; 47: 17..39; 48: 16..43; 49: 15..45;
50: 14..46; 51: 10..48; 52: 7..17 and 22..30 and 36..51; 53: 5..15 and 21..31 and 39..52;
54: 4..14 and 20..25 and 31..32 and 41..53; 55: 3..12 and 19..27 and 45..55;
56: 1..6 and 18..27 and 50..56; 57: 1..2 and 18..27 and 55..56"""

# draw_tree3's colour families (the same rules as its manifest figure).
TREE3_FAMILIES = {
    "dark green": "g > r",
    "near-black": "1 <= r <= 5 and g <= r and b <= 1",
    "dark brown": "6 <= r <= 9 and 1 <= g <= 6 and 4*g < 3*r and b <= 2",
    "mid brown": "10 <= r <= 14 and 3 <= g <= 9 and 4*g < 3*r and b <= 2",
    "olive": "6 <= r <= 10 and 5 <= g <= 8 and 4*g >= 3*r and b <= 2",
    "orange": "15 <= r <= 24 and 7 <= g <= 13 and b <= 2",
    "pink-brown": "9 <= r <= 18 and 3 <= g <= 10 and 3 <= b <= 7",
}
# Per family: pixels, colours, the named colours with their counts, and how
# many of the other colours hold one and two pixels; the rest of the other
# colours hold at least three and fewer than the family's named ones.
TREE3_PALETTE = {
    "near-black": (465, 21, [(0x0063, 72), (0x0021, 63), (0x0064, 41), (0x0085, 37), (0x0042, 35),
                             (0x0004, 28), (0x0084, 27), (0x0025, 24), (0x00a5, 24), (0x0001, 1),
                             (0x0023, 3)], 2, 1, 23),
    "dark brown": (344, 35, [(0x00a9, 36), (0x00a8, 28), (0x00a7, 27), (0x0026, 24), (0x0087, 22),
                             (0x0086, 14)], 7, 5, 21),
    "mid brown": (331, 42, [(0x00ce, 34), (0x00ca, 20), (0x00aa, 19), (0x04ce, 17), (0x00ec, 17)],
                  10, 6, 16),
    "olive": (129, 17, [(0x00a6, 22), (0x00e7, 15), (0x00c6, 13), (0x00c8, 13), (0x04e8, 12)], 4, 2, 11),
    "orange": (91, 27, [(0x050f, 10), (0x0532, 10), (0x0511, 10), (0x04ef, 10), (0x0510, 8),
                        (0x05b8, 1)], 10, 6, 7),
    "pink-brown": (90, 45, [(0x10ce, 7), (0x10ee, 5), (0x0cea, 4), (0x0cec, 4), (0x1932, 4),
                            (0x14ee, 4)], 24, 7, 3),
    "dark green": (7, 2, [(0x00a4, 4), (0x0081, 3)], 0, 0, 0),
}


def tree3_palette() -> dict:
    """{family: [(colour, pixels)]} meeting the families' stated counts."""
    used = {c for fam in TREE3_PALETTE.values() for c, _ in fam[2]}
    # It shares only 0x0086 with the leafy trees.
    used |= {c for c, _ in TREE2_TRUNK + TREE2_SHADOW + TREE2_CROWN_DARK + TREE2_HIGHLIGHT + TREE2_BLUEGREEN
             + TREE2_MID + TREE2_BODY} | set(TREE2_GREYS) | {0x0061, 0x0501, 0x1247, 0x1fcf, 0x0421, 0x0c65}
    brightest = luma(0x05b8)
    out = {}
    for fam, (pixels, colours, named, ones, twos, most) in TREE3_PALETTE.items():
        left = colours - len(named)
        rest = pixels - sum(n for _, n in named)
        counts = spread_counts(rest, left, hi=most, lo=3, fixed=[1] * ones + [2] * twos, seed=len(fam))
        ok, green = rule(TREE3_FAMILIES[fam]), rule(TREE3_FAMILIES["dark green"])
        if not left:
            out[fam] = named
            continue
        picks = pick_colours(lambda c: ok(c) and not green(c) and luma(c) < brightest, left, exclude=used)
        used |= set(picks)
        # Middle tones get the larger counts, the ends of the range the small.
        mean = sum(luma(k) for k in picks) / len(picks)
        picks.sort(key=lambda c: abs(luma(c) - mean))
        out[fam] = named + list(zip(picks, counts))
    return out


def tree3_region(x: int, y: int) -> str:
    if y <= 12 and x <= 19:
        return "upper-left limb"
    if y <= 14 and 25 <= x <= 37:
        return "crest"
    if 13 <= y <= 20 and x >= 39:
        return "upper-right limb"
    if 24 <= y <= 26 and x >= 45:
        return "mid-right limb"
    if 29 <= y <= 35 and x <= 12:
        return "left limb"
    if 33 <= y <= 40 and x >= 39:
        return "lower-right limb"
    if y <= 26:
        return "upper trunk"
    if y <= 46:
        return "lower trunk"
    if y <= 51:
        return "base"
    return "roots"


def tree3() -> Canvas:
    shape = Canvas.from_runs(60, 60, parse_rows(TREE3_ROWS))
    body = set(shape.px)
    runs = shape.row_runs()
    cv = Canvas(60, 60)
    # The detached specks, and the first and last pixel in walking order.
    specks = {(48, 29): 0x0023, (12, 41): 0x0081, (8, 45): 0x0081, (8, 46): 0x0081,
              (4, 2): 0x0021, (56, 57): 0x0063}
    inner_green = [(22, 24), (31, 33), (24, 42), (35, 49)]

    def across(x, y):
        """Where x lies across its run of the row, 0 at the left end."""
        for a, b in runs[y]:
            if a <= x <= b:
                return (x - a) / max(1, b - a)
        return 0.5

    tone, crack = {}, {}
    for x, y in body:
        reg = tree3_region(x, y)
        u = across(x, y)
        grain = value_noise(x * 1.3, y * 0.3, 51, 1.2)          # bark runs along the trunk
        shade = 0.25 + 0.55 * u - 0.25 * max(0.0, u - 0.85) / 0.15
        if reg in ("upper-left limb", "left limb"):
            shade -= 0.25
        if reg in ("upper-right limb", "mid-right limb", "lower-right limb"):
            shade += 0.2
        tone[(x, y)] = shade + 0.25 * (grain - 0.5) + 0.1 * x / 60
        crack[(x, y)] = 1 - abs(2 * value_noise(x * 1.1, y * 0.18, 52, 1.0) - 1)

    edge = [p for p in body if any((p[0] + dx, p[1] + dy) not in body
                                   for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))]
    fam = {p: "near-black" for p in specks}
    edge = [p for p in edge if p not in specks]
    for p in inner_green:
        fam[p] = "dark green"
    for p in specks:
        if specks[p] == 0x0081:
            fam[p] = "dark green"
    free = [p for p in body if p not in fam]

    def take(n, cands, score, name):
        for p in sorted(cands, key=score)[:n]:
            fam[p] = name

    # Near-black: most of the outline, the left limbs, cracks in the trunk.
    limbs = ("upper-left limb", "left limb", "roots")
    take(236 - sum(1 for p in specks if fam[p] == "near-black"), [p for p in edge if p in free],
         lambda p: tone[p] - (1.0 if tree3_region(*p) in limbs else 0), "near-black")
    free = [p for p in body if p not in fam]
    ul_inside = {(x, y) for x, y in free if tree3_region(x, y) == "upper-left limb" and y >= 6
                 and across(x, y) >= 0.55}
    left = [p for p in free if tree3_region(*p) in ("upper-left limb", "left limb") and p not in ul_inside
            and p not in edge]
    for p in left:
        fam[p] = "near-black"
    near = 465 - sum(1 for p in fam if fam[p] == "near-black")
    free = [p for p in body if p not in fam and p not in ul_inside and p not in edge]
    take(near, free, lambda p: -crack[p] - (0.5 if tree3_region(*p) == "roots" else 0), "near-black")
    free = [p for p in body if p not in fam]
    # Orange on the lit right-hand limbs and the right of the upper trunk.
    bonus = {"lower-right limb": 0.8, "mid-right limb": 0.6, "upper-right limb": 0.1}
    take(91, [p for p in free if tree3_region(*p) in bonus or (tree3_region(*p) == "upper trunk" and p[0] >= 34)],
         lambda p: -tone[p] - bonus.get(tree3_region(*p), 0.3), "orange")
    free = [p for p in body if p not in fam]
    # Salmon streaks down the trunk.
    streak = {p: value_noise(p[0] * 3.0, p[1] * 0.15, 53, 1.0) for p in free}
    take(90, [p for p in free if 16 <= p[0] <= 36 and (17 <= p[1] <= 22 or 27 <= p[1] <= 47)
              and p not in ul_inside], lambda p: -streak[p], "pink-brown")
    free = [p for p in body if p not in fam]
    # Olive patches over the upper trunk, single pixels lower down.
    patch = {p: value_noise(p[0], p[1], 54, 2.5) for p in free}
    take(86, [p for p in free if 13 <= p[1] <= 28 and p not in ul_inside], lambda p: -patch[p], "olive")
    free = [p for p in body if p not in fam]
    take(43, [p for p in free if p[1] >= 29], lambda p: hash01(*p, 55), "olive")
    free = [p for p in body if p not in fam]
    # Dark brown in the shade and inside the upper-left limb, mid brown lit.
    take(344, free, lambda p: tone[p] - (1.0 if p in ul_inside else 0), "dark brown")
    for p in body:
        fam.setdefault(p, "mid brown")

    palette = tree3_palette()
    for name, counts in palette.items():
        where = [p for p in body if fam[p] == name]
        fixed = {p: c for p, c in specks.items() if fam[p] == name}
        for p, c in fixed.items():
            cv.set(p[0], p[1], c)
        counts = [(c, n - sum(1 for q in fixed.values() if q == c)) for c, n in counts]
        fit_counts(cv, {p: tone[p] + 0.12 * hash01(*p, 56) for p in where if p not in fixed},
                   [cn for cn in counts if cn[1] > 0])
    return cv


def repaint() -> None:
    t = tree()
    t.save(paths.target("tree", "tree.png"))
    print("tree", t.stats())
    t2 = tree2()
    t2.save(paths.target("tree", "tree2.png"))
    print("tree2", t2.stats())
    t3 = tree3()
    t3.save(paths.target("tree", "tree3.png"))
    print("tree3", t3.stats(), t3.families(list(TREE3_FAMILIES.items())))

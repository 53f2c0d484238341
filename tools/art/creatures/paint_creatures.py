"""Paints the wandering creatures that have one picture each: the ooze, the
skeleton, the walking kobold wizard and the ghost (a subtract picture of
greys). Run: cd tools && /usr/bin/python3 -m art paint_creatures"""
from __future__ import annotations


from .creature_kit import boundary, diversify, fill_spans, preview, save
from ..kit.pixart import Canvas


# -- ooze: a blue slime drop with a see-through window in its face ---------
OOZE_BODY, OOZE_EDGE = 0x7800, 0x5000
OOZE_WINDOW = {(x, y) for x in (7, 8) for y in range(6, 10)}


def paint_ooze() -> Canvas:
    spans = {1: (9, 9), 2: (9, 10), 3: (7, 11), 4: (6, 12), 5: (5, 14), 6: (4, 15), 7: (4, 15),
             8: (3, 15), 9: (3, 15), 10: (3, 16), 11: (3, 16), 12: (3, 16), 13: (4, 16),
             14: (4, 16), 15: (4, 16), 16: (5, 15)}
    cv = Canvas(20, 20)
    fill_spans(cv, spans, OOZE_BODY)
    for p in OOZE_WINDOW:
        cv.set(*p, None)
    for p in boundary(cv, OOZE_WINDOW):
        cv.set(*p, OOZE_EDGE)
    # the shadowed upper right: a second rim inside the right edge, from the
    # top down until the rim holds 51 pixels
    edge = sum(1 for c in cv.px.values() if c == OOZE_EDGE)
    for y in range(2, 17):
        if edge == 51:
            break
        xs = [x for (x, yy), c in cv.px.items() if yy == y and c == OOZE_BODY]
        if xs:
            cv.set(max(xs), y, OOZE_EDGE)
            edge += 1
    # the eyes: two short strokes, darkest in their middle
    for y, c in zip(range(6, 10), (0x4800, 0x0c00, 0x0c00, 0x4800)):
        cv.set(5, y, c)
    for y, c in zip(range(6, 10), (0x5800, 0x1400, 0x1400, 0x5800)):
        cv.set(9, y, c)
    return cv


# -- skeleton: a skull-headed warrior with a blade and a golden shield -----
SKELETON = [
    "....................",
    "........vwWWWWu.....",
    "..AB...vwWWWWWut....",
    "..AB...vWkkWkkWu....",
    "..AB...vWkwWwkWu....",
    "..AB...vWWWkWWwt....",
    "..AB...vwWWWWwtt....",
    "..AB...uWqWqWqtt....",
    "..AE....tvwwvt.OYO..",
    "..AE..gxxgGgxxOYyYO.",
    "..ED.gGHxxGxxHOYyoO.",
    "..BED33gHdGdHgOyoyO.",
    "...333gGxxGxxgOYyoO.",
    "...33..hdHGHdh.OoO..",
    "...3...gxxGxxg..O...",
    "......hgGGGGGg..O...",
    "......gGhh..hGGgg...",
    "......gGGh..hhGGg...",
]
SKELETON_COLOURS = dict(
    W=0x7fff, w=0x6b5a, v=0x6739, u=0x5ef7, t=0x5ad6, k=0x0842, q=0x14a5,   # skull
    A=0x2d6b, B=0x294a, E=0x2529, D=0x18c6,                                   # blade
    G=0x39ce, g=0x3def, x=0x4631, h=0x2d6b, H=0x294a, d=0x2108,               # bones
    Y=0x0a5a, y=0x0e17, o=0x0db3, O=0x1190)                                   # shield
SKELETON_COLOURS["3"] = 0x000f                                                # the gloved hilt
SKELETON_EYES = [(9, 3), (10, 3), (12, 3), (13, 3), (9, 4), (13, 4), (11, 5)]


def paint_skeleton() -> Canvas:
    cv = Canvas(20, 20)
    cv.grid(0, 0, SKELETON, SKELETON_COLOURS)
    # many near shades, as if drawn with a soft brush
    diversify(cv, 69, 10, {0x39ce: 11}, set(SKELETON_EYES), group=3)
    return cv


# -- ghost: a wisp with a curled tip, drawn by subtracting the screen ------
# from its greys, so it takes the tint of the room it haunts
G_BODY, G_RIM = 0x739c, 0x7fff
GHOST_FEATURES = {
    # left eye: a dark core with soft corners
    (13, 7): 0x6f7b, (14, 7): 0x0842, (15, 7): 0x294a, (16, 7): 0x6f7b,
    (13, 12): 0x6f7b, (14, 12): 0x0842, (15, 12): 0x294a, (16, 12): 0x6f7b,
    **{(13, y): 0x3def for y in range(8, 12)}, **{(14, y): 0x0842 for y in range(8, 12)},
    **{(15, y): 0x0842 for y in range(8, 12)}, **{(16, y): 0x14a5 for y in range(8, 12)},
    # right eye, its upper right corner under the rim
    (19, 7): 0x0842, (20, 7): 0x35ad, (21, 7): 0x7bde,
    (19, 12): 0x0842, (20, 12): 0x35ad,
    **{(18, y): 0x18c6 for y in range(8, 12)}, **{(19, y): 0x0842 for y in range(8, 12)},
    **{(20, y): 0x0842 for y in range(8, 12)},
    (21, 8): 0x5294, (21, 9): 0x4e73, (21, 10): 0x4e73, (21, 11): 0x4e73,
    # a small round mouth
    (16, 15): 0x4e73, (17, 15): 0x14a5, (18, 15): 0x4e73,
    (16, 16): 0x14a5, (17, 16): 0x0842, (18, 16): 0x14a5,
    (16, 17): 0x4e73, (17, 17): 0x14a5, (18, 17): 0x4e73,
}


def paint_ghost() -> Canvas:
    spans = {1: (3, 7), 2: (3, 12), 3: (3, 15), 4: (4, 18), 5: (5, 20), 6: (7, 20), 7: (6, 22),
             **{y: (5, 23) for y in range(8, 18)}, 18: (6, 23), 19: (7, 22), 20: (9, 21), 21: (12, 16)}
    cv = Canvas(25, 25)
    fill_spans(cv, spans, G_BODY)
    for p in ((5, 2), (6, 2)):   # the curl of the tip, open to the screen
        cv.set(*p, None)
    for p in boundary(cv):       # a rim one pixel wide, the curl's included
        cv.set(*p, G_RIM)
    for p, k in GHOST_FEATURES.items():
        cv.set(*p, k)
    return cv


PICTURES = [
    ("ooze", "ooze1.png", "draw_ooze1", paint_ooze, False),
    ("skeleton", "skeleton1.png", "draw_skeleton1", paint_skeleton, False),
    ("ghost", "ghost1.png", "draw_ghost1", paint_ghost, True),
]


def repaint(preview_png: str | None = None) -> None:
    """`preview_png`: also lay the pictures out over the room colours there."""
    shown, ghosts = [], []
    for family, png, name, paint, subtract in PICTURES:
        cv = paint()
        print(name, cv.stats())
        save(family, png, name, cv)
        (ghosts if subtract else shown).append(cv)
    if preview_png:
        preview(shown, preview_png)
        if ghosts:
            preview(ghosts, preview_png.replace(".png", "_ghost.png"), subtract=True)

"""Mends the committed corner joint draw_housewallleftcorner2 in place by
swapping the colours of pairs of its cells, each pair within one band of
one part (post; block light rows 17..30 and shadow rows 31..38; beam light
and shadow, its dark left end x 29..32 apart from the rest), so every
count, named colour and palette figure of the picture stays as it is:

- where the lone beam draw_housewallsouth1, moved 2 columns right and 3
  rows up, meets the joint in the same colour: the joint's figures want
  14 of those 20 equal cells in the block and 6 in the beam;
- the shadow rows 31..37 of block and beam: each darker on average than
  the row above;
- the likeness bounds: the joint's own `alike` figures (its post, block and
  beam against other pictures) and the `alike` figures of other pictures
  that name the joint, read from the manifests.

Cells that the figures name one by one (the strips of rows 30, 36 and 37,
the strays, the post's shadow line, the extremes), the seam column 28 and
the dark left column 11 never move; the pixels the joint shares with its
own mirror stay 42. Of the swaps that help, the one nearest the painted
look (the painter's targets) goes first.

The steps are deterministic and stop once every bound holds, so a second
run over the mended PNG changes nothing.

Run after paint_wall_joint.py: /usr/bin/python3 tools/art/mend_wall_joint.py
"""
from __future__ import annotations

import os
import sys
from collections import Counter

sys.path.insert(0, os.path.dirname(__file__))
import paint_wall_joint as pj  # noqa: E402
from wall_kit import _turns, alike_best, boxes, game_picture, manifest_entry, save  # noqa: E402

JOINT = "draw_housewallleftcorner2"
TWIN = "draw_housewallrightcorner2"
SOUTH = "draw_housewallsouth1"
SOUTH_BY = (2, -3)              # the lone beam's best placement over the joint
IN_BLOCK = 14                   # of its 20 equal cells, so many in the block
MIRROR_SAME = 42


def group(p):
    """Cells that may trade colours: one band of one part."""
    x, y = p
    reg = pj.REG[p]
    if reg in ("ml", "ms"):
        return reg + ("end" if x <= 32 else "")
    return reg


MOVABLE = [p for p in pj.FREE if p[0] not in (11, 28)]
GROUPS: dict = {}
for p in MOVABLE:
    GROUPS.setdefault(group(p), []).append(p)


def look(a, p, c):
    return pj.d2(c, pj.TGT[p])


def mirror_same(a):
    return sum(1 for (x, y), c in a.items() if a.get((44 - x, y)) == c)


SOUTH_AT = {(x + SOUTH_BY[0], y + SOUTH_BY[1]): c for (x, y), c in game_picture(SOUTH).items()}


# the shadow rows 31..37 of block and beam, each darker on average than the
# one above (channel sums)
SHADOW_ROWS = {"block": [[(x, y) for x in range(11, 29)] for y in range(31, 38)],
               "beam": [[(x, y) for x in range(29, 45)] for y in range(31, 38)]}


def darkening_gap(a):
    """How far the shadow rows miss getting darker downwards."""
    gap = 0.0
    for rows in SHADOW_ROWS.values():
        means = []
        for row in rows:
            sums = [sum(pj.channels(a[p])) for p in row if p in a]
            means.append(sum(sums) / len(sums))
        gap += sum(max(0.0, lo - hi + 0.01) for hi, lo in zip(means, means[1:]))
    return gap


def south_split(a):
    eq = [p for p, c in a.items() if SOUTH_AT.get(p) == c]
    block = sum(1 for p in eq if pj.REG[p] in ("bl", "bs"))
    return block, len(eq) - block


# -- the likeness bounds ---------------------------------------------------------

def bounds():
    """(rectangle of the joint or None, rectangle of the other or None, other
    picture, limit, turns) for every alike figure that weighs the joint."""
    out = []
    _, e = manifest_entry(JOINT)
    for f in as_list(e["figures"].get("alike", [])):
        for n in f["with"]:
            if n not in (JOINT, TWIN):
                out.append((f.get("in"), None, n, f["max_equal"], f.get("turns", True)))
    for n in all_names():
        if n in (JOINT, TWIN):
            continue
        for f in as_list(manifest_entry(n)[1].get("figures", {}).get("alike", [])):
            if JOINT in f["with"] or TWIN in f["with"]:
                out.append((None, f.get("in"), n, f["max_equal"], f.get("turns", True)))
    return out


def as_list(v):
    return v if isinstance(v, list) else [v]


def all_names():
    manifest_entry(JOINT)
    from wall_kit import _ENTRIES
    return sorted(_ENTRIES)


PICS: dict = {}


def picture(n):
    if n not in PICS:
        PICS[n] = game_picture(n)
    return PICS[n]


BOUNDS = bounds()


def excess_of(a, b):
    """How far one bound is broken, and the joint's cells at the worst
    placement (seen from the joint: the same pairs of cells)."""
    mine_r, theirs_r, n, limit, turns = b
    other = picture(n)
    theirs = {p: other[p] for p in boxes(theirs_r, other)}
    mine = {p: a[p] for p in boxes(mine_r, a)}
    k, t, sh, cells = alike_best(mine, theirs, turns)
    return max(0, k - limit), cells


class Likeness:
    """The bounds' excesses, recounted only for pictures that hold one of
    the colours a swap moves."""

    def __init__(self, a):
        self.colours = {n: set(picture(n).values()) for n in {b[2] for b in BOUNDS}}
        self.val = [excess_of(a, b) for b in BOUNDS]

    def total(self):
        return sum(e for e, _ in self.val)

    def after(self, a, moved):
        return [excess_of(a, b) if self.colours[b[2]] & moved else v for b, v in zip(BOUNDS, self.val)]


# -- swaps -------------------------------------------------------------------------

def swap(a, p, q):
    a[p], a[q] = a[q], a[p]


def cost(a, p, q):
    """How far a swap of p and q takes both cells from their painted look."""
    cp, cq = a[p], a[q]
    return look(a, p, cq) + look(a, q, cp) - look(a, p, cp) - look(a, q, cq)


def allowed(a, p, q):
    cp, cq = a[p], a[q]
    return cp != cq and pj.ok(p, cq) and pj.ok(q, cp)


def best_swap(a, firsts, accept):
    """The cheapest allowed swap of a cell of `firsts` with a cell of its
    group that `accept(a)` takes once made (tried in order of cost)."""
    tries = []
    for p in firsts:
        for q in GROUPS[group(p)]:
            if q != p and allowed(a, p, q):
                tries.append((cost(a, p, q), p, q))
    tries.sort()
    for k, p, q in tries:
        swap(a, p, q)
        if accept(a, p, q):
            return p, q
        swap(a, p, q)
    return None


def mend(a):
    like = Likeness(a)
    mir0 = mirror_same(a)
    want_block = IN_BLOCK
    blk, beam = south_split(a)
    want_beam = blk + beam - want_block
    gap0 = darkening_gap(a)
    print("south split", blk, beam, "likeness excess", like.total(), file=sys.stderr)

    def keeps(a, p, q, blk_to, beam_to):
        if mirror_same(a) != mir0 or south_split(a) != (blk_to, beam_to) or darkening_gap(a) > gap0:
            return False
        new = like.after(a, {a[p], a[q]})
        if sum(e for e, _ in new) > like.total():
            return False
        like.val = new
        return True

    # the lone beam's equal cells move from the beam into the block
    while True:
        blk, beam = south_split(a)
        if blk >= want_block and beam <= want_beam:
            break
        if beam > want_beam:
            firsts = [p for p in MOVABLE if pj.REG[p] in ("ml", "ms") and a[p] == SOUTH_AT.get(p)]
            done = best_swap(a, firsts, lambda a, p, q: keeps(a, p, q, blk, beam - 1))
        else:
            firsts = [p for p in MOVABLE if pj.REG[p] in ("bl", "bs") and p in SOUTH_AT and a[p] != SOUTH_AT[p]]
            done = best_swap(a, firsts, lambda a, p, q: keeps(a, p, q, blk + 1, beam))
        if not done:
            raise SystemExit(f"no swap moves the lone beam's equal cells on ({blk} in the block)")
        print("swap", done, "south split", south_split(a), file=sys.stderr)

    # the shadow rows darken downwards
    while darkening_gap(a):
        gap = darkening_gap(a)
        split = south_split(a)
        firsts = [p for p in MOVABLE if pj.REG[p] in ("bs", "ms")]

        def darker(a, p, q):
            if darkening_gap(a) >= gap or mirror_same(a) != mir0 or south_split(a) != split:
                return False
            new = like.after(a, {a[p], a[q]})
            if sum(e for e, _ in new) > like.total():
                return False
            like.val = new
            return True

        done = best_swap(a, firsts, darker)
        if not done:
            raise SystemExit("no swap lets the shadow rows darken downwards")
        print("swap", done, "darkening gap", round(darkening_gap(a), 2), file=sys.stderr)

    # then every likeness bound
    while like.total():
        worst = max(range(len(BOUNDS)), key=lambda i: like.val[i][0])
        total = like.total()
        cells = [p for p in like.val[worst][1] if p in GROUPS.get(group(p), ()) and p in set(MOVABLE)]
        split = south_split(a)

        def lower(a, p, q):
            if mirror_same(a) != mir0 or south_split(a) != split or darkening_gap(a):
                return False
            new = like.after(a, {a[p], a[q]})
            if sum(e for e, _ in new) >= total:
                return False
            like.val = new
            return True

        done = best_swap(a, cells, lower)
        if not done:
            raise SystemExit(f"no swap lowers {BOUNDS[worst][2]}'s likeness")
        print("swap", done, "likeness excess", like.total(), file=sys.stderr)


def main():
    a = pj.load(pj.NAME)
    before = dict(a)
    mend(a)
    assert Counter(a.values()) == Counter(before.values())
    if a != before:
        save(pj.NAME, a)
    print("cells changed", sum(1 for p in a if a[p] != before[p]), file=sys.stderr)


if __name__ == "__main__":
    main()

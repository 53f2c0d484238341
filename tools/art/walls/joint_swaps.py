"""The corner joint painter's last step (paint_wall_joint.py): swaps of the
colours of pairs of cells, each pair within one band of one part (post;
block light rows 17..30 and shadow rows 31..38; beam light and shadow,
its dark left end x 29..32 apart from the rest), so every count, named
colour and palette figure of the picture stays as it is, until

- of the cells where the lone beam draw_housewallsouth1, moved 2 columns
  right and 3 rows up, meets the joint in the same colour, 14 lie in the
  block and the rest (6 of 20) in the beam;
- the shadow rows 31..37 of block and beam are each darker on average
  (channel sums) than the row above;
- every likeness bound holds: the joint's own `alike` figures (its post,
  block and beam against other pictures) and the `alike` figures of other
  pictures that name the joint, read from the manifests.

The cells the painter may move are given; the pixels the joint shares with
its own mirror keep their number. Of the swaps that help, the one nearest
the painted look (the painter's targets) goes first. Deterministic, and a
picture that already holds all of this is left as it is.
"""
from __future__ import annotations

import sys

from ..kit.bgr555 import channels
from .wall_kit import alike_best, boxes, game_picture, manifest_entry, picture_names

JOINT = "draw_housewallleftcorner2"
TWIN = "draw_housewallrightcorner2"
SOUTH = "draw_housewallsouth1"
SOUTH_BY = (2, -3)              # the lone beam's best placement over the joint
IN_BLOCK = 14                   # of its equal cells there, so many in the block
SHADOW_ROWS = {"block": [[(x, y) for x in range(11, 29)] for y in range(31, 38)],
               "beam": [[(x, y) for x in range(29, 45)] for y in range(31, 38)]}


def in_block(p):
    return p[0] <= 28 and p[1] >= 17


def in_beam(p):
    return p[0] >= 29


def mirror_same(a):
    return sum(1 for (x, y), c in a.items() if a.get((44 - x, y)) == c)


def darkening_gap(a):
    """How far the shadow rows miss getting darker downwards."""
    gap = 0.0
    for rows in SHADOW_ROWS.values():
        means = []
        for row in rows:
            sums = [sum(channels(a[p])) for p in row if p in a]
            means.append(sum(sums) / len(sums))
        gap += sum(max(0.0, lo - hi + 0.01) for hi, lo in zip(means, means[1:]))
    return gap


# -- the likeness bounds ---------------------------------------------------------

def as_list(v):
    return v if isinstance(v, list) else [v]


def bounds():
    """(rectangle of the joint or None, rectangle of the other or None, other
    picture, limit, turns) for every alike figure that weighs the joint."""
    out = []
    _, e = manifest_entry(JOINT)
    for f in as_list(e["figures"].get("alike", [])):
        for n in f["with"]:
            if n not in (JOINT, TWIN):
                out.append((f.get("in"), None, n, f["max_equal"], f.get("turns", True)))
    for n in picture_names():
        if n in (JOINT, TWIN):
            continue
        for f in as_list(manifest_entry(n)[1].get("figures", {}).get("alike", [])):
            if JOINT in f["with"] or TWIN in f["with"]:
                out.append((None, f.get("in"), n, f["max_equal"], f.get("turns", True)))
    return out


class Likeness:
    """How far each bound is broken, recounted after a swap only for the
    pictures that hold one of the colours it moves."""

    def __init__(self, a):
        self.bounds = bounds()
        self.pics = {n: game_picture(n) for n in {b[2] for b in self.bounds}}
        self.colours = {n: set(px.values()) for n, px in self.pics.items()}
        self.val = [self.excess(a, b) for b in self.bounds]

    def excess(self, a, b):
        """The excess of one bound, and the joint's cells at the worst
        placement (seen from the joint: the same pairs of cells)."""
        mine_r, theirs_r, n, limit, turns = b
        other = self.pics[n]
        theirs = {p: other[p] for p in boxes(theirs_r, other)}
        mine = {p: a[p] for p in boxes(mine_r, a)}
        k, _, _, cells = alike_best(mine, theirs, turns)
        return max(0, k - limit), cells

    def total(self):
        return sum(e for e, _ in self.val)

    def after(self, a, moved):
        return [self.excess(a, b) if self.colours[b[2]] & moved else v for b, v in zip(self.bounds, self.val)]


# -- swaps -------------------------------------------------------------------------

def mend(a: dict, movable, group, target: dict, ok, dist) -> None:
    """Swaps colours of cells of `movable` within their `group(p)` until the
    figures above hold; `ok(p, c)` says whether cell p may hold colour c,
    `dist(c, target[p])` how far a colour lies from a cell's look."""
    groups: dict = {}
    for p in movable:
        groups.setdefault(group(p), []).append(p)
    south_at = {(x + SOUTH_BY[0], y + SOUTH_BY[1]): c for (x, y), c in game_picture(SOUTH).items()}

    def south_split():
        eq = [p for p, c in a.items() if south_at.get(p) == c]
        blk = sum(1 for p in eq if in_block(p))
        return blk, sum(1 for p in eq if in_beam(p))

    def cost(p, q):
        cp, cq = a[p], a[q]
        return dist(cq, target[p]) + dist(cp, target[q]) - dist(cp, target[p]) - dist(cq, target[q])

    def best_swap(firsts, accept):
        """The cheapest swap of a cell of `firsts` with a cell of its group
        that `accept(p, q)` takes once made; None if there is none."""
        tries = []
        for p in firsts:
            for q in groups[group(p)]:
                if q != p and a[p] != a[q] and ok(p, a[q]) and ok(q, a[p]):
                    tries.append((cost(p, q), p, q))
        tries.sort()
        for _, p, q in tries:
            a[p], a[q] = a[q], a[p]
            if accept(p, q):
                return p, q
            a[p], a[q] = a[q], a[p]
        return None

    like = Likeness(a)
    mirror0 = mirror_same(a)

    def keeps(p, q, split, gap, likeness):
        """Whether a swap keeps the mirror count, moves the lone beam's
        equal cells to `split`, leaves the darkening gap at most `gap` and
        the likeness excess at most `likeness`."""
        if darkening_gap(a) > gap or south_split() != split or mirror_same(a) != mirror0:
            return False
        new = like.after(a, {a[p], a[q]})
        if sum(e for e, _ in new) > likeness:
            return False
        like.val = new
        return True

    blk, beam = south_split()
    want_beam = blk + beam - IN_BLOCK
    steps = []
    # the lone beam's equal cells move from the beam into the block
    while (blk, beam) != (IN_BLOCK, want_beam):
        gap = darkening_gap(a)
        if beam > want_beam:
            firsts = [p for p in movable if in_beam(p) and a[p] == south_at.get(p)]
            to = (blk, beam - 1)
        else:
            firsts = [p for p in movable if in_block(p) and p in south_at and a[p] != south_at[p]]
            to = (blk + 1, beam)
        done = best_swap(firsts, lambda p, q: keeps(p, q, to, gap, like.total()))
        if not done:
            raise SystemExit(f"no swap moves the lone beam's equal cells on ({blk} in the block)")
        steps.append(done)
        blk, beam = south_split()
    # the shadow rows darken downwards
    shadow = [p for p in movable if p[1] >= 31]
    while darkening_gap(a):
        gap = darkening_gap(a)
        done = best_swap(shadow, lambda p, q: keeps(p, q, (blk, beam), gap - 0.001, like.total()))
        if not done:
            raise SystemExit("no swap lets the shadow rows darken downwards")
        steps.append(done)
    # every likeness bound
    while like.total():
        worst = max(range(len(like.val)), key=lambda i: like.val[i][0])
        cells = [p for p in like.val[worst][1] if p in set(movable)]
        done = best_swap(cells, lambda p, q: keeps(p, q, (blk, beam), 0.0, like.total() - 1))
        if not done:
            raise SystemExit(f"no swap lowers the likeness to {like.bounds[worst][2]}")
        steps.append(done)
    print("joint swaps", steps, file=sys.stderr)

"""The corner house's last step: the front of room 20 (draw_house4) is cut
from it, and that front's eight colour groups must lead with the colours
the description names for them, in order:

    near-black     0x0c63, 0x0842, 0x0421, 0x0863
    dark grey      0x2108 and 0x2529 (tied), 0x14a5, 0x18c6
    mid grey       0x2d6b, 0x318c, 0x35ad, 0x39ce
    pale grey      0x56b5, 0x5294, 0x5ad6, 0x4631
    dark brown     0x0cc9, 0x10ea, 0x08a8, 0x0ca8
    greyish brown  0x216e, 0x256e, 0x1d4d, 0x214d
    timber brown   0x150c, 0x10eb, 0x194e, 0x110c
    light tan      0x2df3, 0x3214, 0x29d2, 0x29f3

The fit keeps the counts of the whole front but not which colour of a
group leads, so this step moves colours between the cells the front copies
and the cells it leaves out. Every change keeps a colour within its family
in all three pictures (this one's families, the front's groups, the turned
house's classes) and goes to the cells whose target colour it suits best;
the changes are one or two steps of a channel. What stays:

- the counts this picture states (its twenty commonest colours and the four
  after them, the darkest colours, the lightest grey) change only by
  swaps, a copied cell against a left-out one;
- every other colour keeps at least three pixels and at most 115, so the
  colours of one and two pixels, the colour total and the turned house's
  cover stay; 0x3def hands all but two pixels to 0x39ce, which held two;
- the front keeps its commonest colours' counts and every colour it shows;
  no other colour there passes 96;
- the named cells, the short near-black runs, the cells under the front's
  own upright and the example trades are left alone, and every colour
  figure of this picture over an area (its parts' main colours, the
  panes' greys) keeps its count.

0x29f3 comes in as 0x2e13 renamed (three pixels, one step of green away),
so the picture keeps its 281 colours.
"""
from __future__ import annotations

import functools
from collections import Counter

from ..kit.colour_rules import rule
from ..kit.bgr555 import channels
from ..kit.pixart import Canvas
from ..kit import paths

CAP_FRONT = 96          # the front's twelfth commonest colour holds 97
FEW, MANY = 3, 115      # a traded colour's pixels in this picture

LIGHT_TAN = [0x3634, 0x3615, 0x3213, 0x3234, 0x3614, 0x3a35, 0x3235, 0x3655, 0x31f3, 0x31f4, 0x3215, 0x3636]
TIMBER_FROM = [0x152d, 0x192d, 0x150d, 0x110c, 0x10ec, 0x190c, 0x14ec, 0x1d2d, 0x214e, 0x1d6f]
TIMBER_LEADS = [0x150c, 0x10eb, 0x194e, 0x110c]

# (kind, ...) in order; units are front positions (a copied cell counts once
# per position that shows it)
STEPS = [
    ("trade", [0x0421], 0x0842, 0x0422, 22),     # 0x0421 keeps its count: left-out 0x0422 turn 0x0421
    ("recolour", [0x0422], 0x0863, 20),
    ("all_but_two", 0x3def, 0x39ce),
    ("swap", [0x4a52], 0x4631, 14),
    ("recolour", [0x0ca8], 0x08a8, 29),
    ("swap", [0x0cc8], 0x0cc9, 34),
    ("swap", [0x10e9, 0x0ce9, 0x10c9], 0x10ea, 63),
    ("swap", [0x0444], 0x0424, 6),
    ("swap", [0x214d], 0x256e, 2),
    ("swap", [0x298f, 0x258f, 0x216d, 0x258e], 0x256e, 14),
    ("swap", [0x1d4d], 0x214c, 1),
    ("recolour", TIMBER_FROM, 0x194e, 80),
    ("spread", 0x110c, 74, 66, TIMBER_LEADS),
    ("spread", 0x10ec, 66, 66, TIMBER_LEADS),
    ("spread", 0x190c, 66, 66, TIMBER_LEADS),
    ("spread", 0x14ec, 66, 66, TIMBER_LEADS),
    ("rename", 0x2e13, 0x29f3),
    ("recolour", LIGHT_TAN, 0x29d2, 56),
    ("recolour", LIGHT_TAN, 0x29f3, 46),
    ("swap_to", [0x3635] + LIGHT_TAN, 0x2df3, 95),
    ("swap_to", [0x3635] + LIGHT_TAN, 0x3214, 80),
    ("swap", [0x3635], 0x3a35, 12),
]


def _families(name: str):
    rules = [(f["name"], rule(f["rule"])) for f in paths.stated("house", name)["families"]]

    @functools.lru_cache(maxsize=None)
    def of(c: int) -> str | None:
        return next((n for n, r in rules if r(c)), None)
    return of


def _areas(f: dict):
    if "areas" in f:
        return [tuple(a) for a in f["areas"]]
    if "in" in f:
        ins = f["in"] if isinstance(f["in"], list) else [f["in"]]
        return [(i["x"][0], i["x"][1], i["y"][0], i["y"][1]) for i in ins]
    if "x" in f:
        return [(f["x"][0], f["x"][1], f["y"][0], f["y"][1])]
    return None


class _Trades:
    def __init__(self, cv: Canvas, shown: Counter, own: Counter, target, protected: set, keep: set, front_keep: set):
        self.cv = cv
        self.cur = {p: c for p, c in cv.px.items() if c is not None}
        self.orig = dict(self.cur)
        self.shown = shown
        self.own = own
        self.target = target
        self.protected = protected
        self.keep = keep
        self.front_keep = front_keep
        fams = [_families(n) for n in ("draw_house3", "draw_house4", "draw_house5")]
        self.group = fams[1]
        self.sig = functools.lru_cache(maxsize=None)(lambda c: tuple(f(c) for f in fams))
        self.h3 = Counter(self.cur.values())
        self.h4 = Counter()
        for p, c in self.cur.items():
            self.h4[c] += shown.get(p, 0)
        self.touched = set()
        self.areas = []
        self.by_cell = {}
        figures = paths.stated("house", "draw_house3")
        for f in figures.get("colour_in", []) + figures.get("rule_counts", []):
            boxes = _areas(f)
            if boxes is None:
                continue
            pred = (lambda w: lambda c: c == w)(int(f["colour"], 16)) if "colour" in f else rule(f.get("rule") or f["where"])
            cells = {(x, y) for x0, x1, y0, y1 in boxes for y in range(y0, y1 + 1) for x in range(x0, x1 + 1)
                     if (x, y) in self.cur}
            n = sum(1 for p in cells if pred(self.cur[p]))
            lo, hi = f.get("min", f.get("at_least")), None
            if f.get("all") or "pixels" in f or "cells" in f:
                lo = hi = n
            area = [pred, lo, hi, n]
            for p in cells:
                self.by_cell.setdefault(p, []).append(area)

    def cost(self, p, c) -> float:
        t = self.target(*p) or channels(self.orig[p])
        r, g, b = channels(c)
        return (r - t[0]) ** 2 + (g - t[1]) ** 2 + (b - t[2]) ** 2

    def front(self, c: int) -> int:
        return self.h4[c] + self.own.get(c, 0)

    def can(self, p, new: int, pair: bool = False) -> bool:
        old = self.cur[p]
        if p in self.protected or p in self.touched or new == old or self.sig(new) != self.sig(old):
            return False
        if not pair and (old in self.keep or new in self.keep or self.h3[old] - 1 < FEW or self.h3[new] < FEW):
            return False
        m = self.shown.get(p, 0)
        if m and (self.h4[old] - m < 1 or self.h4[new] < 1 or old in self.front_keep or new in self.front_keep):
            return False
        for pred, lo, hi, n in self.by_cell.get(p, []):
            d = pred(new) - pred(old)
            if (lo is not None and n + d < lo) or (hi is not None and n + d > hi):
                return False
        return True

    def set(self, p, new: int) -> None:
        old = self.cur[p]
        for area in self.by_cell.get(p, []):
            area[3] += area[0](new) - area[0](old)
        m = self.shown.get(p, 0)
        self.h3[old] -= 1
        self.h3[new] += 1
        self.h4[old] -= m
        self.h4[new] += m
        self.cur[p] = new
        self.touched.add(p)
        self.cv.set(p[0], p[1], new)

    def copied(self, colours) -> list:
        return [p for p, c in self.cur.items() if c in colours and self.shown.get(p, 0) > 0]

    def recolour(self, srcs, dst, units):
        done = 0
        for p in sorted(self.copied(set(srcs)), key=lambda p: (self.cost(p, dst) - self.cost(p, self.cur[p]), p)):
            if done >= units:
                break
            w = self.shown[p]
            if done + w > units or self.front(dst) + w > CAP_FRONT or not self.can(p, dst):
                continue
            self.set(p, dst)
            done += w

    def trade(self, srcs, c, outc, units):
        """Copied cells of srcs take c; left-out cells of outc take what those
        held (c equal to outc: a swap that keeps every count here)."""
        done = 0
        for p in sorted(self.copied(set(srcs)), key=lambda p: (self.cost(p, c) - self.cost(p, self.cur[p]), p)):
            if done >= units:
                break
            w, old = self.shown[p], self.cur[p]
            if (done + w > units or self.front(c) + w > CAP_FRONT or not self.can(p, c, pair=True)
                    or self.h4[old] - w < 1):
                continue
            if c != outc and (self.h3[outc] - 1 < FEW or self.h3[c] + 1 > MANY):
                break
            outs = [q for q, v in self.cur.items() if v == outc and self.shown.get(q, 0) == 0
                    and self.can(q, old, pair=True)]
            if not outs:
                if c == outc:
                    continue
                break
            q = min(outs, key=lambda q: (self.cost(q, old) - self.cost(q, outc), q))
            self.set(p, c)
            self.set(q, old)
            done += w

    def spread(self, src, limit, cap, leads):
        """Copied cells of src take whichever colour of its family suits them,
        until src shows `limit` times, none of them shown more than `cap`
        times; the leading colours are not taken."""
        units = self.front(src) - limit
        if units <= 0:
            return
        dests = sorted(c for c, n in self.h3.items() if n and c not in leads and c != src
                       and self.sig(c) == self.sig(src))
        done = 0
        for p in sorted(self.copied({src}), key=lambda p: (min(self.cost(p, d) for d in dests)
                                                           - self.cost(p, src), p)):
            if done >= units:
                break
            w = self.shown[p]
            if done + w > units:
                continue
            ok = [d for d in dests if self.front(d) + w <= cap and self.can(p, d)]
            if ok:
                self.set(p, min(ok, key=lambda d: (self.cost(p, d), d)))
                done += w

    def all_but_two(self, src, dst):
        cells = sorted((p for p, c in self.cur.items() if c == src),
                       key=lambda p: (-(self.shown.get(p, 0) > 0), self.shown.get(p, 0),
                                      self.cost(p, dst) - self.cost(p, src), p))
        stay = [p for p in cells if self.shown.get(p, 0) == 1][:1]
        stay += [p for p in cells if p not in stay and self.shown.get(p, 0) == 0][:1]
        for p in cells:
            if p not in stay and p not in self.protected:
                self.set(p, dst)

    def rename(self, src, dst):
        for p in sorted(p for p, c in self.cur.items() if c == src):
            self.set(p, dst)

    def run(self, steps):
        for step in steps:
            kind, args = step[0], step[1:]
            if kind == "trade":
                self.trade(*args)
            elif kind == "swap":
                srcs, c, units = args
                self.trade(srcs, c, c, units)
            elif kind == "swap_to":
                srcs, c, want = args
                self.trade(srcs, c, c, want - self.front(c))
            else:
                getattr(self, kind)(*args)


def settle(cv: Canvas, shown: Counter, own: Counter, target, protected: set, keep: set, front_keep: set) -> None:
    """Applies STEPS to the painted corner house `cv` in place. `shown`: how
    many front positions copy each cell (the upright's own cells left out);
    `own`: the upright's colours and their cells; `target(x, y)`: the colour
    a cell was painted towards; `protected`: cells left alone; `keep`: colours
    whose count here is stated; `front_keep`: those whose count in the front
    is."""
    _Trades(cv, shown, own, target, protected, keep, front_keep).run(STEPS)

"""Paints a furniture picture from its class grid: each class letter stands
for a handful of neighbouring colours around the class's main colour, spread
over the class's cells by light (top left brighter) and a little noise so the
wood and stone keep a grain. Counts are exact: the main colour and any
colours pinned by count get exactly their pixels, the other colours of the
class share the rest, each less common than the main one."""
from __future__ import annotations

from collections import Counter

from ..kit.bgr555 import c555, channels, hexc, luma
from ..kit.pixart import Canvas, value_noise
from ..kit.solve import rank_assign, trade_counts
from ..kit import paths


def cells_by_class(rows: list[str], left_column: bool = False) -> dict[str, list[tuple[int, int]]]:
    """{letter: [(x, y), ...]} in frame coordinates (x = -1 for the first
    grid column when the picture has the extra left column)."""
    ox = -1 if left_column else 0
    out: dict[str, list[tuple[int, int]]] = {}
    for y, row in enumerate(rows):
        for i, ch in enumerate(row):
            if ch != ".":
                out.setdefault(ch, []).append((i + ox, y))
    return out


def _near_colours(c0: int, used: set, want: int, allow=None) -> list[int]:
    """`want` colours a step or two from c0 that nothing uses yet; a grey
    gets grey neighbours first, a tinted colour keeps its tint."""
    if want <= 0:
        return []
    r0, g0, b0 = channels(c0)
    neutral = r0 == g0 == b0
    moves = []
    for d in range(1, 8):
        for dr in range(-d, d + 1):
            for dg in range(-d, d + 1):
                for db in range(-d, d + 1):
                    if max(abs(dr), abs(dg), abs(db)) != d:
                        continue
                    spread = max(dr, dg, db) - min(dr, dg, db)
                    moves.append((d + spread * (1.5 if neutral else 0.6), dr, dg, db))
    moves.sort()
    out = []
    for _, dr, dg, db in moves:
        r, g, b = r0 + dr, g0 + dg, b0 + db
        if not (0 <= r <= 31 and 0 <= g <= 31 and 0 <= b <= 31):
            continue
        c = c555(r, g, b)
        if c == 0 or c in used or c in out or (allow and not allow(c)):
            continue
        out.append(c)
        if len(out) == want:
            break
    return out


def split_counts(total: int, n: int, below: int) -> list[int]:
    """total pixels over n colours, each at least 1 and less than `below`,
    a little uneven so the grain does not look ruled."""
    assert n * 1 <= total <= n * (below - 1), (total, n, below)
    counts = [1] * n
    left = total - n
    i = 0
    while left:
        room = below - 1 - counts[i % n]
        if room > 0:
            step = min(room, left, 1 + (i % 3 == 0))
            counts[i % n] += step
            left -= step
        i += 1
    return counts


class Painter:
    """Collects the colours of one picture class by class and paints them."""

    def __init__(self, rows: list[str], width: int, height: int, left_column: bool = False, seed: int = 1,
                 cap: int | None = None):
        self.rows = rows
        self.cv = Canvas(width, height, left_column)
        self.cells = cells_by_class(rows, left_column)
        self.used: set[int] = set()
        self.seed = seed
        self.cap = cap  # colours not pinned stay below this count
        self.free: dict[str, list[int]] = {}
        self.allow = None  # a test every made-up colour must pass  # per class, the colours whose counts are not pinned

    def tone(self, x: int, y: int) -> float:
        """Brighter towards the top left, with a soft grain."""
        return (-0.04 * y - 0.015 * x + 0.9 * value_noise(x, y * 0.5, self.seed, 3.0)
                + 0.3 * value_noise(x, y, self.seed + 7, 1.3))

    def reserve(self, colours) -> None:
        self.used.update(colours)

    def paint_class(self, letter: str, main: int, distinct: int, pinned: dict | None = None,
                    cells: list | None = None, extra: list[int] | None = None, tone=None,
                    counts: list[int] | None = None) -> None:
        """Paints the cells of `letter` (or the given cells) in `distinct`
        colours: `main` and the `pinned` colours with their counts (main's
        count may be pinned too), the others near `main` or from `extra`."""
        cells = list(self.cells.get(letter, []) if cells is None else cells)
        pinned = dict(pinned or {})
        n = len(cells)
        free = distinct - len(pinned) - (0 if main in pinned else 1)
        assert free >= 0, (letter, distinct, pinned)
        rest = n - sum(pinned.values())
        cap = self.cap or n + 1
        if main not in pinned:
            lo = max([v + 1 for v in pinned.values()] + [1])
            tie = 0  # when the class has more colours than strict counts allow, ties at the top
            for tie, top in [(t, v) for t in (0, 1) for v in range(lo, min(rest, cap - 1) + 1)]:
                left, below = rest - top, min(top + tie, cap)
                if (free == 0 and left == 0) or (free and free <= left <= free * (below - 1)):
                    break
            else:
                raise AssertionError((letter, "no count for the main colour", rest, free, cap))
            pinned[main] = top
            rest -= top
            below = min(top + tie, cap)
        else:
            below = min(pinned[main], cap)
        others = list(extra or [])
        self.used.update(pinned)
        self.used.update(others)
        others = [c for c in others if c not in pinned][:free]
        others += _near_colours(main, self.used, free - len(others), self.allow)
        assert len(others) == free, (letter, "ran out of near colours")
        self.used.update(others)
        if counts is None:
            counts = split_counts(rest, free, below) if free else []
        assert len(counts) == free and sum(counts) == rest, (letter, counts, free, rest)
        assert free or rest == 0, (letter, rest)
        plan = list(pinned.items()) + list(zip(others, counts))
        plan.sort(key=lambda cn: luma(cn[0]))
        self.free.setdefault(letter, []).extend(others)
        tone = tone or self.tone
        colours = [c for c, m in plan for _ in range(m)]
        assert len(colours) == n, (letter, len(colours), n)
        for p, c in rank_assign(cells, lambda p: tone(*p), colours, luma).items():
            self.cv.set(p[0], p[1], c)

    def tune(self, pred, target: int) -> int:
        """Trades the cells of two unpinned colours of one class, one keeping
        `pred` and one not, until `target` pixels keep it (or no trade helps);
        every colour count of the class survives as a count of some colour."""
        return trade_counts(self.cv.px, self.free.values(), pred, target)

    def pin_cell(self, x: int, y: int, c: int, keep: set | None = None) -> None:
        """Gives cell (x, y) colour c by swapping with a cell of the same
        class that holds c, so every count stays; `keep` cells never move."""
        have = self.cv.px[(x, y)]
        if have == c:
            return
        letter = self._letter(x, y)
        for q in self.cells[letter]:
            if self.cv.px[q] == c and (keep is None or q not in keep):
                self.cv.px[q] = have
                self.cv.px[(x, y)] = c
                return
        raise AssertionError(f"no cell of class {letter} holds {c:#06x}")

    def _letter(self, x: int, y: int) -> str:
        for letter, cells in self.cells.items():
            if (x, y) in cells:
                return letter
        raise KeyError((x, y))

    def set(self, x: int, y: int, c: int) -> None:
        self.cv.set(x, y, c)
        self.used.add(c)


def report(name: str, cv: Canvas) -> bool:
    """Prints where the canvas misses the size, colour count and commonest
    colours the furniture manifest states for `name`; True when none."""
    stated = paths.stated("furniture", name)
    stored, colours, commonest = stated.get("stored"), stated.get("colours"), stated.get("commonest")
    hist = Counter(cv.px.values())
    ok = True
    if stored is not None and len(cv.px) != stored:
        print(f"{name}: stored {len(cv.px)} want {stored}")
        ok = False
    if colours is not None and len(hist) != colours:
        print(f"{name}: colours {len(hist)} want {colours}")
        ok = False
    if commonest:
        have = sorted(hist.items(), key=lambda cn: (-cn[1], cn[0]))[:len(commonest)]
        want = [(int(c, 16), n) for c, n in commonest]
        if have != want:
            print(f"{name}: commonest {[(hexc(c), n) for c, n in have]} want {commonest}")
            ok = False
    return ok

"""What the fieldstone painter, its polish and its palette plan share: the
walls' size and joint colour, per-colour channel sums and tints, the stone
families, a stone's candidate shades and the pixel moves within them, the
cells a wall's figures state, and the 8 x 8 blocks that must not recur in
another stone picture (found, and broken by a swap of two shades).
"""

from ..kit import paths
from ..kit import pixart
from ..kit.bgr555 import brightness, channels, distance, join

W, H = 40, 70


JOINT = 0x0842


# a colour's (red, green, blue), and the colour of three channels
ch = channels
mk = join


def _tint(c):
    r, g, b = channels(c)
    return g - r, b - r


# each BGR555 colour's channel sum and tint (green less red, blue less
# red), looked up rather than split in the fits' inner loops
CSUM = tuple(brightness(c) for c in range(1 << 15))
CH = tuple(channels(c) for c in range(1 << 15))
TINT = tuple(_tint(c) for c in range(1 << 15))


def csum(c):
    return CSUM[c]


def _tile2():
    path = paths.source("tiles", "tile2.png")
    return set(pixart.Canvas.load(path).px.values()) if paths.present(path) else set()


# the mossy rock tile's colours: a wall may reach a little further for them
TILE2 = _tile2()


def family(gr, br):
    if br >= 3: return "blue"
    if br >= 0.5: return "teal" if br <= gr else "blue-grey"
    if br <= -1.2: return "olive"
    if abs(gr) <= 0.3 and abs(br) <= 0.45: return "grey"
    if gr >= 0.65: return "green"
    return "green-grey"


# where each family's tint sits, for stones whose body colour alone lies
# outside it
FAMILY_TINT = {"blue": (1.5, 3.6), "teal": (1.3, 0.9), "blue-grey": (0.4, 1.2), "olive": (1.0, -1.6),
               "grey": (0.0, 0.0), "green": (1.0, -0.3), "green-grey": (0.4, -0.6)}


# the summed difference of two colours' three channels
step = distance


def tint(c):
    return TINT[c]


def fam4(c):
    """The family by strongest channel: grey, green, bluish, or None."""
    r, g, b = ch(c)
    if r == g == b:
        return "grey"
    if g > r and g > b:
        return "green"
    if b > r and b >= g:
        return "bluish"
    return None


def warm_ok(c, spread):
    r, g, b = ch(c)
    return (r == g and g > b and g <= b + spread) or (r == g + 1 and g == b)


def candidates(row, avoid, strong=True, greys_only=False, warm_spread=2):
    light, dark = int(row["lightest"], 16), int(row["darkest"], 16)
    given = {int(c, 16) for c in row["commonest"]} | {light, dark} | {int(c, 16) for c in row.get("ramp", [])}
    bt = [tint(int(c, 16)) for c in row["commonest"]]
    T = (sum(t[0] for t in bt) / len(bt), sum(t[1] for t in bt) / len(bt))
    if family(*T) != row["family"]:
        f = FAMILY_TINT[row["family"]]
        T = ((T[0] + f[0]) / 2, (T[1] + f[1]) / 2)
        if family(*T) != row["family"]:
            T = f
    hi, lo = csum(light), csum(dark)
    out = set(given)
    if row.get("ramp"):
        return sorted(out, key=csum, reverse=True), T
    for r in range(1, 21):
        for g in range(2, 21):
            for b in range(1, 21):
                c = mk(r, g, b)
                sm = r + g + b
                if not (lo < sm < hi) or c in avoid or c == JOINT:
                    continue
                if greys_only and not r == g == b:
                    continue
                if not (fam4(c) or warm_ok(c, warm_spread)):
                    continue
                if not strong and max(r, g, b) - min(r, g, b) >= 3:
                    continue
                reach = 2.0 if c in TILE2 else 1.2
                if abs(g - r - T[0]) <= reach and abs(b - r - T[1]) <= reach:
                    out.add(c)
    return sorted(out, key=csum, reverse=True), T


# the steps in light propose_pair draws from
_PAIR_STEPS = (-2, -1, -1, 0, 1, 1, 2)


def propose_pair(rng, free, val, bysum, cand):
    """One pixel to a near shade, or two pixels moved opposite ways so the
    stone's mean stays put, or two pixels swapping colours."""
    # _randbelow(n) is what randrange(n) and choice() draw
    below = rng._randbelow
    n = len(free)
    p = free[below(n)]
    old = val[p]
    k = rng.random()
    if k < 0.15:
        q = free[below(n)]
        if q == p or val[q] == old:
            return None
        return [(p, val[q]), (q, old)]
    if k < 0.85:
        opts = bysum.get(CSUM[old] + _PAIR_STEPS[below(7)])
        if not opts:
            return None
        c = opts[below(len(opts))]
    else:
        c = cand[below(len(cand))]
    if c == old:
        return None
    if rng.random() < 0.5:
        return [(p, c)]
    q = free[below(n)]
    if q == p:
        return None
    opts = bysum.get(CSUM[val[q]] - (CSUM[c] - CSUM[old]))
    if not opts:
        return None
    return [(p, c), (q, opts[below(len(opts))])]


def cliff_face_tints():
    out = set()
    for png in ("cliff3.png", "cliff4.png"):
        cv = pixart.Canvas.load(paths.source("cliff", png), left_column=True)
        out |= {c for c in cv.px.values() if len(set(ch(c))) > 1}
    return out


def forced_shades(row, n):
    """The stone's colours light to dark when its stated commonest colours,
    lightest and darkest shade already make up all its pixels."""
    body = [int(c, 16) for c in row["commonest"]]
    light, dark = int(row["lightest"], 16), int(row["darkest"], 16)
    out = body * row["count"] + [c for c in (light, dark) if c not in body]
    if len(out) != n:
        return None
    return sorted(out, key=csum, reverse=True)


def stated_cells(figs):
    """The cells whose colours the wall's figures name: whole rows, short
    strips and single cells."""
    out = {}
    for st in figs.get("strips", []):
        x, y = st["at"]
        for i, c in enumerate(st["colours"]):
            out[(x + i, y)] = int(c, 16)
    for c in figs.get("cells", []):
        out[tuple(c["at"])] = int(c["colour"], 16)
    return out


class Grid:
    """Pixel rows read as val[(x, y)]."""

    def __init__(self, rows):
        self.rows = rows

    def __getitem__(self, p):
        return self.rows[p[1]][p[0]]


# -- 8 x 8 blocks that must not recur elsewhere -------------------------------------

def pattern(get, x0, y0, n=8, t=0):
    names, key = {}, []
    for i in range(n * n):
        u, v = i % n, i // n
        for _ in range(t % 4):
            u, v = n - 1 - v, u
        if t >= 4:
            u = n - 1 - u
        c = get(x0 + u, y0 + v)
        if c is None:
            return None, 0
        key.append(names.setdefault(c, len(names)))
    return tuple(key), len(names)


def other_blocks(names):
    """The patterns of every 8 x 8 block of three or more colours in the
    named pictures, as they stand."""
    out = set()
    where = {}
    for fam in paths.families():
        for e in paths.manifest(fam)["pictures"]:
            if e["name"] in names and e.get("png") and paths.present(paths.source(fam, e["png"])):
                where[e["name"]] = paths.source(fam, e["png"])
    for name, path in where.items():
        cv = pixart.Canvas.load(path)
        for y0 in range(cv.height - 7):
            for x0 in range(cv.width - 7):
                key, k = pattern(lambda x, y: cv.px.get((x, y)), x0, y0)
                if key and k >= 3:
                    out.add(key)
    return out


def break_blocks(px, L, fixed, wf, others, rng, rounds=200):
    """Changes one free pixel of any block whose pattern recurs elsewhere to
    a near shade of its stone, until none recurs."""
    for _ in range(rounds):
        clash = None
        for y0 in range(H - 7):
            for x0 in range(W - 7):
                for t in range(8):
                    key, k = pattern(lambda x, y: px[y][x], x0, y0, 8, t)
                    if k >= 3 and key in others:
                        clash = (x0, y0)
                        break
                if clash:
                    break
            if clash:
                break
        if not clash:
            return True
        x0, y0 = clash
        # swap two pixels of one stone, one inside the block and one outside
        # it, a shade apart: every count and each stone's level stay put
        cells = [(x, y) for y in range(y0, y0 + 8) for x in range(x0, x0 + 8) if L[y][x] and (x, y) not in fixed]
        if not cells:
            return False
        x, y = cells[rng.randrange(len(cells))]
        s = L[y][x]
        c = px[y][x]
        opts = [(u, v) for (u, v) in wf.free if L[v][u] == s and not (x0 <= u < x0 + 8 and y0 <= v < y0 + 8)
                and px[v][u] != c and abs(csum(px[v][u]) - csum(c)) <= 1]
        if opts:
            u, v = opts[rng.randrange(len(opts))]
            d = px[v][u]
            wf.put(s, x, y, d)
            wf.put(s, u, v, c)
    return False

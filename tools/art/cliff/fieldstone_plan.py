"""Finds the fieldstone walls' palette plan: the fewest colours each wall
gives up and takes in so that every figure counting colours holds in both
at once. Prints the plan to paste as fieldstone_polish.PALETTE_PLAN.

    cd tools && PYTHONHASHSEED=0 /usr/bin/python3 -m art.cliff.fieldstone_plan

It repaints both walls up to the polish (several minutes), then solves a
small integer programme (needs Debian's python3-scipy): one 0/1 choice per
candidate colour and wall, and one per colour both walls hold. The counts
each wall states hold exactly: colours, families, close and far channels,
the rule counts, the mossy tile's and the cliff faces' shares, and the 96
colours and 12 greys the walls share. Every colour named in a wall's
figures stays. A candidate is a colour the wall's rules allow that a stone
could take from one of its free pixels of a near colour: between the
stone's darkest and lightest shade, where its rules allow it. Dropping a
colour costs one and a fifth per pixel it holds, taking one in costs one.
"""
if __name__ == "__main__":   # before anything else runs: a stop waits until run_tool's handlers are in place
    import _signal   # the interpreter's own, loaded as it starts: the block loads nothing
    try:
        _signal.pthread_sigmask(_signal.SIG_BLOCK, {_signal.SIGINT, _signal.SIGTERM, _signal.SIGHUP, _signal.SIGQUIT})
    except KeyboardInterrupt:   # a Ctrl-C that came just before the block: held now, as a later one is
        _signal.raise_signal(_signal.SIGINT)

import numpy as np

try:
    from scipy.optimize import Bounds, LinearConstraint, milp
except ImportError:
    raise SystemExit("fieldstone_plan needs Debian's python3-scipy (apt-get install python3-scipy)")

from . import fieldstone_layout as fl
from ..kit import pixart
from ..kit import paths
from .fieldstone_kit import JOINT, ch, csum, fam4, warm_ok
from .fieldstone_polish import Polish, move_joints, spread
from .paint_fieldstone import WALLS, layouts, painted_walls


def _colours(family, png):
    return set(pixart.Canvas.load(paths.source(family, png), left_column=True).px.values())


def named_colours(f):
    """Colours a wall's figures name: they stay whatever the plan."""
    out = {int(c, 16) for c in f.get("includes", [])} | {int(c, 16) for c in f.get("counts", {})}
    out |= {int(c, 16) for c, _ in f.get("commonest", [])}
    for st in f.get("strips", []):
        out |= {int(c, 16) for c in st["colours"]}
    out |= {int(c["colour"], 16) for c in f.get("cells", [])}
    for r in f["stones"]["table"]:
        out |= {int(c, 16) for c in r["commonest"] + r.get("ramp", [])}
        out |= {int(r["lightest"], 16), int(r["darkest"], 16)}
    out |= {int(o["colour"], 16) for o in f.get("stone_colours", [])}
    return out | {JOINT}


def candidates(wf, warm_spread, faces):
    """Colours wall `wf` could take in, and those it holds. A colour can
    come in where a free pixel of a near colour (Polish.near) lies in a
    stone whose shades it falls between and whose rules allow it there."""
    have = set(wf.cnt)
    sites = {}
    for x, y in wf.free:
        sites.setdefault((wf.L[y][x], wf.px[y][x]), (x, y))
    out = set(have)
    for c in range(1 << 15):
        if c in out or c == JOINT or spread(c) > 6 or not (fam4(c) or warm_ok(c, warm_spread)):
            continue
        if len(set(ch(c))) > 1 and c in faces:
            continue
        for (s, d), p in sites.items():
            row = wf.table[s]
            lo, hi = csum(int(row["darkest"], 16)), csum(int(row["lightest"], 16))
            if lo < csum(c) < hi and wf.near(c, d) and wf.legal(p, c):
                out.add(c)
                break
    return out


def families_of(f):
    return [(x["name"], x["rule"], x["colours"]) for x in f["families"]]


def solve(walls):
    """walls: [(name, px)] after the joint moves. Returns {name: {"drop",
    "add"}}."""
    tile2, faces = _colours("tiles", "tile2.png"), _colours("cliff", "cliff3.png") | _colours("cliff", "cliff4.png")
    (n1, p1), (n2, p2) = walls
    wfs = {n1: Polish(n1, p1, p2, 1, plan=False), n2: Polish(n2, p2, p1, 1, plan=False)}
    figs = {n: fl.manifest_entry(n) for n in wfs}
    cand = {n: candidates(wf, 3 if n == "draw_cliff2" else 2, faces) for n, wf in wfs.items()}
    var = {}
    for n in wfs:
        for c in sorted(cand[n]):
            var[(n, c)] = len(var)
    both = sorted(cand[n1] & cand[n2])
    for c in both:
        var[("both", c)] = len(var)
    rows, lo, hi = [], [], []

    def add(coefs, a, b):
        r = np.zeros(len(var))
        for k, v in coefs:
            r[var[k]] += v
        rows.append(r)
        lo.append(a)
        hi.append(b)

    for c in both:
        add([(("both", c), 1), ((n1, c), -1)], -np.inf, 0)
        add([(("both", c), 1), ((n2, c), -1)], -np.inf, 0)
        add([(("both", c), 1), ((n1, c), -1), ((n2, c), -1)], -1, np.inf)
    tests = {"max-min>=1 & max-min<=2": lambda c: 1 <= spread(c) <= 2,
             "max-min>=3 & max-min<=6": lambda c: 3 <= spread(c) <= 6,
             "max-min=6": lambda c: spread(c) == 6, "max<=2": lambda c: max(ch(c)) <= 2,
             "max>=16": lambda c: max(ch(c)) >= 16, "r=g & g=b": lambda c: spread(c) == 0}
    for n, f in figs.items():
        cs = sorted(cand[n])
        add([((n, c), 1) for c in cs], f["colours"], f["colours"])
        for _, rule, k in families_of(f):
            add([((n, c), 1) for c in cs if pixart.matches(rule, c)], k, k)
        for r in f["rule_counts"]:
            if "in" not in r and "colours" in r:
                add([((n, c), 1) for c in cs if tests[r["where"]](c)], r["colours"], r["colours"])
        for sh in f["shared_colours"]:
            if "where" in sh:
                continue
            if sh["with"] == ["draw_tile2"]:
                add([((n, c), 1) for c in cs if c in tile2], sh["colours"], sh["colours"])
            elif sh["with"] == ["draw_cliff3", "draw_cliff4"]:
                add([((n, c), 1) for c in cs if c in faces], sh["colours"], sh["colours"])
        for c in named_colours(f):
            add([((n, c), 1)], 1, 1)
    shared = next(sh for sh in figs[n1]["shared_colours"] if sh["with"] == [n2] and "where" not in sh)["colours"]
    greys = next(sh for sh in figs[n1]["shared_colours"] if sh["with"] == [n2] and "where" in sh)["colours"]
    add([(("both", c), 1) for c in both], shared, shared)
    add([(("both", c), 1) for c in both if spread(c) == 0], greys, greys)
    cost = np.zeros(len(var))
    for (n, c), i in var.items():
        if n != "both":
            cost[i] = -(1 + wfs[n].cnt[c] / 5) if c in wfs[n].cnt else 1
    res = milp(cost, constraints=LinearConstraint(np.array(rows), lo, hi), integrality=np.ones(len(var)),
               bounds=Bounds(0, 1))
    if res.x is None:
        raise SystemExit(f"no palette meets the figures: {res.message}")
    plan = {}
    for n, wf in wfs.items():
        keep = {c for c in cand[n] if res.x[var[(n, c)]] > 0.5}
        plan[n] = {"drop": sorted(set(wf.cnt) - keep), "add": sorted(keep - set(wf.cnt))}
    return plan


def main():
    walls = [(name, px) for name, px in painted_walls(WALLS, layouts(3000000), 800000)]
    for name, px in walls:
        move_joints(name, px)
    plan = solve(walls)
    print("PALETTE_PLAN = {")
    for n, p in plan.items():
        fmt = lambda cs: ", ".join(f"0x{c:04X}" for c in cs)
        print(f'    "{n}": {{\n        "drop": [{fmt(p["drop"])}],\n        "add": [{fmt(p["add"])}],\n    }},')
    print("}")


if __name__ == "__main__":   # one line for a stop, an error of the system, memory; standard output checked
    import sys
    from ..messages import run_tool
    sys.exit(run_tool("fieldstone_plan", main))

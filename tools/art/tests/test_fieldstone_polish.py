"""The fieldstone walls' joint moves: they turn the laid-out walls into the
committed ones exactly, and refuse a wall they no longer fit."""
import unittest

from ..cliff import fieldstone_layout as fl
from ..kit import paths
from ..cliff.fieldstone_kit import JOINT
from ..cliff.fieldstone_polish import JOINT_MOVES, move_joints, stones_of
from ..kit.pixart import Canvas

WALLS = (("draw_cliff1", "cliff1.png"), ("draw_cliff2", "cliff2.png"))
N4 = ((0, -1), (-1, 0), (1, 0), (0, 1))


def committed(png):
    cv = Canvas.load(paths.source("cliff", png))
    return [[cv.px[(x, y)] for x in range(40)] for y in range(70)]


def laid_out(name, px):
    """The wall before its joint moves: each moved cell back in the stone it
    left (in a colour of that stone beside it) or back in the joint."""
    px = [r[:] for r in px]
    L = stones_of(px, fl.manifest_entry(name)["stones"]["splits"])
    moves = JOINT_MOVES[name]
    for x, y, before, after in moves:
        L[y][x] = before
        if after:
            px[y][x] = JOINT
    for x, y, before, after in moves:
        if before:
            px[y][x] = next(px[y + dy][x + dx] for dx, dy in N4
                            if 0 <= x + dx < 40 and 0 <= y + dy < 70 and L[y + dy][x + dx] == before
                            and px[y + dy][x + dx] != JOINT)
    return px


class JointMoves(unittest.TestCase):
    def test_moves_lead_to_the_committed_layout(self):
        for name, png in WALLS:
            with self.subTest(name=name):
                px = committed(png)
                splits = fl.manifest_entry(name)["stones"]["splits"]
                before = laid_out(name, px)
                move_joints(name, before)
                self.assertEqual(stones_of(before, splits), stones_of(px, splits))

    def test_a_wall_the_moves_do_not_fit_is_refused(self):
        for name, png in WALLS:
            with self.subTest(name=name):
                with self.assertRaisesRegex(SystemExit, "no longer fit"):
                    move_joints(name, committed(png))

    def test_split_cells_lie_in_different_stones(self):
        for name, png in WALLS:
            with self.subTest(name=name):
                figs = fl.manifest_entry(name)["stones"]
                L = stones_of(committed(png), figs["splits"])
                self.assertEqual(max(max(r) for r in L), figs["count"])
                for (ax, ay), (bx, by) in figs["splits"]:
                    self.assertNotEqual(L[ay][ax], L[by][bx])


if __name__ == "__main__":
    unittest.main()

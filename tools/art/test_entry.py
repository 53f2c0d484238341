"""The painting entry: its table, where pictures are read and written, and
the byte-for-byte comparison of art-check."""
import os
import shutil
import tempfile
import unittest

from . import __main__ as entry
from . import paths
from .table import EVERY, RECORD, ROWS, row


class Table(unittest.TestCase):
    def test_the_committed_table_holds(self):
        pngs = entry.picture_pngs()
        self.assertEqual(entry.check_table(pngs), [])
        painted = {p for r in ROWS for p in r.pictures}
        self.assertEqual(painted, set(pngs), "every picture with a PNG has one painting script")

    def test_faults_are_named(self):
        pngs = {"draw_a": "f/a.png", "draw_b": "f/b.png"}
        cases = [
            ("a reader before its painter",
             [row("paint_b", ["draw_b"], ["f/a.png"]), row("paint_a", ["draw_a"])],
             ["paint_b reads f/a.png but comes before paint_a, which paints it"]),
            ("a picture painted twice",
             [row("paint_a", ["draw_a"]), row("paint_a2", ["draw_a"])],
             ["draw_a is painted by paint_a and paint_a2"]),
            ("an unknown picture", [row("paint_c", ["draw_c"])],
             ["paint_c: draw_c is no picture with a PNG in the manifests"]),
            ("a record is never repainted, so reading it early is fine",
             [row("paint_b", ["draw_b"], ["f/a.png"]), row("paint_a", ["draw_a"], state=RECORD)], []),
            ("a script reading its own picture", [row("paint_a", ["draw_a"], ["f/a.png"])], []),
            ("a script reading every picture comes last",
             [row("paint_a", ["draw_a"], EVERY), row("paint_b", ["draw_b"])],
             ["paint_a reads every picture but comes before paint_b"]),
            ("a picture read as committed before its painter runs",
             [row("paint_b", ["draw_b"], committed=["f/a.png"]), row("paint_a", ["draw_a"], EVERY)], []),
        ]
        for what, rows, want in cases:
            with self.subTest(what):
                self.assertEqual(entry.check_table(pngs, rows), want)

    def test_a_run_is_held_to_its_row(self):
        pngs = {"draw_a": "f/a.png", "draw_b": "f/b.png"}
        r = row("paint_a", ["draw_a"], ["f/x.png"])
        self.assertEqual(entry.row_problems(r, pngs, ["f/x.png", "f/a.png"], ["f/a.png"]), [])
        self.assertEqual(entry.row_problems(r, pngs, ["f/y.png"], ["f/a.png", "f/b.png"]),
                         ["reads f/y.png, which its table row does not list",
                          "writes f/b.png, which is not one of its table row's pictures"])
        self.assertEqual(entry.row_problems(r, pngs, [], []), ["does not write f/a.png"])
        every = row("paint_a", ["draw_a"], EVERY)
        self.assertEqual(entry.row_problems(every, pngs, ["f/b.png", "f/y.png"], ["f/a.png"]), [])
        early = row("paint_b", ["draw_b"], committed=["f/a.png"])
        self.assertEqual(entry.row_problems(early, pngs, ["f/a.png"], ["f/b.png"]), [])

    def test_names_choose_rows(self):
        pngs = entry.picture_pngs()
        self.assertEqual([r.script for r in entry.select(["draw_tree2"], pngs)], ["paint_trees"])
        self.assertEqual([r.script for r in entry.select(["tree2", "paint_trees.py"], pngs)], ["paint_trees"])
        with self.assertRaises(SystemExit):
            entry.select(["draw_no_such_picture"], pngs)


class Folders(unittest.TestCase):
    def setUp(self):
        self.out = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.out)
        self.addCleanup(paths.set_out, paths.ASSETS)
        paths.set_out(self.out)

    def test_reads_come_from_the_out_folder_first(self):
        committed = os.path.join(paths.ASSETS, "tree", "tree2.png")
        self.assertEqual(paths.source("tree", "tree2.png"), committed)
        fresh = paths.target("tree", "tree2.png")
        self.assertEqual(fresh, os.path.join(self.out, "tree", "tree2.png"))
        shutil.copy(committed, fresh)
        self.assertEqual(paths.source("tree", "tree2.png"), fresh)

    def test_check_names_each_mismatch(self):
        trees = next(r for r in ROWS if r.script == "paint_trees")
        os.makedirs(os.path.join(self.out, "tree"))
        for png in ("tree.png", "tree2.png"):
            shutil.copy(os.path.join(paths.ASSETS, "tree", png), os.path.join(self.out, "tree", png))
        with open(os.path.join(self.out, "tree", "tree2.png"), "r+b") as f:
            f.seek(-20, os.SEEK_END)
            f.write(b"\0")
        bad = entry.compare([trees], self.out, {"paint_trees": (0, 1.0)})
        self.assertEqual(bad, ["tree/tree2.png (paint_trees): differs from the committed PNG",
                               "tree/tree3.png (paint_trees): not written"])
        self.assertEqual(entry.compare([trees], self.out, {"paint_trees": (1, 1.0)}),
                         [f"tree/{p} (paint_trees): the script failed" for p in ("tree.png", "tree2.png", "tree3.png")])


if __name__ == "__main__":
    unittest.main()

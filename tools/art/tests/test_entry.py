"""The painting entry: its table, where pictures are read and written, and
the byte-for-byte comparison of art-check."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from .. import __main__ as entry
from .. import check_folder
from ..kit import paths
from ..table import EVERY, RECORD, ROWS, row


class Table(unittest.TestCase):
    def test_the_committed_table_holds(self):
        pngs = entry.picture_pngs()
        self.assertEqual(entry.check_table(pngs), [])
        painted = {p for r in ROWS for p in r.pictures}
        self.assertEqual(painted, set(pngs), "every picture with a PNG has one painting script")
        for r in ROWS:
            with self.subTest(script=r.script):
                entry.script_module(r.script)   # one file of that name in the package

    def test_long_chains_start_first(self):
        rows = [row("paint_a", ["draw_a"]), row("paint_short", ["draw_s"], minutes=1),
                row("paint_long", ["draw_l"], ["f/a.png"], minutes=5), row("paint_b", ["draw_b"])]
        needs = {"paint_a": set(), "paint_short": set(), "paint_long": {"paint_a"}, "paint_b": set()}
        order = [r.script for r in entry.start_order(rows, needs)]
        # the long script's source first, though it takes no time itself
        self.assertEqual(order, ["paint_a", "paint_long", "paint_short", "paint_b"])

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

    def test_a_script_is_found_by_its_name(self):
        self.assertRegex(entry.script_module("paint_trees"), r"^art\.(\w+\.)?paint_trees$")
        for name in ("paint_nothing", "__init__"):
            with self.subTest(name=name):
                with self.assertRaises(LookupError):
                    entry.script_module(name)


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


class Writes(unittest.TestCase):
    """A PNG a script writes replaces the earlier one whole or not at all."""

    def test_a_failed_write_keeps_the_earlier_png(self):
        import resource
        from ..kit.pixart import Canvas
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        png = os.path.join(folder, "tree2.png")
        cv = Canvas(30, 40)
        for y in range(40):
            for x in range(30):
                cv.set(x, y, (x * 977 + y * 331) & 0x7fff or 1)
        cases = [("no limit", None, True), ("a file-size limit below the PNG", 512, False)]
        for what, limit, written in cases:
            with self.subTest(what):
                with open(png, "wb") as f:
                    f.write(b"the artist's earlier PNG")
                os.chmod(png, 0o640)
                soft, hard = resource.getrlimit(resource.RLIMIT_FSIZE)
                if limit:
                    resource.setrlimit(resource.RLIMIT_FSIZE, (limit, hard))
                try:
                    cv.save(png)
                    saved = True
                except OSError:
                    saved = False
                finally:
                    resource.setrlimit(resource.RLIMIT_FSIZE, (soft, hard))
                self.assertEqual(saved, written)
                with open(png, "rb") as f:
                    head = f.read(8)
                self.assertEqual(head == b"\x89PNG\r\n\x1a\n", written)
                self.assertEqual(os.listdir(folder), ["tree2.png"])
                self.assertEqual(os.stat(png).st_mode & 0o777, 0o640)


def files_under(folder: str) -> dict:
    """Every file under `folder` (links as where they point) -> its bytes."""
    out = {}
    for top, dirs, files in os.walk(folder):
        for name in dirs + files:
            full = os.path.join(top, name)
            rel = os.path.relpath(full, folder)
            if os.path.islink(full):
                out[rel] = "-> " + os.readlink(full)
            elif os.path.isfile(full):
                with open(full, "rb") as f:
                    out[rel] = f.read()
    return out


class BadRuns(unittest.TestCase):
    """The entry run as a program on a copy of the package and of assets/,
    so that a fault can only destroy the copy."""

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp()
        package = os.path.dirname(os.path.abspath(entry.__file__))
        shutil.copytree(package, os.path.join(cls.root, "tools", "art"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        shutil.copytree(paths.ASSETS, os.path.join(cls.root, "assets"))
        cls.assets = os.path.join(cls.root, "assets")
        cls.scratch = os.path.join(cls.root, "scratch")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root)

    def run_entry(self, *args):
        return subprocess.run([sys.executable, "-m", "art", *args], cwd=os.path.join(self.root, "tools"),
                              capture_output=True, text=True, timeout=300)

    def test_refused_runs_keep_every_file(self):
        s = self.scratch
        notes, marked, linked = os.path.join(s, "notes"), os.path.join(s, "marked"), os.path.join(s, "linked")
        cases = [
            # what, arguments, files to lay out first (path -> text, or a link), what stderr says
            ("a folder of notes", ["--check", "draw_tree2", "--out", notes], {"notes/todo.txt": "keep"},
             "holds files the check did not write (todo.txt"),
            ("assets/ itself", ["--check", "--out", self.assets], {}, "must not be"),
            ("assets/ given relative", ["--check", "--out", "../assets"], {}, "must not be"),
            ("a folder inside assets/", ["--check", "--out", os.path.join(self.assets, "tree")], {}, "must not be"),
            ("the checkout around assets/", ["--check", "--out", self.root], {}, "must not be"),
            ("a file", ["--check", "--out", os.path.join(s, "plain")], {"plain": "keep"},
             "exists and is not a folder"),
            ("a check's folder with a note added",
             ["--check", "draw_tree2", "--out", marked],
             {"marked/.art-check": "", "marked/tree/tree2.png": "old", "marked/tree/note.txt": "keep"},
             "tree/note.txt is nothing the check wrote"),
            ("a check's folder with a link where a PNG goes",
             ["--check", "draw_tree2", "--out", linked],
             {"linked/.art-check": "", "linked/tree/tree2.png": ("link", "../../plain"), "plain": "keep"},
             "tree/tree2.png is nothing the check wrote"),
            ("an empty check folder name", ["--check", "--out", ""], {}, "--out needs a folder name"),
            ("an empty folder name", ["draw_tree2", "--out", ""], {}, "--out needs a folder name"),
            ("a record", ["draw_coast1"], {}, "paint_coast is a record: the committed PNG is the source"),
            ("a record by its script", ["paint_house2_east"], {},
             "draw_house2_east: paint_house2_east is a record"),
            ("a record into assets/ named", ["draw_coast1", "--out", self.assets], {}, "--overwrite-records"),
            ("a picture into a file", ["draw_tree2", "--out", os.path.join(s, "plain")], {"plain": "keep"},
             "--out exists and is not a folder"),
            ("a picture into a folder inside assets/", ["draw_tree2", "--out", os.path.join(self.assets, "tree")],
             {}, "--out must not be"),
        ]
        for what, args, layout, says in cases:
            with self.subTest(what):
                shutil.rmtree(s, ignore_errors=True)
                for rel, text in layout.items():
                    path = os.path.join(s, rel)
                    os.makedirs(os.path.dirname(path), exist_ok=True)
                    if isinstance(text, tuple):
                        os.symlink(text[1], path)
                    else:
                        with open(path, "w") as f:
                            f.write(text)
                before, assets = files_under(s), files_under(self.assets)
                run = self.run_entry(*args)
                self.assertEqual(run.returncode, 2, run.stdout + run.stderr)
                self.assertIn(says, run.stderr)
                self.assertNotIn("Traceback", run.stderr)
                self.assertNotIn("started", run.stdout)
                self.assertEqual(files_under(s), before)
                self.assertEqual(files_under(self.assets), assets)

    def test_a_check_folder_is_made_and_cleared_by_the_check(self):
        out = os.path.join(self.scratch, "fresh")
        shutil.rmtree(self.scratch, ignore_errors=True)
        for turn in ("new folder", "its own folder again"):
            with self.subTest(turn):
                run = self.run_entry("--check", "draw_tree2", "--out", out)
                self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
                self.assertEqual(sorted(files_under(out)),
                                 [".art-check", "logs/paint_trees.log", "tree/tree.png",
                                  "tree/tree2.png", "tree/tree3.png"])

    def test_a_marked_folder_loses_only_what_a_check_writes(self):
        out = os.path.join(self.scratch, "stale")
        shutil.rmtree(self.scratch, ignore_errors=True)
        for rel in (".art-check", "tree/tree2.png", "logs/paint_trees.log"):
            os.makedirs(os.path.dirname(os.path.join(out, rel)), exist_ok=True)
            open(os.path.join(out, rel), "w").close()
        check_folder.prepare(out, self.assets, {"draw_tree2": "tree/tree2.png"}, ["paint_trees"])
        self.assertEqual(list(files_under(out)), [".art-check"])
        os.remove(os.path.join(out, ".art-check"))
        check_folder.prepare(out, self.assets, {}, [])   # an empty folder is taken
        self.assertEqual(list(files_under(out)), [".art-check"])


if __name__ == "__main__":
    unittest.main()

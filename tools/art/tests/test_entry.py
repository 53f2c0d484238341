"""The painting entry: its table, where pictures are read and written, and
the byte-for-byte comparison of art-check."""
import contextlib
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest

from process_watch import children, finish, left_running, processes_naming, run_watched, wait_until

from .. import __main__ as entry
from .. import check_folder
from ..kit import paths, png_reader
from ..kit.write_file import leftovers, write_whole
from ..table import EVERY, RECORD, ROWS, row


TOOLS = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# A writer of the owner mark OWNER killed outright half way through its
# file, as the out-of-memory killer ends a process:
# python3 -c KILLED_WRITER TOOLS TARGET OWNER.
KILLED_WRITER = ("import os, signal, sys; sys.path.insert(0, sys.argv[1]); "
                 "from art.kit.write_file import own_as, write_whole; own_as(sys.argv[3]); "
                 "write_whole(sys.argv[2], lambda f: (f.write(b'half'), f.flush(), "
                 "os.kill(os.getpid(), signal.SIGKILL)))")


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
        with self.assertRaisesRegex(entry.Refused, "^draw_no_such_picture: no such picture or script"):
            entry.select(["draw_no_such_picture"], pngs)

    def test_a_script_is_found_by_its_name(self):
        self.assertRegex(entry.script_module("paint_trees"), r"^art\.(\w+\.)?paint_trees$")
        for name in ("paint_nothing", "__init__"):
            with self.subTest(name=name):
                with self.assertRaises(LookupError):
                    entry.script_module(name)


class Settings(unittest.TestCase):
    """Every setting the package reads is checked by one table."""

    def test_each_value_is_read_or_refused(self):
        from .. import settings
        cases = [
            # setting, its text, the value read or the start of the refusal
            ("HOUSE2_STEPS", None, 10_000_000),
            ("HOUSE2_STEPS", "", 10_000_000),
            ("HOUSE2_STEPS", "250000", 250_000),
            ("HOUSE2_STEPS", "abc", "the setting HOUSE2_STEPS='abc' is no whole number of steps from 1 to 1000000000"),
            ("HOUSE2_STEPS", "0", "the setting HOUSE2_STEPS='0' is no whole number"),
            ("HOUSE2_STEPS", "-5", "the setting HOUSE2_STEPS='-5' is no whole number"),
            ("HOUSE2_STEPS", " 12", "the setting HOUSE2_STEPS=' 12' is no whole number"),
            ("HOUSE2_STEPS", "1e6", "the setting HOUSE2_STEPS='1e6' is no whole number"),
            ("HOUSE2_STEPS", "1_000", "the setting HOUSE2_STEPS='1_000' is no whole number"),
            ("HOUSE2_NARROW_STEPS", "\uff11\uff12", "the setting HOUSE2_NARROW_STEPS='\uff11\uff12' is no whole"),
            ("H2E_STEPS", "\u0661", "the setting H2E_STEPS='\u0661' is no whole number"),
            ("H2E_STEPS", "3000", 3000),
            ("H2E_STEPS", "1000000000", 1_000_000_000),
            ("H2E_STEPS", "1000000001", "the setting H2E_STEPS='1000000001' is no whole number of steps from 1 to "
                                        "1000000000 (digits 0-9 only)"),
            ("H2E_STEPS", "0" * 5000 + "12", 12),   # more digits than int() reads, but only zeros before them
            ("H2E_STEPS", "0" * 5000, "the setting H2E_STEPS='00000000000000000000000000000000'... (5000 characters) "
                                      "is no whole number"),
            # more digits than int() reads: refused in the setting's words, the value cut short
            ("HOUSE2_STEPS", "9" * 4301, "the setting HOUSE2_STEPS='99999999999999999999999999999999'... "
                                         "(4301 characters) is no whole number of steps from 1 to 1000000000"),
            ("HOUSE2_NARROW_STEPS", "1" * 100_000, "the setting HOUSE2_NARROW_STEPS='11111111111111111111111111111111'"
                                                   "... (100000 characters) is no whole number"),
            # a byte that is not UTF-8 stays that byte (a surrogate, which std_streams.PATHS writes as the byte)
            ("H2E_STEPS", "12\udcff", "the setting H2E_STEPS='12\udcff' is no whole number"),
            ("H2E_FOLD", "\udcc3\udca9", "the setting H2E_FOLD='\udcc3\udca9' is neither 1 nor 2"),
            # anything else as repr() writes it: the line stays one line
            ("HOUSE2_STOP", "1\n'x\\\x1b\u00e9", "the setting HOUSE2_STOP='1\\n\\'x\\\\\\x1b\u00e9' is neither 1"),
            ("H2E_FOLD", "x" * 64, f"the setting H2E_FOLD='{'x' * 64}' is neither 1 nor 2"),   # the longest shown whole
            ("H2E_FOLD", "x" * 65, f"the setting H2E_FOLD='{'x' * 32}'... (65 characters) is neither 1 nor 2"),
            ("ART_STOP_GRACE", None, 5.0),
            ("ART_STOP_GRACE", "0", 0.0),
            ("ART_STOP_GRACE", "0.5", 0.5),
            ("ART_STOP_GRACE", "3600", 3600.0),
            ("ART_STOP_GRACE", "3601", "the setting ART_STOP_GRACE='3601' is no number of seconds from 0 to 3600"),
            ("ART_STOP_GRACE", "nan", "the setting ART_STOP_GRACE='nan' is no number of seconds"),
            ("ART_STOP_GRACE", "-1", "the setting ART_STOP_GRACE='-1' is no number of seconds"),
            ("ART_STOP_GRACE", "9" * 5000, "the setting ART_STOP_GRACE='99999999999999999999999999999999'... "
                                           "(5000 characters) is no number of seconds from 0 to 3600"),
            ("ART_STOP_GRACE", "0." + "0" * 5000 + "1", 0.0),
            ("HOUSE2_STOP", "1", True),
            ("HOUSE2_STOP", "yes", "the setting HOUSE2_STOP='yes' is neither 1 nor empty"),
            ("H2E_FOLD", "2", 2),
            ("H2E_FOLD", "3", "the setting H2E_FOLD='3' is neither 1 nor 2"),
            ("H2E_OUT", "/tmp/x.png", "/tmp/x.png"),
        ]
        for name, text, want in cases:
            with self.subTest(name=name, text=text):
                env = {} if text is None else {name: text}
                if isinstance(want, str) and want.startswith("the setting"):
                    with self.assertRaises(settings.SettingError) as caught:
                        settings.value(name, env)
                    said = str(caught.exception)
                    self.assertTrue(said.startswith(want), said)
                    self.assertNotIn("\n", said)
                    self.assertLess(len(said), 200, "the value was not cut short")
                    self.assertEqual(caught.exception.status, 2)
                    with self.assertRaises(settings.SettingError):
                        settings.check(env)
                else:
                    self.assertEqual(settings.value(name, env), want)

    def test_the_files_settings_name_are_checked_before_any_work(self):
        from .. import settings
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        png = os.path.join(folder, "front.png")
        shutil.copy(os.path.join(paths.ASSETS, "house", "house2.png"), png)
        os.mkfifo(os.path.join(folder, "pipe.png"))
        gone = os.path.join(folder, "gone.png")
        cut = os.path.join(folder, "cut.png")
        with open(png, "rb") as whole, open(cut, "wb") as half:
            half.write(whole.read()[:-100])
        cases = [
            # settings, status (0: taken), what the refusal says
            ({"H2E_FROM": png, "H2E_FOLD": "1", "H2E_SRC": png, "HOUSE2_FROM": png}, 0, None),
            ({"HOUSE2_STAGE": gone}, 0, None),   # made by the run
            ({"H2E_FOLD": "1"}, 2, "the setting H2E_FOLD needs H2E_FROM"),
            ({"HOUSE2_FROM": gone}, 1,
             f"{gone}: cannot read PNG: No such file or directory (the picture the setting HOUSE2_FROM names)"),
            ({"H2E_SRC": os.path.join(folder, "pipe.png")}, 1,
             f"{folder}/pipe.png: cannot read PNG: it is not a regular file (the picture the setting H2E_SRC names)"),
            ({"H2E_FROM": cut}, 1,
             f"{cut}: cannot decode PNG: the file ends before its IEND chunk (the picture the setting H2E_FROM names)"),
            ({"HOUSE2_STAGE": folder}, 1,
             f"{folder}: cannot read the file the setting HOUSE2_STAGE names: it is a folder"),
            ({"H2E_FROM": gone, "H2E_STEPS": "x"}, 2, "the setting H2E_STEPS='x'"),   # values come first
        ]
        reader = {"ART_PNGREAD": png_reader.program()}   # the pictures named are read through it
        for env, status, says in cases:
            with self.subTest(env=env), within(10):
                if status == 0:
                    settings.check(dict(env, **reader))
                    continue
                with self.assertRaises(settings.SettingError) as caught:
                    settings.check(dict(env, **reader))
                self.assertEqual(caught.exception.status, status)
                self.assertTrue(str(caught.exception).startswith(says), str(caught.exception))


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


def device_in(folder: str) -> str:
    """A device to write to that a faulty writer could only harm in the
    test's folder: a null device made there, or, where devices cannot be
    made, /dev/null when the test cannot replace it (not root)."""
    import stat as st
    path = os.path.join(folder, "null")
    try:
        os.mknod(path, st.S_IFCHR | 0o666, os.makedev(1, 3))
        return path
    except OSError:
        if os.geteuid() == 0:
            raise unittest.SkipTest("cannot make a device, and /dev/null is not to be put at risk as root")
        return "/dev/null"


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
                except OSError as e:
                    saved = False
                    self.assertEqual(e.filename, png, "the error names the PNG, not the temporary file")
                finally:
                    resource.setrlimit(resource.RLIMIT_FSIZE, (soft, hard))
                self.assertEqual(saved, written)
                with open(png, "rb") as f:
                    head = f.read(8)
                self.assertEqual(head == b"\x89PNG\r\n\x1a\n", written)
                self.assertEqual(os.listdir(folder), ["tree2.png"])
                self.assertEqual(os.stat(png).st_mode & 0o777, 0o640)

    def test_a_folder_is_no_target(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        target = os.path.join(folder, "tree2.png")
        os.mkdir(target)
        with self.assertRaises(IsADirectoryError) as caught:
            write_whole(target, lambda f: f.write(b"png"))
        self.assertEqual(caught.exception.filename, target)
        self.assertEqual(os.listdir(folder), ["tree2.png"])
        self.assertEqual(os.listdir(target), [])

    def test_leftovers_are_only_the_owners_regular_files(self):
        # Only regular files with the writer's mark and the owner's: another
        # owner's (a second run's live file), a user's file named alike, one
        # named as temporary files were before they had the marks, and a
        # folder, a pipe or a link named as the owner's own, all stay.
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        killed = subprocess.run([sys.executable, "-c", KILLED_WRITER, TOOLS, os.path.join(folder, "tree2.png"),
                                 "0wner123"], capture_output=True)
        self.assertEqual(killed.returncode, -signal.SIGKILL, killed.stderr)
        made = os.listdir(folder)
        self.assertEqual(len(made), 1)
        self.assertRegex(made[0], r"^\.tree2\.png\.art-0wner123-[a-z0-9_]{8}$")
        cases = [(made[0], "file", True), (".tree2.png.art-0wner123-ab_c1234", "file", True),
                 (".tree2.png.art-0ther123-ab_c1234", "file", False), (".tree2.png.art-ab_c1234", "file", False),
                 (".tree2.png.ab_c1234", "file", False), (".tree2.png.backup01", "file", False),
                 (".tree2.png.art-0wner123-abc", "file", False), (".tree2.png.art-0wner123-abcd12345", "file", False),
                 (".tree.png.art-0wner123-abcd1234", "file", False), ("tree2.png", "file", False),
                 ("x.tree2.png.art-0wner123-abcd1234", "file", False),
                 (".tree2.png.art-0wner123-folder12", "folder", False),
                 (".tree2.png.art-0wner123-pipe1234", "pipe", False),
                 (".tree2.png.art-0wner123-link1234", "link", False)]
        for name, kind, _ in cases[1:]:
            path = os.path.join(folder, name)
            {"file": lambda p: open(p, "w").close(), "folder": os.mkdir, "pipe": os.mkfifo,
             "link": lambda p: os.symlink(os.path.join(folder, cases[1][0]), p)}[kind](path)
        self.assertEqual(leftovers(os.path.join(folder, "tree2.png"), "0wner123"),
                         sorted(os.path.join(folder, n) for n, _, ours in cases if ours))
        with self.assertRaises(ValueError):
            leftovers(os.path.join(folder, "tree2.png"), "")


    def test_only_a_regular_file_is_replaced(self):
        import socket
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        kept = os.path.join(folder, "kept.png")
        with open(kept, "wb") as f:
            f.write(b"the earlier PNG")
        fd = os.open(kept, os.O_WRONLY | os.O_APPEND)
        self.addCleanup(os.close, fd)
        os.mkfifo(os.path.join(folder, "pipe.png"))
        sock = socket.socket(socket.AF_UNIX)
        self.addCleanup(sock.close)
        sock.bind(os.path.join(folder, "socket.png"))
        os.symlink(f"/dev/fd/{fd}", os.path.join(folder, "to-descriptor.png"))
        os.symlink("pipe.png", os.path.join(folder, "to-pipe.png"))
        held = "it names a descriptor a process holds open, not a regular file"
        cases = [
            # the target, what the error says
            (os.path.join(folder, "pipe.png"), "it is a named pipe, not a regular file"),
            (os.path.join(folder, "to-pipe.png"), "it is a named pipe, not a regular file"),
            (os.path.join(folder, "socket.png"), "it is a socket, not a regular file"),
            (device_in(folder), "it is a device, not a regular file"),
            (f"/dev/fd/{fd}", held),
            (f"/proc/self/fd/{fd}", held),
            (os.path.join(folder, "to-descriptor.png"), held),
        ]
        def entries():   # each entry as it is, but for when it was last read
            return {n: (st.st_mode, st.st_ino, st.st_size, st.st_mtime_ns, st.st_ctime_ns)
                    for n in os.listdir(folder) for st in [os.lstat(os.path.join(folder, n))]}
        before = entries()
        for target, says in cases:
            with self.subTest(target):
                with self.assertRaises(OSError) as caught:
                    write_whole(target, lambda f: f.write(b"png"))
                self.assertEqual((caught.exception.filename, caught.exception.strerror), (target, says))
                self.assertEqual(entries(), before)
                with open(kept, "rb") as f:
                    self.assertEqual(f.read(), b"the earlier PNG")

    def test_names_of_255_bytes_work_and_their_leftovers_are_found(self):
        names = [
            ("ASCII", "a" * 251 + ".png"),
            ("two-byte characters", "\u00e9" * 125 + "a.png"),
            ("three-byte characters", "\u20ac" * 85),
            ("the longest name kept whole in the temporary name", "b" * 241 + ".png"),
            ("one byte more", "b" * 242 + ".png"),
        ]
        for what, name in names:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                self.assertLessEqual(len(os.fsencode(name)), 255)
                target = os.path.join(folder, name)
                write_whole(target, lambda f: f.write(b"png"))
                write_whole(target, lambda f: f.write(b"new png"))
                self.assertEqual(os.listdir(folder), [name])
                with open(target, "rb") as f:
                    self.assertEqual(f.read(), b"new png")
                run = subprocess.run([sys.executable, "-c", KILLED_WRITER, TOOLS, target, "0wner123"],
                                     capture_output=True)
                self.assertEqual(run.returncode, -signal.SIGKILL, run.stderr)
                left = [os.path.join(folder, n) for n in os.listdir(folder) if n != name]
                self.assertEqual(len(left), 1)
                self.assertLessEqual(len(os.fsencode(os.path.basename(left[0]))), 255)
                self.assertEqual(leftovers(target, "0wner123"), left)
                # nor another long name that starts the same, nor another owner's
                self.assertEqual(leftovers(os.path.join(folder, name[:-1] + "x"), "0wner123"), [])
                self.assertEqual(leftovers(target, "0ther123"), [])
                with open(target, "rb") as f:
                    self.assertEqual(f.read(), b"new png")


class Reads(unittest.TestCase):
    """A PNG a script reads, from the output folder or from assets/, is read
    only from a regular file (or a link to one), never waited on: anything
    else is one OSError naming it."""

    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def png(self, name: str, size=(3, 2), colour=(0x08, 0x10, 0x18, 255), raw=None) -> str:
        from PIL import Image
        path = os.path.join(self.folder, name)
        if raw is not None:
            with open(path, "wb") as f:
                f.write(raw)
        else:
            Image.new("RGBA", size, colour).save(path)
        return path

    def test_only_a_regular_png_is_read(self):
        import socket
        from ..kit.pixart import Canvas
        f = self.folder
        good = self.png("good.png")
        with open(good, "rb") as g:
            whole = g.read()
        os.symlink("good.png", os.path.join(f, "to-good.png"))
        os.mkfifo(os.path.join(f, "pipe.png"))
        os.mkdir(os.path.join(f, "folder.png"))
        os.symlink("gone.png", os.path.join(f, "to-nothing.png"))
        os.symlink("loop.png", os.path.join(f, "loop.png"))
        os.symlink("/dev/zero", os.path.join(f, "zero.png"))
        sock = socket.socket(socket.AF_UNIX)
        self.addCleanup(sock.close)
        sock.bind(os.path.join(f, "socket.png"))
        cases = [
            # the file, what the error says after its name (None: read), in
            # the converter's words: the PNG is read through its reader
            (good, None),
            (os.path.join(f, "to-good.png"), None),
            (os.path.join(f, "pipe.png"), ": cannot read PNG: it is not a regular file"),
            (os.path.join(f, "folder.png"), ": cannot read PNG: it is a directory"),
            (os.path.join(f, "socket.png"), ": cannot read PNG: it is a socket"),
            (os.path.join(f, "zero.png"), ": cannot read PNG: it is not a regular file"),
            (os.path.join(f, "to-nothing.png"), ": cannot read PNG: it is a symbolic link to nothing that exists"),
            (os.path.join(f, "loop.png"), ": cannot read PNG: Too many levels of symbolic links"),
            (os.path.join(f, "gone.png"), ": cannot read PNG: No such file or directory"),
            (self.png("text.png", raw=b"not a picture"), ": cannot read PNG: Not a PNG file"),
            (self.png("cut.png", raw=whole[:len(whole) // 2]), ": cannot read PNG: the file ends before its IEND chunk"),
            (self.png("wide.png", size=(4097, 1)),
             ": cannot read PNG: invalid IHDR: Image width exceeds user limit in IHDR"),
            (self.png("black.png", colour=(0, 0, 0, 255)), ":0,0: opaque black is not a stored colour"),
            (self.png("off.png", colour=(0x09, 0x10, 0x18, 255)),
             ":0,0: RGB (9, 16, 24) is not an expanded BGR555 colour"),
        ]
        for path, says in cases:
            with self.subTest(os.path.basename(path)), within(10):
                if says is None:
                    self.assertEqual(len(Canvas.load(path).px), 6)
                    continue
                with self.assertRaises(OSError) as caught:
                    Canvas.load(path)
                self.assertEqual(f"{caught.exception.filename}: {caught.exception.strerror}", path + says)

    def test_what_lies_in_the_out_folder_is_read_not_passed_over(self):
        from ..kit.pixart import Canvas
        self.addCleanup(paths.set_out, paths.ASSETS)
        paths.set_out(self.folder)
        committed = os.path.join(paths.ASSETS, "stairs", "stairs.png")
        fresh = os.path.join(self.folder, "stairs", "stairs.png")
        self.assertEqual(paths.source("stairs", "stairs.png"), committed)
        os.makedirs(os.path.dirname(fresh))
        os.symlink("gone.png", fresh)   # a link to nothing is no picture not painted yet
        self.assertEqual(paths.source("stairs", "stairs.png"), fresh)
        self.assertTrue(paths.present(fresh))
        with self.assertRaises(OSError):
            Canvas.load(fresh)


@contextlib.contextmanager
def within(seconds: int):
    """Fails the test, rather than hanging it, when the block outlasts `seconds`."""
    def late(signum, frame):
        raise AssertionError(f"still waiting after {seconds} s")
    earlier = signal.signal(signal.SIGALRM, late)
    signal.alarm(seconds)
    try:
        yield
    finally:
        signal.alarm(0)
        signal.signal(signal.SIGALRM, earlier)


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


def lay_out(folder: str, layout: dict) -> None:
    """Makes the files of `layout` (path -> text, or ("link", where)) under `folder`."""
    for rel, text in layout.items():
        path = os.path.join(folder, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if isinstance(text, tuple):
            os.symlink(text[1], path)
        else:
            with open(path, "w") as f:
                f.write(text)


TEMPORARY = re.compile(r"\..+\.art-[a-z0-9]{8}-[a-z0-9_]{8}")   # write_whole's temporary files


def temporaries_under(folder: str) -> list:
    return [os.path.join(top, n) for top, _, files in os.walk(folder) for n in files if TEMPORARY.fullmatch(n)]


class CopiedCheckout(unittest.TestCase):
    """The entry run as a program on a copy of the package and of assets/,
    so that a fault can only destroy the copy."""

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp()
        package = os.path.dirname(os.path.abspath(entry.__file__))
        cls.tools = os.path.join(cls.root, "tools")
        shutil.copytree(package, os.path.join(cls.tools, "art"), ignore=shutil.ignore_patterns("__pycache__"))
        shutil.copytree(paths.ASSETS, os.path.join(cls.root, "assets"))
        cls.assets = os.path.join(cls.root, "assets")
        cls.scratch = os.path.join(cls.root, "scratch")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root)

    def run_entry(self, *args, module="art", env=None, stdout=subprocess.PIPE, **kw):
        return run_watched([sys.executable, "-m", module, *args], cwd=self.tools, env=env, stdout=stdout,
                           stderr=subprocess.PIPE, text=True, **kw)

    def fresh_scratch(self) -> str:
        shutil.rmtree(self.scratch, ignore_errors=True)
        os.makedirs(self.scratch)
        return self.scratch


class BadRuns(CopiedCheckout):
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
            ("an unknown picture", ["draw_nope", "--out", os.path.join(s, "out")], {},
             "python3 -m art: draw_nope: no such picture or script (see --list)"),
            ("an unknown script among known names", ["draw_tree2", "paint_nope", "--out", os.path.join(s, "out")], {},
             "python3 -m art: paint_nope: no such picture or script (see --list)"),
            ("an unknown picture to check", ["--check", "draw_nope", "--out", os.path.join(s, "out")], {},
             "python3 -m art: draw_nope: no such picture or script (see --list)"),
            ("a script named by its path", ["art/tiles/paint_tile1.py", "--out", os.path.join(s, "out")], {},
             "python3 -m art: art/tiles/paint_tile1.py: no such picture or script (see --list)"),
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
                lay_out(s, layout)
                before, assets = files_under(s), files_under(self.assets)
                run = self.run_entry(*args)
                self.assertEqual(run.returncode, 2, run.stdout + run.stderr)
                self.assertIn(says, run.stderr)
                self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
                self.assertTrue(run.stderr.startswith("python3 -m art: "), run.stderr)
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
                self.assertRegex(run.stdout, r"\npaint_trees: done in [0-9.]+ s \([0-9.]+ s of CPU\), log ")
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


class CommandLines(CopiedCheckout):
    """A command line the entry cannot obey whole is refused in one line,
    before anything runs."""

    def test_contradictions_and_bad_job_counts_are_refused(self):
        out = os.path.join(self.scratch, "out")
        cases = [
            # what, arguments, what the one line says
            ("no job at all", ["draw_tree2", "-j", "0", "--out", out], "argument -j/--jobs: must be 1 or more, not 0"),
            ("a negative job count", ["draw_tree2", "-j", "-2", "--out", out],
             "argument -j/--jobs: must be 1 or more, not -2"),
            ("a job count that is no number", ["draw_tree2", "--jobs", "two", "--out", out],
             "argument -j/--jobs: not a whole number: 'two'"),
            ("one job more than the most", ["draw_tree2", "-j", "10000", "--out", out],
             "argument -j/--jobs: must be 9999 or fewer, not '10000'"),
            ("a job count of 5000 digits", ["draw_tree2", "-j", "9" * 5000, "--out", out],
             f"argument -j/--jobs: must be 9999 or fewer, not '{'9' * 32}'... (5000 characters)"),
            ("a job count in other digits", ["draw_tree2", "-j", "\uff12", "--out", out],
             "argument -j/--jobs: not a whole number: '\uff12'"),
            ("a check with no job", ["--check", "-j", "0", "--out", out],
             "argument -j/--jobs: must be 1 or more, not 0"),
            ("every picture with no job", ["--all", "-j", "0", "--out", out],
             "argument -j/--jobs: must be 1 or more, not 0"),
            ("--list given names", ["--list", "draw_tree2"], "--list clashes with picture names"),
            ("--list with --check", ["--list", "--check"], "--list clashes with --check"),
            ("--list with --all", ["--list", "--all"], "--list clashes with --all"),
            ("--list with --out", ["--list", "--out", out], "--list clashes with --out"),
            ("--list with -j", ["--list", "-j", "2"], "--list clashes with -j"),
            ("--list with --overwrite-records", ["--list", "--overwrite-records"],
             "--list clashes with --overwrite-records"),
            ("--check --all given names", ["--check", "--all", "draw_tree2", "--out", out],
             "--all clashes with picture names"),
            ("--all given names", ["--all", "draw_tree2", "--out", out], "--all clashes with picture names"),
            ("--check with --overwrite-records", ["--check", "--overwrite-records", "--out", out],
             "--check clashes with --overwrite-records"),
            ("the workers' own way in", ["--run-one", "paint_trees", "--out", out],
             "unrecognized arguments: --run-one"),
            ("--out given an option as its folder", ["draw_tree2", "--out", "--all"],
             "argument --out: expected one argument"),
            ("-j given an option as its count", ["draw_tree2", "-j", "--out", out],
             "argument -j/--jobs: expected one argument"),
            ("--out given twice", ["draw_tree2", "--out", out, "--out", out + "2"],
             "argument --out: given twice: give it once"),
            ("--out given twice, once with =", ["draw_tree2", f"--out={out}", "--out", out],
             "argument --out: given twice: give it once"),
            ("-j given twice", ["draw_tree2", "-j", "1", "-j", "2", "--out", out],
             "argument -j/--jobs: given twice: give it once"),
            ("-j and --jobs", ["draw_tree2", "--jobs", "2", "-j", "2", "--out", out],
             "argument -j/--jobs: given twice: give it once"),
            ("--all given twice", ["--all", "--all", "--out", out], "argument --all: given twice: give it once"),
            ("--check given twice", ["--check", "--check", "--out", out], "argument --check: given twice"),
            ("--list given twice", ["--list", "--list"], "argument --list: given twice"),
            ("--overwrite-records given twice", ["draw_tree2", "--overwrite-records", "--overwrite-records"],
             "argument --overwrite-records: given twice"),
            ("nothing to do", [], "nothing to do: name pictures or scripts, or give --all, --check or --list"),
            ("an empty --out", ["draw_tree2", "--out", ""], "--out needs a folder name"),
        ]
        for what, args, says in cases:
            with self.subTest(what):
                self.fresh_scratch()
                assets = files_under(self.assets)
                run = self.run_entry(*args)
                self.assertEqual(run.returncode, 2, run.stdout + run.stderr)
                self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
                self.assertRegex(run.stderr, rf"^python3 -m art: {re.escape(says)}.* \(see --help\)\n$")
                self.assertEqual(run.stdout, "")
                self.assertEqual(os.listdir(self.scratch), [])
                self.assertEqual(files_under(self.assets), assets)

    def test_the_worker_run_by_hand_refuses(self):
        out = os.path.join(self.fresh_scratch(), "out")
        seeded = dict(os.environ, PYTHONHASHSEED="0")
        cases = [
            ("no arguments", [], seeded, "usage: python3 -m art.worker SCRIPT OUT"),
            ("an empty folder name", ["paint_trees", ""], seeded, "usage: python3 -m art.worker SCRIPT OUT"),
            ("a script the table lacks", ["paint_nothing", out], seeded, "paint_nothing: no script of the table"),
            ("another hash seed", ["paint_trees", out], dict(os.environ, PYTHONHASHSEED="1"),
             "paint_trees: needs PYTHONHASHSEED=0"),
            ("an owner mark that is none", ["paint_trees", out], dict(seeded, ART_WRITER_OWNER="../x"),
             "paint_trees: ART_WRITER_OWNER must be eight lowercase letters or digits"),
            ("a bad setting", ["paint_trees", out], dict(seeded, HOUSE2_STEPS="many"),
             "python3 -m art: paint_trees: the setting HOUSE2_STEPS='many' is no whole number"),
        ]
        for what, args, env, says in cases:
            with self.subTest(what):
                run = self.run_entry(*args, module="art.worker", env=env)
                self.assertEqual(run.returncode, 2, run.stdout + run.stderr)
                self.assertEqual(len(run.stderr.splitlines()), 1, run.stderr)
                self.assertIn(says, run.stderr)
                self.assertEqual(os.listdir(self.scratch), [])

    def test_lost_standard_output_fails_in_one_line(self):
        if not os.path.exists("/dev/full"):
            self.skipTest("no /dev/full to write to")
        out = os.path.join(self.scratch, "out")
        full = "No space left on device"
        cases = [
            # what, arguments, where standard output goes, why it is lost
            ("the table into a full disk", ["--list"], "full", full),
            ("the table into a closed stream", ["--list"], "closed", "it is closed"),
            ("the help into a closed stream", ["--help"], "closed", "it is closed"),
            ("the table into a pipe no one reads", ["--list"], "pipe", "Broken pipe"),
            ("the help into a full disk", ["--help"], "full", full),
            ("a run's progress into a full disk", ["draw_tree2", "--out", out], "full", full),
            ("a check's summary into a full disk", ["--check", "draw_tree2", "--out", out], "full", full),
        ]
        for what, args, where, why in cases:
            with self.subTest(what):
                self.fresh_scratch()
                kw = {}
                if where == "full":
                    kw["stdout"] = open("/dev/full", "w")
                elif where == "closed":
                    kw.update(stdout=subprocess.DEVNULL, preexec_fn=lambda: os.close(1))
                else:
                    read, write = os.pipe()
                    os.close(read)
                    kw["stdout"] = write
                try:
                    run = self.run_entry(*args, **kw)
                finally:
                    if where == "full":
                        kw["stdout"].close()
                    elif where == "pipe":
                        os.close(write)
                self.assertEqual(run.returncode, 1, run.stderr)
                self.assertIn(f"python3 -m art: cannot write standard output: {why}", run.stderr.splitlines())
                self.assertNotIn("Exception ignored", run.stderr)
                self.assertNotIn("Traceback", run.stderr)


class OsErrors(CopiedCheckout):
    """An operating-system error, in the entry or in a script's process, is
    one line naming the path; nothing outside the output is touched, no
    temporary file is left."""

    def mount(self, folder: str, options: str) -> None:
        """A small tmpfs at `folder` (made), unmounted at the end of the row."""
        os.makedirs(folder)
        if os.geteuid() != 0:
            self.skipTest("mounting a tmpfs needs root")
        done = subprocess.run(["mount", "-t", "tmpfs", "-o", options, "tmpfs", folder], capture_output=True, text=True)
        if done.returncode != 0:
            self.skipTest(f"cannot mount a tmpfs: {done.stderr.strip()}")
        self.row_cleanup.callback(subprocess.run, ["umount", folder], check=True)

    def read_only(self, folder: str) -> None:
        if os.geteuid() == 0:
            self.mount(folder, "ro,size=64k")
        else:
            os.makedirs(folder)
            os.chmod(folder, 0o555)
            self.row_cleanup.callback(os.chmod, folder, 0o755)

    def full(self, folder: str) -> None:
        self.mount(folder, "size=64k")
        with open(os.path.join(folder, "filler"), "wb", buffering=0) as f:
            try:
                while True:
                    f.write(b"\0" * 4096)
            except OSError:
                pass

    def damaged_manifest(self, text) -> None:
        """assets/tree/manifest.json replaced by `text`, or by a folder when
        None, until the end of the row."""
        path = os.path.join(self.assets, "tree", "manifest.json")
        os.rename(path, path + ".kept")
        self.row_cleanup.callback(os.rename, path + ".kept", path)   # last, after what follows
        if text is None:
            os.mkdir(path)
            self.row_cleanup.callback(os.rmdir, path)
        else:
            with open(path, "w") as f:
                f.write(text)
            self.row_cleanup.callback(os.remove, path)

    def damaged_png(self, png: str, make) -> None:
        """assets/PNG replaced by what `make(path)` makes, until the end of the row."""
        path = os.path.join(self.assets, png)
        os.rename(path, path + ".kept")
        self.row_cleanup.callback(os.rename, path + ".kept", path)
        make(path)
        self.row_cleanup.callback(os.remove, path)

    def test_each_error_is_one_line_naming_the_path(self):
        import contextlib
        s = self.scratch
        out, elsewhere = os.path.join(s, "out"), os.path.join(s, "elsewhere")
        tree = os.path.join(out, "tree")
        cases = [
            # what, arguments, what to lay out first, exit status, what the one line says
            ("a family path that is a file", ["draw_tree2", "--out", out], lambda: lay_out(out, {"tree": "keep"}),
             1, f"python3 -m art: paint_trees: {tree}: not a folder"),
            ("a PNG that is a folder", ["draw_tree2", "--out", out],
             lambda: os.makedirs(os.path.join(tree, "tree2.png")), 1, f"python3 -m art: paint_trees: {tree}/tree2.png: Is a directory"),
            ("an --out that cannot be made", ["draw_tree2", "--out", os.path.join(s, "plain", "sub")],
             lambda: lay_out(s, {"plain": "keep"}), 1,
             f"python3 -m art: {s}/plain/sub: cannot make the --out folder: Not a directory"),
            ("a family folder that is a link", ["draw_tree2", "--out", out],
             lambda: (os.makedirs(elsewhere), lay_out(out, {"tree": ("link", elsewhere)})), 1,
             f"python3 -m art: paint_trees: {tree}: a symbolic link inside the output folder: not written through"),
            ("a PNG that is a link", ["draw_tree2", "--out", out],
             lambda: lay_out(s, {"elsewhere/tree2.png": "keep", "out/tree/tree2.png": ("link", "../../elsewhere/tree2.png")}),
             1, f"python3 -m art: paint_trees: {tree}/tree2.png: a symbolic link inside the output folder: not written through"),
            ("a manifest that is a folder", ["--list"], lambda: self.damaged_manifest(None), 1,
             f"python3 -m art: {self.assets}/tree/manifest.json: cannot read the manifest: it is not a regular file"),
            ("a manifest that is no JSON", ["--list"], lambda: self.damaged_manifest('{"pictures": [\n  oops'), 1,
             f"python3 -m art: {self.assets}/tree/manifest.json:2:3: not JSON: expecting a value"),
            ("a manifest without pictures", ["--list"], lambda: self.damaged_manifest('{"pictures": 3}'), 1,
             f"python3 -m art: {self.assets}/tree/manifest.json: holds no list of pictures"),
            ("a read-only --out", ["draw_tree2", "--out", out], lambda: self.read_only(out), 1,
             f"python3 -m art: paint_trees: {tree}: "),
            ("a full --out", ["draw_tree2", "--out", out], lambda: self.full(out), 1,
             f"python3 -m art: paint_trees: {tree}/tree.png: No space left on device"),
            ("a check's folder on a read-only disk", ["--check", "draw_tree2", "--out", os.path.join(out, "check")],
             lambda: self.read_only(out), 1, f"python3 -m art: {out}/check: "),
            ("a PNG a script reads that is a named pipe in --out", ["paint_stairsdown", "--out", out],
             lambda: (os.makedirs(os.path.join(out, "stairs")), os.mkfifo(os.path.join(out, "stairs", "stairs.png"))),
             1, f"python3 -m art: paint_stairsdown: {out}/stairs/stairs.png: cannot read PNG: it is not a regular file"),
            ("a PNG a script reads that is a named pipe in assets/", ["paint_stairsdown", "--out", out],
             lambda: self.damaged_png("stairs/stairs.png", os.mkfifo), 1,
             f"python3 -m art: paint_stairsdown: {self.assets}/stairs/stairs.png: cannot read PNG: it is not a regular file"),
            ("a committed PNG a check compares with that is a named pipe", ["--check", "draw_tile1", "--out", out],
             lambda: self.damaged_png("tiles/tile1.png", os.mkfifo), 1,
             f"python3 -m art: {self.assets}/tiles/tile1.png: cannot read the committed PNG: it is a named pipe"),
            ("a committed PNG a check compares with that is a link to nothing", ["--check", "draw_tile1", "--out", out],
             lambda: self.damaged_png("tiles/tile1.png", lambda p: os.symlink("gone.png", p)), 1,
             f"python3 -m art: {self.assets}/tiles/tile1.png: cannot read the committed PNG: it is a symbolic link to "
             "nothing"),
        ]
        for what, args, prepare, status, says in cases:
            with self.subTest(what), contextlib.ExitStack() as self.row_cleanup:
                self.fresh_scratch()
                prepare()
                outside = {p: v for p, v in files_under(s).items() if not p.startswith("out" + os.sep)}
                assets = files_under(self.assets)
                run = self.run_entry(*args)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                self.assertEqual([line for line in run.stderr.splitlines() if line.startswith(says)],
                                 [run.stderr.splitlines()[0]], run.stderr)
                self.assertNotIn("Traceback", run.stderr)
                self.assertEqual(temporaries_under(s), [])
                self.assertEqual({p: v for p, v in files_under(s).items() if not p.startswith("out" + os.sep)},
                                 outside)
                self.assertEqual(files_under(self.assets), assets)


SLOW_SCRIPT = """\"\"\"A stand-in for a long script: a pool of its own, and a PNG half
written when the stop comes.\"\"\"
import multiprocessing
import os
import time

from ..kit import paths
from ..kit.write_file import write_whole


def _wait(_):
    time.sleep(120)


def _half_then_wait(f):
    # half the PNG, then a wait: until the file SLOW_TILE_GOES names is
    # there (and then the rest), else for two minutes
    f.write(b"\\x89PNG, half of it")
    f.flush()
    go = os.environ.get("SLOW_TILE_GOES")
    end = time.monotonic() + 120
    while time.monotonic() < end and not (go and os.path.exists(go)):
        time.sleep(0.05)
    f.write(b", the rest")


def repaint():
    target = paths.target("tiles", "tile1.png")
    with multiprocessing.Pool(1) as pool:
        pool.apply(int)   # the pool's process is up, done with its start, before the PNG is begun
        pool.map_async(_wait, [0])
        write_whole(target, _half_then_wait)
"""

STUBBORN_SCRIPT = """\"\"\"A stand-in for a script deaf to SIGTERM, half way through its PNG.\"\"\"
import signal
import time

from ..kit import paths
from ..kit.write_file import write_whole


def repaint():
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
    write_whole(paths.target("tiles", "tile2.png"), lambda f: (f.write(b"\\x89PNG"), f.flush(), time.sleep(120)))
"""


def default_stops():
    """In a test's child: every stop signal as a terminal would send it (a
    shell running the tests in the background ignores some)."""
    for s in (signal.SIGINT, signal.SIGHUP, signal.SIGQUIT):
        signal.signal(s, signal.SIG_DFL)


class StoppedRuns(CopiedCheckout):
    """A stopped run stops every process it started, leaves each PNG the old
    one or the new one, and no temporary file. The copy's tile scripts are
    replaced by stand-ins that wait in the middle of a write."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        for script, text in (("paint_tile1", SLOW_SCRIPT), ("paint_tile2", STUBBORN_SCRIPT)):
            with open(os.path.join(cls.tools, "art", "tiles", script + ".py"), "w") as f:
                f.write(text)

    def start(self, picture: str, **settings):
        """The entry painting `picture` into a fresh folder that holds the
        committed PNG, once its script is half way through the new one:
        (the entry's process, the folder, the PNG, the committed PNG)."""
        out = os.path.join(self.fresh_scratch(), "out-" + picture)
        png = os.path.join(out, "tiles", picture + ".png")
        committed = os.path.join(self.assets, "tiles", picture + ".png")
        os.makedirs(os.path.dirname(png))
        shutil.copy(committed, png)
        run = subprocess.Popen([sys.executable, "-m", "art", "draw_" + picture, "--out", out], cwd=self.tools,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                               env=dict(os.environ, ART_STOP_GRACE="1", **settings), preexec_fn=default_stops)
        self.addCleanup(lambda out=out: [os.kill(p, signal.SIGKILL) for p in processes_naming(out)])
        self.addCleanup(run.kill)
        self.assertTrue(wait_until(lambda: temporaries_under(out)), "the script never began its PNG")
        return run, out, png, committed

    def assert_left_as_it_was(self, out: str, picture: str, committed: str):
        # every process of the run ended, or is on its way out (killed)
        self.assertEqual(left_running(processes_naming(out)), [])
        self.assertEqual(temporaries_under(out), [])
        with open(committed, "rb") as f:
            self.assertEqual(files_under(out), {f"tiles/{picture}.png": f.read()})

    def test_a_stop_ends_every_process_and_keeps_the_pngs_whole(self):
        cases = [
            # what, picture, signal to the entry
            ("SIGTERM", "tile1", signal.SIGTERM),
            ("SIGINT, as Ctrl-C sends", "tile1", signal.SIGINT),
            ("SIGHUP, as a closed terminal sends", "tile1", signal.SIGHUP),
            ("SIGQUIT, as Ctrl-\\ sends", "tile1", signal.SIGQUIT),
            ("a script deaf to SIGTERM", "tile2", signal.SIGTERM),
        ]
        for what, picture, sig in cases:
            with self.subTest(what):
                run, out, png, committed = self.start(picture)
                os.kill(run.pid, sig)
                stdout, stderr = finish(run)
                self.assertEqual(run.returncode, 128 + sig, stdout + stderr)
                self.assertEqual(stderr.splitlines(), [f"python3 -m art: stopped by {sig.name}"])
                self.assert_left_as_it_was(out, picture, committed)

    def test_a_stop_in_a_process_the_script_forked_ends_it_quietly(self):
        # A pool's process, or one it forks anew with a stop already caught,
        # inherits the worker's handler: it ends there and then, printing
        # nothing; the worker itself ends by SystemExit, as ever.
        from .. import worker
        with self.assertRaises(SystemExit) as caught:
            worker._exit_on_stop(signal.SIGINT, None)
        self.assertEqual(caught.exception.code, 128 + signal.SIGINT)
        read, write = os.pipe()
        pid = os.fork()
        if pid == 0:
            os.dup2(write, 2)
            try:
                worker._exit_on_stop(signal.SIGINT, None)
            finally:
                os._exit(99)
        os.close(write)
        _, status = os.waitpid(pid, 0)
        with os.fdopen(read, "rb") as said:
            self.assertEqual((os.waitstatus_to_exitcode(status), said.read()), (128 + signal.SIGINT, b""))

    def kill_worker(self, run: subprocess.Popen) -> str:
        """Kills the one worker of `run` outright, as the out-of-memory
        killer ends a process (no handler runs), and expects the entry to
        tell it in one line, with status 1. Returns what it printed."""
        workers = children(run.pid)
        self.assertEqual(len(workers), 1, workers)
        os.kill(workers[0], signal.SIGKILL)
        stdout, stderr = finish(run)
        self.assertEqual(run.returncode, 1, stdout + stderr)
        self.assertEqual(stderr.splitlines(),
                         ["python3 -m art: paint_tile1: killed by SIGKILL; the temporary files it left are removed"])
        return stdout

    def test_a_script_killed_outright_leaves_no_temporary_file(self):
        run, out, png, committed = self.start("tile1")
        self.assertIn("paint_tile1: FAILED (killed by SIGKILL)", self.kill_worker(run))
        self.assert_left_as_it_was(out, "tile1", committed)

    def test_a_killed_worker_takes_nothing_of_a_second_run_nor_of_the_user(self):
        # Run B paints tile1 into the folder, and so does run A; A's worker is
        # killed outright while B's temporary file is there. A removes its
        # own temporary file alone: B goes on to write its PNG whole, and
        # the user's things named like temporary files stay as they were.
        go = os.path.join(self.root, "go")
        other, out, png, committed = self.start("tile1", SLOW_TILE_GOES=go)
        tiles = os.path.dirname(png)
        others = temporaries_under(out)
        users = {".tile1.png.art-abcdefgh": b"the user's", ".tile1.png.backup01": b"the user's too"}
        for name, text in users.items():
            with open(os.path.join(tiles, name), "wb") as f:
                f.write(text)
        os.mkdir(os.path.join(tiles, ".tile1.png.art-abcdefgh-folder12"))
        os.symlink(".tile1.png.backup01", os.path.join(tiles, ".tile1.png.art-0wner123-link1234"))
        os.mkfifo(os.path.join(tiles, ".tile1.png.art-0wner123-pipe1234"))
        before = sorted(os.listdir(tiles))
        theirs = temporaries_under(out)
        run = subprocess.Popen([sys.executable, "-m", "art", "draw_tile1", "--out", out], cwd=self.tools,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, preexec_fn=default_stops)
        self.addCleanup(run.kill)
        self.assertTrue(wait_until(lambda: len(temporaries_under(out)) == len(theirs) + 1),
                        "the run to be killed never began its PNG")
        self.kill_worker(run)
        self.assertEqual(temporaries_under(out), theirs, "the other run's temporary file was taken")
        self.assertEqual(sorted(os.listdir(tiles)), before)
        open(go, "w").close()
        stdout, stderr = finish(other)
        self.assertEqual((other.returncode, stderr), (0, ""), stdout)
        with open(png, "rb") as f:
            self.assertEqual(f.read(), b"\x89PNG, half of it, the rest")
        for name, text in users.items():
            with open(os.path.join(tiles, name), "rb") as f:
                self.assertEqual(f.read(), text)
        self.assertEqual(sorted(os.listdir(tiles)), sorted(set(before) - {os.path.basename(t) for t in others}))
        self.assertEqual(os.readlink(os.path.join(tiles, ".tile1.png.art-0wner123-link1234")), ".tile1.png.backup01")


MEMORY_SCRIPT = """\"\"\"A stand-in for a script that wants more memory than it may have.\"\"\"


def repaint():
    held = []
    while True:
        held.append(bytearray(16 << 20))
"""


class OutOfMemory(CopiedCheckout):
    """Memory that cannot be had is one line, in the entry and in a script's
    process, never a traceback."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        with open(os.path.join(cls.tools, "art", "tiles", "paint_tile3.py"), "w") as f:
            f.write(MEMORY_SCRIPT)

    def test_memory_that_cannot_be_had_is_one_line(self):
        import resource
        big = os.path.join(self.assets, "zz_big")

        def big_manifest():
            os.mkdir(big)
            with open(os.path.join(big, "manifest.json"), "w") as f:
                # within the 16 MiB a manifest may have, but far more objects than 256 MiB hold
                f.write('{"pictures": [], "lists": [' + ",".join(["[]"] * 5_000_000) + "]}")

        def limited():
            resource.setrlimit(resource.RLIMIT_AS, (256 << 20, 256 << 20))

        cases = [
            # what, arguments, what to lay out first, the line on stderr
            ("a script's process", ["draw_tile3", "--out", os.path.join(self.scratch, "out")], lambda: None,
             "python3 -m art: paint_tile3: out of memory"),
            ("the entry reading a manifest", ["--list"], big_manifest, "python3 -m art: out of memory"),
        ]
        for what, args, prepare, says in cases:
            with self.subTest(what):
                self.fresh_scratch()
                prepare()
                self.addCleanup(shutil.rmtree, big, ignore_errors=True)
                run = self.run_entry(*args, preexec_fn=limited)
                shutil.rmtree(big, ignore_errors=True)
                self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
                self.assertEqual(run.stderr.splitlines(), [says])
                self.assertEqual(temporaries_under(self.scratch), [])


class Libraries(CopiedCheckout):
    """Under a Python without the image library (a virtual environment, a
    version manager's python3) the entry and a script's process each say in
    one line which module is missing and where it comes from."""

    def test_a_missing_library_is_one_line(self):
        venv = os.path.join(self.root, "venv")
        made = subprocess.run([sys.executable, "-m", "venv", "--without-pip", venv], capture_output=True, text=True)
        if made.returncode != 0:
            self.skipTest(f"no virtual environment here: {made.stderr.strip()[-200:]}")
        python = os.path.join(venv, "bin", "python3")
        broken = os.path.join(self.root, "broken")   # an image library that is there but cannot load
        lay_out(broken, {"PIL/__init__.py": "raise ImportError('libtiff.so.6: cannot open shared object file')\n"})
        out = os.path.join(self.scratch, "out")
        missing = f"{python} has no module PIL (the image library): install Debian's python3-pil " \
                  "(tools/install-deps.sh host) and run Debian's /usr/bin/python3"
        cases = [
            # what, module, arguments, PYTHONPATH, exit status, standard error
            ("a painting", "art", ["draw_tree2", "--out", out], None, 1, f"python3 -m art: {missing}\n"),
            ("a check", "art", ["--check", "draw_tree2", "--out", out], None, 1, f"python3 -m art: {missing}\n"),
            ("the table, which needs no library", "art", ["--list"], None, 0, ""),
            ("a script's process", "art.worker", ["paint_trees", out], None, 1,
             f"python3 -m art: paint_trees: {missing}\n"),
            ("a library that cannot load", "art", ["draw_tree2", "--out", out], broken, 1,
             f"python3 -m art: {python} cannot load PIL (the image library): libtiff.so.6: cannot open shared "
             "object file: install Debian's python3-pil (tools/install-deps.sh host) and run Debian's "
             "/usr/bin/python3\n"),
        ]
        for what, module, args, path, status, stderr in cases:
            with self.subTest(what):
                self.fresh_scratch()
                env = dict(os.environ, PYTHONHASHSEED="0")
                env.pop("PYTHONPATH", None)
                if path:
                    env["PYTHONPATH"] = path
                run = run_watched([python, "-m", module, *args], cwd=self.tools, env=env, capture_output=True,
                                  text=True)
                self.assertEqual(run.returncode, status, run.stdout + run.stderr)
                self.assertEqual(run.stderr, stderr)
                self.assertEqual(os.listdir(self.scratch), [])


class PathsPrinted(CopiedCheckout):
    """A path is printed whatever its bytes and whatever the encoding of the
    output: a name that is not UTF-8 as its bytes, a character the output
    cannot hold as an escape; never a UnicodeEncodeError."""

    def test_every_name_prints(self):
        cases = [
            # what, the folder's name (bytes), PYTHONIOENCODING, the name as printed
            ("not UTF-8, strict UTF-8 output", b"\xff\xfe", "utf-8", b"\xff\xfe"),
            ("not UTF-8, ASCII output", b"\xff\xfe", "ascii", b"\xff\xfe"),
            ("UTF-8, ASCII output", "caf\u00e9 \u2019".encode(), "ascii", b"caf\\xe9 \\u2019"),
            ("UTF-8, Latin-1 output", "caf\u00e9 \u2019".encode(), "latin-1", b"caf\xe9 \\u2019"),
        ]
        for what, name, encoding, printed in cases:
            with self.subTest(what):
                scratch = os.fsencode(self.fresh_scratch())
                env = dict(os.environ, PYTHONIOENCODING=encoding)
                plain = os.path.join(scratch, name)
                with open(plain, "w"):
                    pass
                # an error naming the path, on standard error
                run = run_watched([sys.executable, "-m", "art", "draw_tile1", "--out", plain], cwd=self.tools,
                                  env=env, capture_output=True)
                self.assertEqual(run.returncode, 2, run.stderr)
                self.assertEqual(run.stderr, b"python3 -m art: " + os.path.join(scratch, printed) +
                                 b": --out exists and is not a folder\n")
                # a check's summary naming its folder, on standard output
                folder = os.path.join(scratch, name + b"-check")
                run = run_watched([sys.executable, "-m", "art", "--check", "draw_tile1", "--out", folder],
                                  cwd=self.tools, env=env, capture_output=True)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stderr, b"")
                self.assertIn(b"logs in " + os.path.join(scratch, printed + b"-check", b"logs") + b"\n", run.stdout)
                # an error of a script's process naming a PNG there
                png = os.path.join(folder, b"tiles", b"tile1.png")
                os.remove(png)
                os.mkdir(png)
                run = run_watched([sys.executable, "-m", "art", "draw_tile1", "--out", folder], cwd=self.tools,
                                  env=env, capture_output=True)
                self.assertEqual(run.returncode, 1, run.stderr)
                self.assertEqual(run.stderr.splitlines(), [b"python3 -m art: paint_tile1: " + os.path.join(
                    scratch, printed + b"-check", b"tiles", b"tile1.png") + b": Is a directory"])


class ClosedStreams(CopiedCheckout):
    """A standard stream closed when the entry starts is held by a stand-in:
    no file the entry or a script opens takes its number, so no report lands
    in a PNG; what was to be printed on a closed output makes the run fail."""

    def test_a_closed_stream_takes_no_file(self):
        cases = [
            # what, descriptors closed, exit status, standard error (None: closed)
            ("standard input", [0], 0, ""),
            ("standard output", [1], 1, "python3 -m art: cannot write standard output: it is closed\n"),
            ("standard error", [2], 0, None),
            ("all three", [0, 1, 2], 1, None),
        ]
        with open(os.path.join(self.assets, "tree", "tree2.png"), "rb") as f:
            committed = f.read()
        for what, closed, status, stderr in cases:
            with self.subTest(what):
                out = os.path.join(self.fresh_scratch(), "out")
                run = self.run_entry("draw_tree2", "--out", out, preexec_fn=lambda: [os.close(fd) for fd in closed])
                self.assertEqual(run.returncode, status, run.stderr)
                if stderr is not None:
                    self.assertEqual(run.stderr, stderr)
                if 1 not in closed:
                    self.assertIn("paint_trees: done", run.stdout)
                self.assertEqual(sorted(files_under(out)), ["tree/tree.png", "tree/tree2.png", "tree/tree3.png"])
                with open(os.path.join(out, "tree", "tree2.png"), "rb") as f:
                    self.assertEqual(f.read(), committed)

    def test_a_planning_tool_tells_a_lost_output(self):
        # the house front's map, printed by its layout module
        for what, closed, out, says in (("a closed stream", [1], os.devnull, "it is closed"),
                                        ("a full disk", [], "/dev/full", "No space left on device")):
            with self.subTest(what), open(out, "w") as f:
                run = self.run_entry(module="art.house.house2_layout", stdout=f,
                                     preexec_fn=lambda: [os.close(fd) for fd in closed])
                self.assertEqual(run.returncode, 1, run.stderr)
                self.assertEqual(run.stderr, f"house2_layout: cannot write standard output: {says}\n")


if __name__ == "__main__":
    unittest.main()

"""One language for every reader of the picture manifests, held to one table
of cases (tests/manifest_language/): the formatter and the painting
package's reader here, the converter's reader in
tests/test_manifest_language.cpp. Each refused case is refused with the
same message by each; every accepted case is accepted, and read as
Python's json module reads it. Then what is no manifest at all (a FIFO, a
folder, a link to nothing, a gibibyte) as the formatter, `python3 -m art
--list` and, given PICCONV (CMake passes it), the converter meet it in a
copied checkout: one line each, never a wait. Run by CTest as
Manifests.Language."""
import contextlib
import json
import os
import resource
import shutil
import subprocess
import sys
import tempfile
import unittest

TOOLS = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, TOOLS)
from art.kit import manifest_text, paths  # noqa: E402
from process_watch import run_watched  # noqa: E402

ROOT = os.path.dirname(TOOLS)
CASES = os.path.join(ROOT, "tests", "manifest_language")
FORMATTER = os.path.join(TOOLS, "manifest_format.py")


def refusals() -> list:
    """(case file, what every reader says after "FILE:") for each refused case."""
    with open(os.path.join(CASES, "refusals.txt"), encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t", 1) for line in f if line.strip() and not line.startswith("#")]
    return [(os.path.join(CASES, "refuse", name), says) for name, says in rows]


def accepted() -> list:
    folder = os.path.join(CASES, "accept")
    return [os.path.join(folder, n) for n in sorted(os.listdir(folder))]


def nested(depth: int) -> str:
    return "[" * depth + "]" * depth


def read_bytes(path: str) -> bytes:
    with open(path, "rb") as f:
        return f.read()


def copy_cases(cases: list, folder: str) -> list:
    """Copies of the case files in `folder`, under their own names."""
    out = []
    for path in cases:
        out.append(os.path.join(folder, os.path.basename(path)))
        shutil.copyfile(path, out[-1])
    return out


def at_most_256_mib():
    """For a child that must not read a gibibyte: it cannot hold one."""
    resource.setrlimit(resource.RLIMIT_AS, (256 << 20, 256 << 20))


class Table(unittest.TestCase):
    def test_the_table_names_every_case_once(self):
        names = [os.path.basename(p) for p, _ in refusals()]
        self.assertGreater(len(names), 40)
        self.assertEqual(len(names), len(set(names)))
        self.assertEqual(sorted(names), sorted(os.listdir(os.path.join(CASES, "refuse"))))


class Formatter(unittest.TestCase):
    """The formatter refuses each case in one line, in either mode, leaving
    the file as it was, and formats each accepted one to the same value."""

    def test_refuses_each_case_with_its_message(self):
        cases = refusals()
        for mode in ([], ["--check"]):
            with self.subTest(mode=mode), tempfile.TemporaryDirectory() as d:
                files = copy_cases([p for p, _ in cases], d)
                run = run_watched([sys.executable, FORMATTER, *mode, *files], capture_output=True)
                self.assertEqual(run.returncode, 1)
                want = [f"manifest_format.py: {f}:{says}" for f, (_, says) in zip(files, cases)]
                self.assertEqual(run.stderr.decode("utf-8").splitlines(), want)
                for f, (p, _) in zip(files, cases):
                    self.assertEqual(read_bytes(f), read_bytes(p), f)
                self.assertEqual(sorted(os.listdir(d)), sorted(os.path.basename(f) for f in files))

    def test_formats_each_accepted_case_to_the_same_value(self):
        with tempfile.TemporaryDirectory() as d:
            files = copy_cases(accepted(), d)
            run = run_watched([sys.executable, FORMATTER, *files], capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            for f, original in zip(files, accepted()):
                with self.subTest(os.path.basename(f)):
                    self.assertEqual(json.loads(read_bytes(f)), json.loads(read_bytes(original)))
            again = subprocess.run([sys.executable, FORMATTER, "--check", *files], capture_output=True, text=True)
            self.assertEqual((again.returncode, again.stderr), (0, ""))

    def test_nesting_and_size_at_their_limits(self):
        head = '{"pictures": [], "deep": '
        limit = manifest_text.LARGEST
        cases = [
            # name, bytes, or a size to make sparse; what the formatter says after "FILE:", or None when it formats
            ("at-the-depth.json", head + nested(63) + "}", None),
            ("past-the-depth.json", head + nested(64) + "}",
             f":1:{len(head) + 64}: arrays and objects nested more than 64 deep"),
            ("far-past-the-depth.json", nested(100000), ":1:65: arrays and objects nested more than 64 deep"),
            ("at-the-size.json", "[]" + " " * (limit - 2), None),
            ("past-the-size.json", "[]" + " " * (limit - 1),
             f": more than {limit} bytes, more than a manifest may hold"),
            ("a-gibibyte.json", 1 << 30, f": more than {limit} bytes, more than a manifest may hold"),
        ]
        with tempfile.TemporaryDirectory() as d:
            for name, text, says in cases:
                with self.subTest(name):
                    path = os.path.join(d, name)
                    if isinstance(text, int):
                        with open(path, "wb") as f:
                            f.truncate(text)
                    else:
                        with open(path, "w") as f:
                            f.write(text)
                    run = run_watched([sys.executable, FORMATTER, path], capture_output=True, text=True,
                                      preexec_fn=at_most_256_mib)
                    self.assertEqual(run.stderr, "" if says is None else f"manifest_format.py: {path}{says}\n")
                    self.assertEqual(run.returncode, 0 if says is None else 1)


class PaintingReader(unittest.TestCase):
    """The painting package's reader (kit/paths.manifest) says what the
    formatter says, and reads an accepted manifest as json.load does."""

    def setUp(self):
        self.assets = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.assets)
        self.manifest = os.path.join(self.assets, "things", "manifest.json")
        os.mkdir(os.path.dirname(self.manifest))
        kept = paths.ASSETS
        paths.ASSETS = self.assets
        self.addCleanup(setattr, paths, "ASSETS", kept)

    def refusal(self, data: bytes) -> str:
        """What paths.manifest says of a manifest holding `data`, or None."""
        with open(self.manifest, "wb") as f:
            f.write(data)
        self.assertEqual(paths.families(), ["things"])
        try:
            paths.manifest("things")
        except paths.ManifestError as e:
            return str(e)
        return None

    def test_refuses_each_case_with_its_message(self):
        for path, says in refusals():
            with self.subTest(os.path.basename(path)):
                self.assertEqual(self.refusal(read_bytes(path)), f"{self.manifest}:{says}")

    def test_reads_each_accepted_case_as_json_does(self):
        for path in accepted():
            with self.subTest(os.path.basename(path)):
                self.assertIsNone(self.refusal(read_bytes(path)))
                self.assertEqual(paths.manifest("things"), json.loads(read_bytes(path)))

    def test_nesting_and_size_at_their_limits(self):
        limit = manifest_text.LARGEST
        self.assertIsNone(self.refusal(nested(64).encode()))
        self.assertEqual(self.refusal(nested(65).encode()),
                         f"{self.manifest}:1:65: arrays and objects nested more than 64 deep")
        self.assertEqual(self.refusal(("{" + '"a": {' * 100000 + "}" * 100001).encode()),
                         f"{self.manifest}:1:{1 + 6 * 64}: arrays and objects nested more than 64 deep")
        self.assertIsNone(self.refusal(b"{}" + b"\n" * (limit - 2)))
        self.assertEqual(self.refusal(b"{}" + b"\n" * (limit - 1)),
                         f"{self.manifest}: more than {limit} bytes, more than a manifest may hold")


def as_written(value):
    """A parsed manifest as nested lists, for comparing two: each object its
    (key, value) pairs in order, each scalar its text, value and type."""
    if isinstance(value, manifest_text.Scalar):
        return ("scalar", value.text, value.value, type(value.value).__name__)
    if isinstance(value, dict):
        return ("object", [(as_written(k), as_written(v)) for k, v in value.items()])
    return ("array", [as_written(v) for v in value])


class QuickReading(unittest.TestCase):
    """A text plainly in the language is read through the json module; what
    that gives is what the exact reading gives, to the text, value and type
    of every scalar and the order of every key."""

    def test_gives_what_the_exact_reading_gives(self):
        texts = [(p, read_bytes(p).decode("utf-8")) for p in accepted() + paths_of_the_assets()]
        texts += [(f"a scalar: {t}", t) for t in ('"a"', "1", "-0", "1.50", "true", "false", "null", "[]", "{}")]
        texts += [("at the edges", '{"pictures": [], "n": [18446744073709551615, -9223372036854775808, 1E23, '
                                   '"\u2028", "\x7f", "", {"": []}], "nested": ' + nested(63) + "}")]
        for where, text in texts:
            with self.subTest(where):
                quick = as_written(manifest_text.parse(text, where))
                exact = as_written(manifest_text.exact(text, where))
                # compared, not diffed: a diff of two whole manifests takes minutes
                self.assertTrue(quick == exact, first_difference(quick, exact))

    def test_reads_every_committed_manifest_without_doubt(self):
        for path in paths_of_the_assets():
            with self.subTest(path):
                manifest_text._quick_scalars(manifest_text.read(path))


class BenchTexts(unittest.TestCase):
    """The texts tools/bench_manifest_reader.py times are manifests each of
    its readers takes, and reads as json.loads does, so that its figures
    are of reading, never of refusing."""

    def test_every_reader_takes_every_text(self):
        import bench_manifest_reader as bench
        for what, between, name, readers in bench.TEXTS:
            text = bench.manifest(50, between, name)
            for reader in readers:
                with self.subTest(what, reader=reader):
                    value = bench.READERS[reader](text)
                    if reader in ("exact", "parse"):   # scalars with their text
                        value = manifest_text.plain(value)
                    elif reader == "format":   # the text in the layout
                        value = json.loads(value)
                    self.assertEqual(value, json.loads(text))
                    self.assertEqual(len(value["items"]), 50)


def first_difference(a, b, where: str = "") -> str:
    """Where two values of as_written first differ, and how."""
    if type(a) is type(b) is list or type(a) is type(b) is tuple:
        if a[:1] == b[:1] or type(a) is list:
            for i, (x, y) in enumerate(zip(a, b)):
                if x != y:
                    return first_difference(x, y, f"{where}[{i}]")
            if len(a) != len(b):
                return f"at {where or 'the top'}: {len(a)} items, and {len(b)}"
    return f"at {where or 'the top'}: {str(a)[:200]}, and {str(b)[:200]}"


def paths_of_the_assets() -> list:
    return manifest_text.manifest_files(os.path.join(ROOT, "assets"))


class NoManifest(unittest.TestCase):
    """What is no manifest, where a manifest or a family folder is expected,
    met by each tool in a copy of the checkout: one line naming it, exit 1,
    never a wait (a FIFO without a writer, /dev/zero) nor a gibibyte read,
    nor a family left out."""

    @classmethod
    def setUpClass(cls):
        cls.root = tempfile.mkdtemp()
        cls.addClassCleanup(shutil.rmtree, cls.root)
        tools = os.path.join(cls.root, "tools")
        shutil.copytree(os.path.join(TOOLS, "art"), os.path.join(tools, "art"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        shutil.copy(FORMATTER, tools)
        cls.tools = tools
        cls.assets = os.path.join(cls.root, "assets")

    def lay_out(self, make) -> str:
        """assets/ with the tree family and a family "lost" made by `make`
        (given the path of its folder); the path the tools should name."""
        shutil.rmtree(self.assets, ignore_errors=True)
        shutil.copytree(os.path.join(ROOT, "assets", "tree"), os.path.join(self.assets, "tree"))
        lost = os.path.join(self.assets, "lost")
        return make(lost) or os.path.join(lost, "manifest.json")

    def test_each_is_one_line(self):
        limit = manifest_text.LARGEST

        def family(why):
            def make(lost):
                os.mkdir(lost)
                why(os.path.join(lost, "manifest.json"))
            return make

        def sparse(path):
            with open(path, "wb") as f:
                f.truncate(1 << 30)

        def deep(path):
            with open(path, "w") as f:
                f.write(nested(100000))

        def with_bom(path):
            with open(path, "wb") as f:
                f.write(b'\xef\xbb\xbf{"pictures": []}')

        cases = [
            # what, how the family "lost" is made, what the line says after the path
            ("a FIFO", family(os.mkfifo), ": cannot read the manifest: it is not a regular file"),
            ("a folder", family(os.mkdir), ": cannot read the manifest: it is not a regular file"),
            ("/dev/zero through a link", family(lambda p: os.symlink("/dev/zero", p)),
             ": cannot read the manifest: it is not a regular file"),
            ("a link to nothing", family(lambda p: os.symlink("gone.json", p)),
             ": cannot read the manifest: it is a symbolic link to nothing that exists"),
            ("a link in a loop", family(lambda p: os.symlink("manifest.json", p)),
             ": cannot read the manifest: it is a symbolic link to nothing that exists"),
            ("a gibibyte", family(sparse), f": more than {limit} bytes, more than a manifest may hold"),
            ("nested 100,000 deep", family(deep), ":1:65: arrays and objects nested more than 64 deep"),
            ("a byte-order mark", family(with_bom),
             ":1:1: not JSON: a byte-order mark; a manifest is UTF-8 without one"),
            ("a family folder that is a link to nothing", lambda lost: os.symlink("gone", lost) or lost,
             ": cannot read the picture family: it is a symbolic link to nothing that exists"),
            ("a family folder that is a link in a loop", lambda lost: os.symlink("lost", lost) or lost,
             ": cannot read the picture family: it is a symbolic link to nothing that exists"),
        ]
        tools = [
            # tool, command, what its line starts with, what it runs under
            ("the formatter", [sys.executable, "manifest_format.py", "--check"], "manifest_format.py: ", at_most_256_mib),
            ("the painting package", [sys.executable, "-m", "art", "--list"], "python3 -m art: ", at_most_256_mib),
        ]
        if os.environ.get("PICCONV"):   # which reads at most 16 MiB and a byte by its own reader's design
            tools.append(("the converter", [os.environ["PICCONV"], self.assets, os.path.join(self.root, "out")],
                          "picconv: ", None))
        for what, make, says in cases:
            for tool, command, prefix, limit in tools:
                with self.subTest(what, tool=tool):
                    named = self.lay_out(make)
                    run = run_watched(command, cwd=self.tools, capture_output=True, text=True,
                                      preexec_fn=limit)
                    self.assertEqual((run.returncode, run.stderr), (1, f"{prefix}{named}{says}\n"))

    def test_a_file_among_the_families_is_passed_over(self):
        def make(lost):
            with open(os.path.join(self.assets, "README"), "w") as f:
                f.write("the pictures")
            os.symlink("README", lost)
        self.lay_out(make)
        run = run_watched([sys.executable, "manifest_format.py", "--check"], cwd=self.tools, capture_output=True,
                          text=True)
        self.assertEqual((run.returncode, run.stderr), (0, ""))
        with contextlib.ExitStack() as stack:
            kept = paths.ASSETS
            paths.ASSETS = self.assets
            stack.callback(setattr, paths, "ASSETS", kept)
            self.assertEqual(paths.families(), ["tree"])


if __name__ == "__main__":
    unittest.main()

"""The manifest layout: what the formatter writes, and that every committed
manifest is written that way (run by CTest as Manifests.Layout)."""
import contextlib
import json
import os
import signal
import stat
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import manifest_format as mf  # noqa: E402
from disk_fixture import fill, make_read_only, small_disk  # noqa: E402
from process_watch import finish, run_watched  # noqa: E402

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "manifest_format.py")


def run_formatter(*args, stdout=subprocess.PIPE):
    return run_watched([sys.executable, SCRIPT, *args], stdout=stdout, stderr=subprocess.PIPE, text=True)


class Layout(unittest.TestCase):
    def test_cases(self):
        long_rows = ["#" * 40, "." * 40, "#" * 40]
        cases = [
            ("a short value stays on its key's line",
             {"stored": 3, "frame": [2, 2]},
             ['{"stored": 3, "frame": [2, 2]}']),
            ("a long object puts a key on a line, a long list an item",
             {"pictures": [{"name": "draw_a", "figures": {"grid": {"origin": [0, 0], "rows": long_rows}}}]},
             ['{', '  "pictures": [', '    {', '      "name": "draw_a",', '      "figures": {',
              '        "grid": {', '          "origin": [0, 0],', '          "rows": [',
              f'            "{long_rows[0]}",', f'            "{long_rows[1]}",', f'            "{long_rows[2]}"',
              '          ]', '        }', '      }', '    }', '  ]', '}']),
        ]
        for what, data, want in cases:
            with self.subTest(what):
                self.assertEqual(mf.format_manifest(data), "\n".join(want) + "\n")

    def test_long_list_of_numbers_wraps_within_the_width(self):
        data = {"components": list(range(1000, 1100))}
        text = mf.format_manifest(data)
        self.assertTrue(all(len(line) <= mf.WIDTH for line in text.splitlines()))
        self.assertGreater(len(text.splitlines()), 4)
        self.assertLess(len(text.splitlines()), 15)

    def test_keeps_every_value_and_key_order(self):
        data = {"z": 1, "a": [0.05, 7.249, -3, "0x0421", None, True], "m": {"y": {}, "b": []},
                "note": "a reading: \u00e9" * 20}
        back = json.loads(mf.format_manifest(data))
        self.assertEqual(json.dumps(back), json.dumps(data))

    def test_committed_manifests_are_in_the_layout(self):
        for path in mf.manifest_files():
            with self.subTest(path):
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                self.assertEqual(text, mf.format_text(text, path),
                                 f"{path} is not in the layout: run /usr/bin/python3 tools/manifest_format.py")

    def test_check_names_a_file_out_of_layout_and_changes_nothing(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "manifest.json")
            with open(path, "w") as f:
                f.write('{"pictures": [{"name": "draw_a"}]}')
            run = subprocess.run([sys.executable, SCRIPT, "--check", path], capture_output=True, text=True)
            self.assertEqual(run.returncode, 1)
            self.assertIn(path, run.stderr)
            with open(path) as f:
                self.assertEqual(f.read(), '{"pictures": [{"name": "draw_a"}]}')
            self.assertEqual(subprocess.run([sys.executable, SCRIPT, path], capture_output=True).returncode, 0)
            self.assertEqual(subprocess.run([sys.executable, SCRIPT, "--check", path]).returncode, 0)
            self.assertEqual(os.listdir(d), ["manifest.json"])

    def test_bad_json_is_named_with_its_line(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "manifest.json")
            with open(path, "w") as f:
                f.write('{\n  "pictures": [,]\n}\n')
            run = subprocess.run([sys.executable, SCRIPT, path], capture_output=True, text=True)
            self.assertNotEqual(run.returncode, 0)
            self.assertIn(f"{path}:2:", run.stderr)


class KeepsText(unittest.TestCase):
    def test_values_keep_their_text(self):
        def row(k, last=False):
            return "    " + ", ".join(["1.000000"] * k) + ("" if last else ",")

        cases = [
            ("numbers as written",
             '{ "n" :[1e2,1E+2, 0.10,-0, -0.0,1E-5,\n 1E23, 1e-400, 18446744073709551615,-9223372036854775808]}',
             '{"n": [1e2, 1E+2, 0.10, -0, -0.0, 1E-5, 1E23, 1e-400, 18446744073709551615, -9223372036854775808]}\n'),
            ("strings with their escapes",
             '["\\u00e9", "\u00e9", "\\/", "\\ud83d\\ude00", "a\\tb", "\\"q\\"", "\\u0000"]',
             '["\\u00e9", "\u00e9", "\\/", "\\ud83d\\ude00", "a\\tb", "\\"q\\"", "\\u0000"]\n'),
            ("keys with their escapes",
             '{"\\u0061b":true,"c\\"":null ,"d":false}',
             '{"\\u0061b": true, "c\\"": null, "d": false}\n'),
            ("a long list wraps by the width of the numbers as written",
             '{"v": [' + ", ".join(["1.000000"] * 27) + ']}',
             "\n".join(['{', '  "v": [', row(10), row(10), row(7, last=True), '  ]', '}']) + "\n"),
        ]
        for what, text, want in cases:
            with self.subTest(what):
                self.assertEqual(mf.format_text(text), want)
                self.assertEqual(mf.format_text(want), want)

    def test_a_file_keeps_its_text_as_utf8(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "manifest.json")
            with open(path, "wb") as f:
                f.write('{"a":[1e2, "\\u00e9\u00e9"]}'.encode("utf-8"))
            run = run_formatter(path)
            self.assertEqual(run.returncode, 0, run.stderr)
            with open(path, "rb") as f:
                self.assertEqual(f.read(), '{"a": [1e2, "\\u00e9\u00e9"]}\n'.encode("utf-8"))


class Files(unittest.TestCase):
    def test_a_file_it_cannot_read_or_write_is_named_in_one_line(self):
        def fifo(d):
            os.mkfifo(os.path.join(d, "manifest.json"))

        def folder(d):
            os.mkdir(os.path.join(d, "manifest.json"))

        def dangling(d):
            os.symlink("gone.json", os.path.join(d, "manifest.json"))

        def unformatted(d):
            with open(os.path.join(d, "manifest.json"), "w") as f:
                f.write('{"a":[1,2]}')

        def read_only(d):
            unformatted(d)
            make_read_only(d)

        def full(d):
            unformatted(d)
            fill(d)

        cases = [
            ("a FIFO", fifo, False, "not a regular file"),
            ("a folder", folder, False, "not a regular file"),
            ("a missing file", lambda d: None, False, "No such file"),
            ("a link to nothing", dangling, False, "it is a symbolic link to nothing that exists"),
            ("a read-only folder", read_only, True, "Read-only file system"),
            ("a full disk", full, True, "No space left on device"),
        ]
        for what, make, own_disk, says in cases:
            with self.subTest(what), contextlib.ExitStack() as stack:
                d = stack.enter_context(small_disk() if own_disk else tempfile.TemporaryDirectory())
                other = stack.enter_context(tempfile.TemporaryDirectory())
                make(d)
                before = sorted(os.listdir(d))
                path = os.path.join(d, "manifest.json")
                good = os.path.join(other, "manifest.json")
                with open(good, "w") as f:
                    f.write('{"b":[3]}')
                run = run_formatter(path, good)
                self.assertEqual(run.returncode, 1)
                self.assertEqual(run.stderr.count("\n"), 1, run.stderr)
                self.assertTrue(run.stderr.startswith(f"manifest_format.py: {path}: "), run.stderr)
                self.assertIn(says, run.stderr)
                self.assertEqual(sorted(os.listdir(d)), before)
                if make in (read_only, full):
                    with open(path) as f:
                        self.assertEqual(f.read(), '{"a":[1,2]}')
                with open(good) as f:
                    self.assertEqual(f.read(), '{"b": [3]}\n', "the files after the failed one are formatted")

    def test_writes_a_fresh_temporary_file_and_keeps_a_link_and_the_mode(self):
        with tempfile.TemporaryDirectory() as d:
            target = os.path.join(d, "manifest.json")
            with open(target, "w") as f:
                f.write('{"a":[1,2]}')
            os.chmod(target, 0o640)
            neighbours = {"manifest.json.format-1": "a", ".manifest.json.x": "b", "manifest.json.tmp": "c"}
            for name, text in neighbours.items():
                with open(os.path.join(d, name), "w") as f:
                    f.write(text)
            os.symlink("manifest.json", os.path.join(d, "link.json"))
            run = run_formatter(os.path.join(d, "link.json"))
            self.assertEqual(run.returncode, 0, run.stderr)
            self.assertTrue(os.path.islink(os.path.join(d, "link.json")))
            with open(target) as f:
                self.assertEqual(f.read(), '{"a": [1, 2]}\n')
            self.assertEqual(stat.S_IMODE(os.stat(target).st_mode), 0o640)
            self.assertEqual(sorted(os.listdir(d)), sorted([*neighbours, "manifest.json", "link.json"]))
            for name, text in neighbours.items():
                with open(os.path.join(d, name)) as f:
                    self.assertEqual(f.read(), text)


class Limits(unittest.TestCase):
    """What the formatter writes the language must take: a manifest whose
    layout would hold more than 16 MiB is refused, in either mode, in one
    line, and left as it is; the files after it are formatted. (A layout
    many times its text, items far indented, is a row of the contract's
    table: tools/contract/rows_formatter.py.)"""

    def test_a_layout_over_16_mib_is_refused(self):
        limit = mf.LARGEST

        def padded(size):
            """(a compact manifest, its layout of `size` bytes): a string
            long enough to stay on its line, padded to make the size."""
            layout = '{\n  "pictures": [],\n  "pad": "%s"\n}\n'
            pad = "x" * (size - len(layout % ""))
            return '{"pictures":[],"pad":"%s"}' % pad, layout % pad

        at_the_limit, its_layout = padded(limit)
        over, _ = padded(limit + 1)
        self.assertLess(len(over), limit)
        cases = [
            # what, text, mode, the layout it writes (None: refused, with what the line says after the path)
            ("a layout of 16 MiB exactly", at_the_limit, [], its_layout, None),
            ("a layout one byte over", over, [], None, f"{limit + 1} bytes"),
            ("a layout one byte over, checked", over, ["--check"], None, f"{limit + 1} bytes"),
        ]
        for what, text, mode, layout, says in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as d:
                path, after = os.path.join(d, "big.json"), os.path.join(d, "after.json")
                for name, content in ((path, text), (after, '{"a":[1,2]}')):
                    with open(name, "w") as f:
                        f.write(content)
                run = run_formatter(*mode, path, after)
                with open(path) as f:
                    left = f.read()
                if layout is not None:
                    self.assertEqual((run.returncode, run.stderr), (0, ""))
                    self.assertEqual(left, layout)
                    continue
                self.assertEqual(run.returncode, 1)
                self.assertEqual(run.stderr.count("\n"), 1 + bool(mode), run.stderr)   # --check names after.json
                line = run.stderr.splitlines()[0]
                self.assertTrue(line.startswith(f"manifest_format.py: {path}: in the layout it would hold "), line)
                self.assertIn(says, line)
                self.assertTrue(line.endswith("more than the 16777216 a manifest may hold; left as it is"), line)
                self.assertEqual(left, text)
                self.assertEqual(sorted(os.listdir(d)), ["after.json", "big.json"])
                if not mode:
                    with open(after) as f:
                        self.assertEqual(f.read(), '{"a": [1, 2]}\n', "the file after the refused one")


class CommandLine(unittest.TestCase):
    def test_a_command_line_refused_is_one_line(self):
        cases = [
            # arguments (the file is unformatted), what the line says
            (["--bogus"], "manifest_format.py: unrecognized arguments: --bogus (see manifest_format.py --help)"),
            (["--check", "--check"], "manifest_format.py: --check is given twice (see manifest_format.py --help)"),
            (["-x"], "manifest_format.py: unrecognized arguments: -x (see manifest_format.py --help)"),
        ]
        for args, says in cases:
            with self.subTest(args), tempfile.TemporaryDirectory() as d:
                path = os.path.join(d, "manifest.json")
                with open(path, "w") as f:
                    f.write('{"a":[1,2]}')
                run = run_formatter(*args, path)
                self.assertEqual((run.returncode, run.stdout, run.stderr), (2, "", says + "\n"))
                with open(path) as f:
                    self.assertEqual(f.read(), '{"a":[1,2]}')

    def test_help_is_whole(self):
        run = run_formatter("--help")
        self.assertEqual((run.returncode, run.stderr), (0, ""))
        self.assertTrue(run.stdout.startswith("usage: manifest_format.py [-h] [--check] [FILE ...]\n"), run.stdout)
        text = " ".join(run.stdout.split())
        self.assertIn("Writes the picture manifests (assets/<family>/manifest.json) in the one layout they are kept "
                      "in, so that a changed figure shows as a changed line.", text)
        self.assertIn("--check change nothing; name each file not in the layout", text)
        self.assertIn("2 for a command line refused.", text)


class AnyPath(unittest.TestCase):
    """Every path it prints prints, whatever its bytes and whatever the
    output's encoding: a name that is not UTF-8 as its own bytes on UTF-8
    output, what ASCII output cannot hold as backslash escapes; the run's
    status is what it would be with any other name."""

    def test_names_print_under_any_encoding(self):
        utf8, ascii_ = {"PYTHONIOENCODING": "utf-8"}, {"PYTHONIOENCODING": "ascii"}
        locale_c = {"LC_ALL": "C", "PYTHONIOENCODING": ""}
        cases = [
            # name (bytes), environment, how it is printed (bytes)
            (b"m\xff.json", utf8, b"m\xff.json"),
            (b"m\xff.json", locale_c, b"m\xff.json"),
            (b"m\xff.json", ascii_, b"m\\udcff.json"),
            ("\u00e9t\u00e9.json".encode(), utf8, "\u00e9t\u00e9.json".encode()),
            ("\u00e9t\u00e9.json".encode(), locale_c, "\u00e9t\u00e9.json".encode()),
            ("\u00e9t\u00e9.json".encode(), ascii_, b"\\xe9t\\xe9.json"),
        ]
        texts = [
            # mode, the file's text, status, which stream names it, what is said after the name
            ([], b'{"a":[1,2]}', 0, "out", b""),
            (["--check"], b'{"a":[1,2]}', 1, "err", b": not in the manifest layout"),
            ([], b'{"a":[1,', 1, "err", b":1:9: not JSON: the text ends where a value should be"),
        ]
        for name, env, shown in cases:
            for mode, text, status, stream, says in texts:
                with self.subTest(name=name, env=env, mode=mode, text=text), tempfile.TemporaryDirectory() as d:
                    path = os.path.join(os.fsencode(d), name)
                    with open(path, "wb") as f:
                        f.write(text)
                    run = run_watched([sys.executable, SCRIPT, *mode, path], capture_output=True,
                                      env={**os.environ, **env})
                    self.assertEqual(run.returncode, status, run.stderr)
                    self.assertNotIn(b"Traceback", run.stderr)
                    out, err = (run.stdout, run.stderr) if stream == "out" else (run.stderr, run.stdout)
                    self.assertEqual(err, b"")
                    if stream == "out":
                        self.assertEqual(out, b"formatted " + os.fsencode(d) + b"/" + shown + b"\n")
                        with open(path, "rb") as f:
                            self.assertEqual(f.read(), b'{"a": [1, 2]}\n')
                    else:
                        self.assertEqual(out.count(b"\n"), 1, out)
                        self.assertTrue(out.startswith(b"manifest_format.py: " + os.fsencode(d) + b"/" + shown + says), out)


class Stops(unittest.TestCase):
    def test_a_failed_write_to_standard_output_is_told(self):
        cases = [("formatting a file", True), ("--help", False)]
        for what, formats in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as d, open("/dev/full", "w") as full:
                path = os.path.join(d, "manifest.json")
                with open(path, "w") as f:
                    f.write('{"a":[1,2]}')
                run = run_formatter(path if formats else "--help", stdout=full)
                self.assertEqual(run.returncode, 1)
                self.assertEqual(run.stderr, "manifest_format.py: cannot write standard output: "
                                             "No space left on device\n")
                if formats:
                    with open(path) as f:
                        self.assertEqual(f.read(), '{"a": [1, 2]}\n')

    def test_a_stopped_run_leaves_every_manifest_whole_and_no_temporary_file(self):
        with open(os.path.join(mf.ASSETS, "tiles", "manifest.json")) as f:
            formatted = f.read()
        original = json.dumps(json.loads(formatted))
        for signum in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT):
            with self.subTest(signal.Signals(signum).name), tempfile.TemporaryDirectory() as d:
                paths = [os.path.join(d, f"m{i:02}.json") for i in range(40)]
                for path in paths:
                    with open(path, "w") as f:
                        f.write(original)
                with subprocess.Popen([sys.executable, SCRIPT, *paths], stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, text=True, env={**os.environ, "PYTHONUNBUFFERED": "1"},
                                      preexec_fn=default_stops) as p:
                    self.assertTrue(p.stdout.readline().startswith("formatted "))
                    p.send_signal(signum)
                    _, err = finish(p)
                self.assertEqual(p.returncode, 128 + signum, err)
                self.assertEqual(err, f"manifest_format.py: stopped by {signal.Signals(signum).name}\n")
                self.assertEqual(sorted(os.listdir(d)), [os.path.basename(p) for p in paths])
                texts = []
                for path in paths:
                    with open(path) as f:
                        texts.append(f.read())
                self.assertTrue(all(t in (original, formatted) for t in texts))
                self.assertIn(original, texts, "every file was formatted: it did not stop")


def default_stops():
    """In a test's child: every stop signal as a terminal would send it."""
    for signum in (signal.SIGINT, signal.SIGHUP, signal.SIGQUIT):
        signal.signal(signum, signal.SIG_DFL)


class Contract(unittest.TestCase):
    """What every tool promises (docs/tools.md), held for the formatter's
    command line: closed streams, descriptor links, long names, memory."""

    def test_a_closed_stream_takes_no_file_and_lost_output_fails(self):
        cases = [
            # what, descriptors closed, arguments (the file is unformatted), exit status, stderr (None: closed)
            ("standard output, with files formatted", [1], [], 1,
             "manifest_format.py: cannot write standard output: it is closed\n"),
            ("standard output, with nothing to say", [1], ["--check", "formatted"], 0, ""),
            ("standard input", [0], [], 0, ""),
            ("standard error, with an error to tell", [2], ["missing"], 1, None),
            ("all three", [0, 1, 2], [], 1, None),
        ]
        for what, closed, args, status, says in cases:
            with self.subTest(what), tempfile.TemporaryDirectory() as d:
                path = os.path.join(d, "manifest.json")
                with open(path, "w") as f:
                    f.write('{"a":[1,2]}')
                with open(os.path.join(d, "formatted"), "w") as f:
                    f.write('{"a": [1, 2]}\n')
                run = run_watched([sys.executable, SCRIPT, *(args or [path])], cwd=d, capture_output=True,
                                  text=True, preexec_fn=lambda: [os.close(fd) for fd in closed])
                self.assertEqual(run.returncode, status, run.stderr)
                if says is not None:
                    self.assertEqual(run.stderr, says)
                with open(path) as f:
                    self.assertEqual(f.read(), '{"a":[1,2]}' if args else '{"a": [1, 2]}\n')
                self.assertEqual(sorted(os.listdir(d)), ["formatted", "manifest.json"])

    def test_a_descriptor_link_is_never_replaced(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "manifest.json")
            with open(path, "w") as f:
                f.write('{"a":[1,2]}')
            fd = os.open(path, os.O_RDONLY)
            self.addCleanup(os.close, fd)
            os.symlink(f"/dev/fd/{fd}", os.path.join(d, "link.json"))
            for target in (f"/dev/fd/{fd}", f"/proc/self/fd/{fd}", os.path.join(d, "link.json")):
                with self.subTest(target):
                    run = run_watched([sys.executable, SCRIPT, target], capture_output=True, text=True, pass_fds=[fd])
                    self.assertEqual(run.returncode, 1, run.stderr)
                    self.assertEqual(run.stderr, f"manifest_format.py: {target}: cannot write: it names a descriptor a process holds "
                                                 "open, not a regular file\n")
                    with open(path) as f:
                        self.assertEqual(f.read(), '{"a":[1,2]}')
                    self.assertEqual(sorted(os.listdir(d)), ["link.json", "manifest.json"])

    def test_a_name_of_255_bytes_is_formatted(self):
        for name in ("m" * 250 + ".json", "\u00e9" * 125 + ".json", "\u20ac" * 85):
            with self.subTest(bytes=len(os.fsencode(name))), tempfile.TemporaryDirectory() as d:
                path = os.path.join(d, name)
                with open(path, "w") as f:
                    f.write('{"a":[1,2]}')
                run = run_formatter(path)
                self.assertEqual(run.returncode, 0, run.stderr)
                with open(path) as f:
                    self.assertEqual(f.read(), '{"a": [1, 2]}\n')
                self.assertEqual(os.listdir(d), [name])

    def test_memory_that_cannot_be_had_is_one_line(self):
        import resource

        def limited():
            resource.setrlimit(resource.RLIMIT_AS, (128 << 20, 128 << 20))

        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "manifest.json")
            # within the 16 MiB a manifest may have, but far more objects than 128 MiB hold
            text = '{"pictures": [], "lists": [' + ",".join(["[]"] * 5_000_000) + "]}"
            with open(path, "w") as f:
                f.write(text)
            run = run_watched([sys.executable, SCRIPT, path], capture_output=True, text=True,
                              preexec_fn=limited)
            self.assertEqual(run.returncode, 1, run.stderr[-2000:])
            self.assertEqual(run.stderr, "manifest_format.py: out of memory\n")
            with open(path) as f:
                self.assertEqual(f.read(), text)
            self.assertEqual(os.listdir(d), ["manifest.json"])


if __name__ == "__main__":
    unittest.main()

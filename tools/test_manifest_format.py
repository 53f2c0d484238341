"""The manifest layout: what the formatter writes, and that every committed
manifest is written that way (run by CTest as Manifests.Layout)."""
import json
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import manifest_format as mf  # noqa: E402

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "manifest_format.py")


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
                self.assertEqual(text, mf.format_manifest(json.loads(text)),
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


if __name__ == "__main__":
    unittest.main()

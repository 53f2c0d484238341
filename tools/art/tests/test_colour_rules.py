"""The painting scripts read colour rules as the figure check does: the
shared table of cases (tests/colour_rules.json) holds both readers."""
import json
import os
import unittest

from ..kit import paths
from ..kit.colour_rules import rule

TABLE = os.path.join(paths.ROOT, "tests", "colour_rules.json")


class SharedTable(unittest.TestCase):
    def test_rules_hold_as_the_table_says(self):
        with open(TABLE) as f:
            table = json.load(f)
        for text, colour, holds in table["holds"]:
            with self.subTest(rule=text, colour=colour):
                self.assertEqual(rule(text)(int(colour, 16)), holds)
        for text in table["bad"]:
            with self.subTest(rule=text):
                with self.assertRaises(ValueError):
                    rule(text)


if __name__ == "__main__":
    unittest.main()

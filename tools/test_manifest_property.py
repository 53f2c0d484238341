"""The formatter on texts Hypothesis makes, mostly JSON with mutations that
reach each refusal of the manifests' language (a key twice, nesting near the
limit, numbers too large for a double, integers outside 64 bits, bad escapes
and control characters, a byte-order mark, bytes that are not UTF-8, more
after the value, a byte dropped or added): every text it formats comes out
as the same value with every scalar's text as written, and is read alike by
the quick reading and the exact one; every text it refuses, the converter
(PICCONV, which CMake passes) refuses too, in the same words, and a manifest
it formats the converter takes. Seeded and bounded, so it runs alike each time
in a few seconds. Run by CTest as Manifests.Property."""
import concurrent.futures
import json
import os
import re
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import manifest_format as mf  # noqa: E402
from art.kit import manifest_text  # noqa: E402
from art.kit.cpus import usable_cpus  # noqa: E402
from process_watch import run_watched  # noqa: E402
from test_manifest_language import as_written  # noqa: E402

try:
    from hypothesis import HealthCheck, configuration, given, settings, strategies as st
except ImportError:   # tools/install-deps.sh installs it (python3-hypothesis)
    st = None
else:
    # what Hypothesis keeps between runs (its table of characters) goes
    # into a folder of this run's own, not into the checkout
    STORE = tempfile.TemporaryDirectory(prefix="hypothesis-")
    configuration.set_hypothesis_home_dir(STORE.name)

PICCONV = os.environ.get("PICCONV", "")
EXAMPLES = 400

if st:
    WHITE = st.sampled_from(["", "", " ", "\n", "\t", "\r\n", "  "])
    # scalars as they may be written, and now and then as they may not
    SCALAR = st.one_of(
        st.sampled_from(["0", "-0", "1.50", "0.10", "1E5", "1e-5", "-0.0", "1E+2", "2.5e+0", "100000000000000000000000",
                         "1e-400", "18446744073709551616", "-9223372036854775809", "1.7976931348623157e308",
                         "18446744073709551615", "-9223372036854775808", "18446744073709551616.0", "1E19",
                         "true", "false", "null", '""', '"\\u00e9"', '"\u00e9"', '"\\/"', '"\\ud83d\\ude00"',
                         '"\\uD83D\\uDE00"', '"a\\tb"', '"\\"q\\""', '"\\u0000"', '"\\\\"', '"\ufeff"', '"\U0001F600"',
                         '"\u2028"', '"\x7f"']),
        st.integers(min_value=-10 ** 30, max_value=10 ** 30).map(str),
        st.floats(allow_nan=False, allow_infinity=False).map(repr),
        st.text(max_size=6).map(lambda s: json.dumps(s, ensure_ascii=False)),
        st.text(max_size=6).map(json.dumps),
        st.sampled_from(["01", "1.", "-", ".5", "+1", "'a'", "tru", "nul", "[", "}", '"open']),
    )
    # scalars that are refused wherever they stand
    BAD = st.sampled_from(["NaN", "Infinity", "-Infinity", "1e400", "-1E999", "9" * 320, "18446744073709551616",
                           "-9223372036854775809", '"\\ud800"', '"\\udc00x"',
                           '"\\ud800\\u0041"', '"\\x"', '"\\u12G4"', '"a\tb"', '"\x01"', '"\\\n"'])
    KEY = st.one_of(st.sampled_from(['"a"', '"b"', '"\\u0061"', '"pictures"', '""']),
                    st.text(max_size=4).map(json.dumps))
    VALUE = st.recursive(
        SCALAR,
        lambda inner: st.one_of(
            st.builds(lambda items, w: "[" + (",".join(a + v + b for a, v, b in items) or w) + "]",
                      st.lists(st.tuples(WHITE, inner, WHITE), max_size=4), WHITE),
            st.builds(lambda items, w: "{" + (",".join(a + k + b + ":" + c + v + d for a, k, b, c, v, d in items)
                                               or w) + "}",
                      st.lists(st.tuples(WHITE, KEY, WHITE, WHITE, inner, WHITE), max_size=4), WHITE)),
        max_leaves=12)

    @st.composite
    def manifest_texts(draw) -> bytes:
        """A manifest, or another JSON value, perhaps mutated."""
        value = draw(VALUE)
        kind = draw(st.sampled_from(["manifest"] * 4 + ["value", "deep"]))
        if kind == "deep":
            depth = draw(st.integers(min_value=60, max_value=66))
            value = "[" * depth + value + "]" * depth
        text = ('{"pictures": [], "x": ' + value + "}" if kind != "value" else value).encode("utf-8")
        text = draw(WHITE).encode() + text + draw(WHITE).encode()
        at = draw(st.integers(min_value=0, max_value=len(text)))
        mutation = draw(st.sampled_from(["none"] * 5 + ["bom", "after", "byte", "drop", "add"] +
                                        ["string", "twice", "scalar", "scalar"] * 2))
        quotes = [m.start() for m in re.finditer(rb'"(?:[^"\\]|\\.)*"', text)]   # where strings open
        braces = [i for i, c in enumerate(text) if c == ord("{")]
        brackets = [i for i, c in enumerate(text) if c == ord("[")]
        if mutation == "bom":
            text = b"\xef\xbb\xbf" + text
        elif mutation == "after":
            text += draw(st.sampled_from([b"x", b"\0", b"\0junk", b"{}", b" 1", b",", b"\n\n]"]))
        elif mutation == "byte":
            text = text[:at] + draw(st.sampled_from([b"\x80", b"\xc0\xaf", b"\xff", b"\xed\xa0\x80", b"\xc3",
                                                     b"\xf4\x90\x80\x80", b"\0"])) + text[at:]
        elif mutation == "drop":
            text = text[:at] + text[at + 1:]
        elif mutation == "string" and quotes:
            at = draw(st.sampled_from(quotes)) + 1
            text = text[:at] + draw(st.sampled_from([b"\\x", b"\t", b"\x01", b"\\ud800", b"\\udc00", b"\\u12",
                                                     b"\\uD83D\\u0041", b"\\\n"])) + text[at:]
        elif mutation == "twice" and braces:
            at = draw(st.sampled_from(braces)) + 1
            key = draw(KEY).encode()
            text = text[:at] + key + b": 0, " + key + b": 1" + (b"" if text[at:].strip().startswith(b"}") else b", ") \
                + text[at:]
        elif mutation == "scalar" and brackets:
            at = draw(st.sampled_from(brackets)) + 1
            text = text[:at] + draw(BAD).encode() + (b"" if text[at:].strip().startswith(b"]") else b", ") + text[at:]
        elif mutation == "add":
            text = text[:at] + draw(st.sampled_from(list(b'{}[]:,"\\ 0-eE.tn'))).to_bytes(1, "big") + text[at:]
        return text


def without_white(text: str) -> str:
    """The text with the white space between tokens taken out."""
    return re.sub(r'("(?:[^"\\]|\\.)*")|[ \t\n\r]+', lambda m: m.group(1) or "", text)


def converter_says(text: bytes, folder: str) -> tuple:
    """(exit status, standard error) of the converter given `text` as the
    manifest of the one family in a fresh assets folder in `folder`."""
    family = os.path.join(folder, "assets", "things")
    os.makedirs(family)
    manifest = os.path.join(family, "manifest.json")
    with open(manifest, "wb") as f:
        f.write(text)
    run = run_watched([PICCONV, os.path.join(folder, "assets"), os.path.join(folder, "out")],
                      capture_output=True)
    return run.returncode, run.stderr.decode("utf-8", "replace")


@unittest.skipIf(st is None, "needs Hypothesis (the Debian package python3-hypothesis; tools/install-deps.sh host)")
class FormatterProperty(unittest.TestCase):
    def test_keeps_what_it_formats_and_refuses_only_what_the_converter_refuses(self):
        if not PICCONV:
            self.skipTest("PICCONV names no converter (CTest passes the built picconv)")
        scratch = tempfile.TemporaryDirectory()
        self.addCleanup(scratch.cleanup)
        refused, formatted = [], []

        @settings(max_examples=EXAMPLES, derandomize=True, database=None, deadline=None,
                  suppress_health_check=list(HealthCheck))
        @given(manifest_texts())
        def formats(data: bytes):
            path = os.path.join(scratch.name, "manifest.json")
            with open(path, "wb") as f:
                f.write(data)
            try:
                text = mf.read(path)
                out = mf.format_text(text, path)
            except mf.ManifestError as e:
                refused.append((data, str(e)[len(path):]))
                return
            self.assertEqual(without_white(out), without_white(text), "a scalar's text or the order changed")
            self.assertEqual(json.loads(out, object_pairs_hook=list), json.loads(text, object_pairs_hook=list))
            self.assertEqual(mf.format_text(out, path), out)
            # the quick reading (through the json module) gives what the exact one gives
            self.assertTrue(as_written(mf.parse(text, path)) == as_written(manifest_text.exact(text, path)))
            value = json.loads(out)
            if isinstance(value, dict) and value.get("pictures") == []:
                formatted.append(data)

        formats()
        # enough of each kind for the property to mean something
        self.assertGreater(len(refused), EXAMPLES // 5)
        self.assertGreater(len(formatted), EXAMPLES // 5)
        for why in ("given twice", "nested more than", "too large", "is outside", "not UTF-8", "byte-order mark",
                    "more after the value", "surrogate", "escape", "control character", "is no JSON value"):
            self.assertTrue(any(why in says for _, says in refused), f"no text was refused for {why}")

        cases = [(data, says) for data, says in refused] + [(data, None) for data in formatted]
        # a converter a CPU this run may use
        with concurrent.futures.ThreadPoolExecutor(max_workers=usable_cpus()) as pool:
            answers = list(pool.map(lambda i: converter_says(cases[i][0], os.path.join(scratch.name, str(i))),
                                    range(len(cases))))
        for i, ((data, says), (status, err)) in enumerate(zip(cases, answers)):
            manifest = os.path.join(scratch.name, str(i), "assets", "things", "manifest.json")
            with self.subTest(text=data[:200]):
                if says is None:
                    self.assertEqual((status, err), (0, ""))
                else:
                    self.assertEqual(status, 1)
                    self.assertEqual(err, f"picconv: {manifest}{says}\n")


if __name__ == "__main__":
    unittest.main()

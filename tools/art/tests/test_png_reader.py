"""The painting package's PNG reader (kit/png_reader.py) takes only what
pngread prints, in its exact form: a table of small stand-in readers, each a
shell script that prints what the case says, and the real reader on a PNG
whose path holds a newline."""
import os
import random
import shutil
import subprocess
import tempfile
import unittest

from ..kit import png_reader
from .test_entry import within

# A 3 x 2 picture: a transparent position, the least and the most colour.
PIXELS = [[None, 0x0001, 0x7FFF], [0x0421, 0x7C00, 0x03E0]]
STAND_IN = '#!/bin/sh\ncat "$0.out"\ncat "$0.err" >&2\n'
SEGV = "#!/bin/sh\nkill -SEGV $$\n"
ENDLESS = "#!/bin/sh\nexec yes 0421\n"                  # never stops printing
TALKER = "#!/bin/sh\nhead -c 3000000 /dev/zero | tr '\\0' x >&2\nexit 1\n"   # 3 MB on standard error


def c8(c5: int) -> int:
    return (c5 << 3) | (c5 >> 2)


class Reader(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        from PIL import Image
        cls.folder = tempfile.mkdtemp()
        # Every case reads a PNG whose folder's name holds a newline: the
        # reader's refusal names it so, and is still known as one.
        cls.pictures = os.path.join(cls.folder, "new\nline")
        os.mkdir(cls.pictures)
        cls.png = os.path.join(cls.pictures, "small.png")
        image = Image.new("RGBA", (3, 2))
        image.putdata([(0, 0, 0, 0) if c is None else (c8(c & 31), c8(c >> 5 & 31), c8(c >> 10), 255)
                       for row in PIXELS for c in row])
        image.save(cls.png)
        # What the real reader prints of it: the form every case below bends.
        cls.real = subprocess.run([png_reader.program(), cls.png], capture_output=True, check=True).stdout

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder)

    def setUp(self):
        self.addCleanup(png_reader.use, png_reader.program())

    def stand_in(self, name: str, script: str = STAND_IN, out: bytes = b"", err: bytes = b"",
                 status: int = 0) -> str:
        path = os.path.join(self.folder, name)
        with open(path, "w") as f:
            f.write(script + f"exit {status}\n")
        os.chmod(path, 0o755)
        for end, data in ((".out", out), (".err", err)):
            with open(path + end, "wb") as f:
                f.write(data)
        png_reader.use(path)
        return path

    def test_only_pngreads_form_is_a_picture(self):
        real = self.real
        self.assertEqual(real, b"3 2\n- 0001 7fff\n0421 7c00 03e0\n")
        rows = real.split(b"\n")
        wide = b"4096 1\n" + b" ".join([b"0421"] * 4095 + [b"-"]) + b"\n"
        cases = [
            # the case, standard output, how the reader's line goes on after "failed on FILE: " (None: read)
            ("the real reader's output", real, None),
            ("a side of 4096", wide, None),
            ("nothing (/bin/true)", b"", "printed nothing"),
            ("a PNG (/bin/cat)", b"\x89PNG\r\n\x1a\n",
             "printed '\\x89PNG\\r' as its first line, not the picture's size"),
            ("hello world", b"hello world\n", "printed 'hello world' as its first line, not the picture's size"),
            ("bytes that are no UTF-8", b"\xff\xfe 2\n", "printed '\\xff\\xfe 2' as its first line"),
            ("the size alone", b"3 2\n", "printed 0 rows, not 2"),
            ("the size with no newline", b"3 2", "printed a last line with no newline"),
            ("a row too few", b"\n".join(rows[:2]) + b"\n", "printed 1 row, not 2"),
            ("a row too many", real + rows[2] + b"\n", "printed 3 rows, not 2"),
            ("an empty line after the rows", real + b"\n", "printed 3 rows, not 2"),
            ("no newline after the last row", real[:-1], "printed a last line with no newline"),
            ("a row a word short", real.replace(b" 7fff\n", b"\n"), "printed 2 words on row 1 of 2, not 3"),
            ("a row a word long", real.replace(b"03e0\n", b"03e0 03e0\n"), "printed 4 words on row 2 of 2, not 3"),
            ("a word of five digits", real.replace(b"- 0001", b"fffff 0001"),
             "printed 'fffff' as word 1 of row 1 of 2, not - or a colour (four hex digits, 0000 to 7fff)"),
            ("a word past 7fff", real.replace(b"7fff", b"8000"), "printed '8000' as word 3 of row 1 of 2"),
            ("capital hex digits", real.replace(b"7c00", b"7C00"), "printed '7C00' as word 2 of row 2 of 2"),
            ("a word of three digits", real.replace(b"0001", b"001"), "printed '001' as word 2 of row 1 of 2"),
            ("two dashes", real.replace(b"- ", b"-- "), "printed '--' as word 1 of row 1 of 2"),
            ("two spaces", real.replace(b"- 0001", b"-  0001"), "printed an empty word (a space too many) as word 2"),
            ("a space at a row's end", real.replace(b"03e0\n", b"03e0 \n"), "printed an empty word (a space too many) "
                                                                            "as word 4 of row 2 of 2"),
            ("lines ended by CR LF", real.replace(b"\n", b"\r\n"), "printed '3 2\\r' as its first line"),
            ("a side of 0", b"0 5\n" + b"0421\n" * 5, "printed the size 0 5; each side is 1 to 4096"),
            ("a side of 5000", b"5000 1\n" + b" ".join([b"0421"] * 5000) + b"\n",
             "printed the size 5000 1; each side is 1 to 4096"),
            ("a side of 4097", b"1 4097\n" + b"0421\n" * 4097, "printed the size 1 4097; each side is 1 to 4096"),
            ("a side with a leading zero", b"03 2\n" + real[4:], "printed '03 2' as its first line"),
            ("a side with a sign", b"+3 2\n" + real[4:], "printed '+3 2' as its first line"),
            ("a space before the size", b" 3 2\n" + real[4:], "printed ' 3 2' as its first line"),
            ("a tab in the size", b"3\t2\n" + real[4:], "printed '3\\t2' as its first line"),
            ("a word after the size", b"3 2 1\n" + real[4:], "printed '3 2 1' as its first line"),
            ("a side of eleven digits", b"30000000000 2\n", "printed '30000000000 2' as its first line"),
        ]
        for name, out, says in cases:
            with self.subTest(name), within(10):
                fake = self.stand_in("reader", out=out)
                if says is None:
                    width, height, rows = png_reader.read(self.png)
                    self.assertEqual((width, height), (len(rows[0]), len(rows)))
                    if out == real:
                        self.assertEqual(rows, PIXELS)
                    continue
                self.assertStartsWith(self.failure(fake), says)

    def test_mutants_of_the_form_are_refused_or_read_exactly(self):
        # What a broken reader might print, bent from the real form at a
        # fixed seed: each is refused with a ValueError (never another
        # error), or read as a picture that pngread prints as those very
        # bytes, so that no position is lost or made up on the way.
        rng = random.Random(20261214)
        wide = b"12 3\n" + b"".join(b" ".join(b"-" if (x + y) % 5 == 0 else b"%04x" % (0x0421 * (x % 29 + 1))
                                               for x in range(12)) + b"\n" for y in range(3))
        bytes_of = b" \n-0123456789abcdefABx\r"
        read = refused = 0
        for _ in range(4000):
            data = bytearray(rng.choice((self.real, wide)))
            for _ in range(rng.randrange(1, 3)):
                at, how = rng.randrange(len(data)), rng.randrange(5)
                if how == 0:
                    data[at] = rng.choice(bytes_of)
                elif how == 1:
                    data.insert(at, rng.choice(bytes_of))
                elif how == 2:
                    del data[at]
                elif how == 3:   # a line repeated, or one dropped
                    lines = data.split(b"\n")
                    k = rng.randrange(len(lines))
                    lines[k:k + 1] = [lines[k]] * rng.choice((0, 2))
                    data = bytearray(b"\n".join(lines))
                else:
                    del data[at:]
                if not data:
                    break
            try:
                width, height, rows = png_reader._picture(bytes(data))
            except ValueError:
                refused += 1
                continue
            read += 1
            printed = b"%d %d\n" % (width, height) + b"".join(
                b" ".join(b"-" if c is None else b"%04x" % c for c in row) + b"\n" for row in rows)
            self.assertEqual(printed, bytes(data))
        self.assertGreater(read, 100)
        self.assertGreater(refused, 2000)

    def test_a_refusal_is_known_by_its_form_and_anything_else_fails(self):
        png = os.fsencode(self.png)
        refusal = b"pngread: " + png + b": cannot decode PNG: the file ends before its IEND chunk\n"
        cases = [
            # the case, the stand-in's script, standard error, status, what read() raises: a PngRefused's
            # (filename, strerror), or how the reader's line goes on after "failed on FILE: "
            ("a refusal", STAND_IN, refusal, 1,
             (self.png, "cannot decode PNG: the file ends before its IEND chunk")),
            ("a refusal at a position", STAND_IN, b"pngread: " + png + b":2,1: opaque black is not a stored colour\n",
             1, (self.png + ":2,1", "opaque black is not a stored colour")),
            ("a refusal whose reason holds what no terminal should be sent raw", STAND_IN,
             b"pngread: " + png + b": bad\r\x1b[2J\x00 \xff\xe2\x80\xa8 \\x41 \xc3\xa9\n", 1,
             (self.png, "bad\\r\\x1b[2J\\x00 \\xff\\u2028 \\\\x41 \u00e9")),
            ("a refusal's words with status 0", STAND_IN, refusal, 0, "printed nothing"),
            ("a refusal's words with status 2", STAND_IN, refusal, 2, "ended with status 2: pngread: "),
            ("a refusal of another file", STAND_IN, b"pngread: other.png: cannot read PNG: gone\n", 1,
             "ended with status 1: pngread: other.png: cannot read PNG: gone"),
            ("a refusal and a second line", STAND_IN, refusal + b"and more\n", 1, "ended with status 1: pngread: "),
            ("a refusal with no newline", STAND_IN, refusal[:-1], 1, "ended with status 1: pngread: "),
            ("a refusal with two newlines", STAND_IN, refusal + b"\n", 1, "ended with status 1: pngread: "),
            ("a refusal with no reason", STAND_IN, b"pngread: " + png + b": \n", 1, "ended with status 1: pngread: "),
            ("a command line refused", STAND_IN, b"pngread: one FILE expected, 2 given; usage: pngread FILE\n", 2,
             "ended with status 2: pngread: one FILE expected, 2 given; usage: pngread FILE"),
            ("silence", STAND_IN, b"", 3, "ended with status 3 and said nothing"),
            ("a signal", SEGV, b"", 0, "ended by signal 11 (SIGSEGV) and said nothing"),
            ("bytes that are no UTF-8, and line breaks", STAND_IN, b"bad \xff\nnext\x1b[0m\xe2\x80\xa8\\end\n", 2,
             "ended with status 2: bad \\xff\\nnext\\x1b[0m\\u2028\\\\end"),
            ("3 MB on standard error", TALKER, b"", 0,
             f"ended with status 1: {'x' * 200}... ({3000000 - 200} more bytes)"),
            ("no end to its output", ENDLESS, b"", 0,
             f"printed more than {png_reader.LARGEST_OUTPUT} bytes on standard output, more than the largest "
             "picture (4096 x 4096) takes"),
        ]
        for name, script, err, status, says in cases:
            with self.subTest(name), within(20):
                fake = self.stand_in("reader", script, err=err, status=status)
                if isinstance(says, tuple):
                    with self.assertRaises(png_reader.PngRefused) as caught:
                        png_reader.read(self.png)
                    self.assertEqual((caught.exception.filename, caught.exception.strerror), says)
                    continue
                self.assertStartsWith(self.failure(fake), says)

    def test_the_real_readers_refusal_under_a_newline(self):
        with open(self.png, "rb") as f:
            whole = f.read()
        cut = os.path.join(self.pictures, "cut.png")
        with open(cut, "wb") as f:
            f.write(whole[:-12])   # all but IEND
        with self.assertRaises(png_reader.PngRefused) as caught:
            png_reader.read(cut)
        self.assertEqual((caught.exception.filename, caught.exception.strerror),
                         (cut, "cannot decode PNG: the file ends before its IEND chunk"))

    def assertStartsWith(self, said: str, start: str) -> None:
        self.assertEqual(said[:len(start)], start)

    def failure(self, fake: str) -> str:
        """What read() says of the small PNG through `fake` after "failed
        on FILE: ", checked to be one line (but for the file's name)."""
        with self.assertRaises(png_reader.ReaderFailed) as caught:
            png_reader.read(self.png)
        said = str(caught.exception)
        head = f"the PNG reader {fake} failed on {self.png}: "
        self.assertTrue(said.startswith(head), said)
        rest = said[len(head):]
        self.assertEqual(len(rest.splitlines()), 1, rest)
        self.assertLess(len(rest), 400)
        return rest


if __name__ == "__main__":
    unittest.main()

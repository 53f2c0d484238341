"""One PNG language for every reader of picture PNGs: the converter
(PICCONV, run on a scratch assets folder) and the painting package (its one
reader, kit/png_reader.py, which runs ART_PNGREAD), held to the table of
cases in tests/png_language/cases.py and then to each other on PNGs mutated
from a fixed seed: the same verdict on every file, the same words on every
refusal, and the same pixels wherever both read it. Then the painting
entry itself, `python3 -m art`, on the broken files that once got past it:
one line, status 1. CMake passes PICCONV and ART_PNGREAD; run by CTest as
Pictures.PngLanguage."""
from __future__ import annotations

import concurrent.futures
import json
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

TOOLS = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(TOOLS)
sys.path.insert(0, TOOLS)
sys.path.insert(0, os.path.join(ROOT, "tests", "png_language"))
from art.kit import png_reader  # noqa: E402
from art.kit.cpus import usable_cpus  # noqa: E402
import cases  # noqa: E402
from png_bytes import SIGNATURE, chunk, chunks, ihdr, mend_crcs  # noqa: E402

PICCONV = os.environ.get("PICCONV", os.path.join(ROOT, "build", "picconv"))
png_reader.use(os.environ.get("ART_PNGREAD") or None)
WORKERS = usable_cpus()
_RUNS = re.compile(r"const uint16_t (\w+)_runs\[\] = \{([^}]*)\};")
_PICTURE = re.compile(r"const picture pic_(\w+) = \{(\w+)_runs, \d+, (\d+), (\d+), \w+, (\d+),")


def painting(path: str):
    """What the painting package reads of `path`: its rows, or its refusal
    with the path taken off."""
    try:
        width, height, rows = png_reader.read(path)
    except png_reader.PngRefused as e:
        return "refused", f"{e.filename}: {e.strerror}"[len(path):]
    return "read", rows


def frame_of(file: bytes) -> tuple:
    """The size the IHDR states, when a frame can be that size; else 1 x 1."""
    if file[:8] == SIGNATURE and file[12:16] == b"IHDR" and len(file) >= 24:
        width, height = struct.unpack(">II", file[16:24])
        if 1 <= width <= 240 and 1 <= height <= 160:
            return width, height
    return None


def convert(folder: str, files: dict) -> tuple:
    """picconv run on a family of one picture a file (name -> bytes), each
    framed by its IHDR's size: ("read", {name: rows}) or ("refused", what
    it says after "picconv: ")."""
    done = subprocess.run(family(folder, files), capture_output=True, text=True, errors="surrogateescape")
    if done.returncode != 0:
        said = done.stderr.strip()
        assert done.returncode == 1 and said.startswith("picconv: ") and "\n" not in said, done
        return "refused", said[len("picconv: "):]
    with open(os.path.join(folder, "out", "pictures_things.cpp")) as f:
        code = f.read()
    runs = {name: [int(w) for w in words.replace(",", " ").split()] for name, words in _RUNS.findall(code)}
    read = {}
    for short, table, width, height, origin in _PICTURE.findall(code):
        width, height = int(width), int(height)
        rows = [[None] * width for _ in range(height)]
        words, o, i = runs[table], int(origin), 0
        while i < len(words):
            o += words[i]
            for c in words[i + 2:i + 2 + words[i + 1]]:
                y = (o + 1 + 960) // 240 - 4
                rows[y][o - 240 * y] = c
                o += 1
            i += 2 + words[i + 1]
        read[short.replace("_", "-")] = rows
    return "read", read


def family(folder: str, files: dict) -> list:
    """Writes FOLDER/assets/things, a family of one picture a file (name ->
    bytes), each framed by its IHDR's size; the converter's command line
    that converts it into FOLDER/out."""
    family = os.path.join(folder, "assets", "things")
    os.makedirs(family)
    pictures = []
    for name, file in files.items():
        with open(os.path.join(family, name + ".png"), "wb") as f:
            f.write(file)
        width, height = frame_of(file) or (1, 1)
        pictures.append({"name": "draw_" + name.replace("-", "_"), "png": name + ".png", "frame": [width, height],
                         "mode": "opaque", "anchor": [0, 0]})
    with open(os.path.join(family, "manifest.json"), "w") as f:
        json.dump({"pictures": pictures}, f)
    return [PICCONV, os.path.join(folder, "assets"), os.path.join(folder, "out")]


def converter(file: bytes, name: str = "case") -> tuple:
    """The converter's verdict on one file, as painting() gives it."""
    with tempfile.TemporaryDirectory() as d:
        verdict, what = convert(d, {name: file})
        path = os.path.join(d, "assets", "things", name + ".png")
        if verdict == "refused":
            assert what.startswith(path), what
            return "refused", what[len(path):]
        return "read", what[name]


def painting_of(file: bytes) -> tuple:
    with tempfile.TemporaryDirectory() as d:
        path = os.path.join(d, "case.png")
        with open(path, "wb") as f:
            f.write(file)
        return painting(path)


def both(file: bytes) -> tuple:
    return painting_of(file), converter(file)


class Table(unittest.TestCase):
    """Every case of the table, read by both readers."""

    def test_the_table_names_every_case_once(self):
        names = [n for n, _, _ in cases.accepted()] + [n for n, _, _ in cases.refused()]
        self.assertEqual(len(names), len(set(names)))
        self.assertGreater(len(cases.refused()), 40)

    def test_both_refuse_each_refused_case_in_its_words(self):
        table = cases.refused()
        with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
            for (name, _, says), (paints, converts) in zip(table, pool.map(lambda c: both(c[1]), table)):
                with self.subTest(name):
                    self.assertEqual(paints, ("refused", says))
                    self.assertEqual(converts, ("refused", says))

    def test_both_read_each_accepted_case_to_its_pixels(self):
        table = cases.accepted()
        with tempfile.TemporaryDirectory() as d:
            verdict, read = convert(d, {name: file for name, file, _ in table})
            self.assertEqual(verdict, "read", read)
            for name, file, pixels in table:
                with self.subTest(name):
                    self.assertEqual(painting_of(file), ("read", pixels))
                    self.assertEqual(read[name], pixels)

    def test_a_file_past_the_bound_is_refused(self):
        file = cases.good().ljust((64 << 20) + 1, b"\0")
        says = ": cannot read PNG: it holds more than the 67108864 bytes a PNG may"
        self.assertEqual(both(file), (("refused", says), ("refused", says)))


class LargeChunks(unittest.TestCase):
    """Ancillary chunks of any size the file may hold are passed over unread:
    never inflated, never held."""

    def test_each_reads_as_the_picture_without_its_chunk(self):
        for name, file, pixels in cases.large_chunks():
            with self.subTest(name):
                self.assertEqual(both(file), (("read", pixels), ("read", pixels)))

    def test_a_large_chunk_has_its_crc_checked_all_the_same(self):
        name, file, _ = cases.large_chunks()[1]
        end = file.index(b"IEND") - 4
        says = ": cannot decode PNG: prVt: CRC error"
        self.assertEqual(both(file[:end - 1] + bytes([file[end - 1] ^ 1]) + file[end:]),
                         (("refused", says), ("refused", says)))

    def test_neither_reader_holds_much_more_than_the_file(self):
        """The largest chunk, 60 MB in a file near the 64 MiB bound: each
        reader's peak memory stays well under 256 MiB (it holds the file
        once, and never what the chunk says or inflates to)."""
        name, file, _ = cases.large_chunks()[1]
        with tempfile.TemporaryDirectory() as d:
            args = family(d, {"case": file})
            del file
            for tool, command in (("pngread", [png_reader.program(), os.path.join(d, "assets", "things", "case.png")]),
                                  ("picconv", args)):
                with self.subTest(tool):
                    status, kib = peak_memory(command)
                    self.assertEqual(status, 0)
                    self.assertLess(kib, 160 << 10)


# A child's peak memory counts what its parent held when it forked: the tool
# is started by a small Python of its own, which says its status and peak.
_PEAK = """import os, subprocess, sys
p = subprocess.Popen(sys.argv[1:], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
_, status, usage = os.wait4(p.pid, 0)
p.returncode = os.waitstatus_to_exitcode(status)
print(p.returncode, usage.ru_maxrss)"""


def peak_memory(command: list) -> tuple:
    """(exit status, peak resident memory in KiB) of `command`."""
    said = subprocess.run([sys.executable, "-c", _PEAK] + command, capture_output=True, text=True, check=True)
    status, kib = said.stdout.split()
    return int(status), int(kib)


# -- both readers against each other ------------------------------------------

SEED = 20261213
# Four of the game's pictures, and the table's other forms of a PNG.
GAME_PNGS = ("tree/tree.png", "stairs/stairs.png", "tiles/tile2.png", "furniture/table3.png")
FORMS = ("rgb-8-transparent-colour", "grey-alpha-16", "palette-2", "palette-8-interlaced", "rgba-8-interlaced",
         "grey-1-transparent-black", "image-data-in-many-chunks")
KINDS = (b"IHDR", b"PLTE", b"IDAT", b"IEND", b"tRNS", b"tEXt", b"gAMA", b"abCD", b"ABCD", b"IDAt")


def bases() -> list:
    out = []
    for png in GAME_PNGS:
        with open(os.path.join(ROOT, "assets", png), "rb") as f:
            out.append(f.read())
    forms = {name: file for name, file, _ in cases.accepted()}
    return out + [forms[name] for name in FORMS]


def image_data(file: bytes) -> bytes:
    return b"".join(file[pos + 8:pos + 8 + length] for pos, length, kind in chunks(file) if kind == b"IDAT")


def with_image_data(file: bytes, data: bytes) -> bytes:
    parts = chunks(file)
    first = next(pos for pos, _, kind in parts if kind == b"IDAT")
    rest = [file[pos:pos + 12 + length] for pos, length, kind in parts if kind not in (b"IDAT",) and pos > first]
    return file[:first] + chunk(b"IDAT", data) + b"".join(rest)


def mutate(rng: random.Random, file: bytes) -> bytes:
    """One mutant of `file`: a kind of change, picked at random."""
    parts = [file[pos:pos + 12 + length] for pos, length, _ in chunks(file)]
    how = rng.randrange(11)
    if how == 0:   # a bit flipped, the CRC left as it is
        i = rng.randrange(len(file))
        return file[:i] + bytes([file[i] ^ 1 << rng.randrange(8)]) + file[i + 1:]
    if how == 1:   # a bit flipped in a chunk, its CRC made right
        i = rng.randrange(8, len(file))
        return mend_crcs(file[:i] + bytes([file[i] ^ 1 << rng.randrange(8)]) + file[i + 1:])
    if how == 2:   # cut
        return file[:rng.randrange(len(file))]
    if how == 3:   # a chunk added
        at = rng.randrange(1, len(parts) + 1)
        kind = rng.choice(KINDS)
        return SIGNATURE + b"".join(parts[:at - 1]) + chunk(kind, rng.randbytes(rng.randrange(14))) + \
            b"".join(parts[at - 1:])
    if how == 4:   # a chunk dropped
        del parts[rng.randrange(len(parts))]
        return SIGNATURE + b"".join(parts)
    if how == 5:   # a chunk repeated
        i = rng.randrange(len(parts))
        parts.insert(rng.randrange(len(parts) + 1), parts[i])
        return SIGNATURE + b"".join(parts)
    if how == 6:   # a chunk moved
        moved = parts.pop(rng.randrange(len(parts)))
        parts.insert(rng.randrange(len(parts) + 1), moved)
        return SIGNATURE + b"".join(parts)
    if how == 7:   # an IHDR field
        fields = list(struct.unpack(">IIBBBBB", file[16:29]))
        k = rng.randrange(7)
        fields[k] = rng.choice([0, 1, 2, 3, 4, 5, 6, 8, 16, 255]) if k > 1 else rng.randrange(0, 300)
        return file[:8] + ihdr(*fields) + file[33:]
    if how == 8:   # the image data short or long
        raw = zlib.decompress(image_data(file))
        cut = rng.randrange(len(raw))
        raw = raw[:cut] if rng.random() < 0.5 else raw + raw[:cut]
        return with_image_data(file, zlib.compress(raw))
    if how == 9:   # bytes after IEND
        return file + rng.randbytes(rng.randrange(1, 9))
    # the pixels: a byte of the image changed
    raw = bytearray(zlib.decompress(image_data(file)))
    raw[rng.randrange(len(raw))] = rng.randrange(256)
    return with_image_data(file, zlib.compress(bytes(raw)))


def mutants(count: int) -> list:
    rng = random.Random(SEED)
    start = bases()
    return [mutate(rng, rng.choice(start)) for _ in range(count)]


class AgainstEachOther(unittest.TestCase):
    """The two readers on a few hundred mutants from a fixed seed."""

    def test_the_same_verdict_words_and_pixels_on_every_mutant(self):
        files = mutants(400)
        with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
            verdicts = list(pool.map(both, files))
        kinds = {"read": 0, "refused": 0}
        for i, (paints, converts) in enumerate(verdicts):
            kinds[paints[0]] += 1
            if frame_of(files[i]) is None and paints[0] == "refused" and converts[0] == "refused" and \
                    converts[1].startswith(": PNG is "):
                continue   # a size no frame can hold: the converter refuses it for its frame first
            with self.subTest(mutant=i):
                self.assertEqual(paints, converts)
        # The mutants reach both verdicts, many times each.
        self.assertGreater(kinds["read"], 25)
        self.assertGreater(kinds["refused"], 200)


# -- the painting entry --------------------------------------------------------

# The broken files the painting package once took, or refused in other words
# than the converter's.
ONCE_TAKEN = ("half-the-rows", "no-end", "image-data-bad-crc", "end-bad-crc",
              "unknown-critical-chunk-before-the-image-data", "unknown-critical-chunk-after-the-image-data",
              "second-header-before-the-image-data", "header-compression-255", "chunk-longer-than-the-file",
              "cut-two-bytes-short", "alpha-126", "alpha-254", "text-bad-crc-before-the-image-data")


class Entry(unittest.TestCase):
    """python3 -m art paints from a broken PNG in no case: one line naming
    the script, the file and why, status 1."""

    def test_a_script_reading_a_broken_png_fails_in_one_line(self):
        table = {name: (file, says) for name, file, says in cases.refused()}
        # Each case in an --out folder of a plain name; and one whose name
        # holds a newline, which the reader's refusal repeats.
        runs = [(name, "out") for name in ONCE_TAKEN] + [("no-end", "new\nline")]

        def paint(run):
            name, folder = run
            with tempfile.TemporaryDirectory() as d:
                out = os.path.join(d, folder)
                png = os.path.join(out, "stairs", "stairs.png")
                os.makedirs(os.path.dirname(png))
                with open(png, "wb") as f:
                    f.write(table[name][0])
                done = subprocess.run([sys.executable, "-m", "art", "paint_stairsdown", "--out", out], cwd=TOOLS,
                                      capture_output=True, text=True, timeout=600)
                return done, f"python3 -m art: paint_stairsdown: {png}{table[name][1]}"

        with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
            for run, (done, line) in zip(runs, pool.map(paint, runs)):
                with self.subTest(run):
                    self.assertEqual(done.returncode, 1, done.stderr)
                    self.assertEqual(done.stderr.strip(), line)

    def test_a_missing_reader_is_named_before_any_work(self):
        with tempfile.TemporaryDirectory() as d:
            env = dict(os.environ, ART_PNGREAD=os.path.join(d, "pngread"))
            done = subprocess.run([sys.executable, "-m", "art", "paint_stairsdown", "--out", d], cwd=TOOLS, env=env,
                                  capture_output=True, text=True, timeout=600)
            self.assertEqual(done.returncode, 1)
            self.assertEqual(done.stderr, f"python3 -m art: the PNG reader {d}/pngread is missing: build it with "
                                          "make build (or cmake --build build --target pngread), or name it in "
                                          "ART_PNGREAD\n")
            self.assertEqual(sorted(os.listdir(d)), [])


if __name__ == "__main__":
    unittest.main()

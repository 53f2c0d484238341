"""The painting package's tests (run by ctest: python3 -m unittest art.tests.test_x from tools/).

What the tests read in their own process goes through the PNG reader CTest
names (ART_PNGREAD), as the entry's runs do; without it, build/pngread."""
import os

from ..kit import png_reader

png_reader.use(os.environ.get("ART_PNGREAD") or None)

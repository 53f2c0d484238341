"""Every environment setting the painting package reads, in one table, and
their check.

The entry checks them all before any work (`check`): a value that is no
value of its kind is refused in one line naming the setting (status 2), a
picture a setting names that cannot be read in one line naming the setting
and the file (status 1). The scripts and the entry read a setting through
`value`, never through os.environ, so that no setting goes unchecked. An
empty setting is one not set. A refusal shows the value as Python writes a
string, but a byte that is not UTF-8 as that byte (the standard streams'
std_streams.PATHS writes it), and a long value cut short.

    ART_STOP_GRACE        seconds a stopped script has to end before it is
                          killed (0 to 3600; 5 when not set)
    ART_PNGREAD           the PNG reader every PNG is read through
                          (kit/png_reader.py; build/pngread when not set)
    HOUSE2_STEPS          paint_house2: the first pass's annealing steps
                          (every ..._STEPS: 1 to 1,000,000,000)
    HOUSE2_NARROW_STEPS   paint_house2: the second pass's steps
    HOUSE2_STAGE          paint_house2: a file keeping classes and families
                          between trial runs (read when it is there)
    HOUSE2_STOP=1         paint_house2: stop once the stage is written
    HOUSE2_FROM           paint_house2: a first pass's picture to settle
    H2E_STEPS             paint_house2_east: the fit's steps
    H2E_SRC               paint_house2_east: another front to read
    H2E_OUT               paint_house2_east: where to write instead
    H2E_FROM              paint_house2_east: an earlier result to go on from
    H2E_FOLD=1 or 2       paint_house2_east: fold rare colours (needs H2E_FROM)
"""
from __future__ import annotations

import os
import re
from typing import Callable, NamedTuple

from .kit import png_reader
from .kit.pixart import LARGEST_PNG
from .kit.read_file import read_regular


class SettingError(Exception):
    """A setting refused; the message names it. `status` is 2 for a value
    that is no value of its kind, 1 for a file it names that cannot be
    read."""

    def __init__(self, message: str, status: int = 2):
        super().__init__(message)
        self.status = status


# The most steps a setting takes: a hundred times the most any script takes
# by default, hours of annealing.
MOST_STEPS = 1_000_000_000


def _steps(text: str) -> int:
    # the digits after any leading zeros are counted before int() reads them,
    # so that no number of digits is too many for it
    digits = text.lstrip("0")
    if not re.fullmatch(r"[0-9]+", text) or not digits or len(digits) > len(str(MOST_STEPS)) \
            or int(digits) > MOST_STEPS:
        raise ValueError(f"is no whole number of steps from 1 to {MOST_STEPS} (digits 0-9 only)")
    return int(digits)


def _seconds(text: str) -> float:
    if not re.fullmatch(r"[0-9]+(\.[0-9]+)?", text) or float(text) > 3600:
        raise ValueError("is no number of seconds from 0 to 3600 (digits 0-9 and a point only)")
    return float(text)


def _one(text: str) -> bool:
    if text != "1":
        raise ValueError("is neither 1 nor empty")
    return True


def _fold(text: str) -> int:
    if text not in ("1", "2"):
        raise ValueError("is neither 1 nor 2")
    return int(text)


def _path(text: str) -> str:
    return text


# A value longer than this is shown cut to its first SHOWN_HEAD characters.
SHOWN_WHOLE = 64
SHOWN_HEAD = 32


def shown(text: str) -> str:
    """`text` quoted for a refusal: as repr() writes it, but a byte that is not
    UTF-8 (which Python holds as a surrogate, U+DC80 to U+DCFF) left as it
    is, for the output's handler (std_streams.PATHS) to write as that byte;
    longer than SHOWN_WHOLE characters, its first SHOWN_HEAD and how many
    there are."""
    cut = len(text) > SHOWN_WHOLE
    quoted = "".join(ch if "\udc80" <= ch <= "\udcff" else "\\'" if ch == "'" else repr(ch)[1:-1]
                     for ch in (text[:SHOWN_HEAD] if cut else text))
    return f"'{quoted}'... ({len(text)} characters)" if cut else f"'{quoted}'"


class Setting(NamedTuple):
    read: Callable[[str], object]   # text -> value; ValueError says what is wrong
    default: object                  # when not set (or empty)
    picture: bool = False            # it names a PNG to read, which must be there


SETTINGS = {
    "ART_STOP_GRACE": Setting(_seconds, 5.0),
    "ART_PNGREAD": Setting(_path, None),
    "HOUSE2_STEPS": Setting(_steps, 10_000_000),
    "HOUSE2_NARROW_STEPS": Setting(_steps, 4_000_000),
    "HOUSE2_STAGE": Setting(_path, None),
    "HOUSE2_STOP": Setting(_one, False),
    "HOUSE2_FROM": Setting(_path, None, picture=True),
    "H2E_STEPS": Setting(_steps, 3_000_000),
    "H2E_SRC": Setting(_path, None, picture=True),
    "H2E_OUT": Setting(_path, None),
    "H2E_FROM": Setting(_path, None, picture=True),
    "H2E_FOLD": Setting(_fold, 0),
}


def value(name: str, environ=None):
    """The value of the setting `name` (its default when not set); a
    SettingError when it is no value of its kind."""
    setting = SETTINGS[name]
    text = (os.environ if environ is None else environ).get(name, "")
    if text == "":
        return setting.default
    try:
        return setting.read(text)
    except ValueError as e:
        raise SettingError(f"the setting {name}={shown(text)} {e}") from None


def check(environ=None) -> None:
    """Raises a SettingError for the first setting that is wrong: every value
    first (status 2), then the pictures they name (status 1)."""
    values = {name: value(name, environ) for name in SETTINGS}
    if values["H2E_FOLD"] and not values["H2E_FROM"]:
        raise SettingError("the setting H2E_FOLD needs H2E_FROM, the earlier picture whose colours it folds")
    png_reader.use(values["ART_PNGREAD"])
    for name, path in values.items():
        if SETTINGS[name].picture and path:
            try:
                png_reader.read(path)
            except png_reader.PngRefused as e:
                raise SettingError(f"{e.filename}: {e.strerror} (the picture the setting {name} names)",
                                   status=1) from None
            except png_reader.ReaderFailed as e:
                raise SettingError(str(e), status=1) from None
    stage = values["HOUSE2_STAGE"]
    if stage and os.path.lexists(stage):
        try:
            read_regular(stage, LARGEST_PNG, "the file the setting HOUSE2_STAGE names")
        except OSError as e:
            raise SettingError(f"{e.filename}: {e.strerror}", status=1) from None

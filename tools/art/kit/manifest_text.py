"""The picture manifests' language (assets/<family>/manifest.json), read the
way the converter reads it (tools/common/manifest_text.cpp): JSON, less
what a manifest may not hold. Refused, named with the file, line and
column:

- bytes that are not UTF-8, and a byte-order mark;
- a key given twice in one object (also when written with other escapes);
- NaN, Infinity and -Infinity, a number too large for a double, and an
  integer (a number without fraction or exponent) outside INTEGERS, the
  range of a 64-bit integer, signed or not; the converter's JSON library
  would read one outside it as a double, Python exactly;
- a control character (below U+0020) in a string, a lone surrogate
  (\\ud800 not followed by \\udc00..\\udfff, or \\udc00 alone), an
  unknown escape, a \\u without four hex digits;
- anything after the value, a NUL too;
- arrays and objects nested more than DEPTH deep;
- a file of more than LARGEST bytes (refused by its size, not read), and
  anything but a regular file (a folder, a FIFO, a device, a link to
  nothing or in a loop), which is never waited on.

`parse` keeps each scalar's text as written (escapes, number spellings), for
the formatter (tools/manifest_format.py); `load` gives plain Python values,
as json.load would, for the painting package. Both read a text that is
plainly in the language through the json module, many times quicker, and
judge anything else in `exact`, which names the first fault; every step is
linear in the text. It imports nothing but the standard library, so that
tools outside the package can read through it.
"""
from __future__ import annotations

import contextlib
import errno
import gc
import json
import json.decoder
import math
import os
import re
import stat
from typing import NamedTuple

# The most arrays and objects a manifest nests one in another (a manifest
# needs about ten), and the most bytes it may hold; the converter's limits.
DEPTH = 64
LARGEST = 16 << 20
# The integers a manifest may hold: those the converter reads as integers.
INTEGERS = range(-(1 << 63), 1 << 64)


class ManifestError(ValueError):
    """A manifest outside the language, or one that cannot be read; the
    message is one line naming the file (and line and column)."""


class Scalar(NamedTuple):
    """A string, number, true, false or null: its text as written in the
    manifest, and what it means."""
    text: str
    value: object


# A parsed manifest: a dict (key, a Scalar -> value) for an object, a list
# for an array, a Scalar for anything else.

WHITE = re.compile(r"[ \t\n\r]*")
NUMBER = re.compile(r"-?(?:0|[1-9][0-9]*)(\.[0-9]+)?([eE][-+]?[0-9]+)?")
ESCAPE = re.compile(r"\\(?:u([0-9a-fA-F]{4}))?")
HEX4 = re.compile(r"[0-9a-fA-F]{4}")
LITERALS = {"true": True, "false": False, "null": None}


def position(text: str, at: int) -> str:
    """"line:column" of the character at index `at`, both from 1."""
    line = text.count("\n", 0, at) + 1
    return f"{line}:{at - text.rfind(chr(10), 0, at)}"


def lone_surrogate(text: str, start: int, end: int):
    """The first lone surrogate escaped in the string that opens at `start`,
    among the escapes that start before `end`, as "\\ud800"; None when
    there is none. A high surrogate followed by a broken \\u escape is the
    broken escape's fault, not its own."""
    at = start + 1
    # Searched no further than the last escape that may start before `end`
    # (six characters: \\u and four digits): a string's escapes, never the
    # rest of the text, so that reading a manifest stays linear.
    stop = min(len(text), end + 5)
    while True:
        m = ESCAPE.search(text, at, stop)
        if not m or m.start() >= end:
            return None
        at = m.end() if m.group(1) else m.end() + 1
        if not m.group(1):
            continue
        unit = int(m.group(1), 16)
        if 0xD800 <= unit <= 0xDBFF and text.startswith("\\u", at):
            pair = ESCAPE.match(text, at)
            if not pair.group(1):
                return None
            if 0xDC00 <= int(pair.group(1), 16) <= 0xDFFF:
                at = pair.end()
                continue
        if 0xD800 <= unit <= 0xDFFF:
            return f"\\u{unit:04x}"


def integer_fault(number: str):
    """Why the integer `number` (its text) is refused; None when it is not."""
    digits = len(number) - number.startswith("-")
    if digits <= 18 or (digits <= 20 and int(number) in INTEGERS):
        return None
    return f"the integer {number} is outside {INTEGERS.start}..{INTEGERS.stop - 1}"


@contextlib.contextmanager
def _no_cycle_search():
    """Within: Python's search for reference cycles is off. A reading makes
    a value of many objects and no cycle, and the search, which would go
    over all of them again and again as they are made, makes the time of a
    large one grow faster than the text."""
    was = gc.isenabled()
    gc.disable()
    try:
        yield
    finally:
        if was:
            gc.enable()


def parse(text: str, where: str):
    """The manifest's value, each scalar with its text. Raises ManifestError
    ("where:line:column: why") for anything outside the language."""
    with _no_cycle_search():
        try:
            return _quick_scalars(text)
        except _Doubt:
            return exact(text, where)


def exact(text: str, where: str):
    """`parse`, reading every character itself: the first fault named."""
    with _no_cycle_search():
        return _exact(text, where)


def _exact(text: str, where: str):
    def fail(at: int, why: str):
        raise ManifestError(f"{where}:{position(text, at)}: not JSON: {why}")

    def skip(at: int) -> int:
        return WHITE.match(text, at).end()

    def scalar_string(at: int):
        try:
            value, end = json.decoder.scanstring(text, at + 1, True)
        except json.JSONDecodeError as e:
            why = e.msg
            if why.startswith("Invalid \\uXXXX") and HEX4.fullmatch(text, e.pos + 1, e.pos + 5):
                why = "Unterminated"   # four hex digits, and the text ends with them
            # the string's first fault may be a lone surrogate before this one
            fault = len(text) if why.startswith("Unterminated") else \
                e.pos - 1 if why.startswith("Invalid \\uXXXX") else e.pos
            lone = lone_surrogate(text, at, fault)
            if lone:
                fail(at, f"a lone surrogate {lone} in a string")
            if why.startswith("Invalid control character"):
                fail(e.pos, f"the control character U+{ord(text[e.pos]):04X} in a string (write it as an escape)")
            if why.startswith("Invalid \\uXXXX"):
                fail(e.pos - 1, "a \\u escape without four hex digits")
            if why.startswith("Invalid \\escape"):
                fail(e.pos, "an unknown escape in a string")
            fail(at, "a string without its closing quote")
        lone = lone_surrogate(text, at, end)
        if lone:
            fail(at, f"a lone surrogate {lone} in a string")
        return Scalar(text[at:end], value), end

    def number_at(at: int):
        m = NUMBER.match(text, at)
        if not m:
            return None
        rest = text[m.end():m.end() + 1]
        # "1." and "1e" are numbers begun and not finished, as "-" is
        if (rest == "." and not m.group(1) and not m.group(2)) or (rest in ("e", "E") and not m.group(2)):
            fail(at, "expecting a value")
        if not m.group(1) and not m.group(2):
            why = integer_fault(m.group())
            if why:
                raise ManifestError(f"{where}:{position(text, at)}: {why}")
            return Scalar(m.group(), int(m.group())), m.end()
        number = float(m.group())
        if not math.isfinite(number):
            fail(at, f"the number {m.group()} is too large for a double")
        return Scalar(m.group(), number), m.end()

    def value_at(at: int, depth: int):
        at = skip(at)
        c = text[at:at + 1]
        if c in ("{", "[") and depth == DEPTH:
            raise ManifestError(f"{where}:{position(text, at)}: arrays and objects nested more than {DEPTH} deep")
        if c == "{":
            return object_at(at, depth + 1)
        if c == "[":
            return array_at(at, depth + 1)
        if c == '"':
            return scalar_string(at)
        number = number_at(at)
        if number:
            return number
        for word, value in LITERALS.items():
            if text.startswith(word, at):
                return Scalar(word, value), at + len(word)
        for word in ("NaN", "Infinity", "-Infinity"):
            if text.startswith(word, at):
                fail(at, f"{word} is no JSON value")
        fail(at, "expecting a value" if c else "the text ends where a value should be")

    def object_at(at: int, depth: int):
        members, first = {}, {}
        at = skip(at + 1)
        if text.startswith("}", at):
            return members, at + 1
        while True:
            if not text.startswith('"', at):
                fail(at, "expecting a key in double quotes")
            key, end = scalar_string(at)
            if key.value in first:
                raise ManifestError(f"{where}:{position(text, at)}: the key {key.text} is given twice in one "
                                    f"object (first at {position(text, first[key.value])})")
            first[key.value] = at
            at = skip(end)
            if not text.startswith(":", at):
                fail(at, "expecting ':' after the key")
            members[key], at = value_at(at + 1, depth)
            at = skip(at)
            if text.startswith("}", at):
                return members, at + 1
            if not text.startswith(",", at):
                fail(at, "expecting ',' or '}'")
            at = skip(at + 1)

    def array_at(at: int, depth: int):
        items = []
        at = skip(at + 1)
        if text.startswith("]", at):
            return items, at + 1
        while True:
            item, at = value_at(at, depth)
            items.append(item)
            at = skip(at)
            if text.startswith("]", at):
                return items, at + 1
            if not text.startswith(",", at):
                fail(at, "expecting ',' or ']'")
            at += 1

    if text.startswith("\ufeff"):
        fail(0, "a byte-order mark; a manifest is UTF-8 without one")
    value, at = value_at(0, 0)
    at = skip(at)
    if at < len(text):
        fail(at, "more after the value")
    return value


def plain(value):
    """A parsed manifest as json.load gives it: dicts, lists, str, int,
    float, bool and None."""
    if isinstance(value, Scalar):
        return value.value
    if isinstance(value, dict):
        return {k.value: plain(v) for k, v in value.items()}
    return [plain(v) for v in value]


def read(path: str) -> str:
    """The manifest's text. Opened without waiting, so that a FIFO is
    refused rather than waited on, like anything else but a regular file;
    a file larger than LARGEST is refused by its size, unread."""
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_CLOEXEC)
    except OSError as e:
        why = e.strerror
        if e.errno in (errno.ENOENT, errno.ELOOP) and os.path.islink(path):   # to nothing, or in a loop
            why = "it is a symbolic link to nothing that exists"
        raise ManifestError(f"{path}: cannot read the manifest: {why}") from None
    try:
        st = os.fstat(fd)
        if not stat.S_ISREG(st.st_mode):
            raise ManifestError(f"{path}: cannot read the manifest: it is not a regular file")
        if st.st_size > LARGEST:
            raise ManifestError(f"{path}: more than {LARGEST} bytes, more than a manifest may hold")
        data = bytearray()
        while len(data) <= LARGEST:
            chunk = os.read(fd, LARGEST + 1 - len(data))
            if not chunk:
                break
            data += chunk
        if len(data) > LARGEST:
            raise ManifestError(f"{path}: more than {LARGEST} bytes, more than a manifest may hold")
    except OSError as e:
        raise ManifestError(f"{path}: cannot read the manifest: {e.strerror}") from None
    finally:
        os.close(fd)
    data = bytes(data)
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError as e:
        text = data[:e.start].decode("utf-8")
        raise ManifestError(f"{path}:{position(text, len(text))}: not UTF-8: the byte "
                            f"0x{data[e.start]:02x}") from None


class _Doubt(Exception):
    """The quick reading met something it does not judge itself."""


SURROGATE = re.compile("[\ud800-\udfff]")


def _doubt(*_):
    raise _Doubt


def _finite(number: str) -> float:
    value = float(number)
    if not math.isfinite(value):
        raise _Doubt
    return value


def _integer(number: str) -> int:
    if integer_fault(number):
        raise _Doubt
    return int(number)


def _json(text: str, **hooks):
    """The json module's reading of `text` with `hooks`; _Doubt for what
    it refuses or reads otherwise than the language (a byte-order mark,
    NaN, a number too large for a double, an integer out of range, nesting
    deep enough to exhaust its recursion)."""
    if text.startswith("\ufeff"):
        raise _Doubt
    try:
        return json.loads(text, parse_constant=_doubt, **hooks)
    except (ValueError, RecursionError):
        raise _Doubt from None


def _quick(text: str):
    """The manifest's plain values read by the json module, when the text is
    plainly in the language; _Doubt for anything else (a fault, or what
    json reads otherwise than the language: see `_json`, and a key given
    twice, a lone surrogate, nesting too deep), which `exact` then judges
    and names."""
    def members(pairs):
        if len({k for k, _ in pairs}) != len(pairs):
            raise _Doubt
        return dict(pairs)

    value = _json(text, object_pairs_hook=members, parse_float=_finite, parse_int=_integer)
    # depth, and lone surrogates (which only an escape writes), without recursion
    escapes = "\\" in text
    stack = [(value, 1)]
    while stack:
        item, depth = stack.pop()
        if isinstance(item, (dict, list)):
            if depth > DEPTH:
                raise _Doubt
            if isinstance(item, dict):
                if escapes:
                    stack.extend((k, depth) for k in item)
                item = item.values()
            stack.extend((v, depth + 1) for v in item)
        elif escapes and isinstance(item, str) and SURROGATE.search(item):
            raise _Doubt
    return value


_new = tuple.__new__
_LITERALS = {True: Scalar("true", True), False: Scalar("false", False), None: Scalar("null", None)}


class _Made(dict):
    """text -> its Scalar, made by `make` the first time it is asked for and
    found at the dictionary's speed after that."""

    def __init__(self, make):
        super().__init__()
        self.make = make

    def __missing__(self, key):
        made = self[key] = self.make(key)
        return made


def _quick_scalars(text: str):
    """What `exact` makes of a text without a backslash that is plainly in
    the language, read by the json module: each string's text is then its
    value in quotes, and each number's text the json module hands on.
    _Doubt for anything else: see `_quick`."""
    if "\\" in text:
        raise _Doubt
    strings = _Made(lambda value: _new(Scalar, ('"' + value + '"', value)))
    integers = _Made(lambda number: _new(Scalar, (number, _integer(number))))
    fractions = _Made(lambda number: _new(Scalar, (number, _finite(number))))

    def members(pairs):
        out = {}
        for k, v in pairs:
            kind = type(v)
            out[strings[k]] = strings[v] if kind is str else v if kind is Scalar or kind is list or kind is dict \
                else _LITERALS[v]
        if len(out) != len(pairs):
            raise _Doubt
        return out

    value = _json(text, object_pairs_hook=members, parse_float=fractions.__getitem__,
                  parse_int=integers.__getitem__)
    if type(value) is str:
        return strings[value]
    if value is None or value is True or value is False:
        return _LITERALS[value]
    if type(value) is Scalar:
        return value
    # depth, and the scalars in arrays (an object's are made by `members`)
    stack = [(value, 1)]
    while stack:
        item, depth = stack.pop()
        if depth > DEPTH:
            raise _Doubt
        if type(item) is dict:
            stack.extend((v, depth + 1) for v in item.values() if type(v) is dict or type(v) is list)
            continue
        for i, v in enumerate(item):
            kind = type(v)
            if kind is str:
                item[i] = strings[v]
            elif kind is list or kind is dict:
                stack.append((v, depth + 1))
            elif kind is not Scalar:
                item[i] = _LITERALS[v]
    return value


def load(path: str):
    """The manifest at `path` as plain values (see `plain`)."""
    return load_text(read(path), path)


def load_text(text: str, where: str):
    """The manifest `text`, read from `where`, as plain values."""
    with _no_cycle_search():
        try:
            return _quick(text)
        except _Doubt:
            return plain(exact(text, where))


def manifest_files(assets: str) -> list:
    """The manifest of every picture family under `assets`, in name order: a
    folder holding a manifest.json (whatever it is: reading it refuses what
    is no regular file). An entry that is no folder (a README) is passed
    over; one that is a symbolic link to nothing, or in a loop, is refused,
    not passed over."""
    try:
        names = sorted(os.listdir(assets))
    except OSError as e:
        raise ManifestError(f"{assets}: cannot list the picture families: {e.strerror}") from None
    out = []
    for name in names:
        folder = os.path.join(assets, name)
        try:
            if not stat.S_ISDIR(os.stat(folder).st_mode):
                continue
        except OSError as e:
            if os.path.islink(folder):   # to nothing, or in a loop
                raise ManifestError(f"{folder}: cannot read the picture family: it is a symbolic link to nothing "
                                    "that exists") from None
            raise ManifestError(f"{folder}: cannot read the picture family: {e.strerror}") from None
        manifest = os.path.join(folder, "manifest.json")
        try:
            os.lstat(manifest)
        except FileNotFoundError:
            continue
        except OSError as e:
            raise ManifestError(f"{manifest}: cannot read the manifest: {e.strerror}") from None
        out.append(manifest)
    return out

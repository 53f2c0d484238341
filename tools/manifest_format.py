"""Writes the picture manifests (assets/<family>/manifest.json) in the one
layout they are kept in, so that a changed figure shows as a changed line.

    /usr/bin/python3 tools/manifest_format.py            format every manifest
    /usr/bin/python3 tools/manifest_format.py --check    name each manifest not
                                                         in the layout, exit 1
    /usr/bin/python3 tools/manifest_format.py FILE...    only these files

The layout: a value whose compact form (", " and ": " between items) fits on
its line within WIDTH columns is written on that line. A longer object puts
each key on a line of its own, a longer list each item; a longer list of
numbers or colours ("0x0421") is wrapped, as many items to a line as fit. So a
picture's figures read one figure per line, and a long figure (a list of
cells, the rows of a grid) one item per line. Keys keep their order and
values their text (a number or a string as it is written, escapes and all);
only white space changes.

A manifest the converter (tools/common/assets.cpp) would refuse is refused
here too, named with its line and column, and left as it is: a key given
twice in one object, NaN or Infinity, a number too large for a double, a
control character or a lone surrogate in a string, bytes that are not UTF-8,
a byte-order mark, anything after the value.
"""
from __future__ import annotations

import argparse
import json
import json.decoder
import math
import os
import re
import signal
import stat
import sys
from typing import NamedTuple

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art.kit import std_streams  # noqa: E402
from art.kit.write_file import STOPS, write_whole  # noqa: E402

WIDTH = 110
INDENT = "  "
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
PROG = "manifest_format.py"


class Scalar(NamedTuple):
    """A string, number, true, false or null: its text as written in the
    manifest, and what it means."""
    text: str
    value: object


# A parsed manifest: a dict (key as written -> value) for an object, a list
# for an array, a Scalar for anything else.


class ManifestError(Exception):
    """A manifest that cannot be formatted; the message names where."""


WHITE = re.compile(r"[ \t\n\r]*")
NUMBER = re.compile(r"-?(?:0|[1-9][0-9]*)(?:\.[0-9]+)?(?:[eE][-+]?[0-9]+)?")
SURROGATE = re.compile("[\ud800-\udfff]")
LITERALS = {"true": True, "false": False, "null": None}


def position(text: str, at: int) -> str:
    line = text.count("\n", 0, at) + 1
    return f"{line}:{at - text.rfind(chr(10), 0, at)}"


def parse(text: str, where: str):
    """The manifest's value, each scalar with its text. Raises ManifestError
    ("where:line:column: why") for what the converter would refuse."""
    def fail(at: int, why: str):
        raise ManifestError(f"{where}:{position(text, at)}: not JSON: {why}")

    def skip(at: int) -> int:
        return WHITE.match(text, at).end()

    def scalar_string(at: int):
        try:
            value, end = json.decoder.scanstring(text, at + 1, True)
        except json.JSONDecodeError as e:
            if e.msg.startswith("Invalid control character"):
                fail(e.pos, f"the control character U+{ord(text[e.pos]):04X} in a string (write it as an escape)")
            fail(e.pos, e.msg.removesuffix(" at").removesuffix(" starting"))
        lone = SURROGATE.search(value)
        if lone:
            fail(at, f"a lone surrogate \\u{ord(lone.group()):04x} in a string")
        return Scalar(text[at:end], value), end

    def value_at(at: int):
        at = skip(at)
        c = text[at:at + 1]
        if c == "{":
            return object_at(at)
        if c == "[":
            return array_at(at)
        if c == '"':
            return scalar_string(at)
        number = NUMBER.match(text, at)
        if number:
            if not math.isfinite(float(number.group())):
                fail(at, f"the number {number.group()} is too large for a double")
            return Scalar(number.group(), json.loads(number.group())), number.end()
        for word, value in LITERALS.items():
            if text.startswith(word, at):
                return Scalar(word, value), at + len(word)
        for word in ("NaN", "Infinity", "-Infinity"):
            if text.startswith(word, at):
                fail(at, f"{word} is no JSON value")
        fail(at, "expecting a value" if c else "the text ends where a value should be")

    def object_at(at: int):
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
            members[key.text], at = value_at(at + 1)
            at = skip(at)
            if text.startswith("}", at):
                return members, at + 1
            if not text.startswith(",", at):
                fail(at, "expecting ',' or '}'")
            at = skip(at + 1)

    def array_at(at: int):
        items = []
        at = skip(at + 1)
        if text.startswith("]", at):
            return items, at + 1
        while True:
            item, at = value_at(at)
            items.append(item)
            at = skip(at)
            if text.startswith("]", at):
                return items, at + 1
            if not text.startswith(",", at):
                fail(at, "expecting ',' or ']'")
            at += 1

    if text.startswith("\ufeff"):
        fail(0, "a byte-order mark; a manifest is UTF-8 without one")
    value, at = value_at(0)
    at = skip(at)
    if at < len(text):
        fail(at, "more after the value")
    return value


def compact(value) -> str:
    if isinstance(value, Scalar):
        return value.text
    if isinstance(value, dict):
        return "{" + ", ".join(k + ": " + compact(v) for k, v in value.items()) + "}"
    return "[" + ", ".join(compact(v) for v in value) + "]"


def wraps(v) -> bool:
    """Items a long list runs on from line to line: numbers and colours.
    Other strings (the rows of a grid, notes) take a line each."""
    if not isinstance(v, Scalar):
        return False
    if isinstance(v.value, str):
        return len(v.value) == 6 and v.value.startswith("0x")
    return True


def lines(value, indent: str, lead: str, tail: str) -> list:
    """`value` written after `lead` (its key, or nothing) at `indent`, with
    `tail` (a comma, or nothing) after it."""
    one = indent + lead + compact(value) + tail
    if len(one) <= WIDTH or isinstance(value, Scalar) or not value:
        return [one]
    inner = indent + INDENT
    if isinstance(value, dict):
        out = [indent + lead + "{"]
        keys = list(value)
        for i, k in enumerate(keys):
            out += lines(value[k], inner, k + ": ", "," if i + 1 < len(keys) else "")
        return out + [indent + "}" + tail]
    out = [indent + lead + "["]
    if all(wraps(v) for v in value):
        row = ""
        for i, v in enumerate(value):
            item = compact(v) + ("," if i + 1 < len(value) else "")
            if row and len(inner) + len(row) + 1 + len(item) > WIDTH:
                out.append(inner + row)
                row = item
            else:
                row = row + " " + item if row else item
        out.append(inner + row)
    else:
        for i, v in enumerate(value):
            out += lines(v, inner, "", "," if i + 1 < len(value) else "")
    return out + [indent + "]" + tail]


def format_text(text: str, where: str = "<text>") -> str:
    """The manifest `text` in the layout; ManifestError if it is refused."""
    try:
        return "\n".join(lines(parse(text, where), "", "", "")) + "\n"
    except RecursionError:
        raise ManifestError(f"{where}: nested too deeply to format") from None


def format_manifest(data) -> str:
    """`data` (what json.load gives) written in the layout."""
    return format_text(json.dumps(data, ensure_ascii=False))


def manifest_files() -> list:
    return sorted(os.path.join(ASSETS, d, "manifest.json") for d in os.listdir(ASSETS)
                  if os.path.isfile(os.path.join(ASSETS, d, "manifest.json")))


def read(path: str) -> str:
    """The manifest's text. Opened without waiting, so that a FIFO is
    refused rather than waited on, like anything else but a regular file."""
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    except OSError as e:
        raise ManifestError(f"{path}: cannot read: {e.strerror}") from None
    if not stat.S_ISREG(os.fstat(fd).st_mode):
        os.close(fd)
        raise ManifestError(f"{path}: cannot read: it is not a regular file")
    with os.fdopen(fd, "rb") as f:
        try:
            data = f.read()
        except OSError as e:
            raise ManifestError(f"{path}: cannot read: {e.strerror}") from None
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError as e:
        text = data[:e.start].decode("utf-8")
        raise ManifestError(f"{path}:{position(text, len(text))}: not UTF-8: the byte "
                            f"0x{data[e.start]:02x}") from None


def write(path: str, text: str) -> None:
    """Replaces the file only once the new text is written in full. A stop
    (SIGINT, SIGTERM, SIGHUP, SIGQUIT) waits until it is, or until it is
    given up and the temporary file gone."""
    signal.pthread_sigmask(signal.SIG_BLOCK, STOPS)
    try:
        write_whole(path, lambda f: f.write(text.encode("utf-8")))
    except OSError as e:
        raise ManifestError(f"{path}: cannot write: {e.strerror or e}") from None
    finally:
        signal.pthread_sigmask(signal.SIG_UNBLOCK, STOPS)


class Stopped(Exception):
    """A stop signal arrived."""


def stop(signum, frame):
    raise Stopped(signum)


class Output:
    """Standard output, whose failure is told once, at the end
    (art/kit/std_streams.py checks it)."""

    def say(self, line: str) -> None:
        print(line)

    def finish(self, status: int) -> int:
        return std_streams.finish(PROG, status)


def run(args, out: Output) -> int:
    files = args.files or manifest_files()
    failed = False
    unformatted = []
    for path in files:
        try:
            text = read(path)
            wanted = format_text(text, path)
            if text == wanted:
                continue
            if args.check:
                unformatted.append(path)
                continue
            write(path, wanted)
        except ManifestError as e:
            print(e, file=sys.stderr)
            failed = True
            continue
        out.say(f"formatted {path}")
    for path in unformatted:
        print(f"{path}: not in the manifest layout; run /usr/bin/python3 tools/manifest_format.py", file=sys.stderr)
    return 1 if unformatted or failed else 0


def main(argv: list) -> int:
    """The command line. A closed standard stream is held on a stand-in
    first (std_streams); a stop ends the run between files, or once the file
    being written is whole, with 128 + the signal's number; memory that
    cannot be had is one line."""
    std_streams.hold()
    out = Output()
    ap = argparse.ArgumentParser(prog=PROG, description=__doc__.split("\n")[0])
    ap.add_argument("files", nargs="*", help="manifests (default: every assets/*/manifest.json)")
    ap.add_argument("--check", action="store_true", help="change nothing; name each file not in the layout")
    try:
        args = ap.parse_args(argv)
    except SystemExit as e:   # --help, or a refused command line
        return out.finish(e.code if isinstance(e.code, int) else 2)
    for signum in STOPS:   # one that was ignored when the run began (nohup) stays ignored
        if signum == signal.SIGTERM or signal.getsignal(signum) is not signal.SIG_IGN:
            signal.signal(signum, stop)
    try:
        status = run(args, out)
    except Stopped as e:
        signum = e.args[0]
        print(f"{PROG}: stopped by {signal.Signals(signum).name}", file=sys.stderr)
        out.finish(0)
        return 128 + signum
    except MemoryError:
        print(f"{PROG}: out of memory", file=sys.stderr)
        status = 1
    return out.finish(status)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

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

A manifest the converter would refuse is refused here too, named with its
line and column, and left as it is: both read one language
(tools/art/kit/manifest_text.py here, tools/common/manifest_text.cpp there),
which refuses a key given twice in one object, NaN, Infinity and -Infinity,
a number too large for a double, a control character or a lone surrogate
in a string, an unknown escape, bytes that are not UTF-8, a byte-order mark,
anything after the value (a NUL too), arrays and objects nested more than
64 deep, and more than 16 MiB. A manifest that is no regular file (a
folder, a FIFO, a device, a link to nothing) is refused without waiting on
it, and a family folder in assets/ that is a link to nothing is refused
rather than passed over.
"""
from __future__ import annotations

import argparse
import json
import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art.kit import manifest_text  # noqa: E402
from art.kit.manifest_text import ManifestError, Scalar, parse, read  # noqa: E402,F401
from art.kit.write_file import STOPS, write_whole  # noqa: E402
from art.messages import run_tool  # noqa: E402

WIDTH = 110
INDENT = "  "
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
PROG = "manifest_format.py"


def compact(value) -> str:
    if isinstance(value, Scalar):
        return value.text
    if isinstance(value, dict):
        return "{" + ", ".join(k.text + ": " + compact(v) for k, v in value.items()) + "}"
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
            out += lines(value[k], inner, k.text + ": ", "," if i + 1 < len(keys) else "")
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
    return "\n".join(lines(parse(text, where), "", "", "")) + "\n"


def format_manifest(data) -> str:
    """`data` (what json.load gives) written in the layout."""
    return format_text(json.dumps(data, ensure_ascii=False))


def manifest_files() -> list:
    """Every family's manifest under assets/ (see manifest_text.manifest_files)."""
    return manifest_text.manifest_files(ASSETS)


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


def run(args) -> int:
    try:
        files = args.files or manifest_files()
    except ManifestError as e:
        print(e, file=sys.stderr)
        return 1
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
        print(f"formatted {path}")
    for path in unformatted:
        print(f"{path}: not in the manifest layout; run /usr/bin/python3 tools/manifest_format.py", file=sys.stderr)
    return 1 if unformatted or failed else 0


def main(argv: list) -> int:
    """The command line, run as the painting package's tools run (its
    messages.run_tool): a closed standard stream held on a stand-in first; a
    stop ends the run between files, or once the file being written is
    whole, with 128 + the signal's number; memory that cannot be had is one
    line; lost standard output fails the run."""
    ap = argparse.ArgumentParser(prog=PROG, description=__doc__.split("\n")[0])
    ap.add_argument("files", nargs="*", help="manifests (default: every assets/*/manifest.json)")
    ap.add_argument("--check", action="store_true", help="change nothing; name each file not in the layout")
    return run_tool(PROG, lambda: run(ap.parse_args(argv)), ())


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

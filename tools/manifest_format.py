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
values their text; only white space changes.
"""
from __future__ import annotations

import argparse
import json
import os
import sys

WIDTH = 110
INDENT = "  "
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")


def compact(value) -> str:
    return json.dumps(value, ensure_ascii=False)


def wraps(v) -> bool:
    """Items a long list runs on from line to line: numbers and colours.
    Other strings (the rows of a grid, notes) take a line each."""
    if isinstance(v, str):
        return len(v) == 6 and v.startswith("0x")
    return not isinstance(v, (dict, list))


def lines(value, indent: str, lead: str, tail: str) -> list:
    """`value` written after `lead` (its key, or nothing) at `indent`, with
    `tail` (a comma, or nothing) after it."""
    one = indent + lead + compact(value) + tail
    if len(one) <= WIDTH or not isinstance(value, (dict, list)) or not value:
        return [one]
    inner = indent + INDENT
    if isinstance(value, dict):
        out = [indent + lead + "{"]
        keys = list(value)
        for i, k in enumerate(keys):
            out += lines(value[k], inner, compact(k) + ": ", "," if i + 1 < len(keys) else "")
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


def format_manifest(data) -> str:
    return "\n".join(lines(data, "", "", "")) + "\n"


def manifest_files() -> list:
    return sorted(os.path.join(ASSETS, d, "manifest.json") for d in os.listdir(ASSETS)
                  if os.path.isfile(os.path.join(ASSETS, d, "manifest.json")))


def read(path: str):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    try:
        return text, json.loads(text)
    except json.JSONDecodeError as e:
        raise SystemExit(f"{path}:{e.lineno}:{e.colno}: not JSON: {e.msg}")


def write(path: str, text: str) -> None:
    """Replaces the file only once the new text is written in full."""
    tmp = f"{path}.format-{os.getpid()}"
    try:
        with open(tmp, "x", encoding="utf-8") as f:
            f.write(text)
        os.chmod(tmp, os.stat(path).st_mode & 0o7777)
        os.replace(tmp, path)
    finally:
        if os.path.exists(tmp):
            os.remove(tmp)


def main(argv: list) -> int:
    ap = argparse.ArgumentParser(prog="manifest_format.py", description=__doc__.split("\n")[0])
    ap.add_argument("files", nargs="*", help="manifests (default: every assets/*/manifest.json)")
    ap.add_argument("--check", action="store_true", help="change nothing; name each file not in the layout")
    args = ap.parse_args(argv)
    files = args.files or manifest_files()
    unformatted = []
    for path in files:
        text, data = read(path)
        wanted = format_manifest(data)
        if text == wanted:
            continue
        if args.check:
            unformatted.append(path)
        else:
            write(path, wanted)
            print(f"formatted {path}")
    for path in unformatted:
        print(f"{path}: not in the manifest layout; run /usr/bin/python3 tools/manifest_format.py", file=sys.stderr)
    return 1 if unformatted else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

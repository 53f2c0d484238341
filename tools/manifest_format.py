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

It judges the language and the layout only. A manifest the language
refuses is refused here in the converter's words, named with its line and
column, and left as it is: both read one language
(tools/art/kit/manifest_text.py here, tools/common/manifest_text.cpp there),
which refuses a key given twice in one object, NaN, Infinity and -Infinity,
a number too large for a double, a control character or a lone surrogate
in a string, an unknown escape, bytes that are not UTF-8, a byte-order mark,
anything after the value (a NUL too), an integer outside
-9223372036854775808..18446744073709551615, arrays and objects nested more
than 64 deep, and more than 16 MiB. A manifest that is no regular file (a
folder, a FIFO, a device, a link to nothing) is refused without waiting on
it, and a family folder in assets/ that is a link to nothing is refused
rather than passed over. Nor does it write what the language refuses: a
manifest that in the layout would hold more than 16 MiB (the layout adds
white space) is refused and left as it is. The pictures' entries it does
not judge: a manifest it formats, or passes with --check, may still hold an
entry the converter refuses (an unknown key, "op": "sideways"); the
converter judges those (docs/assets.md).

Every path it prints is printed whatever its bytes: a name that is not
UTF-8 as its own bytes, a character the output's encoding cannot hold as a
backslash escape.
"""
if __name__ == "__main__":   # before anything else runs: a stop waits until the handlers are in place (run_tool)
    import _signal   # the interpreter's own, loaded as it starts: the block loads nothing
    try:
        _signal.pthread_sigmask(_signal.SIG_BLOCK, {_signal.SIGINT, _signal.SIGTERM, _signal.SIGHUP, _signal.SIGQUIT})
    except KeyboardInterrupt:   # a Ctrl-C that came just before the block: held now, as a later one is
        _signal.raise_signal(_signal.SIGINT)

import argparse
import codecs
import json
import os
import signal
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from art.kit import manifest_text, std_streams  # noqa: E402
from art.kit.manifest_text import LARGEST, ManifestError, Scalar, parse, read  # noqa: E402,F401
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


def compact_within(value, room: int):
    """compact(value) when it is at most `room` characters long, else None;
    given up as soon as it is longer, so that deciding whether a value fits
    on its line costs no more than the line."""
    kind = type(value)
    if kind is Scalar:
        return value.text if len(value.text) <= room else None
    if room < 2:
        return None
    left = room   # less the brackets, plus the ", " the first item goes without
    parts = []
    items = ((k.text + ": ", v) for k, v in value.items()) if kind is dict else (("", v) for v in value)
    for key, v in items:
        left -= len(key) + 2   # ", " and the key with its ": "
        if type(v) is Scalar:
            text = v.text
        else:
            text = compact_within(v, left)
            if text is None:
                return None
        left -= len(text)
        if left < 0:
            return None
        parts.append(key + text)
    ends = "{}" if kind is dict else "[]"
    return ends[0] + ", ".join(parts) + ends[1]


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
    out = []
    _lay_out(value, indent, lead, tail, out)
    return out


def _lay_out(value, indent: str, lead: str, tail: str, out: list) -> None:
    """`lines`, added to `out`."""
    one = compact_within(value, WIDTH - len(indent) - len(lead) - len(tail))
    if one is not None or isinstance(value, Scalar) or not value:
        out.append(indent + lead + (compact(value) if one is None else one) + tail)
        return
    inner = indent + INDENT
    if isinstance(value, dict):
        out.append(indent + lead + "{")
        last = len(value) - 1
        for i, (k, v) in enumerate(value.items()):
            _lay_out(v, inner, k.text + ": ", "," if i < last else "", out)
        out.append(indent + "}" + tail)
        return
    out.append(indent + lead + "[")
    last = len(value) - 1
    if all(wraps(v) for v in value):
        row = ""
        for i, v in enumerate(value):
            item = v.text + ("," if i < last else "")
            if row and len(inner) + len(row) + 1 + len(item) > WIDTH:
                out.append(inner + row)
                row = item
            else:
                row = row + " " + item if row else item
        out.append(inner + row)
    else:
        for i, v in enumerate(value):
            _lay_out(v, inner, "", "," if i < last else "", out)
    out.append(indent + "]" + tail)


def format_text(text: str, where: str = "<text>") -> str:
    """The manifest `text` in the layout; ManifestError if it is refused,
    or if the text in the layout would be: the layout changes only white
    space, so that can only be for its size."""
    out = "\n".join(lines(parse(text, where), "", "", "")) + "\n"
    size = len(out) if out.isascii() else len(out.encode("utf-8"))
    if size > LARGEST:
        raise ManifestError(f"{where}: in the layout it would hold {size} bytes, more than the {LARGEST} a manifest "
                            "may hold; left as it is")
    return out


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


def print_any_path() -> None:
    """Makes standard output and error print any path: on a UTF-8 stream a
    name that is not UTF-8 as its own bytes (the painting package's handler,
    std_streams.PATHS), on any other (ASCII, under PYTHONIOENCODING=ascii)
    what it cannot hold as backslash escapes."""
    for stream in (sys.stdout, sys.stderr):
        try:
            utf8 = codecs.lookup(stream.encoding).name == "utf-8"
            stream.reconfigure(errors=std_streams.PATHS if utf8 else "backslashreplace")
        except (AttributeError, LookupError, TypeError, OSError):
            pass   # a stream that is no text file (closed when the tool started): nothing is printed on it


def run(args) -> int:
    try:
        files = args.files or manifest_files()
    except ManifestError as e:
        print(f"{PROG}: {e}", file=sys.stderr)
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
            print(f"{PROG}: {e}", file=sys.stderr)
            failed = True
            continue
        print(f"formatted {path}")
    for path in unformatted:
        print(f"{PROG}: {path}: not in the manifest layout; run /usr/bin/python3 tools/manifest_format.py",
              file=sys.stderr)
    return 1 if unformatted or failed else 0


class CommandLine(argparse.ArgumentParser):
    """argparse, refusing a command line in one line (status 2)."""

    def error(self, message):
        self.exit(2, f"{self.prog}: {message} (see {self.prog} --help)\n")


class Once(argparse.Action):
    """A flag that may be given once: given twice, the command line is refused."""

    def __init__(self, option_strings, dest, **kwargs):
        super().__init__(option_strings, dest, nargs=0, default=False, **kwargs)

    def __call__(self, parser, namespace, values, option_string=None):
        if getattr(namespace, self.dest):
            parser.error(f"{option_string} is given twice")
        setattr(namespace, self.dest, True)


def command_line() -> CommandLine:
    ap = CommandLine(prog=PROG, description=" ".join(__doc__.split("\n\n")[0].split()),
                     epilog="Exit status: 0 when every manifest is in the layout (or was written in it); 1 when one "
                            "is refused, cannot be read or written, or, with --check, is not in the layout; 2 for a "
                            "command line refused.")
    ap.add_argument("files", nargs="*", metavar="FILE", help="manifests (default: every assets/*/manifest.json)")
    ap.add_argument("--check", action=Once, help="change nothing; name each file not in the layout")
    return ap


def main(argv: list) -> int:
    """The command line, run as the painting package's tools run (its
    messages.run_tool): a closed standard stream held on a stand-in first; a
    stop ends the run between files, or once the file being written is
    whole, with 128 + the signal's number; memory that cannot be had is one
    line; lost standard output fails the run."""
    def command():
        print_any_path()
        return run(command_line().parse_args(argv))
    return run_tool(PROG, command, ())


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

"""The contract's rows for tools/manifest_format.py."""
from __future__ import annotations

from .harness import *  # noqa: F401,F403  the rows' kit


# -- tools/manifest_format.py ---------------------------------------------------------------

FORMAT = [PYTHON, os.path.join(TOOLS, "manifest_format.py")]


def a_manifest(d: str, name: str = "m.json", spaced: bool = True) -> str:
    with open(os.path.join(ROOT, "assets", FAMILY, "manifest.json")) as f:
        text = f.read()
    path = os.path.join(d, name)
    with open(path, "w") as f:
        f.write(text.replace("\n", "\n\n") if spaced else text)
    return path


def formatted(name: str):
    def check(d):
        with open(os.path.join(d, name)) as f, open(os.path.join(ROOT, "assets", FAMILY, "manifest.json")) as g:
            expect(f.read() == g.read(), "the manifest was not formatted")
        no_temporaries(d)
    return check


stdio_rows("manifest_format.py", (), lambda d: FORMAT + ["--help"], lambda d: FORMAT + ["missing.json"], None)


@row("manifest_format.py", "closed stdout", "formatting, which names the files it formats")
def _(d):
    a_manifest(d)
    one_line(run(FORMAT + ["m.json"], cwd=d, close=(1,)), 1, "standard output")
    formatted("m.json")(d)
    return "1, the manifest whole"


@row("manifest_format.py", "output not a file", "a manifest behind /dev/fd/3, a device, a link to /dev/stdout")
def _(d):
    path = a_manifest(d)
    with open(path, "rb") as f:
        text = f.read()
    fd = os.open(path, os.O_RDWR | os.O_APPEND)
    try:
        r = run(FORMAT + ["/dev/fd/%d" % fd], cwd=d, pass_fds=(fd,))
    finally:
        os.close(fd)
    expect(r.code == 1 and "Traceback" not in r.err, "a manifest behind a descriptor was not refused", r)
    mknod_null(os.path.join(d, "null.json"))
    r = run(FORMAT + ["null.json"], cwd=d)
    expect(r.code == 1 and is_device(os.path.join(d, "null.json")), "a device was not refused", r)
    os.symlink("/dev/stdout", os.path.join(d, "out.json"))
    r = run(FORMAT + ["out.json"], cwd=d)
    expect(r.code == 1, "a link to /dev/stdout was not refused", r)
    with open(path, "rb") as f:
        expect(f.read() == text, "the manifest behind the descriptor changed")
    return "1, refused"


input_rows("manifest_format.py", (), lambda d, p: FORMAT + [p], 1, where=lambda d: os.path.join(d, "m.json"))


@row("manifest_format.py", "memory", "a manifest of 1 GiB")
def _(d):
    return one_line(run(FORMAT + [sparse(os.path.join(d, "big.json"), 1 << 30)], cwd=d), 1, "big.json")


@row("manifest_format.py", "memory", "a manifest nested 100,000 deep")
def _(d):
    with open(os.path.join(d, "deep.json"), "w") as f:
        f.write("[" * 100000 + "]" * 100000)
    return one_line(run(FORMAT + ["deep.json"], cwd=d), 1, "deep.json")


def big_manifest(d: str) -> str:
    """A manifest the formatter takes some seconds over."""
    path = os.path.join(d, "big.json")
    with open(path, "w") as f:
        f.write('{"pictures": [' + ", ".join('{"name": "draw_x%d", "figures": {"cells": [%s]}}'
                                          % (i, ", ".join(["[1, 2]"] * 200)) for i in range(800)) + "]}\n\n")
    return path


for sig in STOPS:
    @row("manifest_format.py", "stop", signal.Signals(sig).name)
    def _(d, sig=sig):
        # a dozen manifests, formatted one after the other: stopped once the first is written
        names = [f"m{i:02}.json" for i in range(12)]
        with open(big_manifest(d), "rb") as f:
            before = f.read()
        for name in names:
            with open(os.path.join(d, name), "wb") as f:
                f.write(before)
        os.unlink(os.path.join(d, "big.json"))
        first = os.path.join(d, names[0])
        inode = os.stat(first).st_ino
        stopped(FORMAT + names, sig, cwd=d, ready=lambda: os.stat(first).st_ino != inode)
        after = []
        for name in names:
            with open(os.path.join(d, name), "rb") as f:
                after.append(f.read())
        expect(all(a == before or a.startswith(b'{\n  "pictures"') for a in after), "a manifest was left half-written")
        expect(after[-1] == before, "every manifest was formatted: it did not stop")
        no_temporaries(d)
        return f"{128 + sig}, every manifest whole, no temporary file"


not_applicable("manifest_format.py", "missing value", "its one option, --check, takes no value")
not_applicable("manifest_format.py", "output is an input", "it rewrites its input in place, by design")


@row("manifest_format.py", "long name", "a manifest named with 255 bytes")
def _(d):
    a_manifest(d, LONG_UTF8)
    r = run(FORMAT + [LONG_UTF8], cwd=d)
    expect(r.code == 0, "a 255-byte manifest name failed", r)
    formatted(LONG_UTF8)(d)
    return "0"


@row("manifest_format.py", "help", "--help")
def _(d):
    r = run(FORMAT + ["--help"], cwd=d)
    expect(r.code == 0 and r.err == "", "--help failed", r)
    text = " ".join(r.out.split())
    expect(r.out.startswith("usage: manifest_format.py "), "no usage on standard output", r)
    expect("so that a changed figure shows as a changed line." in text and text.endswith("."),
           "the help stops mid-sentence", r)
    return "0, usage on stdout"


@row("manifest_format.py", "option twice", "--check --check")
def _(d):
    path = a_manifest(d)
    with open(path, "rb") as f:
        before = f.read()
    one_line(run(FORMAT + ["--check", "--check", "m.json"], cwd=d), 2, "--check is given twice")
    with open(path, "rb") as f:
        expect(f.read() == before, "the manifest changed")
    return "2, one line"


@row("manifest_format.py", "missing file", "a manifest that does not exist, and one in a folder that does not")
def _(d):
    for name in ("missing.json", os.path.join("gone", "m.json")):
        one_line(run(FORMAT + [name], cwd=d), 1, name, "No such file")
    expect(files_in(d) == {}, f"something was written: {sorted(files_in(d))}")
    return "1, one line naming it"


not_applicable("manifest_format.py", "unknown name", "it takes file names only: one that is not there is a missing "
                                                     "file")
not_applicable("manifest_format.py", "settings", "it reads no environment setting and no make variable")


@row("manifest_format.py", "dependency fails", "a Python without its site packages (python3 -S): no image "
                                                 "library, no numpy")
def _(d):
    a_manifest(d)
    r = run([PYTHON, "-S"] + FORMAT[1:] + ["m.json"], cwd=d)
    expect(r.code == 0, "it needs a module beyond the standard library", r)
    formatted("m.json")(d)
    return "0: it uses the standard library alone"


@row("manifest_format.py", "two runs at once", "two formatters on one manifest, and --check runs beside them")
def _(d):
    path = big_manifest(d)
    for _ in range(3):
        with open(path, "rb") as f:
            unformatted = f.read()
        writers = [subprocess.Popen(FORMAT + ["big.json"], cwd=d, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                   for _ in range(2)]
        while any(w.poll() is None for w in writers):
            c = run(FORMAT + ["--check", "big.json"], cwd=d)
            expect(c.code == 0 or (c.code == 1 and c.err.endswith(": not in the manifest layout; run /usr/bin/python3 "
                                                                  "tools/manifest_format.py\n")),
                   "a check beside the formatters read a manifest half-written", c)
        for w in writers:
            _, err = finish(w)
            expect(w.returncode == 0, f"a formatter failed: {err!r}")
        r = run(FORMAT + ["--check", "big.json"], cwd=d)
        expect(r.code == 0, "the manifest left is not whole and formatted", r)
        no_temporaries(d)
        with open(path, "wb") as f:
            f.write(unformatted)
    return "0, the manifest whole and formatted"


NOT_UTF8 = b"m\xff.json"


@row("manifest_format.py", "name not UTF-8", "a name not UTF-8 on UTF-8 output, or not ASCII on ASCII output")
def _(d):
    cases = [
        # name, environment, the name as printed
        (NOT_UTF8, {"PYTHONIOENCODING": "utf-8"}, "m\ufffd.json"),        # its own bytes (shown here as U+FFFD)
        (NOT_UTF8, {"LC_ALL": "C", "PYTHONIOENCODING": ""}, "m\ufffd.json"),
        (NOT_UTF8, {"PYTHONIOENCODING": "ascii"}, "m\\udcff.json"),
        ("\u00e9t\u00e9.json".encode(), {"PYTHONIOENCODING": "ascii"}, "\\xe9t\\xe9.json"),
    ]
    for name, env, shown in cases:
        path = os.path.join(os.fsencode(d), name)
        with open(path, "w") as f:
            f.write('{"a":[1,2]}')
        r = run(FORMAT + [name], cwd=d, env={**os.environ, **env})
        expect((r.code, r.err, r.out) == (0, "", f"formatted {shown}\n"), f"{name!r} under {env}", r)
        with open(path) as f:
            expect(f.read() == '{"a": [1, 2]}\n', "the manifest was not formatted")
        with open(path, "w") as f:
            f.write('{"a":[1,')
        r = run(FORMAT + [name], cwd=d, env={**os.environ, **env})
        one_line(r, 1, shown + ":1:9: not JSON")
        os.unlink(path)
    return "0, or 1 in one line, the name printed"


@row("manifest_format.py", "memory", "a manifest whose layout would hold more than 16 MiB")
def _(d):
    path = os.path.join(d, "wide.json")
    text = '{"pictures": [], "x": ' + "[" * 30 + ",".join(["[1]"] * 270000) + "]" * 30 + "}"
    with open(path, "w") as f:
        f.write(text)
    one_line(run(FORMAT + ["wide.json"], cwd=d), 1, "wide.json: in the layout it would hold",
             "more than the 16777216 a manifest may hold; left as it is")
    with open(path) as f:
        expect(f.read() == text, "the manifest changed")
    no_temporaries(d)
    return "1, left as it is"


python_start_stop_row("manifest_format.py", "--help", lambda d: FORMAT + ["--help"])

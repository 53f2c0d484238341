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
        r = run(FORMAT + ["/dev/fd/%d" % fd], cwd=d, pass_fds=(fd,), timeout=15)
    finally:
        os.close(fd)
    expect(r.code == 1 and "Traceback" not in r.err, "a manifest behind a descriptor was not refused", r)
    mknod_null(os.path.join(d, "null.json"))
    r = run(FORMAT + ["null.json"], cwd=d, timeout=15)
    expect(r.code == 1 and is_device(os.path.join(d, "null.json")), "a device was not refused", r)
    os.symlink("/dev/stdout", os.path.join(d, "out.json"))
    r = run(FORMAT + ["out.json"], cwd=d, timeout=15)
    expect(r.code == 1, "a link to /dev/stdout was not refused", r)
    with open(path, "rb") as f:
        expect(f.read() == text, "the manifest behind the descriptor changed")
    return "1, refused"


input_rows("manifest_format.py", (), lambda d, p: FORMAT + [p], 1, where=lambda d: os.path.join(d, "m.json"))


@row("manifest_format.py", "memory", "a manifest of 1 GiB")
def _(d):
    return one_line(run(FORMAT + [sparse(os.path.join(d, "big.json"), 1 << 30)], cwd=d, timeout=30), 1, "big.json")


@row("manifest_format.py", "memory", "a manifest nested 100,000 deep")
def _(d):
    with open(os.path.join(d, "deep.json"), "w") as f:
        f.write("[" * 100000 + "]" * 100000)
    return one_line(run(FORMAT + ["deep.json"], cwd=d, timeout=30), 1, "deep.json")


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
        path = big_manifest(d)
        with open(path, "rb") as f:
            before = f.read()
        stopped(FORMAT + ["big.json"], sig, cwd=d, ready=lambda: time.sleep(0.5) or True)
        with open(path, "rb") as f:
            after = f.read()
        expect(after == before or after.startswith(b'{\n  "pictures"'), "the manifest was left half-written")
        no_temporaries(d)
        return f"{128 + sig}, no temporary file"


not_applicable("manifest_format.py", "missing value", "its one option, --check, takes no value")
not_applicable("manifest_format.py", "output is an input", "it rewrites its input in place, by design")


@row("manifest_format.py", "long name", "a manifest named with 255 bytes")
def _(d):
    a_manifest(d, LONG_UTF8)
    r = run(FORMAT + [LONG_UTF8], cwd=d)
    expect(r.code == 0, "a 255-byte manifest name failed", r)
    formatted(LONG_UTF8)(d)
    return "0"

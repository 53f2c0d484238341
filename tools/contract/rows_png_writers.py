"""The contract's rows for elfshore-headless and elfshore-pictures, the PNG writers."""
from __future__ import annotations

from .harness import *  # noqa: F401,F403  the rows' kit


# -- elfshore-headless and elfshore-pictures: the PNG writers ---------------------------

H = (HEADLESS,)
stdio_rows("elfshore-headless", H, lambda d: [HEADLESS, "--keys", KEYS, "--state"],
           lambda d: [HEADLESS, "--keys", "missing.keys"],
           lambda d: ([HEADLESS, "--keys", KEYS, "--png", "out.png"], png_at("out.png")))


@row("elfshore-headless", "closed stdout", "--state with --png: the report must not land in the PNG", *H)
def _(d):
    r = run([HEADLESS, "--keys", KEYS, "--state", "--png", "out.png"], cwd=d, close=(1,))
    one_line(r, 1, "standard output")
    png_at("out.png")(d)
    return "1, the PNG whole"


@row("elfshore-headless", "closed stdin", "--keys /dev/stdin", *H)
def _(d):
    return one_line(run([HEADLESS, "--keys", "/dev/stdin", "--state"], cwd=d, close=(0,)), 2, "standard input")


P = (PICTURES,)
stdio_rows("elfshore-pictures", P, lambda d: [PICTURES, "--list"], lambda d: [PICTURES, "--room", "99", "x.png"],
           lambda d: ([PICTURES, "--room", "5", "out.png"], png_at("out.png")))

for tool, needs, writer in (
        ("elfshore-headless", H, lambda target: [HEADLESS, "--passes", "1", "--png", target]),
        ("elfshore-pictures", P, lambda target: [PICTURES, "--room", "5", target])):
    def stream_rows(tool=tool, needs=needs, writer=writer):
        @row(tool, "output not a file", "a named pipe: streamed", *needs)
        def _(d):
            reader = FifoReader(os.path.join(d, "pipe"))
            r = run(writer("pipe"), cwd=d)
            expect(r.code == 0, "writing into a pipe failed", r)
            expect(reader.collect().startswith(PNG_MAGIC), "the pipe's reader got no PNG")
            expect(stat.S_ISFIFO(os.lstat(os.path.join(d, "pipe")).st_mode), "the pipe was replaced")
            return "0, streamed"

        @row(tool, "output not a file", "a character device: streamed", *needs)
        def _(d):
            mknod_null(os.path.join(d, "null"))
            r = run(writer("null"), cwd=d)
            expect(r.code == 0, "writing into a device failed", r)
            expect(is_device(os.path.join(d, "null")), "the device was turned into a file")
            no_temporaries(d)
            return "0, still a device"

        @row(tool, "output not a file", "/dev/fd/3 appending to a log: appended once", *needs)
        def _(d):
            log = os.path.join(d, "run.log")
            with open(log, "wb") as f:
                f.write(b"before\n")
            ino = os.stat(log).st_ino
            fd = os.open(log, os.O_WRONLY | os.O_APPEND)
            try:
                r = run(writer("/dev/fd/%d" % fd), cwd=d, pass_fds=(fd,))
            finally:
                os.close(fd)
            expect(r.code == 0, "writing through /dev/fd failed", r)
            with open(log, "rb") as f:
                data = f.read()
            expect(os.stat(log).st_ino == ino, "the log was renamed over")
            expect(data.startswith(b"before\n" + PNG_MAGIC) and data.count(PNG_MAGIC) == 1,
                   "the log does not hold its line and then one PNG")
            return "0, appended"

        @row(tool, "long name", "a 255-byte name", *needs)
        def _(d):
            r = run(writer(LONG_ASCII), cwd=d)
            expect(r.code == 0, "a 255-byte name failed", r)
            png_at(LONG_ASCII)(d)
            return "0"

        @row(tool, "long name", "a 255-byte name of two-byte characters", *needs)
        def _(d):
            r = run(writer(LONG_UTF8), cwd=d)
            expect(r.code == 0, "a 255-byte name failed", r)
            png_at(LONG_UTF8)(d)
            return "0"
    stream_rows()


@row("elfshore-headless", "output is an input", "--png a link to the key script", *H)
def _(d):
    shutil.copy(KEYS, os.path.join(d, "k.keys"))
    os.symlink("k.keys", os.path.join(d, "link.png"))
    before = files_in(d)
    r = run([HEADLESS, "--keys", "k.keys", "--png", "link.png"], cwd=d)
    one_line(r, 2, "k.keys")
    expect(files_in(d) == before, "the key script changed")
    return "2, refused"


input_rows("elfshore-headless", H, lambda d, p: [HEADLESS, "--keys", p], 2,
           skip=("a pipe with no writer",), what="key script: ")
not_applicable("elfshore-pictures", "input not a file", "it reads no file: its pictures are built in")
not_applicable("elfshore-pictures", "output is an input", "it reads no file")


@row("elfshore-headless", "stop", "every stop signal mid-run", *H)
def _(d):
    for sig in STOPS:
        stopped([HEADLESS, "--passes", "100000000000", "--png", "out.png"], sig, cwd=d,
                ready=lambda: time.sleep(0.3) or True)
        expect(files_in(d) == {}, f"{signal.Signals(sig).name} left {list(files_in(d))}")
    return "by the signal, nothing left"


@row("elfshore-pictures", "stop", "every stop signal at moments over its run", *P)
def _(d):
    sheet = os.path.join(d, "sheet.png")

    def before():
        with open(sheet, "wb") as f:
            f.write(b"the old sheet")

    def whole():
        with open(sheet, "rb") as f:
            data = f.read()
        if data != b"the old sheet" and not (data.startswith(PNG_MAGIC) and data.endswith(b"IEND\xaeB`\x82")):
            return f"the sheet is neither the old one nor a whole PNG: {data[:20]!r}...{data[-12:]!r}"
    return stopped_anywhere([PICTURES, "--sheet", "sheet.png"], d, before, whole, 0.3)

for tool, needs, cases in (
        ("elfshore-headless", H, [["--passes", "1", "--png", "--state"], ["--keys", "--state"],
                                  ["--passes", "--state"], ["--start-room", "--png", "x.png"],
                                  ["--png=--state"]]),
        ("elfshore-pictures", P, [["--sheet", "--json"], ["--room", "5", "--list"], ["--draw", "draw_tree", "1", "2",
                                                                                     "--list"],
                                  ["--sheet", "--list"]])):
    binary = needs[0]
    for case in cases:
        @row(tool, "missing value", " ".join(case), *needs)
        def _(d, case=case, binary=binary):
            r = run([binary, *case], cwd=d)
            one_line(r, 2)
            expect(files_in(d) == {}, f"it wrote {list(files_in(d))}")
            return "2, nothing written"


@row("elfshore-headless", "missing value", "a file named --state, given as ./--state", *H)
def _(d):
    r = run([HEADLESS, "--passes", "1", "--png", "./--state"], cwd=d)
    expect(r.code == 0, "./--state was not written", r)
    png_at("--state")(d)
    return "0"


@row("elfshore-headless", "memory", "scripts that need more memory than there is", *H)
def _(d):
    with open(os.path.join(d, "big.keys"), "w") as f:
        f.write("R 1\n" * (4 << 20))
    r = run([HEADLESS, "--keys", "big.keys", "--state"], cwd=d, limit_memory=96 << 20)
    return one_line(r, 1, "out of memory")


@row("elfshore-headless", "memory", "a key script over 16 MiB", *H)
def _(d):
    r = run([HEADLESS, "--keys", sparse(os.path.join(d, "huge.keys"), 1 << 30)], cwd=d)
    return one_line(r, 2, "huge.keys")


not_applicable("elfshore-pictures", "memory", "it reads no input; what it draws is fixed")


for t in ("elfshore-headless", "elfshore-pictures", "picconv", "gbaheader", "elfshore-bench", "elfshore-rom-bench",
          "python3 -m art", "manifest_format.py", "keep-output.sh", "build-bench.sh", "install-deps.sh"):
    not_applicable(t, "display", "it opens no window")

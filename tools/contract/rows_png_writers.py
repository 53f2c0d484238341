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
    return one_line(run([HEADLESS, "--keys", "/dev/stdin", "--state"], cwd=d, close=(0,)), 1, "standard input")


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

        for case, name in (("a 255-byte name", LONG_ASCII), ("a 255-byte name of two-byte characters", LONG_UTF8)):
            @row(tool, "long name", case, *needs)
            def _(d, name=name):
                r = run(writer(name), cwd=d)
                expect(r.code == 0, "a 255-byte name failed", r)
                png_at(name)(d)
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


input_rows("elfshore-headless", H, lambda d, p: [HEADLESS, "--keys", p], 1,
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
    # Its 4 Mi steps take 64 MiB beside the 16 MiB of text: more than the
    # process may have.
    r = run([HEADLESS, "--keys", "big.keys", "--state"], cwd=d, limit_memory=64 << 20)
    return one_line(r, 1, "out of memory")


@row("elfshore-headless", "memory", "a key script over 16 MiB", *H)
def _(d):
    r = run([HEADLESS, "--keys", sparse(os.path.join(d, "huge.keys"), 1 << 30)], cwd=d)
    return one_line(r, 1, "huge.keys")


not_applicable("elfshore-pictures", "memory", "it reads no input; what it draws is fixed")


# -- the command line: --help, an option given twice, a file that cannot be read, an unknown name --

for tool, binary in (("elfshore-headless", HEADLESS), ("elfshore-pictures", PICTURES)):
    @row(tool, "help", "--help: the usage on standard output", binary)
    def _(d, binary=binary):
        r = run([binary, "--help"], cwd=d)
        expect(r.code == 0 and r.err == "", "--help failed", r)
        expect("Usage: " in r.out and "--help" in r.out, "no usage on standard output", r)
        expect(files_in(d) == {}, f"it wrote {list(files_in(d))}")
        return "0, usage"

    not_applicable(tool, "settings", "it reads no setting from the environment")
    not_applicable(tool, "dependency fails", "one program: it starts no other and loads no module; without a "
                   "library it was built with, the system's loader refuses to start it")


@row("elfshore-headless", "help", "--keys says it may be given again", *H)
def _(d):
    r = run([HEADLESS, "--help"], cwd=d)
    expect(r.code == 0, "--help failed", r)
    keys = [line for line in r.out.splitlines() if line.strip().startswith("--keys")]
    expect(keys and "may be given again" in keys[0], "the usage does not say --keys repeats", r)
    return "0, says so"


for tool, needs, cases in (
        ("elfshore-headless", H, [("--png", ["--passes", "1", "--png", "a.png", "--png", "b.png"]),
                                  ("--passes", ["--passes", "1", "--passes=2", "--png", "a.png"]),
                                  ("--start-room", ["--start-room", "3", "--start-room", "4", "--png", "a.png"]),
                                  ("--state", ["--passes", "1", "--state", "--state", "--png", "a.png"]),
                                  ("--trace-rooms", ["--passes", "1", "--trace-rooms", "--png", "a.png",
                                                     "--trace-rooms"])]),
        ("elfshore-pictures", P, [("--room", ["--room", "5", "a.png", "--room", "6", "b.png"]),
                                  ("--sheet", ["--sheet", "a.png", "--sheet", "b.png"]),
                                  ("--draw", ["--draw", "draw_tree", "1", "2", "a.png", "--draw", "draw_tree", "3", "4",
                                              "b.png"]),
                                  ("--list", ["--list", "--list"]),
                                  ("--json", ["--list", "--json", "--json"])])):
    binary = needs[0]
    for option, case in cases:
        @row(tool, "option twice", " ".join(case), *needs)
        def _(d, case=case, binary=binary, option=option):
            r = run([binary, *case], cwd=d)
            one_line(r, 2, option, "more than once")
            expect(r.out == "", "it printed a report", r)
            expect(files_in(d) == {}, f"it wrote {list(files_in(d))}")
            return "2, one line"


@row("elfshore-headless", "option twice", "--keys twice: meant to be repeated", *H)
def _(d):
    with open(os.path.join(d, "walk.keys"), "w") as f:
        f.write("R 5\n")
    r = run([HEADLESS, "--keys", "walk.keys", "--keys", "walk.keys", "--state"], cwd=d)
    expect(r.code == 0 and '"passes":10,' in r.out, "the two scripts did not run one after another", r)
    return "0, both run"


@row("elfshore-headless", "missing file", "--keys missing.keys", *H)
def _(d):
    r = run([HEADLESS, "--keys", "missing.keys", "--state", "--png", "out.png"], cwd=d)
    one_line(r, 1, "missing.keys")
    expect(r.out == "" and files_in(d) == {}, f"it ran: {list(files_in(d))}", r)
    return "1, one line"


@row("elfshore-headless", "missing file", "a key script whose contents are refused", *H)
def _(d):
    with open(os.path.join(d, "bad.keys"), "w") as f:
        f.write("R 5\nX 5\n")
    r = run([HEADLESS, "--keys", "bad.keys", "--state", "--png", "out.png"], cwd=d)
    one_line(r, 1, "bad.keys:2:")
    expect(r.out == "" and list(files_in(d)) == ["bad.keys"], "it ran", r)
    return "1, file and line"


not_applicable("elfshore-pictures", "missing file", "it reads no file: its pictures are built in")


for tool, needs, case, name in (
        ("elfshore-headless", H, ["--start-room", "99", "--png", "out.png"], "99"),
        ("elfshore-pictures", P, ["--room", "99", "out.png"], "99"),
        ("elfshore-pictures", P, ["--draw", "draw_nope", "1", "2", "out.png"], "draw_nope")):
    @row(tool, "unknown name", " ".join(case), *needs)
    def _(d, binary=needs[0], case=case, name=name):
        r = run([binary, *case], cwd=d)
        one_line(r, 2, name)
        expect(files_in(d) == {}, f"it wrote {list(files_in(d))}")
        return "2, one line"


# -- two runs into one PNG at once: the file left is one run's, whole -------------------

def race(d: str, commands: list, target: str, rounds: int = 6) -> str:
    """Runs each of `commands` alone for its PNG, then all of them at once
    into `target`, `rounds` times: the PNG left is one of theirs, byte for
    byte, and nothing else is left beside it."""
    alone = []
    for i, cmd in enumerate(commands):
        r = run(cmd, cwd=d)
        expect(r.code == 0, "a run alone failed", r)
        path = os.path.join(d, target)
        with open(path, "rb") as f:
            alone.append(f.read())
        os.remove(path)
    expect(len(set(alone)) == len(alone), "the runs alone wrote the same PNG: a mix would not show")
    for _ in range(rounds):
        procs = [subprocess.Popen(cmd, cwd=d, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.PIPE) for cmd in commands]
        for p in procs:
            _, err = finish(p)
            expect(p.returncode == 0, f"a run failed with {p.returncode}: {err[-300:]!r}")
        left = files_in(d)
        expect(list(left) == [target], f"left beside the PNG: {sorted(set(left) - {target})}")
        expect(left[target] in alone, "the PNG left is no run's whole PNG")
        os.remove(os.path.join(d, target))
    return "0, one run's PNG, whole"


@row("elfshore-headless", "two runs at once", "two runs writing the same --png", *H)
def _(d):
    return race(d, [[HEADLESS, "--passes", "1", "--start-room", str(room), "--png", "out.png"] for room in (5, 12)],
                "out.png")


@row("elfshore-pictures", "two runs at once", "--room and --sheet writing the same PNG", *P)
def _(d):
    return race(d, [[PICTURES, "--room", "5", "out.png"], [PICTURES, "--room", "12", "out.png"],
                    [PICTURES, "--sheet", "out.png"]], "out.png", rounds=4)


# -- a path that is not UTF-8, or not ASCII under an ASCII locale, printed as it is --------

NOT_UTF8 = b"\xff\xfe-walk"   # no UTF-8 text holds these bytes
C_LOCALE = dict(os.environ, LC_ALL="C", LANG="C")


def says_name(r: Run, name: bytes) -> None:
    """The message holds the name's bytes (seen as the harness decodes them)."""
    expect(name.decode("utf-8", "replace") in r.err, f"the message does not name {name!r}", r)


@row("elfshore-headless", "name not UTF-8", "--keys a missing script so named: the error names it", *H)
def _(d):
    r = run([HEADLESS, "--keys", NOT_UTF8 + b".keys", "--state"], cwd=d)
    one_line(r, 1)
    says_name(r, NOT_UTF8 + b".keys")
    return "1, named"


@row("elfshore-headless", "name not UTF-8", "--keys and --png so named: the run succeeds", *H)
def _(d):
    with open(os.path.join(os.fsencode(d), NOT_UTF8 + b".keys"), "w") as f:
        f.write("R 5\n")
    r = run([HEADLESS, "--keys", NOT_UTF8 + b".keys", "--png", NOT_UTF8 + b".png"], cwd=d)
    expect(r.code == 0 and r.err == "", "the run failed", r)
    expect(os.listdir(os.fsencode(d)) and NOT_UTF8 + b".png" in os.listdir(os.fsencode(d)),
           "the PNG was not written under its name")
    png_at(os.fsdecode(NOT_UTF8 + b".png"))(d)
    return "0, written"


@row("elfshore-headless", "name not UTF-8", "a script line refused, its non-ASCII name under LC_ALL=C", *H)
def _(d):
    name = "r\u00e9sum\u00e9.keys"
    with open(os.path.join(d, name), "w") as f:
        f.write("Q 5\n")
    r = run([HEADLESS, "--keys", name, "--state"], cwd=d, env=C_LOCALE)
    one_line(r, 1, name + ":1:")
    return "1, named"


@row("elfshore-pictures", "name not UTF-8", "--room 5 into a PNG so named", *P)
def _(d):
    r = run([PICTURES, "--room", "5", NOT_UTF8 + b".png"], cwd=d)
    expect(r.code == 0 and r.err == "", "the run failed", r)
    png_at(os.fsdecode(NOT_UTF8 + b".png"))(d)
    return "0, written"


@row("elfshore-pictures", "name not UTF-8", "a PNG in a folder that does not exist: the error names it", *P)
def _(d):
    for name, env in ((b"gone" + NOT_UTF8 + b"/x.png", None), ("gone-\u00e9t\u00e9/x.png".encode(), C_LOCALE)):
        r = run([PICTURES, "--room", "5", name], cwd=d, env=env)
        one_line(r, 1)
        says_name(r, name)
    expect(files_in(d) == {}, f"it wrote {list(files_in(d))}")
    return "1, named"


for t in ("elfshore-headless", "elfshore-pictures", "picconv", "gbaheader", "elfshore-bench", "elfshore-rom-bench",
          "python3 -m art", "manifest_format.py", "keep-output.sh", "build-bench.sh", "install-deps.sh"):
    not_applicable(t, "display", "it opens no window")

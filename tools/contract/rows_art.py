"""The contract's rows for the painting package, python3 -m art."""
from __future__ import annotations

from .harness import *  # noqa: F401,F403  the rows' kit


# -- python3 -m art ---------------------------------------------------------------------

ART = [PYTHON, "-m", "art"]
art_tools = lambda d: os.path.join(art_checkout(), "tools")


def art_quiet(d):
    out = os.path.join(d, "out")
    return ART + ["draw_tile1", "--out", out], png_at(os.path.join("out", "tiles", "tile1.png"))


stdio_rows("python3 -m art", (), lambda d: ART + ["--list"], lambda d: ART + ["--bogus"], None,
           cwd_of=art_tools)


@row("python3 -m art", "closed stdout", "a painting, which prints its progress")
def _(d):
    cmd, check = art_quiet(d)
    one_line(run(cmd, cwd=art_tools(d), close=(1,)), 1, "standard output")
    check(d)
    return "1, the PNG whole"


@row("python3 -m art", "output not a file", "the PNG's name is a pipe or a device")
def _(d):
    tiles = os.path.join(d, "out", "tiles")
    os.makedirs(tiles)
    for make in (os.mkfifo, mknod_null):
        target = os.path.join(tiles, "tile1.png")
        make(target)
        r = run(ART + ["draw_tile1", "--out", os.path.join(d, "out")], cwd=art_tools(d))
        expect(r.code == 1 and "Traceback" not in r.err and "tile1.png" in r.err, "not refused in one line", r)
        expect(not stat.S_ISREG(os.lstat(target).st_mode), "it was turned into a file")
        os.unlink(target)
    no_temporaries(d)
    return "1, refused"


def art_with_manifest(d: str, make: Callable[[str], None]) -> str:
    base = copy_checkout(d)
    manifest = os.path.join(base, "assets", FAMILY, "manifest.json")
    os.remove(manifest)
    make(manifest)
    return os.path.join(base, "tools")


for case, make in BAD_INPUTS.items():
    @row("python3 -m art", "input not a file", f"a manifest that is {case}")
    def _(d, make=make):
        r = run(ART + ["--list"], cwd=art_with_manifest(d, make))
        return one_line(r, 1, "manifest.json")


@row("python3 -m art", "memory", "a manifest of 1 GiB")
def _(d):
    r = run(ART + ["--list"], cwd=art_with_manifest(d, lambda p: sparse(p, 1 << 30)))
    return one_line(r, 1, "manifest.json")


@row("python3 -m art", "memory", "a manifest nested 100,000 deep")
def _(d):
    def deep(p):
        with open(p, "w") as f:
            f.write("[" * 100000 + "]" * 100000)
    return one_line(run(ART + ["--list"], cwd=art_with_manifest(d, deep)), 1, "manifest.json")


MEMORY_SCRIPT = '''"""Stands in for a script that wants more memory than it may have."""


def repaint():
    held = []
    while True:
        held.append(bytearray(16 << 20))
'''


@row("python3 -m art", "memory", "a worker that runs out of memory")
def _(d):
    base = copy_checkout(d)
    with open(os.path.join(base, "tools", "art", "tiles", "paint_tile1.py"), "w") as f:
        f.write(MEMORY_SCRIPT)
    out = os.path.join(d, "out")
    r = run(ART + ["draw_tile1", "--out", out], cwd=os.path.join(base, "tools"), limit_memory=256 << 20)
    one_line(r, 1, "paint_tile1: out of memory")
    no_temporaries(d)
    return "1, one line"


SLOW_SCRIPT = '''"""Stands in for a long painting script: waits half way through its PNG."""
import time

from ..kit import paths
from ..kit.write_file import write_whole


def repaint():
    write_whole(paths.target("tiles", "tile1.png"), lambda f: (f.write(b"\\x89PNG"), f.flush(), time.sleep(600)))
'''


def art_slow(d: str) -> str:
    base = copy_checkout(d)
    with open(os.path.join(base, "tools", "art", "tiles", "paint_tile1.py"), "w") as f:
        f.write(SLOW_SCRIPT)
    return os.path.join(base, "tools")


def temporaries_under(folder: str) -> list:
    return [n for n in files_in(folder) if re.search(r"(^|/)\.[^/]*\.art-[a-z0-9]{8}-[a-z0-9_]{8}$", n)]


for sig in STOPS:
    @row("python3 -m art", "stop", signal.Signals(sig).name)
    def _(d, sig=sig):
        tools = art_slow(d)
        out = os.path.join(d, "out")
        stopped(ART + ["draw_tile1", "--out", out], sig, cwd=tools, ready=lambda: bool(temporaries_under(out)),
                started=lambda: processes_naming(out))
        expect(temporaries_under(out) == [], "a temporary file was left")
        return f"{128 + sig}, workers ended"


# Sent by the entry to itself while the Python it re-executes starts, before
# its handlers are in place; with core dumps on, as far as the system allows.
STOP_IN_START_UP = """import os, resource, signal
soft, hard = resource.getrlimit(resource.RLIMIT_CORE)
resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))
if os.environ.get("PYTHONHASHSEED") == "0":
    os.kill(os.getpid(), int(os.environ.pop("STOP_IN_START_UP")))
"""


@row("python3 -m art", "stop", "each stop signal while the re-executed Python starts: a stop as any other, no core")
def _(d):
    tools = os.path.join(copy_checkout(d), "tools")
    with open(os.path.join(d, "sitecustomize.py"), "w") as f:
        f.write(STOP_IN_START_UP)
    for sig in STOPS:
        env = {k: v for k, v in os.environ.items() if k != "PYTHONHASHSEED"}
        env.update(PYTHONPATH=d, STOP_IN_START_UP=str(sig))
        r = run(ART + ["--list"], cwd=tools, env=env)
        one_line(r, 128 + sig, f"python3 -m art: stopped by {signal.Signals(sig).name}")
        expect(r.out == "", "it listed the table all the same", r)
        expect(not [n for n in os.listdir(tools) if n.startswith("core")], "a core was dumped")
    return "128 + the signal, one line, no core"


# A user's files beside the PNG, named like temporary files: those the
# painting writer made before its temporary files had a mark and before
# they had an owner's, and the user's own.
LOOKALIKES = (".tile1.png.ab_c1234", ".tile1.png.art-ab_c1234", ".tile1.png.backup01", ".tile1.png.art-backup")


@row("python3 -m art", "stop", "a worker killed outright (SIGKILL): its temporary file removed, a user's files "
     "named alike kept")
def _(d):
    tools = art_slow(d)
    out = os.path.join(d, "out")
    os.makedirs(os.path.join(out, "tiles"))
    for name in LOOKALIKES:
        with open(os.path.join(out, "tiles", name), "wb") as f:
            f.write(b"\x89PNG, the user's")
    p = subprocess.Popen(ART + ["draw_tile1", "--out", out], cwd=tools, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, start_new_session=True)
    try:
        expect(wait_until(lambda: temporaries_under(out)), "the worker never began its PNG")
        workers = [pid for pid in processes_naming(out) if pid != p.pid]
        expect(workers, "no worker found")
        for pid in workers:
            os.kill(pid, signal.SIGKILL)
        out_text, err = finish(p)
    finally:
        if p.poll() is None:
            os.killpg(p.pid, signal.SIGKILL)
    expect(p.returncode == 1 and b"Traceback" not in err, f"exit {p.returncode}: {err[-300:]!r}")
    expect(temporaries_under(out) == [], "the killed worker's temporary file was left")
    kept = sorted(n for n in os.listdir(os.path.join(out, "tiles")) if n in LOOKALIKES)
    expect(kept == sorted(LOOKALIKES), f"a user's file was removed: only {kept} are left")
    return "1, no temporary file, the user's files kept"


for case in (["--out", "--list"], ["-j", "--list"], ["--out"]):
    @row("python3 -m art", "missing value", " ".join(case))
    def _(d, case=case):
        r = run(ART + case, cwd=art_tools(d))
        return one_line(r, 2)


@row("python3 -m art", "long name", "an --out folder named with 255 bytes")
def _(d):
    out = os.path.join(d, LONG_UTF8)
    r = run(ART + ["draw_tile1", "--out", out], cwd=art_tools(d))
    expect(r.code == 0, "painting into a 255-byte folder failed", r)
    png_at(os.path.join(LONG_UTF8, "tiles", "tile1.png"))(d)
    return "0"


not_applicable("python3 -m art", "output is an input", "it reads the PNGs it paints over only as the scripts "
               "ask, through the same writer; refusing them would stop every repaint")


# -- the command line: help, an option given twice, names it does not know --------------

@row("python3 -m art", "help", "--help")
def _(d):
    r = run(ART + ["--help"], cwd=art_tools(d))
    expect(r.code == 0 and r.out.startswith("usage: python3 -m art") and r.err == "", "no usage on standard output", r)
    return "0, usage on stdout"


def art_refused(d: str, r: Run, code: int, *needles: str) -> str:
    """One line naming the tool and each needle; nothing written."""
    one_line(r, code, "python3 -m art: ", *needles)
    expect(files_in(d) == {}, f"written: {sorted(files_in(d))}")
    return f"{code}, one line, nothing written"


TWICE = [
    # the arguments (A and B: folders in the scratch folder), the option named
    (["draw_tile1", "--out", "A", "--out", "B"], "--out"),
    (["draw_tile1", "-j", "1", "-j", "2", "--out", "A"], "-j/--jobs"),
    (["draw_tile1", "--jobs", "1", "-j", "1", "--out", "A"], "-j/--jobs"),
    (["--all", "--all", "--out", "A"], "--all"),
    (["--check", "--check", "--out", "A"], "--check"),
]
for args, option in TWICE:
    @row("python3 -m art", "option twice", " ".join(args))
    def _(d, args=args, option=option):
        args = [os.path.join(d, a) if a in ("A", "B") else a for a in args]
        return art_refused(d, run(ART + args, cwd=art_tools(d)), 2, f"argument {option}: given twice")


for args, name in ((["draw_nope"], "draw_nope"), (["paint_nope", "--out", "A"], "paint_nope"),
                   (["draw_tile1", "nope", "--out", "A"], "nope"), (["--check", "draw_nope", "--out", "A"], "draw_nope")):
    @row("python3 -m art", "unknown name", " ".join(args))
    def _(d, args=args, name=name):
        args = [os.path.join(d, a) if a == "A" else a for a in args]
        return art_refused(d, run(ART + args, cwd=art_tools(d)), 2, f"{name}: no such picture or script")


not_applicable("python3 -m art", "missing file", "its command line names pictures and scripts, not files (one it "
               "does not know is an unknown name), and its one path, --out, is an output, made when missing; a PNG "
               "a script reads is an input row")


# -- settings, and the image library ------------------------------------------------------

SETTINGS = [
    # the row's name (None: the settings), the settings, the exit status, what the one line names (standard
    # error decoded as UTF-8, errors replaced)
    (None, {"HOUSE2_STEPS": "abc"}, 2, "HOUSE2_STEPS='abc'"),
    (None, {"H2E_STEPS": "0"}, 2, "H2E_STEPS='0'"),
    (None, {"HOUSE2_NARROW_STEPS": "\uff11\uff12"}, 2, "HOUSE2_NARROW_STEPS="),   # full-width digits
    (None, {"ART_STOP_GRACE": "soon"}, 2, "ART_STOP_GRACE='soon'"),
    (None, {"H2E_FOLD": "1"}, 2, "H2E_FOLD needs H2E_FROM"),
    (None, {"HOUSE2_FROM": "gone.png"}, 1,
     "gone.png: cannot read PNG: No such file or directory (the picture the setting HOUSE2_FROM names)"),
    ("H2E_STEPS=4301 nines, more digits than int() reads", {"H2E_STEPS": "9" * 4301}, 2,
     f"H2E_STEPS='{'9' * 32}'... (4301 characters) is no whole number of steps from 1 to 1000000000"),
    ("HOUSE2_STEPS=1000000001, one more than the most", {"HOUSE2_STEPS": "1000000001"}, 2,
     "HOUSE2_STEPS='1000000001' is no whole number of steps from 1 to 1000000000"),
    ("H2E_STEPS=12 and the byte 0xff, not UTF-8: shown as that byte", {"H2E_STEPS": "12\udcff"}, 2,
     "H2E_STEPS='12\ufffd' is no whole number"),
]
for title, settings, code, says in SETTINGS:
    @row("python3 -m art", "settings", title or " ".join(f"{k}={v}" for k, v in settings.items()))
    def _(d, settings=settings, code=code, says=says):
        env = dict(os.environ, **{k: os.path.join(d, v) if v.endswith(".png") else v for k, v in settings.items()})
        r = run(ART + ["draw_tile1", "--out", os.path.join(d, "out")], cwd=art_tools(d), env=env)
        return art_refused(d, r, code, says)


@row("python3 -m art", "settings", "make art ART_JOBS=abc, ART_JOBS=０, ART_JOBS=0: refused before anything is installed")
def _(d):
    for setting in ("ART_JOBS=abc", "ART_JOBS=\uff10", "ART_JOBS=0"):
        for goal in ("art", "art-check"):
            # -n: were the setting not checked first, the rules' steps are only printed
            r = run(["make", "-n", "-s", "-C", ROOT, goal, setting], cwd=d)
            one_line(r, 2, "ART_JOBS")
            expect(r.out == "", "the rules' steps were printed", r)
    return "2, one line"


@row("python3 -m art", "dependency fails", "a Python without the image library (a virtual environment)")
def _(d):
    venv = os.path.join(d, "venv")
    made = subprocess.run([PYTHON, "-m", "venv", "--without-pip", venv], capture_output=True, text=True)
    if made.returncode != 0:
        raise NotHere(f"no virtual environment here: {made.stderr.strip()[-200:]}")
    before = files_in(d)
    env = {k: v for k, v in os.environ.items() if k != "PYTHONPATH"}
    r = run([os.path.join(venv, "bin", "python3"), "-m", "art", "draw_tile1", "--out", os.path.join(d, "out")],
            cwd=art_tools(d), env=env)
    one_line(r, 1, "python3 -m art: ", "no module PIL", "python3-pil", "tools/install-deps.sh")
    expect(files_in(d) == before, "written with no image library")
    return "1, one line, nothing written"


def fake_reader(d: str, script: str) -> str:
    """D/pngread: a stand-in PNG reader, the shell `script`."""
    reader = os.path.join(d, "pngread")
    with open(reader, "w") as f:
        f.write("#!/bin/sh\n" + script)
    os.chmod(reader, 0o755)
    return reader


STAIRS = os.path.join(ROOT, "assets", "stairs", "stairs.png")   # a PNG for the settings to name


@row("python3 -m art", "dependency fails", "the PNG reader missing, and one that dies on the PNG")
def _(d):
    reader = os.path.join(d, "pngread")
    before = files_in(d)
    env = dict(os.environ, ART_PNGREAD=reader)
    r = run(ART + ["paint_stairsdown", "--out", os.path.join(d, "out")], cwd=art_tools(d), env=env)
    one_line(r, 1, f"python3 -m art: the PNG reader {reader} is missing: build it with make build")
    expect(files_in(d) == before, "written with no PNG reader")
    fake_reader(d, "kill -SEGV $$\n")
    r = run(ART + ["paint_stairsdown", "--out", os.path.join(d, "out")], cwd=art_tools(d), env=env)
    one_line(r, 1, f"python3 -m art: paint_stairsdown: the PNG reader {reader} failed on ", "ended by signal 11")
    return "1, one line, nothing painted"


@row("python3 -m art", "dependency fails", "a PNG reader that prints a row a word short, read by the settings' "
     "check (H2E_SRC, --list) and by a script")
def _(d):
    reader = fake_reader(d, "printf '2 2\\n0421 0421\\n0421\\n'\n")
    says = "printed 1 word on row 2 of 2, not 2"
    r = run(ART + ["--list"], cwd=art_tools(d), env=dict(os.environ, ART_PNGREAD=reader, H2E_SRC=STAIRS))
    one_line(r, 1, f"python3 -m art: the PNG reader {reader} failed on {STAIRS}: {says}")
    out = os.path.join(d, "out")
    r = run(ART + ["paint_stairsdown", "--out", out], cwd=art_tools(d), env=dict(os.environ, ART_PNGREAD=reader))
    one_line(r, 1, f"python3 -m art: paint_stairsdown: the PNG reader {reader} failed on ", says)
    expect(not [n for n in files_in(d) if n.endswith(".png")], "a picture was painted from it")
    return "1, one line, nothing painted"


@row("python3 -m art", "dependency fails", "a PNG reader that fails with 50 MB on standard error: one line, "
     "its words cut short")
def _(d):
    reader = fake_reader(d, "head -c 50000000 /dev/zero | tr '\\0' x >&2\nexit 3\n")
    r = run(ART + ["--list"], cwd=art_tools(d), env=dict(os.environ, ART_PNGREAD=reader, H2E_SRC=STAIRS))
    one_line(r, 1, f"python3 -m art: the PNG reader {reader} failed on {STAIRS}: ended with status 3: xxx",
             f"... ({50_000_000 - 200} more bytes)")
    expect(len(r.err) < 1000, f"a line of {len(r.err)} characters", r)
    return "1, one line"


@row("python3 -m art", "dependency fails", "a PNG reader that refuses the PNG with a carriage return, an escape, a "
     "NUL and a byte not UTF-8 in its reason: one line, each an escape")
def _(d):
    reader = fake_reader(d, "printf 'pngread: %s: bad\\r\\033[2J\\000\\377 colour\\n' \"$1\" >&2\nexit 1\n")
    r = run(ART + ["--list"], cwd=art_tools(d), env=dict(os.environ, ART_PNGREAD=reader, H2E_SRC=STAIRS))
    one_line(r, 1, f"python3 -m art: {STAIRS}: bad\\r\\x1b[2J\\x00\\xff colour (the picture the setting H2E_SRC "
                   "names)")
    expect(not any(c in r.err for c in "\r\x1b\x00\ufffd"), "a byte of the reason reached the terminal raw", r)
    return "1, one line, escaped"


# -- two runs at once ------------------------------------------------------------------------

@row("python3 -m art", "two runs at once", "two paintings into one --out")
def _(d):
    out = os.path.join(d, "out")
    cmd = ART + ["draw_tile1", "draw_tree2", "paint_stairsdown", "-j", "3", "--out", out]
    runs = [subprocess.Popen(cmd, cwd=art_tools(d), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            for _ in range(2)]
    for p in runs:
        _, err = finish(p)
        expect(p.returncode == 0, f"a run failed with {p.returncode}: {err[-300:]!r}")
    for png in ("tiles/tile1.png", "tree/tree.png", "tree/tree2.png", "tree/tree3.png", "stairs/stairsdown.png"):
        with open(os.path.join(out, png), "rb") as f, open(os.path.join(ROOT, "assets", png), "rb") as g:
            expect(f.read() == g.read(), f"{png} is not the PNG its script paints")
    no_temporaries(d)
    return "0 and 0, whole PNGs"


KILL_MOMENTS = 6


@row("python3 -m art", "two runs at once", f"a worker killed outright at {KILL_MOMENTS} moments of its run beside a "
     "second painting into one --out: the second ends 0, each PNG whole")
def _(d):
    tools = art_tools(d)
    cmd = lambda out: ART + ["paint_stairsdown", "--out", out]   # noqa: E731
    png = os.path.join("stairs", "stairsdown.png")
    with open(os.path.join(ROOT, "assets", png), "rb") as f:
        painted = f.read()
    begun = time.monotonic()
    r = run(cmd(os.path.join(d, "alone")), cwd=tools)
    expect(r.code == 0, "a painting alone failed", r)
    span = time.monotonic() - begun
    killed = 0
    for i in range(KILL_MOMENTS):
        out = os.path.join(d, f"out-{i}")
        second, first = [subprocess.Popen(cmd(out), cwd=tools, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
                         for _ in range(2)]
        time.sleep(span * i / KILL_MOMENTS)
        wait_until(lambda: children(first.pid) or first.poll() is not None)
        for pid in children(first.pid):
            os.kill(pid, signal.SIGKILL)
        _, first_err = finish(first)
        _, second_err = finish(second)
        expect(second.returncode == 0, f"the second run failed with {second.returncode}: {second_err[-300:]!r}")
        if first.returncode:
            killed += 1
            one_line(Run(first.returncode, "", first_err.decode(errors="replace")), 1,
                     "paint_stairsdown: killed by SIGKILL; the temporary files it left are removed")
        with open(os.path.join(out, png), "rb") as f:
            expect(f.read() == painted, f"{png} is not whole after a kill at {span * i / KILL_MOMENTS:.2f} s")
        no_temporaries(out)
    return f"0 for the second, each PNG whole ({killed} of {KILL_MOMENTS} killed while painting)"


LATE_TILE = '''"""Paints tile 1 as its script does, once the file `go` lies beside this
one (at most ten minutes late), so that a second check comes while the
first paints."""
import os
import time

from .tile1_on_time import repaint as paint


def repaint():
    go = os.path.join(os.path.dirname(os.path.abspath(__file__)), "go")
    deadline = time.monotonic() + 600
    while not os.path.exists(go) and time.monotonic() < deadline:
        time.sleep(0.05)
    paint()
'''


def late_checks(d: str) -> tuple:
    """A copied checkout whose tile 1 is painted late (LATE_TILE): the
    check's folder, a way to start a check of tile 1 into it, and a way to
    let the painting go on."""
    base = copy_checkout(d)
    tiles = os.path.join(base, "tools", "art", "tiles")
    os.rename(os.path.join(tiles, "paint_tile1.py"), os.path.join(tiles, "tile1_on_time.py"))
    with open(os.path.join(tiles, "paint_tile1.py"), "w") as f:
        f.write(LATE_TILE)
    out = os.path.join(d, "check")
    cmd = ART + ["--check", "draw_tile1", "--out", out]
    start = lambda: subprocess.Popen(cmd, cwd=os.path.join(base, "tools"), stdin=subprocess.DEVNULL,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    go = lambda: open(os.path.join(tiles, "go"), "w").close()
    return out, start, go


def first_line(p: subprocess.Popen) -> list:
    """The first line `p` prints, in a list (empty if none comes in minutes)."""
    said = []
    reader = threading.Thread(target=lambda: said.append(p.stdout.readline()), daemon=True)
    reader.start()
    reader.join(HANG)
    return said


@row("python3 -m art", "two runs at once", "two checks into one folder: the second waits")
def _(d):
    out, start, go = late_checks(d)
    first, second = start(), None
    try:
        expect(wait_until(lambda: os.path.exists(os.path.join(out, "logs", "paint_tile1.log"))),
               "the first check never started its script")
        second = start()
        said = first_line(second)
        go()   # the first check may paint now
        expect(said and "another check is painting into this folder; waiting until it ends" in said[0],
               f"the second check did not say it waits: {said[:1]!r}")
        out1, err1 = finish(first)
        out2, err2 = finish(second)
    finally:
        go()   # (a worker left behind ends)
        for p in (first, second):
            if p is not None and p.poll() is None:
                p.kill()
                p.wait()
    expect(first.returncode == 0, f"the first check failed with {first.returncode}: {(out1 + err1)[-300:]!r}")
    expect(second.returncode == 0 and "1 of 1 pictures painted as committed" in out2,
           f"the second check failed with {second.returncode}: {(out2 + err2)[-300:]!r}")
    no_temporaries(d)
    return "0 and 0, the second waits"


@row("python3 -m art", "two runs at once", "a check killed outright (SIGKILL): a second waits for the worker it left")
def _(d):
    out, start, go = late_checks(d)
    first, second, workers = start(), None, []
    try:
        expect(wait_until(lambda: os.path.exists(os.path.join(out, "logs", "paint_tile1.log"))),
               "the first check never started its script")
        expect(wait_until(lambda: [pid for pid in processes_naming(out) if pid != first.pid]),
               "no worker found")
        first.kill()
        first.communicate()
        workers = processes_naming(out)
        expect(workers, "the killed check's worker ended with it")
        second = start()
        said = first_line(second)
        expect(said and "another check is painting into this folder; waiting until it ends" in said[0],
               f"the second check did not wait for the killed one's worker: {said[:1]!r}")
        expect(second.poll() is None and any(alive(pid) for pid in workers), "the wait ended before the worker")
        go()   # the worker may paint now, and end
        out2, err2 = finish(second)
    finally:
        go()
        for p in (first, second):
            if p is not None and p.poll() is None:
                p.kill()
                p.wait()
        for pid in workers:
            if alive(pid):
                os.kill(pid, signal.SIGKILL)
    expect(second.returncode == 0 and "1 of 1 pictures painted as committed" in out2,
           f"the second check failed with {second.returncode}: {(out2 + err2)[-300:]!r}")
    no_temporaries(d)
    return "0, the second waits for the killed one's worker"


# -- what the scripts read -----------------------------------------------------------------------

def stairs_in_out(d: str) -> str:
    os.makedirs(os.path.join(d, "out", "stairs"))
    return os.path.join(d, "out", "stairs", "stairs.png")


input_rows("python3 -m art", (), lambda d, path: ART + ["paint_stairsdown", "--out", os.path.join(d, "out")], 1,
           where=stairs_in_out, cwd_of=art_tools, what="a PNG a script reads from --out that is ")


def art_with_png(d: str, png: str, make: Callable[[str], None]) -> str:
    base = copy_checkout(d)
    path = os.path.join(base, "assets", png)
    os.remove(path)
    make(path)
    return os.path.join(base, "tools")


@row("python3 -m art", "input not a file", "a committed PNG a script reads that is a pipe with no writer")
def _(d):
    tools = art_with_png(d, "stairs/stairs.png", os.mkfifo)
    r = run(ART + ["paint_stairsdown", "--out", os.path.join(d, "out")], cwd=tools)
    return one_line(r, 1, "python3 -m art: paint_stairsdown: ", "stairs.png: cannot read PNG: it is not a regular file")


@row("python3 -m art", "input not a file", "a committed PNG a check compares with that is a pipe with no writer")
def _(d):
    tools = art_with_png(d, "tiles/tile1.png", os.mkfifo)
    r = run(ART + ["--check", "draw_tile1", "--out", os.path.join(d, "check")], cwd=tools)
    return one_line(r, 1, "python3 -m art: ", "tile1.png: cannot read the committed PNG: it is a named pipe")


# -- any path printed --------------------------------------------------------------------------

NAMES = [
    # the folder's name, PYTHONIOENCODING, what standard output shows of it (decoded as UTF-8, errors replaced)
    (b"\xff\xfe", "utf-8", "\ufffd\ufffd"),
    ("caf\u00e9\u2019".encode(), "ascii", "caf\\xe9\\u2019"),
]
for name, encoding, shown in NAMES:
    @row("python3 -m art", "name not UTF-8", f"a check into {name!r}, PYTHONIOENCODING={encoding}")
    def _(d, name=name, encoding=encoding, shown=shown):
        out = os.path.join(os.fsencode(d), name)
        env = dict(os.environ, PYTHONIOENCODING=encoding)
        r = run(ART + ["--check", "draw_tile1", "--out", out], cwd=art_tools(d), env=env)
        expect(r.code == 0 and r.err == "" and f"{shown}/logs" in r.out, "the folder's name was not printed", r)
        plain = out + b".png"   # an error naming a file of that name
        with open(plain, "w"):
            pass
        r = run(ART + ["draw_tile1", "--out", plain], cwd=art_tools(d), env=env)
        one_line(r, 2, "python3 -m art: ", f"{shown}.png: --out exists and is not a folder")
        return "0 and 2, printed"


def _unseeded(d: str) -> dict:
    """The environment as a user's shell has it: the entry re-executes Python to seed it."""
    return {k: v for k, v in os.environ.items() if k != "PYTHONHASHSEED"}


python_start_stop_row("python3 -m art", "--help, re-executed to seed it", lambda d: ART + ["--help"], lambda d: TOOLS, _unseeded)
python_start_stop_row("python3 -m art", "a worker (python3 -m art.worker)", lambda d: [PYTHON, "-m", "art.worker"], lambda d: TOOLS, _unseeded)

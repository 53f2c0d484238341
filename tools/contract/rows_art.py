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
        r = run(ART + ["draw_tile1", "--out", os.path.join(d, "out")], cwd=art_tools(d), timeout=30)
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
        r = run(ART + ["--list"], cwd=art_with_manifest(d, make), timeout=15)
        return one_line(r, 1, "manifest.json")


@row("python3 -m art", "memory", "a manifest of 1 GiB")
def _(d):
    r = run(ART + ["--list"], cwd=art_with_manifest(d, lambda p: sparse(p, 1 << 30)), timeout=30)
    return one_line(r, 1, "manifest.json")


@row("python3 -m art", "memory", "a manifest nested 100,000 deep")
def _(d):
    def deep(p):
        with open(p, "w") as f:
            f.write("[" * 100000 + "]" * 100000)
    return one_line(run(ART + ["--list"], cwd=art_with_manifest(d, deep), timeout=30), 1, "manifest.json")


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
    write_whole(paths.target("tiles", "tile1.png"), lambda f: (f.write(b"\\x89PNG"), f.flush(), time.sleep(120)))
'''


def art_slow(d: str) -> str:
    base = copy_checkout(d)
    with open(os.path.join(base, "tools", "art", "tiles", "paint_tile1.py"), "w") as f:
        f.write(SLOW_SCRIPT)
    return os.path.join(base, "tools")


def temporaries_under(folder: str) -> list:
    return [n for n in files_in(folder) if re.search(r"(^|/)\.[^/]*\.[A-Za-z0-9_]{6,8}$", n)]


for sig in STOPS:
    @row("python3 -m art", "stop", signal.Signals(sig).name)
    def _(d, sig=sig):
        tools = art_slow(d)
        out = os.path.join(d, "out")
        stopped(ART + ["draw_tile1", "--out", out], sig, cwd=tools, ready=lambda: bool(temporaries_under(out)),
                marker=out)
        expect(temporaries_under(out) == [], "a temporary file was left")
        return f"{128 + sig}, workers ended"


@row("python3 -m art", "stop", "a worker killed outright (SIGKILL)")
def _(d):
    tools = art_slow(d)
    out = os.path.join(d, "out")
    p = subprocess.Popen(ART + ["draw_tile1", "--out", out], cwd=tools, stdout=subprocess.PIPE,
                         stderr=subprocess.PIPE, start_new_session=True)
    try:
        expect(wait_until(lambda: temporaries_under(out), 60), "the worker never began its PNG")
        workers = [pid for pid in processes_naming(out) if pid != p.pid]
        expect(workers, "no worker found")
        for pid in workers:
            os.kill(pid, signal.SIGKILL)
        out_text, err = p.communicate(timeout=30)
    finally:
        if p.poll() is None:
            os.killpg(p.pid, signal.SIGKILL)
    expect(p.returncode == 1 and b"Traceback" not in err, f"exit {p.returncode}: {err[-300:]!r}")
    expect(temporaries_under(out) == [], "the killed worker's temporary file was left")
    return "1, no temporary file"


for case in (["--out", "--list"], ["-j", "--list"], ["--out"]):
    @row("python3 -m art", "missing value", " ".join(case))
    def _(d, case=case):
        r = run(ART + case, cwd=art_tools(d))
        return one_line(r, 2)


@row("python3 -m art", "long name", "an --out folder named with 255 bytes")
def _(d):
    out = os.path.join(d, LONG_UTF8)
    r = run(ART + ["draw_tile1", "--out", out], cwd=art_tools(d), timeout=60)
    expect(r.code == 0, "painting into a 255-byte folder failed", r)
    png_at(os.path.join(LONG_UTF8, "tiles", "tile1.png"))(d)
    return "0"


not_applicable("python3 -m art", "output is an input", "it reads the PNGs it paints over only as the scripts "
               "ask, through the same writer; refusing them would stop every repaint")

"""The contract's rows for picconv, the picture converter."""
from __future__ import annotations

from .harness import *  # noqa: F401,F403  the rows' kit


# -- picconv ----------------------------------------------------------------------

C = (PICCONV,)
def tables_made(d: str) -> None:
    made = files_in(os.path.join(d, "out"))
    expect(set(made) == {"picture_ops.h", "picture_index.cpp", f"pictures_{FAMILY}.cpp"}, f"made {sorted(made)}")
    no_temporaries(d)


def picconv_quiet(d):
    small_assets(d)
    return [PICCONV, "assets", "out"], tables_made


stdio_rows("picconv", C, lambda d: [PICCONV, "--help"], lambda d: [PICCONV, "missing", "out"], picconv_quiet)


@row("picconv", "output not a file", "an output name that is a pipe, a device or a link to /dev/stdout", *C)
def _(d):
    small_assets(d)
    out = os.path.join(d, "out")
    os.mkdir(out)
    for name, make in (("picture_ops.h", os.mkfifo), ("picture_index.cpp", mknod_null),
                       (f"pictures_{FAMILY}.cpp", lambda p: os.symlink("/dev/stdout", p))):
        make(os.path.join(out, name))
        before = files_in(d)
        r = run([PICCONV, "assets", "out"], cwd=d, timeout=15)
        one_line(r, 1, name)
        expect(files_in(d) == before, f"{name}: something was written")
        os.unlink(os.path.join(out, name))
    return "1, refused"


@row("picconv", "output is an input", "the output folder is the assets folder", *C)
def _(d):
    small_assets(d)
    before = files_in(d)
    r = run([PICCONV, "assets", "assets"], cwd=d)
    one_line(r, 2 if r.code == 2 else 1, "assets")
    expect(files_in(d) == before, "the assets changed")
    return f"{r.code}, refused"


def manifest_place(d: str) -> str:
    manifest = os.path.join(small_assets(d), FAMILY, "manifest.json")
    os.remove(manifest)
    return manifest


input_rows("picconv", C, lambda d, p: [PICCONV, "assets", "out"], 1, where=manifest_place, what="manifest: ")


@row("picconv", "input not a file", "a family folder that is a link to nothing", *C)
def _(d):
    small_assets(d)
    os.symlink(os.path.join(d, "gone"), os.path.join(d, "assets", "plant"))
    r = run([PICCONV, "assets", "out"], cwd=d, timeout=15)
    return one_line(r, 1, "plant")


@row("picconv", "input not a file", "a PNG that is a pipe with no writer", *C)
def _(d):
    assets = small_assets(d)
    png = [n for n in os.listdir(os.path.join(assets, FAMILY)) if n.endswith(".png")][0]
    os.remove(os.path.join(assets, FAMILY, png))
    os.mkfifo(os.path.join(assets, FAMILY, png))
    r = run([PICCONV, "assets", "out"], cwd=d, timeout=15)
    return one_line(r, 1, png)


@row("picconv", "memory", "a manifest of 1 GiB", *C)
def _(d):
    assets = small_assets(d)
    sparse(os.path.join(assets, FAMILY, "manifest.json"), 1 << 30)
    return one_line(run([PICCONV, "assets", "out"], cwd=d), 1, "manifest.json")


@row("picconv", "memory", "a manifest nested 100,000 deep", *C)
def _(d):
    assets = small_assets(d)
    with open(os.path.join(assets, FAMILY, "manifest.json"), "w") as f:
        f.write("[" * 100000 + "]" * 100000)
    return one_line(run([PICCONV, "assets", "out"], cwd=d), 1, "manifest.json")


@row("picconv", "missing value", "ASSETS with no OUT", *C)
def _(d):
    small_assets(d)
    r = run([PICCONV, "assets"], cwd=d)
    expect(r.code == 2 and "Traceback" not in r.err, "a missing OUT_DIR is not a usage error", r)
    return "2"


@row("picconv", "long name", "an output folder named with 255 bytes", *C)
def _(d):
    small_assets(d)
    r = run([PICCONV, "assets", LONG_UTF8], cwd=d)
    expect(r.code == 0, "a 255-byte folder name failed", r)
    expect(len(files_in(os.path.join(d, LONG_UTF8))) == 3, "the tables were not all written")
    return "0"


@row("picconv", "long name", "a family name too long for its table's file: the old set stays", *C)
def _(d):
    assets = small_assets(d)
    r = run([PICCONV, "assets", "out"], cwd=d)
    expect(r.code == 0, "the first conversion failed", r)
    before = files_in(os.path.join(d, "out"))
    os.rename(os.path.join(assets, FAMILY), os.path.join(assets, "f" * 250))
    r = run([PICCONV, "assets", "out"], cwd=d)
    expect(r.code == 1, "a family name too long to write was not refused", r)
    expect(files_in(os.path.join(d, "out")) == before, "the set of tables changed in part")
    no_temporaries(d)
    return "1, the old set whole"


@row("picconv", "stop", "every stop signal at moments over its run: the old set or the new one", *C)
def _(d):
    small_assets(d)
    out = os.path.join(d, "out")
    r = run([PICCONV, "assets", "out"], cwd=d)
    expect(r.code == 0, "the first conversion failed", r)
    old = files_in(out)
    r = run([PICCONV, os.path.join(ROOT, "assets"), "new"], cwd=d)
    expect(r.code == 0, "the conversion of every family failed", r)
    new = files_in(os.path.join(d, "new"))

    def before():
        shutil.rmtree(out)
        r = run([PICCONV, "assets", "out"], cwd=d)
        expect(r.code == 0, "the first conversion failed", r)

    def whole():
        now = files_in(out)
        if now != old and now != new:
            return f"a set of {len(now)} tables, neither the old {len(old)} nor the new {len(new)}"
    return stopped_anywhere([PICCONV, os.path.join(ROOT, "assets"), "out"], d, before, whole, 0.15)

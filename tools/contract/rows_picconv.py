"""The contract's rows for picconv, the picture converter."""
from __future__ import annotations

import fcntl

from .harness import *  # noqa: F401,F403  the rows' kit
from .rows_pngread import large_chunks, with_chunk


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
        r = run([PICCONV, "assets", "out"], cwd=d)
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
    r = run([PICCONV, "assets", "out"], cwd=d)
    return one_line(r, 1, "plant")


@row("picconv", "input not a file", "a PNG that is a pipe with no writer", *C)
def _(d):
    assets = small_assets(d)
    png = [n for n in os.listdir(os.path.join(assets, FAMILY)) if n.endswith(".png")][0]
    os.remove(os.path.join(assets, FAMILY, png))
    os.mkfifo(os.path.join(assets, FAMILY, png))
    r = run([PICCONV, "assets", "out"], cwd=d)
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


@row("picconv", "memory", "a PNG with ancillary chunks of 8 and 60 MB, and ones inflating to 4 GiB, with 160 MiB: "
     "the same tables as without them", *C)
def _(d):
    assets = small_assets(d)
    plain = run([PICCONV, "assets", "plain"], cwd=d)
    expect(plain.code == 0, "the family itself was not converted", plain)
    png = os.path.join(assets, FAMILY, sorted(n for n in os.listdir(os.path.join(assets, FAMILY))
                                              if n.endswith(".png"))[0])
    for what, extra in large_chunks():
        shutil.copy(os.path.join(ROOT, "assets", FAMILY, os.path.basename(png)), png)
        with_chunk(png, extra)
        r = run([PICCONV, "assets", "out"], cwd=d, limit_memory=160 << 20)
        expect(r.code == 0 and r.err == "", f"{what}: refused", r)
        expect(files_in(os.path.join(d, "out")) == files_in(os.path.join(d, "plain")),
               f"{what}: other tables than without it")
    return "0, the same tables"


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


help_row("picconv", [PICCONV, "--help"], "usage: picconv ASSETS_DIR OUT_DIR", *C)


not_applicable("picconv", "option twice", "it takes no option but --help: any other word with a dash is refused")


@row("picconv", "missing file", "an assets folder that does not exist", *C)
def _(d):
    r = run([PICCONV, "gone", "out"], cwd=d)
    one_line(r, 1, "gone", "No such file or directory")
    expect(files_in(d) == {}, "something was written")
    return "1, one line"


@row("picconv", "unknown name", "a word it does not know (--bogus)", *C)
def _(d):
    small_assets(d)
    before = files_in(d)
    one_line(run([PICCONV, "--bogus", "assets", "out"], cwd=d), 2, "--bogus")
    expect(files_in(d) == before, "something was written")
    return "2, one line"


not_applicable("picconv", "settings", "it reads no environment setting")
not_applicable("picconv", "dependency fails", "one program: it runs no other command, and what it links is the "
                                              "loader's to find before it starts")


# Two runs into one folder: the small set (one family) and the whole one.
WAITING = ": another picconv run is writing this folder; waiting for it to finish"


def two_sets(d: str) -> tuple:
    """Each run's whole set, as it writes it into a folder alone."""
    small_assets(d)
    sets = []
    for assets, ref in (("assets", "small-ref"), (os.path.join(ROOT, "assets"), "full-ref")):
        r = run([PICCONV, assets, ref], cwd=d)
        expect(r.code == 0, "a conversion alone failed", r)
        sets.append(files_in(os.path.join(d, ref)))
    return tuple(sets)


def started(cmd: list, d: str, name: str):
    """A run in the background, its standard error in the file `name`."""
    err = open(os.path.join(d, name), "w+b")
    p = subprocess.Popen(cmd, cwd=d, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=err)
    return p, err


def said(err) -> bytes:
    """What the run has said so far, read through a descriptor of its own:
    moving the run's own offset would let its next line overwrite the last."""
    with open(err.name, "rb") as f:
        return f.read()


@row("picconv", "two runs at once", "a run finds the folder held: it waits, says so, then writes a whole set", *C)
def _(d):
    small, full = two_sets(d)
    out = os.path.join(d, "out")
    r = run([PICCONV, os.path.join(ROOT, "assets"), "out"], cwd=d)   # the small run has tables to remove
    expect(r.code == 0, "the first conversion failed", r)
    # The row holds the lock as a run would: each run must wait, and write
    # nothing while it waits.
    holder = open(os.path.join(out, ".picconv.lock"), "w")
    fcntl.flock(holder, fcntl.LOCK_EX)
    runs = []
    try:
        for i, assets in enumerate(("assets", os.path.join(ROOT, "assets"))):
            p, err = started([PICCONV, assets, "out"], d, f"err{i}")
            runs.append((p, err))
            expect(wait_until(lambda: WAITING.encode() in said(err) or p.poll() is not None) and p.poll() is None,
                   f"run {i + 1} did not wait: exit {p.poll()}, {said(err)!r}")
        expect(files_in(out) == dict(full, **{".picconv.lock": b""}), "a run wrote while the folder was held")
    finally:
        holder.close()   # (lets go of the lock)
        for p, err in runs:
            finish(p)
    for i, (p, err) in enumerate(runs):
        text = said(err).decode(errors="replace")
        err.close()
        expect(p.returncode == 0, f"run {i + 1} ended with {p.returncode}: {text!r}")
        expect(text == f"picconv: out{WAITING}\n", f"run {i + 1} said {text!r}, not that it waited, in one line")
    now = files_in(out)
    expect(now in (small, full), f"the folder holds {sorted(now)}: neither run's whole set")
    no_temporaries(d)
    return "0, each waited; one whole set"


@row("picconv", "two runs at once", "pairs of runs of different sets at once: each finishes, one whole set", *C)
def _(d):
    small, full = two_sets(d)
    out = os.path.join(d, "out")
    for attempt in range(6):
        shutil.rmtree(out, ignore_errors=True)
        r = run([PICCONV, os.path.join(ROOT, "assets"), "out"], cwd=d)
        expect(r.code == 0, "the first conversion failed", r)
        pair = [started([PICCONV, assets, "out"], d, f"err{i}")
                for i, assets in enumerate((os.path.join(ROOT, "assets"), "assets") if attempt % 2 else
                                           ("assets", os.path.join(ROOT, "assets")))]
        for p, err in pair:
            finish(p)
            text = said(err).decode(errors="replace")
            err.close()
            expect(p.returncode == 0, f"a run ended with {p.returncode}: {text!r}")
            expect(text in ("", f"picconv: out{WAITING}\n"), f"a run said {text!r}")
        now = files_in(out)
        expect(now in (small, full), f"pair {attempt + 1} left {sorted(now)}: neither run's whole set")
        no_temporaries(d)
    return "0, one whole set"


def waiting_on_a_lock(marker: str) -> bool:
    """Whether a process that names `marker` waits for an flock."""
    pids = {str(pid) for pid in processes_naming(marker)}
    with open("/proc/locks") as f:
        return any(line.split()[1] == "->" and line.split()[5] in pids for line in f if len(line.split()) > 5)


@row("picconv", "stop", "each stop signal while it waits for another run: it ends, the folder as it was", *C)
def _(d):
    small_assets(d)
    out = os.path.join(d, "out")
    r = run([PICCONV, "assets", out], cwd=d)
    expect(r.code == 0, "the first conversion failed", r)
    holder = open(os.path.join(out, ".picconv.lock"), "w")
    fcntl.flock(holder, fcntl.LOCK_EX)
    try:
        before = files_in(d)
        for sig in STOPS:
            r = stopped([PICCONV, os.path.join(ROOT, "assets"), out], sig, cwd=d, ready=lambda: waiting_on_a_lock(out))
            expect(r.err == f"picconv: {out}{WAITING}\n", f"{signal.Signals(sig).name}: it said {r.err!r}")
            expect(files_in(d) == before, f"{signal.Signals(sig).name}: the folder changed")
    finally:
        holder.close()
    return "by the signal; the folder as it was"


# Its temporary files and backups, ".NAME.picconv-XXXXXX".
HIDDEN_COPY = re.compile(r"\..+\.picconv-[A-Za-z0-9]{6}")


def hidden_copies(folder: str) -> list:
    return sorted(n for n in os.listdir(folder) if HIDDEN_COPY.fullmatch(n))


# A user's files in OUT_DIR named like its copies, each starting as its
# tables do: its copies as they were named before they had its mark, and
# the user's own.
LOOKALIKES = (".picture_ops.h.Ab12Cd", ".pictures_house.cpp.backup", ".picture_index.cpp.notes1",
              ".picture_ops.h.picconv_Ab12Cd")


@row("picconv", "stop", "SIGKILL while its hidden copies are there: the next run leaves one whole set and a user's "
     "files named alike, nothing else", *C)
def _(d):
    small_assets(d)
    full, out = os.path.join(ROOT, "assets"), os.path.join(d, "out")
    r = run([PICCONV, full, "ref"], cwd=d)
    expect(r.code == 0, "the conversion of every family failed", r)
    new = files_in(os.path.join(d, "ref"))
    mine = {name: "// Generated by picconv from assets/. Do not edit.\n" for name in LOOKALIKES}
    new.update({name: text.encode() for name, text in mine.items()})
    # Killed as soon as a hidden copy shows: a busy machine may let a run
    # switch its set whole between two looks, and it is tried again.
    for attempt in range(20):
        shutil.rmtree(out, ignore_errors=True)
        r = run([PICCONV, "assets", "out"], cwd=d)
        expect(r.code == 0, "the first conversion failed", r)
        for name, text in mine.items():
            with open(os.path.join(out, name), "w") as f:
                f.write(text)
        p = subprocess.Popen([PICCONV, full, "out"], cwd=d, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        while p.poll() is None and not hidden_copies(out):
            pass
        p.kill()
        p.wait()
        left = hidden_copies(out)
        if p.returncode == -signal.SIGKILL and left:
            break
    else:
        raise Broken("never killed while its hidden copies were there")
    r = run([PICCONV, full, "out"], cwd=d)
    removed = "the hidden copy" if len(left) == 1 else f"{len(left)} hidden copies"
    expect(r.code == 0 and r.err == f"picconv: warning: out: removed {removed} a killed run left\n",
           f"the run after the kill, with {left} left, did not say it removed them in one line", r)
    now = files_in(out)
    expect(now == new, f"the run after the kill left {sorted(set(now) ^ set(new))} other than the whole set")
    return "the next run: one whole set, no hidden copy, a warning that it removed them, the user's files kept"


@row("picconv", "two runs at once", "its folder turns read-only while it waits: the set as it was, the lock file "
     "it cannot remove named in a warning", *C)
def _(d):
    from disk_fixture import make_read_only, small_disk
    import unittest
    small_assets(d)
    try:
        with small_disk("1m") as disk:
            out, lock = os.path.join(disk, "out"), os.path.join(disk, "out", ".picconv.lock")
            r = run([PICCONV, "assets", out], cwd=d)
            expect(r.code == 0, "the first conversion failed", r)
            holder = os.open(lock, os.O_RDONLY | os.O_CREAT, 0o644)
            fcntl.flock(holder, fcntl.LOCK_EX)
            before = files_in(out)
            try:
                p, err = started([PICCONV, "assets", out], d, "err")
                expect(wait_until(lambda: waiting_on_a_lock(out) or p.poll() is not None) and p.poll() is None,
                       f"the run did not wait: exit {p.poll()}, {said(err)!r}")
                make_read_only(disk)
            finally:
                os.close(holder)   # (lets go of the lock)
                try:
                    p.wait(timeout=HANG)
                finally:
                    if p.poll() is None:
                        p.kill()
                        p.wait()
            text = said(err).decode(errors="replace")
            err.close()
            expect(p.returncode == 0, f"it ended with {p.returncode}: {text!r}")
            expect(text == f"picconv: {out}{WAITING}\npicconv: warning: the new tables are in {out}, but its lock file "
                   f"was left behind, and may be removed: {lock} (Read-only file system)\n",
                   f"it said {text!r}, not that it waited and that the lock file was left, a line each")
            expect(files_in(out) == before, "the folder changed")
    except unittest.SkipTest as e:
        raise NotHere(str(e)) from None
    return "0, a warning naming the lock file"


@row("picconv", "name not UTF-8", "an assets folder and an output folder named with bytes that are not UTF-8", *C)
def _(d):
    for env in (None, dict(os.environ, LC_ALL="C")):
        p = subprocess.run([PICCONV, b"assets-\xff\xfe", b"out-\xe9"], cwd=d, env=env, capture_output=True,
                           stdin=subprocess.DEVNULL, timeout=HANG)
        expect(p.returncode == 1 and p.stderr.count(b"\n") == 1 and b"assets-\xff\xfe: " in p.stderr,
               f"exit {p.returncode}, {p.stderr!r}: not one line naming the folder as it is")
    os.rename(small_assets(d), os.path.join(d, os.fsdecode(b"assets-\xff\xfe")))
    p = subprocess.run([PICCONV, b"assets-\xff\xfe", b"out-\xe9"], cwd=d, capture_output=True,
                       stdin=subprocess.DEVNULL, timeout=HANG)
    expect(p.returncode == 0 and p.stderr == b"", f"exit {p.returncode}, {p.stderr!r}")
    expect(len(files_in(os.path.join(d, os.fsdecode(b"out-\xe9")))) == 3, "the tables were not all written")
    return "1, one line, the bytes as they are; 0 when there is no fault"

"""The contract's rows for tools/keep-output.sh."""
from __future__ import annotations

from .harness import *  # noqa: F401,F403  the rows' kit


# -- tools/keep-output.sh ------------------------------------------------------------------------

KEEP = os.path.join(TOOLS, "keep-output.sh")


def kept(d: str, name: str = "kept.md") -> str:
    path = os.path.join(d, name)
    with open(path, "w") as f:
        f.write("the figures before\n")
    return path


@row("keep-output.sh", "closed stdout", "the command's output still goes to the kept file")
def _(d):
    kept(d)
    r = run([KEEP, "kept.md", "echo", "new figures"], cwd=d, close=(1,))
    expect(r.code == 0, "it failed with its own standard output closed", r)
    with open(os.path.join(d, "kept.md")) as f:
        expect(f.read() == "new figures\n", "the kept file does not hold the new figures")
    no_temporaries(d)
    return "0, kept file whole"


@row("keep-output.sh", "closed stderr", "a failing command")
def _(d):
    kept(d)
    before = files_in(d)
    r = run([KEEP, "kept.md", "sh", "-c", "echo half; exit 3"], cwd=d, close=(2,))
    expect(r.code != 0 and files_in(d) == before, "a failed command changed something", r)
    return f"{r.code}, kept file as it was"


@row("keep-output.sh", "closed stdin", "a normal run")
def _(d):
    kept(d)
    r = run([KEEP, "kept.md", "echo", "x"], cwd=d, close=(0,))
    expect(r.code == 0, "failed", r)
    return "0"


not_applicable("keep-output.sh", "full stdout", "it prints nothing on standard output: the command's goes to the file")


@row("keep-output.sh", "output not a file", "/dev/stdout, /dev/fd/3, a device, a pipe: refused before the command")
def _(d):
    log = os.path.join(d, "run.log")
    with open(log, "w") as f:
        f.write("log\n")
    ino = os.stat(log).st_ino
    marker = os.path.join(d, "ran")
    mknod_null(os.path.join(d, "null"))
    os.mkfifo(os.path.join(d, "pipe"))
    fd = os.open(log, os.O_WRONLY | os.O_APPEND)
    try:
        for target in ("/dev/stdout", "/dev/fd/%d" % fd, "null", "pipe"):
            with open(log, "ab") as out:
                r = run([KEEP, target, "touch", marker], cwd=d, stdout=out, pass_fds=(fd,), timeout=15)
            one_line(r, 1, target)
            expect(not os.path.exists(marker), f"{target}: the command ran")
    finally:
        os.close(fd)
    expect(os.stat(log).st_ino == ino, "the log behind the descriptor was renamed over")
    with open(log) as f:
        expect(f.read() == "log\n", "the log behind the descriptor was written")
    expect(is_device(os.path.join(d, "null")), "the device was turned into a file")
    return "1, refused"


not_applicable("keep-output.sh", "output is an input", "its input is a command, not a file")
not_applicable("keep-output.sh", "input not a file", "its input is a command, not a file")
not_applicable("keep-output.sh", "memory", "the command's output goes to the disk, not to memory")
not_applicable("keep-output.sh", "display", "it opens no window")

for sig in STOPS:
    @row("keep-output.sh", "stop", signal.Signals(sig).name)
    def _(d, sig=sig):
        kept(d)
        before = files_in(d)
        marker = os.path.join(d, "sleeping")
        stopped([KEEP, "kept.md", "sh", "-c", f'touch "{marker}"; exec sleep 60 # {d}'], sig, cwd=d,
                ready=lambda: os.path.exists(marker), marker=f"# {d}")
        os.remove(marker)
        expect(files_in(d) == before, "the kept file changed or a temporary file was left")
        return f"{128 + sig}, kept file as it was"


@row("keep-output.sh", "missing value", "no command")
def _(d):
    kept(d)
    return one_line(run([KEEP, "kept.md"], cwd=d), 2)


@row("keep-output.sh", "long name", "a kept file named with 255 bytes")
def _(d):
    kept(d, LONG_UTF8)
    r = run([KEEP, LONG_UTF8, "echo", "new"], cwd=d)
    expect(r.code == 0, "a 255-byte name failed", r)
    with open(os.path.join(d, LONG_UTF8)) as f:
        expect(f.read() == "new\n", "not replaced")
    no_temporaries(d)
    return "0"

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
                r = run([KEEP, target, "touch", marker], cwd=d, stdout=out, pass_fds=(fd,))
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
        marker = os.path.join(d, "sleeping")   # the command's process id
        stopped([KEEP, "kept.md", "sh", "-c", 'echo $$ > "$1"; exec sleep 600', "sh", marker], sig, cwd=d,
                ready=lambda: os.path.exists(marker), started=lambda: pids_in(marker))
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


# -- what the shell tools' rows share -------------------------------------------------------------

BAD_LOCALE = "xx_YY.UTF-8"      # a locale no machine has installed
FAILS = '#!/bin/sh\necho "$0: it failed in its own words" >&2\nexit 1\n'


def stand_ins(d: str, scripts: dict) -> str:
    """A PATH with a folder of stand-in commands (name -> script) before the real ones."""
    folder = os.path.join(d, "stand-ins")
    os.makedirs(folder, exist_ok=True)
    for name, text in scripts.items():
        with open(os.path.join(folder, name), "w") as f:
            f.write(text)
        os.chmod(os.path.join(folder, name), 0o755)
    return folder + os.pathsep + os.environ["PATH"]


def commands_only(d: str, names, lacking=(), extra: str = "") -> str:
    """A PATH of the real commands `names` but those `lacking` (and the folder `extra` before them)."""
    folder = os.path.join(d, "commands")
    os.makedirs(folder, exist_ok=True)
    for name in names:
        if name not in lacking:
            os.symlink(shutil.which(name), os.path.join(folder, name))
    return (extra + os.pathsep if extra else "") + folder


def no_locale_warning(r: Run) -> None:
    expect("setlocale" not in r.err and "locale" not in r.err.lower(), "a locale warning", r)


def not_utf8(name: str) -> str:
    """NAME with a byte that is no UTF-8 before its last dot, as the file system hands it over."""
    stem, dot, ext = name.rpartition(".")
    return os.fsdecode(stem.encode() + b"\xff" + dot.encode() + ext.encode())


# -- tools/keep-output.sh: the rules of the last round ---------------------------------------------

@row("keep-output.sh", "help", "--help")
def _(d):
    r = run([KEEP, "--help"], cwd=d)
    expect(r.code == 0 and r.err == "" and r.out.startswith("usage: tools/keep-output.sh FILE COMMAND"),
           "no usage on standard output", r)
    expect(files_in(d) == {}, "--help wrote a file")
    return "0, usage on stdout"


@row("keep-output.sh", "full stdout", "--help to /dev/full")
def _(d):
    with open("/dev/full", "w") as full:
        return one_line(run([KEEP, "--help"], cwd=d, stdout=full), 1, "keep-output: cannot write standard output")


@row("keep-output.sh", "closed stdout", "--help, with nowhere to print it")
def _(d):
    return one_line(run([KEEP, "--help"], cwd=d, close=(1,)), 1, "cannot write standard output: it is closed")


not_applicable("keep-output.sh", "option twice", "it takes no option but --help; what follows FILE is the "
               "command's own command line")


@row("keep-output.sh", "unknown name", "an unknown option, -x (a file named -x is given as ./-x)")
def _(d):
    marker = os.path.join(d, "ran")
    r = run([KEEP, "-x", "touch", marker], cwd=d)
    one_line(r, 2, "unknown option -x", "./-x")
    expect(files_in(d) == {}, "something was written")
    r = run([KEEP, "./-x", "echo", "figures"], cwd=d)
    expect(r.code == 0 and files_in(d) == {"-x": b"figures\n"}, "a file named ./-x was not kept", r)
    return "2, one line"


for case, args, needle in (
        ("FILE in a folder that does not exist", ["gone/kept.md", "echo", "new"], "gone/kept.md: its folder does not exist"),
        ("a COMMAND that does not exist", ["kept.md", "./no-bench"], "cannot run ./no-bench"),
        ("a COMMAND that is a folder", ["kept.md", "."], "cannot run ."),
        ("FILE a link into a folder that does not exist", ["link.md", "echo", "new"], "link.md")):
    @row("keep-output.sh", "missing file", case)
    def _(d, args=args, needle=needle):
        kept(d)
        os.symlink("gone/kept.md", os.path.join(d, "link.md"))
        before = files_in(d)
        one_line(run([KEEP, *args], cwd=d), 1, needle)
        expect(files_in(d) == before, "a file changed, or a temporary file was left")
        return "1, one line, nothing written"


not_applicable("keep-output.sh", "settings", "it reads no setting: its new file is made beside FILE, not under TMPDIR")

KEEP_NEEDS = ("bash", "dirname", "basename", "readlink", "getconf", "mktemp", "chmod", "setsid", "sync", "mv", "rm",
              "sleep", "echo")

for lacking in ("mktemp", "sync", "readlink", "chmod", "setsid"):
    @row("keep-output.sh", "dependency fails", f"no {lacking} on the PATH")
    def _(d, lacking=lacking):
        kept(d)
        before = files_in(d)
        env = dict(os.environ, PATH=commands_only(d, KEEP_NEEDS, (lacking,)))
        r = run([KEEP, os.path.join(d, "kept.md"), "echo", "new"], cwd="/", env=env)
        one_line(r, 1, "keep-output: ", lacking)
        expect("command not found" not in r.err and "folder does not exist" not in r.err, "another's words", r)
        expect({k: v for k, v in files_in(d).items() if not k.startswith("commands/")} == before,
               "the kept file changed, or a temporary file was left")
        return "1, one line naming it"

for failing, says in (("mktemp", "cannot make a new file"), ("chmod", "permissions"), ("sync", "cannot write"),
                      ("mv", "cannot put the new"), ("readlink", "readlink failed")):
    @row("keep-output.sh", "dependency fails", f"a {failing} that fails")
    def _(d, failing=failing, says=says):
        kept(d)
        before = files_in(d)
        r = run([KEEP, "kept.md", "echo", "new"], cwd=d, env=dict(os.environ, PATH=stand_ins(d, {failing: FAILS})))
        one_line(r, 1, "keep-output: ", says, "kept.md is left as it was")
        expect({k: v for k, v in files_in(d).items() if not k.startswith("stand-ins/")} == before,
               "the kept file changed, or a temporary file was left")
        return "1, one line, kept file as it was"


@row("keep-output.sh", "dependency fails", "a kept file on a read-only disk")
def _(d):
    from disk_fixture import make_read_only, small_disk
    import unittest
    try:
        with small_disk() as disk:
            kept(disk)
            make_read_only(disk)
            r = run([KEEP, os.path.join(disk, "kept.md"), "echo", "new"], cwd=d)
            one_line(r, 1, "keep-output: cannot make a new file", "Read-only file system", "left as it was")
            expect(files_in(disk) == {"kept.md": b"the figures before\n"}, "the disk changed")
    except unittest.SkipTest as e:
        raise NotHere(str(e)) from None
    return "1, one line"


@row("keep-output.sh", "dependency fails", f"LC_ALL={BAD_LOCALE}, a locale that is not installed")
def _(d):
    kept(d)
    r = run([KEEP, "kept.md", "sh", "-c", 'echo "$LC_ALL"'], cwd=d, env=dict(os.environ, LC_ALL=BAD_LOCALE))
    expect(r.code == 0 and r.err == "", "it did not keep the output quietly", r)
    with open(os.path.join(d, "kept.md")) as f:
        expect(f.read() == BAD_LOCALE + "\n", "the command was not given LC_ALL as it was set")
    no_temporaries(d)
    return "0, no warning"


@row("keep-output.sh", "two runs at once", "two commands kept in one file")
def _(d):
    kept(d)
    script = 'i=0; while [ $i -lt 3000 ]; do echo "$1 line $i"; i=$((i + 1)); done'
    runs = [subprocess.Popen([KEEP, "kept.md", "sh", "-c", script, "sh", who], cwd=d, stderr=subprocess.PIPE)
            for who in ("first", "second")]
    for p in runs:
        _, err = finish(p)
        expect(p.returncode == 0, f"a run failed: {err!r}")
    with open(os.path.join(d, "kept.md")) as f:
        text = f.read()
    whole = {"".join(f"{who} line {i}\n" for i in range(3000)) for who in ("first", "second")}
    expect(text in whole, f"the kept file is no one run's output whole: {text[:80]!r}...")
    no_temporaries(d)
    return "0, one run's output whole"


for case, env in (("as it is", {}), ("LC_ALL=C", {"LC_ALL": "C"})):
    @row("keep-output.sh", "name not UTF-8", f"a kept file and a missing folder with a byte 0xff, {case}")
    def _(d, env=env):
        name = not_utf8("kept.md")
        r = run([KEEP, name, "echo", "new"], cwd=d, env=dict(os.environ, **env))
        expect(r.code == 0 and files_in(d) == {name: b"new\n"}, "a name that is no UTF-8 was not kept", r)
        gone = os.path.join(not_utf8("gone.d"), "kept.md")
        r = run([KEEP, gone, "echo", "new"], cwd=d, env=dict(os.environ, **env))
        one_line(r, 1, "gone\ufffd.d/kept.md: its folder does not exist")
        return "0; 1, the name as it is"

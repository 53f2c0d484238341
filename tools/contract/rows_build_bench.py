"""The contract's rows for tools/build-bench.sh."""
from __future__ import annotations

from .harness import *  # noqa: F401,F403  the rows' kit


# -- tools/build-bench.sh ------------------------------------------------------------------

FAKE_CMAKE = """#!/bin/sh
case "$*" in *--build*) [ -z "$FAKE_HANG" ] || { echo $$ > "$BENCH_READY"; exec sleep 600; } ;; esac
exit 0
"""


def bench_repo(d: str) -> tuple:
    """A repository holding only the bench, and stand-ins for cmake and ctest."""
    repo = os.path.join(d, "repo")
    os.makedirs(os.path.join(repo, "tools"))
    bench = os.path.join(repo, "tools", "build-bench.sh")
    for script in ("build-bench.sh", "std-streams.sh"):
        shutil.copy(os.path.join(TOOLS, script), os.path.join(repo, "tools", script))
    git = ["git", "-C", repo, "-c", "user.name=bench", "-c", "user.email=bench@localhost"]
    for args in (["init", "-q"], ["add", "."], ["commit", "-qm", "the bench"]):
        subprocess.run(git + args, check=True, capture_output=True)
    fake = os.path.join(d, "fake")
    os.mkdir(fake)
    for name, text in (("cmake", FAKE_CMAKE), ("ctest", "#!/bin/sh\nexit 0\n")):
        with open(os.path.join(fake, name), "w") as f:
            f.write(text)
        os.chmod(os.path.join(fake, name), 0o755)
    scratch = os.path.join(d, "scratch")
    os.mkdir(scratch)
    env = dict(os.environ, PATH=fake + os.pathsep + os.environ["PATH"], TMPDIR=scratch,
               BENCH_READY=os.path.join(d, "ready"))
    cpu = str(min(os.sched_getaffinity(0)))
    return [bench, "--cpus", cpu, "--jobs", "1"], env, scratch


def bench_rows():
    tool = "build-bench.sh"

    @row(tool, "closed stdout", "it has figures to print")
    def _(d):
        cmd, env, scratch = bench_repo(d)
        return one_line(run(cmd, cwd=d, close=(1,), env=env), 1, "standard output", progress=True)

    @row(tool, "full stdout", "/dev/full")
    def _(d):
        cmd, env, scratch = bench_repo(d)
        with open("/dev/full", "w") as full:
            return one_line(run(cmd, cwd=d, env=env, stdout=full), 1, "standard output", progress=True)

    @row(tool, "closed stderr", "an unknown option")
    def _(d):
        cmd, env, scratch = bench_repo(d)
        before = files_in(d)
        r = run(cmd + ["--bogus"], cwd=d, close=(2,), env=env)
        expect(r.code != 0 and files_in(d) == before, "not refused", r)
        return f"{r.code}, nothing written"

    @row(tool, "closed stdin", "a normal run")
    def _(d):
        cmd, env, scratch = bench_repo(d)
        r = run(cmd, cwd=d, close=(0,), env=env)
        expect(r.code == 0 and "| step |" in r.out, "no figures", r)
        return "0"

    for case in (["--cpus", "--jobs", "1"], ["--jobs", "--keep"], ["--cpus"]):
        @row(tool, "missing value", " ".join(case))
        def _(d, case=case):
            cmd, env, scratch = bench_repo(d)
            return one_line(run([cmd[0], *case], cwd=d, env=env), 2)

    for sig in STOPS:
        @row(tool, "stop", signal.Signals(sig).name)
        def _(d, sig=sig):
            cmd, env, scratch = bench_repo(d)
            env["FAKE_HANG"] = "1"
            stopped(cmd, sig, cwd=d, env=env, ready=lambda: os.path.exists(env["BENCH_READY"]),
                    started=lambda: pids_in(env["BENCH_READY"]))
            expect(os.listdir(scratch) == [], f"the scratch clone was left: {os.listdir(scratch)}")
            return f"{128 + sig}, step ended, clone removed"
    for cond, why in (("output not a file", "it writes only to standard output"),
                      ("output is an input", "it writes only to standard output"),
                      ("input not a file", "its input is the repository's HEAD, cloned by git"),
                      ("memory", "its steps are cmake and ctest, whose memory is theirs"),
                      ("long name", "it names its own scratch files")):
        not_applicable(tool, cond, why)


bench_rows()


# -- the rules of the last round ---------------------------------------------------------------------

from .rows_keep_output import BAD_LOCALE, FAILS, commands_only, no_locale_warning, stand_ins  # noqa: E402

TOOL = "build-bench.sh"


@row(TOOL, "help", "--help")
def _(d):
    cmd, env, scratch = bench_repo(d)
    r = run([cmd[0], "--help"], cwd=d, env=env)
    expect(r.code == 0 and r.err == "" and r.out.startswith("usage: tools/build-bench.sh [--cpus LIST]"),
           "no usage on standard output", r)
    expect("--keep" in r.out and os.listdir(scratch) == [], "the usage is short of --keep, or a clone was made", r)
    return "0, usage on stdout"


for option, twice in (("--cpus", ["--cpus", "0", "--cpus", "0"]), ("--jobs", ["--jobs", "1", "--jobs", "2"]),
                      ("--keep", ["--keep", "--keep"]), ("--keep", ["--keep", "--jobs", "1", "--keep"])):
    @row(TOOL, "option twice", " ".join(twice))
    def _(d, option=option, twice=twice):
        cmd, env, scratch = bench_repo(d)
        one_line(run([cmd[0], *twice], cwd=d, env=env), 2, f"{option} is given twice")
        expect(os.listdir(scratch) == [], "a clone was made")
        return "2, one line"


not_applicable(TOOL, "missing file", "it names no file: it clones the repository it is in")

for args, needle in ((["--cpus", "99999"], "no such CPUs: 99999"), (["--bogus"], "unknown option --bogus")):
    @row(TOOL, "unknown name", " ".join(args))
    def _(d, args=args, needle=needle):
        cmd, env, scratch = bench_repo(d)
        one_line(run([cmd[0], *args], cwd=d, env=env), 2, needle)
        expect(os.listdir(scratch) == [], "a clone was made")
        return "2, one line"


for case, make in (("a file", lambda p: open(p, "w").close()), ("a folder that does not exist", lambda p: None),
                   ("a link to nothing", lambda p: os.symlink(p + ".gone", p))):
    @row(TOOL, "settings", f"TMPDIR names {case}")
    def _(d, make=make):
        cmd, env, scratch = bench_repo(d)
        env["TMPDIR"] = os.path.join(d, "tmp")
        make(env["TMPDIR"])
        before = files_in(d)
        one_line(run(cmd, cwd=d, env=env), 2, "TMPDIR=" + env["TMPDIR"])
        expect(files_in(d) == before, "something was written")
        return "2, one line"


@row(TOOL, "settings", "a relative TMPDIR is taken as it is meant")
def _(d):
    cmd, env, scratch = bench_repo(d)
    env["TMPDIR"] = "scratch"
    r = run(cmd, cwd=d, env=env)
    expect(r.code == 0 and "| step |" in r.out and os.listdir(scratch) == [], "no figures, or the clone was left", r)
    return "0"


BENCH_NEEDS = ("bash", "taskset", "nproc", "git", "mktemp", "rm", "setsid", "date", "awk", "tail", "cat", "sleep",
               "ninja", "true")

for lacking in ("mktemp", "git", "taskset", "cmake", "ninja"):
    @row(TOOL, "dependency fails", f"no {lacking} on the PATH")
    def _(d, lacking=lacking):
        cmd, env, scratch = bench_repo(d)
        fake = os.path.join(d, "fake")
        if lacking == "cmake":
            os.remove(os.path.join(fake, "cmake"))
        env["PATH"] = commands_only(d, BENCH_NEEDS, (lacking,), extra=fake)
        r = run(cmd, cwd=d, env=env)
        one_line(r, 1, "build-bench: ", lacking)
        expect("command not found" not in r.err and os.listdir(scratch) == [], "another's words, or a clone left", r)
        return "1, one line naming it"


@row(TOOL, "dependency fails", "a mktemp that fails")
def _(d):
    cmd, env, scratch = bench_repo(d)
    env["PATH"] = stand_ins(d, {"mktemp": FAILS}) + os.pathsep + env["PATH"]
    one_line(run(cmd, cwd=d, env=env), 1, "build-bench: cannot make a scratch folder", "it failed in its own words")
    return "1, one line"


@row(TOOL, "dependency fails", "a repository with no commit to clone")
def _(d):
    cmd, env, scratch = bench_repo(d)
    shutil.rmtree(os.path.join(d, "repo", ".git"))
    one_line(run(cmd, cwd=d, env=env), 1, "build-bench: cannot read the commit to clone")
    expect(os.listdir(scratch) == [], "a scratch folder was left")
    return "1, one line"


for case in ("full", "read-only"):
    @row(TOOL, "dependency fails", f"a {case} TMPDIR")
    def _(d, case=case):
        from disk_fixture import fill, make_read_only, small_disk
        import unittest
        cmd, env, scratch = bench_repo(d)
        try:
            with small_disk() as disk:
                fill(disk) if case == "full" else make_read_only(disk)
                env["TMPDIR"] = disk
                r = run(cmd, cwd=d, env=env)
                one_line(r, 1, "build-bench: cannot ")
                expect([n for n in os.listdir(disk) if n != "filler"] == [], "a scratch folder was left")
        except unittest.SkipTest as e:
            raise NotHere(str(e)) from None
        return "1, one line"


@row(TOOL, "dependency fails", f"LC_ALL={BAD_LOCALE}, a locale that is not installed")
def _(d):
    cmd, env, scratch = bench_repo(d)
    env["LC_ALL"] = BAD_LOCALE
    r = run(cmd, cwd=d, env=env)
    expect(r.code == 0 and "| step |" in r.out, "no figures", r)
    no_locale_warning(r)
    return "0, no warning"


@row(TOOL, "two runs at once", "two benches, each with a clone of its own")
def _(d):
    cmd, env, scratch = bench_repo(d)
    runs = [subprocess.Popen(cmd, cwd=d, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            for _ in range(2)]
    for p in runs:
        out, err = finish(p)
        expect(p.returncode == 0 and out.startswith("# Build speed") and out.count("| step |") == 1,
               f"a run failed or mixed its figures: {err[-300:]!r}")
    expect(os.listdir(scratch) == [], f"clones were left: {os.listdir(scratch)}")
    return "0, each whole"


@row(TOOL, "name not UTF-8", "a kept clone under a TMPDIR with a byte 0xff, under LC_ALL=C")
def _(d):
    cmd, env, scratch = bench_repo(d)
    tmp = os.path.join(scratch, os.fsdecode(b"t\xff"))
    os.mkdir(tmp)
    env.update(LC_ALL="C", TMPDIR=tmp)
    r = run(cmd + ["--keep"], cwd=d, env=env)
    expect(r.code == 0 and r.err.splitlines()[-1].startswith(f"build-bench: the clone is kept in {scratch}/t\ufffd/"),
           "the kept clone's path was not printed as it is", r)
    return "0, the path as it is"

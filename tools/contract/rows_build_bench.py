"""The contract's rows for tools/build-bench.sh."""
from __future__ import annotations

from .harness import *  # noqa: F401,F403  the rows' kit


# -- tools/build-bench.sh ------------------------------------------------------------------

FAKE_CMAKE = """#!/bin/sh
case "$*" in *--build*) [ -z "$FAKE_HANG" ] || { touch "$BENCH_READY"; exec sleep 300; } ;; esac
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
            stopped(cmd, sig, cwd=d, env=env, ready=lambda: os.path.exists(env["BENCH_READY"]), marker="sleep 300")
            expect(os.listdir(scratch) == [], f"the scratch clone was left: {os.listdir(scratch)}")
            return f"{128 + sig}, step ended, clone removed"
    for cond, why in (("output not a file", "it writes only to standard output"),
                      ("output is an input", "it writes only to standard output"),
                      ("input not a file", "its input is the repository's HEAD, cloned by git"),
                      ("memory", "its steps are cmake and ctest, whose memory is theirs"),
                      ("long name", "it names its own scratch files")):
        not_applicable(tool, cond, why)


bench_rows()

"""The contract's rows for fuzz/run.sh, which runs the fuzz targets."""
from __future__ import annotations

from .harness import *  # noqa: F401,F403  the rows' kit
from .rows_keep_output import BAD_LOCALE, FAILS, commands_only, no_locale_warning, not_utf8, stand_ins


# -- fuzz/run.sh --------------------------------------------------------------------------------
#
# It runs in a copy of its own folder (with a corpus of one seed a target),
# on a BUILD whose fuzz targets are stand-ins that print what libFuzzer
# prints, so that no clang build is needed and nothing is written in the
# repository.

TOOL = "fuzz/run.sh"
FAKE_TARGET = """#!/bin/sh
# Stands in for a libFuzzer target: notes its arguments, its process and its
# child's, writes a file in its scratch folder (TMPDIR), then waits
# FAKE_SLEEP seconds and ends as FAKE_END says.
if [ "${FAKE_END:-}" = no-library ]; then
    echo "${0##*/}: error while loading shared libraries: libpng16.so.16: cannot open shared object file"
    exit 127
fi
echo "INFO: Seed: 1"
echo "tag: ${FAKE_TAG:-}"
for a in "$@"; do echo "arg: $a"; done
touch "$TMPDIR/scratch-file"
sleep "${FAKE_SLEEP:-0}" &
echo "$$ $!" >> "${FAKE_PIDS:-/dev/null}"
wait
case ${FAKE_END:-ok} in
    crash)
        for a in "$@"; do case $a in -artifact_prefix=*) echo boom > "${a#-artifact_prefix=}crash-0a1b2c" ;; esac; done
        echo "==4242==ERROR: AddressSanitizer: heap-buffer-overflow"
        echo "SUMMARY: AddressSanitizer: heap-buffer-overflow"
        exit 1 ;;
esac
echo "#42	DONE   cov: 10 ft: 20 corp: 3/30b"
echo "stat::number_of_executed_units: 42"
"""
TARGETS = ("key_script", "key_script_files", "manifest", "png", "rom_header")
RUN_NEEDS = ("bash", "mktemp", "mkdir", "rm", "sed", "grep", "head", "tail", "find", "sort", "touch", "flock", "setsid",
             "sleep")


class Fuzz(NamedTuple):
    cmd: list      # fuzz/run.sh BUILD
    build: str
    env: dict
    tmp: str       # TMPDIR, for the run's scratch folder


def fuzz_setup(d: str, targets=("png",), build: str = "build-fuzz", **fake) -> Fuzz:
    """A copy of fuzz/run.sh with a corpus, and BUILD with stand-ins for `targets`."""
    repo = os.path.join(d, "repo")
    for folder, name in (("fuzz", "run.sh"), ("fuzz", "png.dict"), ("tools", "std-streams.sh")):
        os.makedirs(os.path.join(repo, folder), exist_ok=True)
        shutil.copy(os.path.join(ROOT, folder, name), os.path.join(repo, folder, name))
    for t in TARGETS:
        os.makedirs(os.path.join(repo, "fuzz", "corpus", t))
        with open(os.path.join(repo, "fuzz", "corpus", t, "seed-1"), "w") as f:
            f.write("seed\n")
    build = os.path.join(d, build)
    os.makedirs(os.path.join(build, "fuzz"))
    for t in targets:
        path = os.path.join(build, "fuzz", "fuzz_" + t)
        with open(path, "w") as f:
            f.write(FAKE_TARGET)
        os.chmod(path, 0o755)
    tmp = os.path.join(d, "tmp")
    os.mkdir(tmp)
    env = dict(os.environ, TMPDIR=tmp, FAKE_PIDS=os.path.join(d, "pids"), **fake)
    return Fuzz([os.path.join(repo, "fuzz", "run.sh"), build], build, env, tmp)


def log_of(f: Fuzz, target: str = "png") -> str:
    with open(os.path.join(f.build, "logs", target + ".log"), errors="replace") as g:
        return g.read()


def target_pids(d: str) -> list:
    try:
        with open(os.path.join(d, "pids")) as f:
            return [int(p) for p in f.read().split()]
    except FileNotFoundError:
        return []


def no_target_ran(d: str, f: Fuzz) -> None:
    expect(target_pids(d) == [], "a target was started")
    expect(os.listdir(f.tmp) == [], f"a scratch folder was left: {os.listdir(f.tmp)}")


def ran_whole(f: Fuzz, r: Run, target: str = "png") -> None:
    expect(r.code == 0 and f"{target}: ok, 42 runs, cov: 10 ft: 20 corp: 3/30b" in r.out, "the run did not end well", r)
    expect(os.listdir(f.tmp) == [], f"the scratch folder was left: {os.listdir(f.tmp)}")


# -- standard streams ---------------------------------------------------------------------------

@row(TOOL, "closed stdin", "a run")
def _(d):
    f = fuzz_setup(d)
    r = run(f.cmd + ["1", "png"], cwd=d, close=(0,), env=f.env)
    ran_whole(f, r)
    return "0"


@row(TOOL, "closed stdout", "its verdict has nowhere to go")
def _(d):
    f = fuzz_setup(d)
    r = run(f.cmd + ["1", "png"], cwd=d, close=(1,), env=f.env)
    one_line(r, 1, "fuzz/run.sh: cannot write standard output: it is closed")
    expect("INFO: Seed: 1" in log_of(f) and os.listdir(f.tmp) == [], "the targets did not run, or left scratch files")
    return "1, says so; the run done"


@row(TOOL, "full stdout", "/dev/full")
def _(d):
    f = fuzz_setup(d)
    with open("/dev/full", "w") as full:
        r = run(f.cmd + ["1", "png"], cwd=d, stdout=full, env=f.env)
    return one_line(r, 1, "fuzz/run.sh: cannot write standard output")


@row(TOOL, "closed stderr", "a target that is not built")
def _(d):
    f = fuzz_setup(d)
    before = files_in(d)
    r = run(f.cmd + ["1", "manifest"], cwd=d, close=(2,), env=f.env)
    expect(r.code == 1 and files_in(d) == before, "it went on, or wrote its error in a file", r)
    return "1, nothing written"


# -- outputs and inputs -------------------------------------------------------------------------

def fifo(path: str) -> None:
    os.mkfifo(path)


for case, make in (("a named pipe", fifo), ("a device", mknod_null), ("a link to /dev/stdout",
                                                                       lambda p: os.symlink("/dev/stdout", p)),
                   ("a folder", os.mkdir), ("a link to nothing", lambda p: os.symlink(p + ".gone", p))):
    @row(TOOL, "output not a file", f"the log is {case}")
    def _(d, make=make):
        f = fuzz_setup(d)
        log = os.path.join(f.build, "logs", "png.log")
        os.makedirs(os.path.dirname(log))
        make(log)
        r = run(f.cmd + ["1", "png"], cwd=d, env=f.env)
        one_line(r, 1, "logs/png.log")
        no_target_ran(d, f)
        expect(not os.path.exists(log) or not os.path.isfile(log) or os.path.islink(log), "the log was made a file")
        return "1, refused before any target"


@row(TOOL, "output is an input", "BUILD/corpus/png is the repository's corpus")
def _(d):
    f = fuzz_setup(d)
    os.makedirs(os.path.join(f.build, "corpus"))
    corpus = os.path.join(d, "repo", "fuzz", "corpus", "png")
    os.symlink(corpus, os.path.join(f.build, "corpus", "png"))
    r = run(f.cmd + ["1", "png"], cwd=d, env=f.env)
    one_line(r, 1, "corpus/png is the repository's corpus")
    no_target_ran(d, f)
    expect(os.listdir(corpus) == ["seed-1"], "the repository's corpus changed")
    return "1, refused"


input_rows(TOOL, (), lambda d, path: [os.path.join(d, "repo", "fuzz", "run.sh"), os.path.join(d, "build-fuzz"), "1", "png"],
           1, where=lambda d: os.path.join(fuzz_setup(d, targets=()).build, "fuzz", "fuzz_png"), what="the target: ")


not_applicable(TOOL, "memory", "it reads only its targets' logs, line by line (sed, grep); each target's memory is "
               "bounded by libFuzzer: -rss_limit_mb=2048, -malloc_limit_mb=256")
not_applicable(TOOL, "display", "it opens no window")


@row(TOOL, "long name", "a BUILD folder named with 255 bytes")
def _(d):
    f = fuzz_setup(d, build=LONG_UTF8)
    ran_whole(f, run(f.cmd + ["1", "png"], cwd=d, env=f.env))
    return "0"


# -- stops --------------------------------------------------------------------------------------

for sig in STOPS:
    @row(TOOL, "stop", signal.Signals(sig).name)
    def _(d, sig=sig):
        f = fuzz_setup(d, targets=("png", "manifest"), FAKE_SLEEP="600")
        stopped(f.cmd + ["60", "png", "manifest"], sig, cwd=d, env=f.env, ready=lambda: len(target_pids(d)) == 4,
                started=lambda: target_pids(d))
        expect(os.listdir(f.tmp) == [], f"the scratch folder was left: {os.listdir(f.tmp)}")
        return f"{128 + sig}, targets ended, scratch removed"


# -- the command line ---------------------------------------------------------------------------

@row(TOOL, "help", "--help")
def _(d):
    f = fuzz_setup(d)
    r = run([f.cmd[0], "--help"], cwd=d, env=f.env)
    expect(r.code == 0 and r.err == "" and r.out.startswith("usage: fuzz/run.sh BUILD SECONDS [TARGET...]\n"),
           "no usage on standard output", r)
    no_target_ran(d, f)
    return "0, usage on stdout"


for args, needle in (([], "usage: fuzz/run.sh BUILD SECONDS"), (["abc"], 'not "abc"'), (["0"], 'not "0"'),
                     ([""], 'not ""'), (["12345678"], 'not "12345678"'), (["\uff11"], "not")):
    @row(TOOL, "missing value", "SECONDS " + (repr(args[0]) if args else "missing"))
    def _(d, args=args, needle=needle):
        f = fuzz_setup(d)
        one_line(run(f.cmd + args, cwd=d, env=f.env), 2, needle)
        no_target_ran(d, f)
        return "2, one line"


@row(TOOL, "option twice", "a target named twice (its log and corpus are one)")
def _(d):
    f = fuzz_setup(d)
    one_line(run(f.cmd + ["1", "png", "png"], cwd=d, env=f.env), 2, "png is named twice")
    no_target_ran(d, f)
    return "2, one line"


for case, args, needle in (("an unknown target", ["1", "nope"], 'no fuzz target "nope"'),
                           ("an unknown option", ["--bogus"], "unknown option --bogus")):
    @row(TOOL, "unknown name", case)
    def _(d, args=args, needle=needle):
        f = fuzz_setup(d)
        one_line(run(f.cmd[:1] + ([f.build] if args[0] != "--bogus" else []) + args, cwd=d, env=f.env), 2, needle)
        no_target_ran(d, f)
        return "2, one line"


# A target that is not built is a file that is not there, not a word the
# tool does not know: status 1, as for any file named that cannot be read.
for case, make_build, needle in (("a target that is not built", lambda f: None, "fuzz_manifest is not built"),
                                 ("a BUILD that does not exist", lambda f: shutil.rmtree(f.build), "no folder")):
    @row(TOOL, "missing file", case)
    def _(d, make_build=make_build, needle=needle):
        f = fuzz_setup(d)
        make_build(f)
        one_line(run(f.cmd + ["1", "png", "manifest"], cwd=d, env=f.env), 1, needle)
        no_target_ran(d, f)
        return "1, one line"


# -- settings -----------------------------------------------------------------------------------

for case, make in (("a file", lambda p: open(p, "w").close()), ("nothing", lambda p: None)):
    @row(TOOL, "settings", f"TMPDIR names {case}")
    def _(d, make=make):
        f = fuzz_setup(d)
        f.env["TMPDIR"] = os.path.join(d, "not-a-folder")
        make(f.env["TMPDIR"])
        one_line(run(f.cmd + ["1", "png"], cwd=d, env=f.env), 2, "TMPDIR=" + f.env["TMPDIR"])
        no_target_ran(d, f)
        return "2, one line"


@row(TOOL, "settings", "make fuzz FUZZ_SECONDS=abc, FUZZ_SECONDS=０, FUZZ_BUILD=, JOBS=x: refused before the build")
def _(d):
    for setting in ("FUZZ_SECONDS=abc", "FUZZ_SECONDS=\uff10", "FUZZ_SECONDS=0", "FUZZ_SECONDS=1 2", "FUZZ_BUILD=",
                    "JOBS=x"):
        # -n: were the settings not checked first, the rule's steps are only printed
        r = run(["make", "-n", "-s", "-C", ROOT, "fuzz", setting], cwd=d)
        one_line(r, 2, setting.split("=")[0])
        expect(r.out == "", "the rule's steps were printed", r)
    r = run(["make", "-n", "-s", "-C", ROOT, "fuzz", "FUZZ_SECONDS=7", "FUZZ_BUILD=b"], cwd=d)
    expect(r.code == 0 and r.out.splitlines()[0] == "tools/install-deps.sh fuzz" and
           r.out.splitlines()[-1] == "fuzz/run.sh b 7", "good settings did not reach fuzz/run.sh", r)
    return "2, one line"


# -- what it uses -------------------------------------------------------------------------------

@row(TOOL, "dependency fails", "a mktemp that fails")
def _(d):
    f = fuzz_setup(d)
    f.env["PATH"] = stand_ins(d, {"mktemp": FAILS})
    one_line(run(f.cmd + ["1", "png"], cwd=d, env=f.env), 1, "fuzz/run.sh: cannot make a scratch folder",
             "it failed in its own words")
    no_target_ran(d, f)
    return "1, one line"


for lacking in ("mktemp", "flock", "setsid", "grep"):
    @row(TOOL, "dependency fails", f"no {lacking} on the PATH")
    def _(d, lacking=lacking):
        f = fuzz_setup(d)
        f.env["PATH"] = commands_only(d, RUN_NEEDS, (lacking,))
        r = run(f.cmd + ["1", "png"], cwd=d, env=f.env)
        one_line(r, 1, "fuzz/run.sh: ", lacking)
        expect("command not found" not in r.err, "another's words", r)
        no_target_ran(d, f)
        return "1, one line naming it"


@row(TOOL, "dependency fails", "a read-only TMPDIR")
def _(d):
    from disk_fixture import make_read_only, small_disk
    import unittest
    f = fuzz_setup(d)
    try:
        with small_disk() as disk:
            make_read_only(disk)
            f.env["TMPDIR"] = disk
            one_line(run(f.cmd + ["1", "png"], cwd=d, env=f.env), 1, "cannot make a scratch folder",
                     "Read-only file system")
    except unittest.SkipTest as e:
        raise NotHere(str(e)) from None
    expect(target_pids(d) == [], "a target was started")
    return "1, one line"


@row(TOOL, "dependency fails", "a target that cannot start (a library missing)")
def _(d):
    f = fuzz_setup(d, FAKE_END="no-library")
    r = run(f.cmd + ["1", "png"], cwd=d, env=f.env)
    expect(r.code == 1 and r.err == "", "it did not fail, or said more than its verdict", r)
    expect("png: FAILED to start (exit status 127): fuzz_png: error while loading shared libraries" in r.out,
           "the verdict does not say the target did not start", r)
    return "1, the verdict says so"


@row(TOOL, "dependency fails", f"LC_ALL={BAD_LOCALE}, a locale that is not installed")
def _(d):
    f = fuzz_setup(d)
    f.env["LC_ALL"] = BAD_LOCALE
    r = run(f.cmd + ["1", "png"], cwd=d, env=f.env)
    ran_whole(f, r)
    no_locale_warning(r)
    return "0, no warning"


@row(TOOL, "dependency fails", "a target that crashes: the verdict, its report and its reproducer")
def _(d):
    f = fuzz_setup(d, targets=("png", "manifest"), FAKE_END="crash")
    os.makedirs(os.path.join(f.build, "artifacts", "png"))
    with open(os.path.join(f.build, "artifacts", "png", "crash-old"), "w") as g:
        g.write("an earlier run's\n")
    os.utime(os.path.join(f.build, "artifacts", "png", "crash-old"), (1, 1))
    r = run(f.cmd + ["1", "png", "manifest"], cwd=d, env=f.env)
    expect(r.code == 1, "a crash did not fail the run", r)
    expect("png: FAILED (status 1)" in r.out and "    SUMMARY: AddressSanitizer: heap-buffer-overflow" in r.out and
           f"    reproducer: {f.build}/artifacts/png/crash-0a1b2c" in r.out and "crash-old" not in r.out,
           "the verdict does not name this run's report and reproducer alone", r)
    return "1, the reproducer named"


# -- two runs at once ---------------------------------------------------------------------------

@row(TOOL, "two runs at once", "a second run into the same BUILD while the first goes on")
def _(d):
    # The first run's target waits until the second run has been refused.
    f = fuzz_setup(d, FAKE_SLEEP="600", FAKE_TAG="first")
    first = subprocess.Popen(f.cmd + ["5", "png"], cwd=d, env=f.env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True)
    try:
        expect(wait_until(lambda: len(target_pids(d)) == 2), "the first run never got under way")
        r = run(f.cmd + ["5", "png"], cwd=d, env=dict(f.env, FAKE_TAG="second"))
        one_line(r, 1, "another run is fuzzing into " + f.build)
    finally:
        for pid in target_pids(d)[1::2]:   # what the targets wait on: they end now
            if alive(pid):
                os.kill(pid, signal.SIGTERM)
        out, err = finish(first)
    expect(first.returncode == 0 and "png: ok" in out, f"the first run failed: {err!r}")
    expect("tag: first" in log_of(f) and "tag: second" not in log_of(f), "the logs were mixed")
    expect(len(target_pids(d)) == 2, "the second run started a target")
    return "1, refused; the first whole"


@row(TOOL, "two runs at once", "the first run killed outright (SIGKILL): a second is refused while a target it "
     "started goes on, and runs once that has ended")
def _(d):
    f = fuzz_setup(d, FAKE_SLEEP="60", FAKE_TAG="first")
    first = subprocess.Popen(f.cmd + ["60", "png"], cwd=d, env=f.env, stdin=subprocess.DEVNULL,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    second = dict(f.env, FAKE_TAG="second", FAKE_SLEEP="0")
    try:
        expect(wait_until(lambda: len(target_pids(d)) == 2), "the first run never got under way")
        first.kill()
        first.wait()
        left = target_pids(d)
        expect(all(alive(pid) for pid in left), "the killed run's target ended with it")
        r = run(f.cmd + ["1", "png"], cwd=d, env=second)
        one_line(r, 1, "another run is fuzzing into " + f.build)
        expect("tag: second" not in log_of(f) and target_pids(d) == left, "the second run started a target")
    finally:
        if first.poll() is None:
            first.kill()
            first.wait()
        for pid in target_pids(d):
            if alive(pid):
                os.kill(pid, signal.SIGKILL)
    expect(wait_until(lambda: not any(alive(pid) for pid in left)), "the killed run's target did not end")
    r = run(f.cmd + ["1", "png"], cwd=d, env=second)
    expect(r.code == 0 and "png: ok, 42 runs" in r.out and "tag: second" in log_of(f),
           "once the target had ended, the second run did not run whole", r)
    return "1, refused while a target goes on; then 0"


# -- names --------------------------------------------------------------------------------------

@row(TOOL, "name not UTF-8", "a BUILD with a byte 0xff, under LC_ALL=C")
def _(d):
    f = fuzz_setup(d, build=not_utf8("build.fuzz"))
    f.env["LC_ALL"] = "C"
    r = run(f.cmd + ["1", "png"], cwd=d, env=f.env)
    ran_whole(f, r)
    expect("logs in " + os.path.join(d, "build\ufffd.fuzz") + "/logs/" in r.out, "the BUILD path was not printed as it is", r)
    one_line(run(f.cmd + ["1", "manifest"], cwd=d, env=f.env), 1, "build\ufffd.fuzz/fuzz/fuzz_manifest")
    return "0; 1, the path as it is"

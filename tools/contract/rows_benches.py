"""The contract's rows for elfshore-bench and elfshore-rom-bench."""
from __future__ import annotations

from .harness import *  # noqa: F401,F403  the rows' kit


# -- the benches --------------------------------------------------------------------

for tool, binary in (("elfshore-bench", BENCH), ("elfshore-rom-bench", ROM_BENCH)):
    stdio_rows(tool, (binary,), lambda d, b=binary: [b, "--help"], lambda d, b=binary: [b, "--bogus"], None)

    @row(tool, "stop", "every stop signal mid-run", binary)
    def _(d, binary=binary):
        for sig in STOPS:
            stopped([binary] + (["--commit", "x"] if binary == ROM_BENCH else []), sig, cwd=d,
                    ready=lambda: time.sleep(1) or True)
        return "by the signal"

    @row(tool, "help", "--help", binary)
    def _(d, binary=binary):
        r = run([binary, "--help"], cwd=d)
        expect(r.code == 0 and "Usage:" in r.out and r.err == "", "--help is not the usage on standard output", r)
        return "0, usage on stdout"

    @row(tool, "unknown name", "a word it does not know (--bogus)", binary)
    def _(d, binary=binary):
        r = run([binary, "--bogus"], cwd=d)
        one_line(r, 2, "--bogus")
        expect(r.out == "", "it printed figures all the same", r)
        return "2, one line"

    not_applicable(tool, "output not a file", "it writes only to standard output")
    not_applicable(tool, "long name", "it writes no file")
    not_applicable(tool, "settings", "it reads no environment setting")
    not_applicable(tool, "dependency fails", "one program: it runs no other command, and what it links (the "
                                             "emulator too) is the loader's to find before it starts")
    not_applicable(tool, "two runs at once", "it writes no file, only standard output (make rom-bench keeps "
                                             "that whole with keep-output.sh)")

not_applicable("elfshore-bench", "missing value", "it takes no option with a value")
not_applicable("elfshore-bench", "option twice", "it takes no option but --help")
not_applicable("elfshore-bench", "output is an input", "it reads no file")
not_applicable("elfshore-bench", "input not a file", "it reads no file")
not_applicable("elfshore-bench", "missing file", "it reads no file")
not_applicable("elfshore-bench", "memory", "it reads no input; what it measures is fixed")
not_applicable("elfshore-bench", "name not UTF-8", "it prints no path")
not_applicable("elfshore-rom-bench", "output is an input", "it writes no file")
not_applicable("elfshore-rom-bench", "name not UTF-8", "the only paths it prints are its own ROMs', fixed when it "
                                                       "is built; it prints their bytes as they are")


@row("elfshore-rom-bench", "missing value", "--commit --help", ROM_BENCH)
def _(d):
    return one_line(run([ROM_BENCH, "--commit", "--help"], cwd=d), 2)


@row("elfshore-rom-bench", "option twice", "--commit a --commit b", ROM_BENCH)
def _(d):
    r = run([ROM_BENCH, "--commit", "a", "--commit", "b"], cwd=d)
    one_line(r, 2, "--commit")
    expect(r.out == "", "it printed figures all the same", r)
    return "2, one line"


# The ROM bench reads the ROMs its build made (their paths are built in).
# A row puts a folder of its own in their place, in a mount namespace of
# the bench's own (root's, or a user namespace's), so that nothing outside
# the row sees the change; where neither can be had the row is skipped.
ROM_DIR = os.path.join(BUILD, "rom")
PROBE = "elfshore-probe.gba"
_mounts_lock = threading.Lock()
_mounts: list = []


def private_mounts() -> list:
    with _mounts_lock:
        if not _mounts:
            _mounts.append(None)
            for prefix in (["unshare", "--mount", "--propagation", "private"],
                           ["unshare", "--user", "--map-root-user", "--mount", "--propagation", "private"]):
                try:
                    if subprocess.run(prefix + ["true"], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL, timeout=HANG).returncode == 0:
                        _mounts[0] = prefix
                        break
                except OSError:
                    pass
        if _mounts[0] is None:
            raise NotHere("putting a folder in place of the build's ROMs needs a mount namespace (unshare)")
        return _mounts[0]


def bench_with_probe(d: str, make=None) -> list:
    """The ROM bench's command, run with a copy of its ROM folder in which
    `make(path)` made the probe ROM (None: it is missing)."""
    roms = os.path.join(d, "rom")
    os.mkdir(roms)
    for name in ("elfshore.gba", "elfshore.elf", "elfshore-probe.elf"):
        shutil.copy(os.path.join(ROM_DIR, name), roms)
    if make:
        make(os.path.join(roms, PROBE))
    return private_mounts() + ["sh", "-c", 'mount --bind "$1" "$2" && exec "$3"', "sh", roms, ROM_DIR, ROM_BENCH]


@row("elfshore-rom-bench", "missing file", "its probe ROM is missing: found before anything is printed", ROM_BENCH)
def _(d):
    r = run(bench_with_probe(d), cwd=d)
    one_line(r, 1, os.path.join(ROM_DIR, PROBE), "No such file or directory")
    expect(r.out == "", "half a report was printed first", r)
    return "1, one line, nothing printed"


for case, make in BAD_INPUTS.items():
    @row("elfshore-rom-bench", "input not a file", f"probe ROM: {case}", ROM_BENCH)
    def _(d, make=make):
        r = run(bench_with_probe(d, make), cwd=d)
        one_line(r, 1, os.path.join(ROM_DIR, PROBE))
        expect(r.out == "", "half a report was printed first", r)
        return "1, one line, nothing printed"


@row("elfshore-rom-bench", "memory", "a probe ROM of 1 GiB", ROM_BENCH)
def _(d):
    r = run(bench_with_probe(d, lambda p: sparse(p, 1 << 30)), cwd=d)
    one_line(r, 1, os.path.join(ROM_DIR, PROBE), "more than 33554432 bytes")
    expect(r.out == "", "half a report was printed first", r)
    return "1, one line, nothing printed"

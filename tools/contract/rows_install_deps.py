"""The contract's rows for tools/install-deps.sh."""
from __future__ import annotations

from .harness import *  # noqa: F401,F403  the rows' kit


# -- tools/install-deps.sh ------------------------------------------------------------------

DEPS = os.path.join(TOOLS, "install-deps.sh")
stdio_rows("install-deps.sh", (), lambda d: [DEPS, "--help"], lambda d: [DEPS, "bogus"], None, full_reason=None)
for cond, why in (("output not a file", "it writes no file"), ("output is an input", "it writes no file"),
                  ("input not a file", "it reads no file"), ("memory", "apt-get's memory is apt-get's"),
                  ("long name", "it writes no file"), ("missing value", "it takes no option with a value"),
                  ("stop", "its one long step is apt-get, which a test cannot run; a stop reaches apt-get")):
    not_applicable("install-deps.sh", cond, why)


# -- the rules of the last round: apt-get, dpkg-query and sudo are stand-ins (a test never installs) ----

from .rows_keep_output import BAD_LOCALE, commands_only, no_locale_warning  # noqa: E402

TOOL = "install-deps.sh"
HELD_LOCK = """#!/bin/sh
echo "apt-get $*" >> "$DEPS_LOG"
echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
exit 100
"""
NO_SUCH_PACKAGE = """#!/bin/sh
echo "apt-get $*" >> "$DEPS_LOG"
case $1 in update) exit 0 ;; esac
echo "E: Unable to locate package libclang-rt-dev" >&2
exit 100
"""
INSTALLS = '#!/bin/sh\necho "apt-get $*" >> "$DEPS_LOG"\necho "W: a warning of apt-get\'s" >&2\n'


def deps_env(d: str, apt_get: str | None, installed: bool = False, lacking=()) -> dict:
    """A system seen by root whose dpkg-query finds nothing (or all) installed, with a stand-in apt-get."""
    fake = os.path.join(d, "fake")
    os.mkdir(fake)
    scripts = {"id": "#!/bin/sh\necho 0\n",
               "dpkg-query": "#!/bin/sh\necho 'install ok installed'\n" if installed else "#!/bin/sh\nexit 1\n"}
    if apt_get is not None:
        scripts["apt-get"] = apt_get
    for name, text in scripts.items():
        if name not in lacking:
            with open(os.path.join(fake, name), "w") as f:
                f.write(text)
            os.chmod(os.path.join(fake, name), 0o755)
    return dict(os.environ, PATH=commands_only(d, ("bash",), extra=fake), DEPS_LOG=os.path.join(d, "apt.log"))


def apt_calls(d: str) -> list:
    path = os.path.join(d, "apt.log")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return f.read().splitlines()


@row(TOOL, "help", "--help")
def _(d):
    r = run([DEPS, "--help"], cwd=d, env=deps_env(d, INSTALLS))
    expect(r.code == 0 and r.err == "" and r.out.startswith("usage: tools/install-deps.sh [host|rom|fuzz|all]"),
           "no usage on standard output", r)
    expect(apt_calls(d) == [], "apt-get was run")
    return "0, usage on stdout"


@row(TOOL, "option twice", "host host (one set of packages at most)")
def _(d):
    one_line(run([DEPS, "host", "host"], cwd=d, env=deps_env(d, INSTALLS)), 2, "one set of packages at most")
    expect(apt_calls(d) == [], "apt-get was run")
    return "2, one line"


not_applicable(TOOL, "missing file", "it names no file: its one word is a set of packages")

for word in ("bogus", "", "Host"):
    @row(TOOL, "unknown name", f"{word!r}")
    def _(d, word=word):
        one_line(run([DEPS, word], cwd=d, env=deps_env(d, INSTALLS)), 2, f'no set of packages named "{word}"')
        expect(apt_calls(d) == [], "apt-get was run")
        return "2, one line"


not_applicable(TOOL, "settings", "it reads no setting of its own; apt-get reads its own configuration")


@row(TOOL, "dependency fails", "apt-get update fails: another apt-get holds the lock")
def _(d):
    r = run([DEPS, "host"], cwd=d, env=deps_env(d, HELD_LOCK))
    one_line(r, 1, "install-deps: apt-get update failed (Could not get lock /var/lib/apt/lists/lock. It is held by "
                   "process 4242 (apt-get)); nothing was installed")
    expect(apt_calls(d) == ["apt-get update -qq"], f"apt-get was run as {apt_calls(d)}")
    return "1, one line"


@row(TOOL, "dependency fails", "apt-get install fails: a package the archive lacks")
def _(d):
    r = run([DEPS, "fuzz"], cwd=d, env=deps_env(d, NO_SUCH_PACKAGE))
    one_line(r, 1, "install-deps: could not install clang libclang-rt-dev", "(Unable to locate package libclang-rt-dev)",
             "make fuzz cannot build")
    return "1, one line"


@row(TOOL, "dependency fails", "an install that succeeds with a warning of apt-get's")
def _(d):
    r = run([DEPS, "rom"], cwd=d, env=deps_env(d, INSTALLS))
    expect(r.code == 0 and r.out.startswith("Installing: gcc-arm-none-eabi"), "it did not install", r)
    expect(apt_calls(d)[-1].startswith("apt-get install -y -qq gcc-arm-none-eabi"), f"apt-get: {apt_calls(d)}")
    expect(r.err.count("W: a warning of apt-get's") == 2, "apt-get's warnings were not passed on", r)
    return "0, apt-get's warnings as they are"


for lacking in ("dpkg-query", "apt-get"):
    @row(TOOL, "dependency fails", f"no {lacking} on the PATH")
    def _(d, lacking=lacking):
        r = run([DEPS, "host"], cwd=d, env=deps_env(d, INSTALLS, lacking=(lacking,)))
        one_line(r, 1, "install-deps: ", lacking)
        expect("command not found" not in r.err and apt_calls(d) == [], "another's words, or apt-get was run", r)
        return "1, one line naming it"


@row(TOOL, "dependency fails", f"LC_ALL={BAD_LOCALE}, a locale that is not installed")
def _(d):
    r = run([DEPS, "all"], cwd=d, env=dict(deps_env(d, INSTALLS, installed=True), LC_ALL=BAD_LOCALE))
    expect(r.code == 0 and r.err == "" and r.out == "", "it did not find everything installed, quietly", r)
    no_locale_warning(r)
    return "0, no warning"


not_applicable(TOOL, "two runs at once", "it writes no file; a second run's apt-get finds the first's lock, "
               "told in one line (dependency fails)")
not_applicable(TOOL, "name not UTF-8", "it prints no path")

#!/usr/bin/env -S -u LC_ALL ELFSHORE_LC_ALL=${LC_ALL} bash
# usage: tools/build-bench.sh [--cpus LIST] [--jobs N] [--keep]
#
# Times what `make test` does on a fresh clone: configure, build and test
# the plain build, then the sanitizer build, each step on its own, and
# prints the figures as Markdown (`make build-bench` keeps them in
# docs/build-speed.md).
#
#   --cpus LIST  run every step under `taskset -c LIST` (default 0,1: the
#                two cores of a small laptop)
#   --jobs N     parallel compile and test jobs (default: as many as CPUs)
#   --keep       keep the scratch clone (its path is printed)
#
# The clone is of the committed HEAD, so uncommitted changes are not timed;
# it is made in a scratch folder under TMPDIR (default /tmp). The Debian
# packages must be installed (tools/install-deps.sh).

case $0 in */*) . "${0%/*}/std-streams.sh" ;; *) . ./std-streams.sh ;; esac || exit 1
set -euo pipefail

cpus=0,1
jobs=
keep=0
given=" "
usage() { echo "build-bench: $1 (see --help)" >&2; exit 2; }
# a value that is missing, or is one of the options (--cpus --jobs 4)
no_value() { case "${1:-}" in ''|--cpus|--jobs|--keep|-h|--help) return 0 ;; esac; return 1; }
# each option once: a second --jobs is a mistake, not a change of mind
once() { case $given in *" $1 "*) usage "$1 is given twice" ;; esac; given="$given$1 "; }
while [ $# -gt 0 ]; do
    case "$1" in
        --cpus) once --cpus; ! no_value "${2:-}" || usage "--cpus needs a list such as 0,1"; cpus=$2; shift 2 ;;
        --jobs) once --jobs; ! no_value "${2:-}" || usage "--jobs needs a number"; jobs=$2; shift 2 ;;
        --keep) once --keep; keep=1; shift ;;
        -h|--help) help_from_header "$0" build-bench ;;
        *) usage "unknown option $1" ;;
    esac
done
# TMPDIR, where the clone is made, is a setting: checked before any work.
tmp_root=${TMPDIR:-/tmp}
if [ ! -d "$tmp_root" ]; then
    echo "build-bench: TMPDIR=$tmp_root is not a folder" >&2
    exit 2
fi
needs_commands build-bench taskset nproc git mktemp rm setsid date awk tail cat sleep cmake ctest ninja
taskset -c "$cpus" true 2>/dev/null || { echo "build-bench: no such CPUs: $cpus" >&2; exit 2; }
case "$jobs" in
    '') jobs=$(taskset -c "$cpus" nproc) ;;
    *[!0-9]*|0*|?????*) echo "build-bench: --jobs takes a number from 1 to 9999, not $jobs" >&2; exit 2 ;;
esac

case $0 in */*) root=${0%/*}/.. ;; *) root=.. ;; esac
root=$(cd "$root" && pwd)
status=0
commit=$(git -C "$root" rev-parse --short HEAD 2>&1) || status=$?
if [ "$status" -ne 0 ]; then
    echo "build-bench: cannot read the commit to clone in $root ($(failure_reason "$status" "$commit"))" >&2
    exit 1
fi
made=$(mktemp -d "$tmp_root/elfshore-build-bench.XXXXXX" 2>&1) || status=$?
if [ "$status" -ne 0 ]; then
    echo "build-bench: cannot make a scratch folder in $tmp_root ($(failure_reason "$status" "$made"))" >&2
    exit 1
fi
scratch=$(cd "$made" && pwd)   # (TMPDIR may be relative: the steps run in the clone)
# The clone goes when the run ends, unless asked to keep it or a step failed
# (its log is then still there to read).
trap '[ "$keep" = 1 ] || rm -rf -- "$scratch" 2>/dev/null || echo "build-bench: cannot remove $scratch" >&2' EXIT

# Each command runs in a session of its own, so that a stopped bench can
# stop the whole of it (cmake, ninja, the compilers, ctest and its tests):
# a stop (SIGINT, SIGTERM, SIGHUP, SIGQUIT) ends the running command's
# process group, then the bench, which removes the clone unless --keep.
running=
run() {   # run LOG COMMAND...: its output into LOG
    local log=$1
    shift
    setsid "$@" >"$log" 2>&1 &
    running=$!
    local status=0
    wait "$running" || status=$?
    running=
    return "$status"
}
stop_running() {
    [ -n "$running" ] || return 0
    kill -TERM -- "-$running" 2>/dev/null || true
    local tries=0
    while kill -0 -- "-$running" 2>/dev/null && [ "$tries" -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    kill -KILL -- "-$running" 2>/dev/null || true
    wait "$running" 2>/dev/null || true
}
stopped() {
    trap '' INT TERM HUP QUIT
    echo "build-bench: stopped by $1" >&2 || true
    stop_running
    exit "$2"
}
trap 'stopped SIGINT 130' INT
trap 'stopped SIGTERM 143' TERM
trap 'stopped SIGHUP 129' HUP
trap 'stopped SIGQUIT 131' QUIT

if ! run "$scratch/clone.log" git clone -q "$root" "$scratch/src"; then
    echo "build-bench: cannot clone $root into $scratch/src ($(failure_reason 1 "$(tail -n 1 "$scratch/clone.log" 2>/dev/null)"))" >&2
    exit 1
fi
cd "$scratch/src"

# Progress on standard error: when it cannot be written (closed), the run
# goes on and fails at the end.
unsaid=0
say() { echo "$1" >&2 || unsaid=1; }

# Each step's wall-clock seconds; its output goes to a log in the scratch
# folder and is shown only when the step fails.
declare -A secs
step() {
    local name=$1; shift
    local log="$scratch/$name.log" start end
    say "build-bench: $name..."
    start=$(date +%s.%N)
    if ! run "$log" taskset -c "$cpus" "$@"; then
        tail -n 40 "$log" >&2
        echo "build-bench: $name failed (log: $log)" >&2
        keep=1
        exit 1
    fi
    end=$(date +%s.%N)
    secs[$name]=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
}

# The machine and how busy it was: the figures hold for that machine and
# load; a busier or smaller one takes longer.
load_of() { local one rest; read -r one rest </proc/loadavg 2>/dev/null && echo "$one" || echo unknown; }
cpu_model=$(sed -n 's/^model name[[:space:]]*:[[:space:]]*//p' /proc/cpuinfo 2>/dev/null | head -n 1)
load_before=$(load_of)

step host-configure cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
step host-build cmake --build build -j "$jobs"
step host-test ctest --test-dir build -j "$jobs"
step sanitize-configure cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DELFSHORE_SANITIZE=ON
step sanitize-build cmake --build build-sanitize -j "$jobs"
step sanitize-test ctest --test-dir build-sanitize -j "$jobs"

load_after=$(load_of)
total=0
for s in "${secs[@]}"; do total=$(awk -v a="$total" -v b="$s" 'BEGIN { print a + b }'); done
fmt() { awk -v s="$1" 'BEGIN { printf "%.0f", s }'; }
cat <<EOF 2>/dev/null || std_streams_lost build-bench
# Build speed

Measured by \`make build-bench\` (tools/build-bench.sh, which also rewrites
this file) on $(date +%Y-%m-%d) at commit $commit: a fresh clone configured,
built and tested as \`make test\` does, on CPUs $cpus with $jobs jobs, of a
machine with $(nproc --all 2>/dev/null || echo "an unknown number of") CPUs (${cpu_model:-model unknown}); the load
average (over a minute, the whole machine) was $load_before when it began
and $load_after when it ended. A busier or slower machine takes longer.

| step | seconds |
|---|---:|
| plain build: configure | $(fmt "${secs[host-configure]}") |
| plain build: compile and link (with the ROM) | $(fmt "${secs[host-build]}") |
| plain build: tests | $(fmt "${secs[host-test]}") |
| sanitizer build: configure | $(fmt "${secs[sanitize-configure]}") |
| sanitizer build: compile and link | $(fmt "${secs[sanitize-build]}") |
| sanitizer build: tests | $(fmt "${secs[sanitize-test]}") |
| **all of \`make test\`** | **$(fmt "$total")** |
EOF
if [ "$keep" = 1 ]; then
    say "build-bench: the clone is kept in $scratch"
fi
[ "$unsaid" = 0 ] || exit 1

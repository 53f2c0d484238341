#!/usr/bin/env -S -u LC_ALL ELFSHORE_LC_ALL=${LC_ALL} bash
# usage: fuzz/run.sh BUILD SECONDS [TARGET...]
#
# Runs the fuzz targets of a fuzz build (BUILD/fuzz/fuzz_TARGET), all at
# once, each for SECONDS (a whole number from 1 to 9999999); `make fuzz`
# runs it. The targets: key_script, key_script_files, manifest, png and
# rom_header (default: all), each named once.
#
# Each target starts from its corpus in fuzz/corpus/TARGET and keeps what
# it finds new in BUILD/corpus/TARGET, never in the repository; its log is
# BUILD/logs/TARGET.log. A crash, a timeout (10 s), a leak, a sanitizer
# report, 2 GiB of memory or a single allocation of more than 256 MiB (the
# largest PNG read takes 128 MiB) fails the run; its reproducer is saved in
# BUILD/artifacts/TARGET/ and named here, to be kept in the corpus folder
# (fuzz/README.md).
#
# The targets' scratch files live in a folder of this run under TMPDIR
# (default /dev/shm, else /tmp), removed when it ends. A stop (SIGINT,
# SIGTERM, SIGHUP, SIGQUIT) stops the targets too. One run at a time fuzzes
# into a BUILD: a second one is refused while the first, or any target it
# started, goes on. (A run killed outright, by SIGKILL, can stop nothing:
# its targets go on to the end of their time, and its scratch folder
# stays.)

case $0 in */*) here=${0%/*} ;; *) here=. ;; esac
. "$here/../tools/std-streams.sh" || exit 1
set -uo pipefail

tool=fuzz/run.sh
all_targets=(key_script key_script_files manifest png rom_header)
# The longest input each target is given: a header and logo need a few
# hundred bytes; a manifest or a PNG of 64 KiB is far larger than any
# real one, and key scripts reach their limits through their padding.
declare -A max_len=([key_script]=65536 [key_script_files]=4096 [manifest]=65536 [png]=65536 [rom_header]=4096)

# -- the command line and the settings, before any work --------------------------------------
refuse() { echo "$tool: $1" >&2; exit 2; }
[ "${1-}" != --help ] || help_from_header "$0" "$tool"
case ${1-} in -?*) refuse "unknown option $1 (a BUILD folder named $1 is given as ./$1)" ;; esac
[ $# -ge 2 ] || refuse "usage: fuzz/run.sh BUILD SECONDS [TARGET...]"
build=$1 seconds=$2
shift 2
[ -n "$build" ] || refuse "BUILD is empty; make fuzz builds into build-fuzz"
[[ $seconds =~ ^[1-9][0-9]{0,6}$ ]] || refuse "SECONDS must be a whole number from 1 to 9999999, not \"$seconds\""
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all_targets[@]}")
named=" "
for t in "${targets[@]}"; do
    [ -n "${max_len[$t]:-}" ] || refuse "no fuzz target \"$t\" (${all_targets[*]})"
    case $named in *" $t "*) refuse "the target $t is named twice (its log and corpus are one)" ;; esac
    named="$named$t "
done
if [ -n "${TMPDIR:-}" ] && [ ! -d "$TMPDIR" ]; then
    refuse "TMPDIR=$TMPDIR is not a folder"
fi
needs_commands "$tool" mktemp mkdir rm sed grep head tail find sort touch flock setsid sleep
here=$(cd "$here" && pwd)

# -- what it reads and writes ---------------------------------------------------------------
fail() { echo "$tool: $1" >&2; exit 1; }
if [ ! -e "$build" ]; then
    fail "there is no folder $build (make fuzz builds into build-fuzz)"
elif [ ! -d "$build" ]; then
    fail "$build is no folder"
fi
for t in "${targets[@]}"; do
    exe=$build/fuzz/fuzz_$t
    if [ -f "$exe" ] && [ -x "$exe" ]; then
        continue
    elif [ -d "$exe" ]; then
        fail "$exe is a folder, not a fuzz target"
    elif [ -e "$exe" ] && [ ! -f "$exe" ]; then
        fail "$exe is no program file (a device, a pipe or a socket)"
    elif [ -f "$exe" ]; then
        fail "$exe cannot be run"
    elif [ -L "$exe" ]; then
        fail "$exe is a symbolic link that leads to no file"
    else
        fail "$exe is not built (make fuzz builds it)"
    fi
done

# One run at a time into a BUILD: two would write one log and one corpus,
# and each would take the other's reproducers for its own. The lock is
# held on descriptor 9, which every process the run starts inherits: it
# lasts until the last of them has ended, so that targets left running by
# a run that was killed outright still keep a second run out.
{ exec 9<"$build"; } 2>/dev/null || fail "cannot open $build"
flock -n 9 2>/dev/null ||
    fail "another run is fuzzing into $build (or the targets of one that was killed go on); wait for it to end, or give another BUILD"

made_folder() {
    local said
    said=$(mkdir -p -- "$1" 2>&1) || fail "cannot make the folder $1 ($(failure_reason $? "$said"))"
}
made_folder "$build/logs"
for t in "${targets[@]}"; do
    log=$build/logs/$t.log
    if descriptor_link "$log"; then
        fail "$log names a descriptor a process holds open, not a log file"
    elif [ -e "$log" ] && [ ! -f "$log" ]; then
        fail "$log is no regular file; the target's log cannot be written there"
    elif [ -L "$log" ] && [ ! -e "$log" ]; then
        fail "$log is a symbolic link that leads to no file"
    fi
    for out in "$build/corpus/$t" "$build/artifacts/$t"; do
        if [ -e "$out" ] && [ "$out" -ef "$here/corpus/$t" ]; then
            fail "$out is the repository's corpus fuzz/corpus/$t; what a run finds is kept out of the repository"
        fi
        made_folder "$out"
    done
done

# -- the run ---------------------------------------------------------------------------------
scratch=
pids=()
trap '[ -z "$scratch" ] || rm -rf -- "$scratch" 2>/dev/null || echo "$tool: cannot remove $scratch" >&2' EXIT
# A stop ends every target's session (each runs in one of its own, so that
# whatever a target starts, a symbolizer, ends with it), then the run.
stop() {
    trap '' INT TERM HUP QUIT
    local pid tries=0
    for pid in "${pids[@]}"; do kill -TERM -- "-$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do
        while kill -0 -- "-$pid" 2>/dev/null && [ "$tries" -lt 50 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        kill -KILL -- "-$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    echo "$tool: stopped by $1" >&2 || true
    exit "$2"
}
trap 'stop SIGINT 130' INT
trap 'stop SIGTERM 143' TERM
trap 'stop SIGHUP 129' HUP
trap 'stop SIGQUIT 131' QUIT

status=0
if [ -n "${TMPDIR:-}" ]; then
    made=$(mktemp -d "$TMPDIR/elfshore-fuzz-run.XXXXXX" 2>&1) || status=$?
else
    made=$(mktemp -d /dev/shm/elfshore-fuzz-run.XXXXXX 2>/dev/null) ||
        made=$(mktemp -d /tmp/elfshore-fuzz-run.XXXXXX 2>&1) || status=$?
fi
[ "$status" -eq 0 ] || fail "cannot make a scratch folder in ${TMPDIR:-/tmp} ($(failure_reason "$status" "$made"))"
scratch=$made
said=$(touch -- "$scratch/.start" 2>&1) || fail "cannot write in the scratch folder $scratch ($(failure_reason $? "$said"))"
for t in "${targets[@]}"; do
    said=$(mkdir -- "$scratch/$t" 2>&1) || fail "cannot write in the scratch folder $scratch ($(failure_reason $? "$said"))"
done

# What it prints goes to standard output; when that cannot be written, the
# run goes on and fails at its end.
unsaid=0
say() { printf '%s\n' "$1" 2>/dev/null || unsaid=1; }

for t in "${targets[@]}"; do
    dict=()
    [ -f "$here/$t.dict" ] && dict=(-dict="$here/$t.dict")
    TMPDIR="$scratch/$t" setsid "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len="${max_len[$t]}" \
        -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" \
        "${dict[@]}" "$build/corpus/$t" "$here/corpus/$t" </dev/null >"$build/logs/$t.log" 2>&1 &
    pids+=($!)
done
say "Fuzzing ${targets[*]} for $seconds s each; logs in $build/logs/"

failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    status=0
    wait "${pids[$i]}" || status=$?
    log=$build/logs/$t.log
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" 2>/dev/null)
    last=$(grep -E '^#[0-9]+[[:space:]]+(DONE|NEW|REDUCE|pulse|INITED)' "$log" 2>/dev/null | tail -n 1)
    cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9a-zA-Z]+' <<<"$last")
    if [ "$status" -eq 0 ]; then
        say "$t: ok, ${runs:-?} runs, $cov"
        continue
    fi
    failed=1
    if ! grep -q '^INFO: Seed: ' "$log" 2>/dev/null; then
        say "$t: FAILED to start (exit status $status): $(tail -n 1 "$log" 2>/dev/null)"
        continue
    fi
    say "$t: FAILED (status $status), ${runs:-?} runs, $cov; the report, from $log:"
    while IFS= read -r line; do
        say "    $line"
    done < <(grep -E '^(==[0-9]+==|SUMMARY|.*runtime error|fuzz_[a-z_]+: |ERROR: libFuzzer)' "$log" 2>/dev/null | head -n 20)
    # (Only this run's: an earlier run's reproducers stay where they are.)
    while IFS= read -r artifact; do
        say "    reproducer: $artifact"
        say "    it belongs in fuzz/corpus/$t/ under a name that says what it caught (fuzz/README.md)"
    done < <(find "$build/artifacts/$t" -type f -newer "$scratch/.start" 2>/dev/null | sort)
done
[ "$unsaid" = 0 ] || std_streams_lost "$tool"
exit "$failed"

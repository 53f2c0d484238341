#!/usr/bin/env bash
# Runs the fuzz targets of a fuzz build, all at once, each for SECONDS.
# Usage: fuzz/run.sh BUILD SECONDS [TARGET...]   (make fuzz runs it)
#
# Each target starts from its corpus in fuzz/corpus/TARGET and keeps what
# it finds new in BUILD/corpus/TARGET, never in the repository. A crash, a
# timeout (10 s), a leak, a sanitizer report, 2 GiB of memory or a single
# allocation of more than 256 MiB (the largest PNG read takes 128 MiB)
# fails the run; its reproducer is saved in BUILD/artifacts/TARGET/ and
# named here, to be kept in the corpus folder (fuzz/README.md). The
# targets' scratch files live in a folder of this run, removed when it
# ends.
set -uo pipefail

usage="usage: $0 BUILD SECONDS [TARGET...]"
[ $# -ge 2 ] || { echo "$usage" >&2; exit 2; }
build=$1 seconds=$2
shift 2
[[ $seconds =~ ^[1-9][0-9]{0,6}$ ]] || { echo "$0: SECONDS must be a whole number from 1 to 9999999, not \"$seconds\"" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(key_script key_script_files manifest png rom_header)

# The longest input each target is given: a header and logo need a few
# hundred bytes; a manifest or a PNG of 64 KiB is far larger than any
# real one, and key scripts reach their limits through their padding.
declare -A max_len=([key_script]=65536 [key_script_files]=4096 [manifest]=65536 [png]=65536 [rom_header]=4096)

for t in "${targets[@]}"; do
    [ -n "${max_len[$t]:-}" ] || { echo "$0: no fuzz target \"$t\" (${!max_len[*]})" >&2; exit 2; }
    [ -x "$build/fuzz/fuzz_$t" ] || { echo "$0: $build/fuzz/fuzz_$t is not built (make fuzz builds it)" >&2; exit 1; }
done

scratch=$(mktemp -d "${TMPDIR:-/dev/shm}/elfshore-fuzz-run.XXXXXX" 2>/dev/null || mktemp -d) ||
    { echo "$0: cannot make a scratch folder" >&2; exit 1; }
pids=()
stop() {
    trap '' INT TERM HUP QUIT
    for pid in "${pids[@]}"; do kill -TERM "$pid" 2>/dev/null; done
    wait
    rm -rf "$scratch"
    exit $((128 + $1))
}
trap 'stop 2' INT
trap 'stop 15' TERM
trap 'stop 1' HUP
trap 'stop 3' QUIT

mkdir -p "$build/logs"
for t in "${targets[@]}"; do
    mkdir -p "$build/corpus/$t" "$build/artifacts/$t" "$scratch/$t"
    dict=()
    [ -f "$here/$t.dict" ] && dict=(-dict="$here/$t.dict")
    TMPDIR="$scratch/$t" "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len="${max_len[$t]}" \
        -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=256 -print_final_stats=1 -artifact_prefix="$build/artifacts/$t/" "${dict[@]}" \
        "$build/corpus/$t" "$here/corpus/$t" >"$build/logs/$t.log" 2>&1 &
    pids+=($!)
done
echo "Fuzzing ${targets[*]} for $seconds s each; logs in $build/logs/"

failed=0
for i in "${!targets[@]}"; do
    t=${targets[$i]}
    wait "${pids[$i]}"
    status=$?
    log=$build/logs/$t.log
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    last=$(grep -E '^#[0-9]+[[:space:]]+(DONE|NEW|REDUCE|pulse|INITED)' "$log" | tail -n 1)
    cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+/[0-9a-zA-Z]+' <<<"$last")
    if [ "$status" -eq 0 ]; then
        echo "$t: ok, ${runs:-?} runs, $cov"
        continue
    fi
    failed=1
    echo "$t: FAILED (status $status), ${runs:-?} runs, $cov; the report, from $log:"
    grep -E '^(==[0-9]+==|SUMMARY|.*runtime error|fuzz_[a-z_]+: |ERROR: libFuzzer)' "$log" | head -n 20 | sed 's/^/    /'
    # (Only this run's: an earlier run's reproducers stay where they are.)
    for artifact in $(find "$build/artifacts/$t" -type f -newer "$scratch" | sort); do
        echo "    reproducer: $artifact"
        echo "    it belongs in fuzz/corpus/$t/ under a name that says what it caught (fuzz/README.md)"
    done
done
rm -rf "$scratch"
exit "$failed"

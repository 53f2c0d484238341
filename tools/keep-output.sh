#!/usr/bin/env bash
# Runs a command whose standard output is kept in a file of the repository
# (`make rom-bench` keeps docs/console-speed.md, `make build-bench`
# docs/build-speed.md), so that a failed run never leaves that file empty or
# cut short: the output goes into a new file beside it, which takes the
# kept file's place by a rename only once the command succeeded and the new
# file is written in full. A kept file that is a symbolic link has the file
# it names replaced, and the link stays.
#
#   tools/keep-output.sh FILE COMMAND [ARG...]
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: tools/keep-output.sh FILE COMMAND [ARG...]" >&2
    exit 2
fi
file=$1
shift
if ! target=$(readlink -f -- "$file") || [ ! -d "$(dirname -- "$target")" ]; then
    echo "keep-output: $file: its folder does not exist" >&2
    exit 1
fi
if [ -d "$target" ]; then
    echo "keep-output: $file is a folder" >&2
    exit 1
fi

tmp=$(mktemp "$(dirname -- "$target")/.$(basename -- "$target").XXXXXX")
trap 'rm -f -- "$tmp"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
if [ -e "$target" ]; then
    chmod --reference="$target" -- "$tmp"
else
    chmod "$(printf '%o' $((0666 & ~0$(umask))))" -- "$tmp"
fi

status=0
"$@" >"$tmp" || status=$?
if [ "$status" -ne 0 ]; then
    echo "keep-output: $1 failed (exit status $status); $file is left as it was" >&2
    exit "$status"
fi
if ! sync -- "$tmp"; then
    echo "keep-output: cannot write $file; it is left as it was" >&2
    exit 1
fi
mv -fT -- "$tmp" "$target"

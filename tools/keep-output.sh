#!/usr/bin/env -S -u LC_ALL ELFSHORE_LC_ALL=${LC_ALL} bash
# usage: tools/keep-output.sh FILE COMMAND [ARG...]
#
# Runs COMMAND and keeps what it prints in FILE (`make rom-bench` keeps
# docs/console-speed.md, `make build-bench` docs/build-speed.md), so that a
# failed run never leaves FILE empty or cut short: the output goes into a
# new file beside FILE, which takes FILE's place by a rename only once the
# command succeeded and the new file is written in full. A FILE that is a
# symbolic link has the file it names replaced, and the link stays.
#
# FILE is a regular file or a name not taken yet (one that starts with a
# dash is given as ./-NAME): a device, a named pipe, a socket or a
# descriptor link (/dev/stdout, /dev/fd/N, a link to one) is refused before
# the command runs, as a rename would replace it. A stop (SIGINT, SIGTERM,
# SIGHUP, SIGQUIT) stops the command with all its processes and leaves FILE
# as it was; the exit status is 128 + the signal. A command that fails
# leaves FILE as it was, and its exit status is the run's.

case $0 in */*) . "${0%/*}/std-streams.sh" ;; *) . ./std-streams.sh ;; esac || exit 1
set -euo pipefail

case ${1-} in
    --help) help_from_header "$0" keep-output ;;
    -?*) echo "keep-output: unknown option $1 (a file named $1 is given as ./$1)" >&2; exit 2 ;;
esac
if [ $# -lt 2 ]; then
    echo "usage: tools/keep-output.sh FILE COMMAND [ARG...]" >&2
    exit 2
fi
file=$1
shift
needs_commands keep-output dirname basename readlink mktemp chmod setsid sync mv rm sleep

# fail WHAT STATUS OUTPUT: a command of ours failed at WHAT; FILE stays.
fail() {
    echo "keep-output: $1 ($(failure_reason "$2" "$3")); $file is left as it was" >&2
    exit 1
}

# NAME's first N bytes at most, never the start of a character without its end.
cut_bytes() {
    local LC_ALL=C
    local name=$1 n=$2
    if [ "${#name}" -le "$n" ]; then
        printf '%s' "$name"
        return
    fi
    while [ "$n" -gt 1 ] && [[ ${name:n:1} == [$'\x80'-$'\xbf'] ]]; do
        n=$((n - 1))
    done
    printf '%s' "${name:0:n}"
}

if descriptor_link "$file"; then
    echo "keep-output: $file names a descriptor a process holds open, not a regular file; it is not replaced" >&2
    exit 1
fi
if [ ! -d "$(dirname -- "$file")" ]; then
    echo "keep-output: $file: its folder does not exist" >&2
    exit 1
fi
status=0
target=$(readlink -f -- "$file" 2>&1) || status=$?
if [ "$status" -ne 0 ] && [ -L "$file" ]; then
    echo "keep-output: $file is a symbolic link that leads nowhere a file can be (a loop, or a folder that does not exist)" >&2
    exit 1
elif [ "$status" -ne 0 ]; then
    fail "cannot tell where $file leads: readlink failed" "$status" "$target"
fi
if [ ! -d "$(dirname -- "$target")" ]; then
    echo "keep-output: $file leads to $target, whose folder does not exist" >&2
    exit 1
fi
if [ -d "$target" ]; then
    echo "keep-output: $file is a folder" >&2
    exit 1
fi
kind=
if [ -c "$target" ] || [ -b "$target" ]; then kind="a device"
elif [ -p "$target" ]; then kind="a named pipe"
elif [ -S "$target" ]; then kind="a socket"
elif [ -e "$target" ] && [ ! -f "$target" ]; then kind="no regular file"
fi
if [ -n "$kind" ]; then
    echo "keep-output: $file is $kind, not a regular file; it is not replaced" >&2
    exit 1
fi

folder=$(dirname -- "$target")
name_max=$(getconf NAME_MAX "$folder" 2>/dev/null) || name_max=255
# ".NAME.XXXXXX", NAME cut by bytes so that the name fits where FILE's does
short=$(cut_bytes "$(basename -- "$target")" $((name_max - 8)) 2>/dev/null)

# The command, looked for as setsid will look for it.
if ! type -P -- "$1" >/dev/null 2>&1; then
    echo "keep-output: cannot run $1: there is no such program; $file is left as it was" >&2
    exit 1
fi

tmp=
launched=0
trap '[ -z "$tmp" ] || rm -f -- "$tmp" 2>/dev/null || echo "keep-output: cannot remove $tmp" >&2' EXIT
# A stop ends the command's whole session (it runs in one of its own, so
# that a stop reaches everything it started), then the run.
stopped() {
    trap '' INT TERM HUP QUIT
    local pid=
    [ "$launched" = 0 ] || pid=${!:-}
    if [ -n "$pid" ]; then
        kill -TERM -- "-$pid" 2>/dev/null || true
        local tries=0
        while kill -0 -- "-$pid" 2>/dev/null && [ "$tries" -lt 50 ]; do
            sleep 0.1
            tries=$((tries + 1))
        done
        kill -KILL -- "-$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    echo "keep-output: stopped by $1; $file is left as it was" >&2 || true
    exit "$2"
}
trap 'stopped SIGINT 130' INT
trap 'stopped SIGTERM 143' TERM
trap 'stopped SIGHUP 129' HUP
trap 'stopped SIGQUIT 131' QUIT

status=0
made=$(mktemp "$folder/.$short.XXXXXX" 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "cannot make a new file in $folder" "$status" "$made"
tmp=$made
if [ -e "$target" ]; then
    said=$(chmod --reference="$target" -- "$tmp" 2>&1) || fail "cannot give the new file $file's permissions" $? "$said"
else
    said=$(chmod "$(printf '%o' $((0666 & ~0$(umask))))" -- "$tmp" 2>&1) ||
        fail "cannot give the new file the permissions of the umask" $? "$said"
fi

status=0
exec 3<&0   # the command's input (an asynchronous command's would be /dev/null)
launched=1
setsid "$@" <&3 3<&- >"$tmp" &
wait "$!" || status=$?
launched=0
exec 3<&-
if [ "$status" -ne 0 ]; then
    echo "keep-output: $1 failed (exit status $status); $file is left as it was" >&2
    exit "$status"
fi
said=$(sync -- "$tmp" 2>&1) || fail "cannot write $file" $? "$said"
said=$(mv -fT -- "$tmp" "$target" 2>&1) || fail "cannot put the new $file in place" $? "$said"
tmp=

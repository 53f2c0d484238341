# Sourced first thing by the shell tools (POSIX sh: play.sh sources it too):
# their standard streams, their LC_ALL, and the words they tell a failure
# in (needs_commands, failure_reason, help_from_header, below).
#
# A standard descriptor that is closed when the tool starts, or open the
# wrong way (bash leaves a closed descriptor 2 open on the script itself,
# for reading), is opened on a stand-in before anything else runs:
# /dev/null for input, /dev/full for the outputs. So no file the tool or a
# command it runs opens takes the number 0, 1 or 2, and whatever is printed
# on a closed output fails, as on a full disk, rather than landing in a
# file. std_streams_lost TOOL says so in one line and exits with status 1.

# std_streams_usable FD r|w: whether descriptor FD is open, for reading (r)
# or for writing (w).
std_streams_usable() {
    if [ "$1" = 2 ]; then
        true 3>&2 || return 1   # a closed descriptor 2 takes the message
    else
        true 2>/dev/null 3>&"$1" || return 1
    fi
    # (descriptor 0 is not looked at here: the redirection below takes it)
    [ "$2" = w ] && [ -r "/proc/$$/fdinfo/$1" ] || return 0
    std_streams_flags=
    while read -r std_streams_key std_streams_value; do
        [ "$std_streams_key" != flags: ] || std_streams_flags=$std_streams_value
    done <"/proc/$$/fdinfo/$1"
    case $std_streams_flags in
        *[04]) return 1 ;;   # open for reading only
    esac
    return 0
}

std_streams_closed=
if ! std_streams_usable 0 r; then
    exec </dev/null
    std_streams_closed="$std_streams_closed 0"
fi
for std_streams_fd in 1 2; do
    if ! std_streams_usable "$std_streams_fd" w; then
        if [ -w /dev/full ]; then std_streams_stand_in=/dev/full; else std_streams_stand_in=/dev/null; fi
        case $std_streams_fd in
            1) exec >"$std_streams_stand_in" ;;
            2) exec 2>"$std_streams_stand_in" ;;
        esac
        std_streams_closed="$std_streams_closed $std_streams_fd"
    fi
done

# std_streams_lost TOOL: standard output could not be written (it failed,
# or was closed when the tool started): one line on standard error, exit 1.
std_streams_lost() {
    case "$std_streams_closed " in
        *" 1 "*) echo "$1: cannot write standard output: it is closed" >&2 ;;
        *) echo "$1: cannot write standard output" >&2 ;;
    esac
    exit 1
}

# The bash tools start as `env -S -u LC_ALL ELFSHORE_LC_ALL=${LC_ALL} bash`
# (their first line): bash warns at its start when LC_ALL names a locale
# that is not installed, and a tool tells its own failures only. LC_ALL is
# put back here, quietly, for the commands the tool runs; bash itself then
# works in the C locale, as every other program does under such a LC_ALL.
# (A function that makes LC_ALL local sets it back when it returns: call
# it with standard error on /dev/null.)
if [ -n "${ELFSHORE_LC_ALL+set}" ]; then
    if [ -n "$ELFSHORE_LC_ALL" ]; then
        { LC_ALL=$ELFSHORE_LC_ALL; } 2>/dev/null
        export LC_ALL
    fi
    unset ELFSHORE_LC_ALL
fi

# needs_commands TOOL COMMAND...: every COMMAND is one the PATH finds, or one
# line names the first that is not and the tool ends with status 1, before
# it has done anything (never a "command not found" halfway through a run).
needs_commands() {
    needs_commands_tool=$1
    shift
    for needs_commands_name in "$@"; do
        if ! command -v "$needs_commands_name" >/dev/null 2>&1; then
            echo "$needs_commands_tool: cannot run $needs_commands_name: there is no such command on the PATH" >&2
            exit 1
        fi
    done
}

# failure_reason STATUS OUTPUT: why a command the tool ran failed, in the
# system's words: the end of the last line it printed ("mktemp: failed to
# create file via template '...': Read-only file system" gives "Read-only
# file system"), or its exit status when it printed nothing.
failure_reason() {
    failure_reason_text=${2%"${2##*[! 	
]}"}   # (trailing blanks and newlines off)
    failure_reason_text=${failure_reason_text##*"
"}
    failure_reason_text=${failure_reason_text##*: }
    if [ -n "$failure_reason_text" ]; then
        printf '%s' "$failure_reason_text"
    else
        printf 'exit status %s' "$1"
    fi
}

# help_from_header SCRIPT TOOL: the script's first block of comments (after
# its #! line) on standard output, as its --help, and exit with status 0;
# or, when standard output cannot be written, status 1 (std_streams_lost).
help_from_header() {
    help_from_header_n=0
    help_from_header_lost=0
    while IFS= read -r help_from_header_line || [ -n "$help_from_header_line" ]; do
        help_from_header_n=$((help_from_header_n + 1))
        [ "$help_from_header_n" -gt 1 ] || continue
        case $help_from_header_line in
            '#'*) help_from_header_line=${help_from_header_line#\#} ;;
            *) break ;;
        esac
        printf '%s\n' "${help_from_header_line# }" 2>/dev/null || help_from_header_lost=1
    done <"$1"
    [ "$help_from_header_lost" = 0 ] || std_streams_lost "$2"
    exit 0
}

# descriptor_link PATH: whether PATH, or a symbolic link it leads through,
# is a link of /proc (/dev/stdout -> /proc/self/fd/1): it names what a
# process holds open.
descriptor_link() {
    local p="$1" dir next hops=0
    case $p in /*) ;; *) p=$PWD/$p ;; esac
    while [ "$hops" -lt 40 ]; do
        dir=$(cd -P -- "${p%/*}/" 2>/dev/null && pwd) || return 1
        [ -L "$p" ] || return 1
        case $dir/ in /proc/*) return 0 ;; esac
        next=$(readlink -- "$p") || return 1
        case $next in /*) ;; *) next=$dir/$next ;; esac
        p=$next
        hops=$((hops + 1))
    done
    return 1
}

# Sourced first thing by the shell tools (POSIX sh: play.sh sources it too).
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

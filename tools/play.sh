#!/bin/sh
# usage: tools/play.sh ROM
#
# Opens ROM in mGBA's SDL front end; `make play` runs it after the build.
# A ROM named --help is given as ./--help.
#
# Settings (the environment):
#   MGBA             the emulator: a path, or a command on the PATH
#                    (default: mgba on the PATH, else /usr/games/mgba)
#   DISPLAY          the X display for its window: HOST:N or :N, N a number
#   WAYLAND_DISPLAY  or the Wayland one
# The display must answer before mGBA starts.

# The game has no sound, and mGBA's SDL front end waits on an audio device
# before it runs a ROM: on a machine without one it would show a black
# window for ever. SDL's dummy audio driver never waits.
#
# With a DISPLAY or WAYLAND_DISPLAY that is set but that nothing listens on
# (a forwarded X display whose connection is gone) mGBA would open no window
# and never return. ROM reaches mGBA as a file name, never as an option
# (./--version).
case $0 in */*) . "${0%/*}/std-streams.sh" ;; *) . ./std-streams.sh ;; esac || exit 1
set -eu
if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "usage: tools/play.sh ROM" >&2
    exit 2
fi
[ "$1" != --help ] || help_from_header "$0" "make play"
rom=$1

# The settings, before anything else. An X display is [HOST]:N[.SCREEN],
# N and SCREEN in ASCII digits (":１" is no display); HOST is a name, an
# address, unix or nothing.
if [ -n "${DISPLAY:-}" ]; then
    well_formed=yes
    case $DISPLAY in *:*) ;; *) well_formed= ;; esac
    case ${DISPLAY##*:} in ''|.*|*.|*.*.*|*[!0123456789.]*) well_formed= ;; esac
    case ${DISPLAY%:*} in *[!]ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._:/%[-]*) well_formed= ;; esac
    if [ -z "$well_formed" ]; then
        echo "make play: DISPLAY=$DISPLAY is no display name (HOST:N or :N, N a number in ASCII digits)" >&2
        exit 2
    fi
fi
mgba=${MGBA:-}
case $mgba in
    -*)
        echo "make play: MGBA=$mgba is an option, not the emulator's program" >&2
        exit 2 ;;
    *'
'*|*'	'*)
        echo "make play: MGBA holds a line break or a tab; it names the emulator's program alone" >&2
        exit 2 ;;
    *' '*)
        if [ ! -e "$mgba" ] && [ ! -e "$(command -v "$mgba" 2>/dev/null || true)" ]; then
            echo "make play: MGBA=$mgba is no program (a program with its arguments?); it names the emulator's program alone" >&2
            exit 2
        fi ;;
esac
case $mgba in
    '') mgba=$(command -v mgba 2>/dev/null || echo /usr/games/mgba) ;;
    */*) ;;
    *) mgba=$(command -v "$mgba" 2>/dev/null || echo "$mgba") ;;
esac

if [ -d "$rom" ]; then
    echo "make play: $rom is a folder, not a ROM" >&2
    exit 1
fi
if [ ! -f "$rom" ]; then
    echo "make play: no $rom was built; the configure step above says what is missing (tools/install-deps.sh rom)" >&2
    exit 1
fi
if [ ! -r "$rom" ]; then
    echo "make play: cannot read $rom" >&2
    exit 1
fi
if [ ! -f "$mgba" ] || [ ! -x "$mgba" ]; then
    if [ -n "${MGBA:-}" ]; then
        echo "make play: the emulator $mgba (MGBA) is missing" >&2
    else
        echo "make play: the emulator $mgba is missing; install the Debian package mgba-sdl" >&2
    fi
    exit 1
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "make play: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so mGBA cannot open its window; the ROM is built: $rom" >&2
    exit 1
fi

# Whether one of the displays set answers: a connection to its socket is
# taken within a few seconds. X: :N and unix:N at /tmp/.X11-unix/XN (or its
# abstract twin), HOST:N at TCP port 6000 + N; Wayland: its socket under
# XDG_RUNTIME_DIR. Status 0: one answers; 10: none does, and what is set is
# printed, as bytes (a name need not be UTF-8). Without python3 the check is
# left out.
if command -v python3 >/dev/null 2>&1; then
    status=0
    silent=$(python3 -I - 2>/dev/null <<'EOF'
import os
import re
import socket
import sys


def answers(family, address, timeout=3.0):
    try:
        with socket.socket(family, socket.SOCK_STREAM) as s:
            s.settimeout(timeout)
            s.connect(address)
        return True
    except (OSError, ValueError):
        return False


def x_answers(display):
    host, colon, rest = display.rpartition(b":")
    number = rest.split(b".")[0]
    if not colon or not re.fullmatch(rb"[0-9]+", number):
        return False
    n = int(number)
    if host in (b"", b"unix") or host.endswith(b"/unix"):
        path = b"/tmp/.X11-unix/X%d" % n
        return answers(socket.AF_UNIX, b"\0" + path) or answers(socket.AF_UNIX, path)
    if 6000 + n > 65535:
        return False
    found = socket.getaddrinfo(host.strip(b"[]").decode("ascii"), 6000 + n, type=socket.SOCK_STREAM)
    return any(answers(family, address) for family, _, _, _, address in found)


def wayland_answers(name):
    runtime = os.environb.get(b"XDG_RUNTIME_DIR", b"")
    path = name if name.startswith(b"/") else os.path.join(runtime, name) if runtime else b""
    return bool(path) and answers(socket.AF_UNIX, path)


shown = []
for variable, check in ((b"DISPLAY", x_answers), (b"WAYLAND_DISPLAY", wayland_answers)):
    value = os.environb.get(variable, b"")
    if value:
        try:
            if check(value):
                sys.exit(0)
        except (OSError, UnicodeError):   # a host name that does not resolve
            pass
        shown.append(variable + b"=" + value)
sys.stdout.buffer.write(b" and ".join(shown))
sys.exit(10)
EOF
) || status=$?
    case $status in
        0) ;;
        10)
            echo "make play: the display does not answer ($silent), so mGBA would open no window" >&2
            exit 1 ;;
        *)
            echo "make play: cannot tell whether the display answers: python3 failed (exit status $status)" >&2
            exit 1 ;;
    esac
fi

# A relative name that starts with a dash would be read as an option.
case $rom in -*) rom=./$rom ;; esac
SDL_AUDIODRIVER=dummy exec "$mgba" "$rom"

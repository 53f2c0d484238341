#!/bin/sh
# Opens the ROM in mGBA's SDL front end: `make play` runs this after the
# build.  tools/play.sh ROM
#
# The game has no sound, and mGBA's SDL front end waits on an audio device
# before it runs a ROM: on a machine without one it would show a black
# window for ever. SDL's dummy audio driver never waits.
#
# The display must answer before mGBA starts: with a DISPLAY or
# WAYLAND_DISPLAY that is set but that nothing listens on (a forwarded X
# display whose connection is gone) it would open no window and never
# return. ROM reaches mGBA as a file name, never as an option (./--version).
case $0 in */*) . "${0%/*}/std-streams.sh" ;; *) . ./std-streams.sh ;; esac || exit 1
set -eu
if [ $# -ne 1 ] || [ -z "$1" ]; then
    echo "usage: tools/play.sh ROM" >&2
    exit 2
fi
rom=$1
mgba=${MGBA:-$(command -v mgba 2>/dev/null || echo /usr/games/mgba)}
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
    echo "make play: the emulator $mgba is missing; install the Debian package mgba-sdl" >&2
    exit 1
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "make play: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so mGBA cannot open its window; the ROM is built: $rom" >&2
    exit 1
fi

# Whether one of the displays set answers: a connection to its socket is
# taken within a few seconds. X: :N and unix:N at /tmp/.X11-unix/XN (or its
# abstract twin), HOST:N at TCP port 6000 + N; Wayland: its socket under
# XDG_RUNTIME_DIR. Without python3 the check is left out.
if command -v python3 >/dev/null 2>&1; then
    if ! silent=$(python3 - <<'EOF'
import os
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
    host, colon, rest = display.rpartition(":")
    number = rest.split(".")[0]
    if not colon or not number.isdigit():
        return False
    n = int(number)
    if host in ("", "unix") or host.endswith("/unix"):
        path = f"/tmp/.X11-unix/X{n}"
        return answers(socket.AF_UNIX, "\0" + path) or answers(socket.AF_UNIX, path)
    if 6000 + n > 65535:
        return False
    found = socket.getaddrinfo(host.strip("[]"), 6000 + n, type=socket.SOCK_STREAM)
    return any(answers(family, address) for family, _, _, _, address in found)


def wayland_answers(name):
    runtime = os.environ.get("XDG_RUNTIME_DIR", "")
    path = name if name.startswith("/") else os.path.join(runtime, name) if runtime else ""
    return bool(path) and answers(socket.AF_UNIX, path)


shown = []
for variable, check in (("DISPLAY", x_answers), ("WAYLAND_DISPLAY", wayland_answers)):
    value = os.environ.get(variable, "")
    if value:
        try:
            if check(value):
                sys.exit(0)
        except OSError:   # a host name that does not resolve
            pass
        shown.append(f"{variable}={value}")
print(" and ".join(shown))
sys.exit(1)
EOF
); then
        echo "make play: the display does not answer ($silent), so mGBA would open no window" >&2
        exit 1
    fi
fi

# A relative name that starts with a dash would be read as an option.
case $rom in -*) rom=./$rom ;; esac
SDL_AUDIODRIVER=dummy exec "$mgba" "$rom"

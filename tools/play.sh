#!/bin/sh
# Opens the ROM in mGBA's SDL front end: `make play` runs this after the
# build.  tools/play.sh ROM
#
# The game has no sound, and mGBA's SDL front end waits on an audio device
# before it runs a ROM: on a machine without one it would show a black
# window for ever. SDL's dummy audio driver never waits.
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
    echo "make play: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set), so mGBA cannot open its window." >&2
    echo "The ROM is built: $rom. Open it in mGBA on a machine with a screen." >&2
    exit 1
fi
SDL_AUDIODRIVER=dummy exec "$mgba" "$rom"

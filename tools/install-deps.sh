#!/usr/bin/env bash
# Installs the Debian packages the build needs that are not there yet.
# Usage: tools/install-deps.sh [host|rom|fuzz|all]   (default: all: host and rom)
case $0 in */*) . "${0%/*}/std-streams.sh" ;; *) . ./std-streams.sh ;; esac || exit 1
set -euo pipefail

# python3-hypothesis makes the texts of the manifest formatter's property test.
host_packages=(cmake ninja-build g++ libpng-dev nlohmann-json3-dev libcli11-dev libgtest-dev python3 python3-pil python3-numpy
               python3-hypothesis)
# The console ROM: the cross compiler (gcc-arm-none-eabi; the C++ headers of
# libstdc++-arm-none-eabi-dev), the emulator library its tests run it in
# (libmgba-dev) and the emulator `make play` opens it in (mgba-sdl).
rom_packages=(gcc-arm-none-eabi libstdc++-arm-none-eabi-dev libmgba-dev mgba-sdl)
# The fuzz build (make fuzz): clang and its runtime libraries, libFuzzer
# among them (libclang-rt-dev), with what the readers it builds need.
fuzz_packages=(clang libclang-rt-dev cmake ninja-build libpng-dev nlohmann-json3-dev)

usage="usage: $0 [host|rom|fuzz|all]"
[ $# -le 1 ] || { echo "$usage" >&2; exit 2; }
case "${1:-all}" in
    host) wanted=("${host_packages[@]}") ;;
    rom) wanted=("${rom_packages[@]}") ;;
    fuzz) wanted=("${fuzz_packages[@]}") ;;
    all) wanted=("${host_packages[@]}" "${rom_packages[@]}") ;;
    -h|--help) echo "$usage" 2>/dev/null || std_streams_lost install-deps; exit 0 ;;
    *) echo "$usage" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "install-deps: installing ${missing[*]} needs root, and there is no sudo" >&2
        exit 1
    fi
    sudo=(sudo)
fi
echo "Installing: ${missing[*]}" 2>/dev/null || std_streams_lost install-deps
"${sudo[@]}" apt-get update -qq
if ! DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"; then
    echo "install-deps: could not install the Debian packages ${missing[*]}." >&2
    if [ "${1:-all}" = fuzz ]; then
        echo "  Without clang and libclang-rt-dev (libFuzzer) make fuzz cannot build its targets." >&2
        exit 1
    fi
    echo "  Without gcc-arm-none-eabi no console ROM is built, without libmgba-dev it is not" >&2
    echo "  tested in the emulator, without mgba-sdl make play cannot open it; the host" >&2
    echo "  build and its tests need only: ${host_packages[*]}" >&2
    exit 1
fi

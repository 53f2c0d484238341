#!/usr/bin/env bash
# Installs the Debian packages the build needs that are not there yet.
# Usage: tools/install-deps.sh [host|rom|all]   (default: all)
set -euo pipefail

host_packages=(cmake ninja-build g++ libpng-dev nlohmann-json3-dev libcli11-dev libgtest-dev python3 python3-pil python3-numpy)
rom_packages=(gcc-arm-none-eabi libstdc++-arm-none-eabi-dev libnewlib-arm-none-eabi libmgba-dev mgba-sdl)

case "${1:-all}" in
    host) wanted=("${host_packages[@]}") ;;
    rom) wanted=("${rom_packages[@]}") ;;
    all) wanted=("${host_packages[@]}" "${rom_packages[@]}") ;;
    *) echo "usage: $0 [host|rom|all]" >&2; exit 2 ;;
esac

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"

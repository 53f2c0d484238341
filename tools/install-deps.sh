#!/usr/bin/env -S -u LC_ALL ELFSHORE_LC_ALL=${LC_ALL} bash
# usage: tools/install-deps.sh [host|rom|fuzz|all]
#
# Installs the Debian packages the build needs that are not there yet, with
# apt-get (through sudo when not run as root):
#   host  the host build and its tests
#   rom   the console ROM, its tests in the emulator, and make play's mGBA
#   fuzz  the fuzz build (make fuzz): clang and libFuzzer
#   all   host and rom (the default)

case $0 in */*) . "${0%/*}/std-streams.sh" ;; *) . ./std-streams.sh ;; esac || exit 1
set -euo pipefail

# python3-hypothesis makes the texts of the manifest formatter's property test;
# python3-venv the Python without the image library that the painting
# package's tests run it under.
host_packages=(cmake ninja-build g++ libpng-dev nlohmann-json3-dev libcli11-dev libgtest-dev python3 python3-pil python3-numpy
               python3-hypothesis python3-venv)
# The console ROM: the cross compiler (gcc-arm-none-eabi; the C++ headers of
# libstdc++-arm-none-eabi-dev), the emulator library its tests run it in
# (libmgba-dev) and the emulator `make play` opens it in (mgba-sdl).
rom_packages=(gcc-arm-none-eabi libstdc++-arm-none-eabi-dev libmgba-dev mgba-sdl)
# The fuzz build (make fuzz): clang and its runtime libraries, libFuzzer
# among them (libclang-rt-dev), with what the readers it builds need.
fuzz_packages=(clang libclang-rt-dev cmake ninja-build libpng-dev nlohmann-json3-dev)

usage="usage: tools/install-deps.sh [host|rom|fuzz|all]"
[ $# -le 1 ] || { echo "install-deps: one set of packages at most; $usage" >&2; exit 2; }
set_name=${1-all}
case $set_name in
    host) wanted=("${host_packages[@]}") ;;
    rom) wanted=("${rom_packages[@]}") ;;
    fuzz) wanted=("${fuzz_packages[@]}") ;;
    all) wanted=("${host_packages[@]}" "${rom_packages[@]}") ;;
    --help) help_from_header "$0" install-deps ;;
    -*) echo "install-deps: unknown option $set_name; $usage" >&2; exit 2 ;;
    *) echo "install-deps: no set of packages named \"$set_name\" (host, rom, fuzz or all)" >&2; exit 2 ;;
esac

# What is installed: dpkg-query, on Debian and the systems built on it.
needs_commands install-deps dpkg-query
missing=()
for p in "${wanted[@]}"; do
    status=0
    state=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null) || status=$?
    # (status 1: a package dpkg has never heard of; anything else is a fault)
    if [ "$status" -gt 1 ]; then
        echo "install-deps: cannot tell whether $p is installed: dpkg-query failed (exit status $status)" >&2
        exit 1
    fi
    [[ $state == *"install ok installed"* ]] || missing+=("$p")   # (once an architecture)
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
uid=$(id -u 2>/dev/null) || uid=$EUID
if [ "$uid" != 0 ]; then
    if ! command -v sudo >/dev/null; then
        echo "install-deps: installing ${missing[*]} needs root, and there is no sudo" >&2
        exit 1
    fi
    sudo=(sudo)
fi
needs_commands install-deps apt-get
echo "Installing: ${missing[*]}" 2>/dev/null || std_streams_lost install-deps

# apt-get's errors are told in one line of ours, with apt-get's first error
# as the reason (a lock another apt-get holds, a package the archive lacks);
# its warnings, on a run that succeeds, are passed on as they are.
# apt_get ARG...: runs apt-get, its standard output ours; on failure sets `reason`.
reason=
apt_get() {
    local said line status=0
    { said=$(DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "$@" 2>&1 >&3 3>&-) || status=$?; } 3>&1
    if [ "$status" -eq 0 ]; then
        [ -z "$said" ] || printf '%s\n' "$said" >&2 || true
        return 0
    fi
    reason=
    while IFS= read -r line; do
        case $line in 'E: '*) reason=${line#E: }; break ;; esac
    done <<<"$said"
    [ -n "$reason" ] || reason=$(failure_reason "$status" "$said")
    return 1
}
if ! apt_get update -qq; then
    echo "install-deps: apt-get update failed ($reason); nothing was installed" >&2
    exit 1
fi
if ! apt_get install -y -qq "${missing[@]}"; then
    if [ "$set_name" = fuzz ]; then
        echo "install-deps: could not install ${missing[*]} ($reason); without clang and libclang-rt-dev (libFuzzer) make fuzz cannot build its targets" >&2
    else
        echo "install-deps: could not install ${missing[*]} ($reason); without gcc-arm-none-eabi no console ROM is built, without libmgba-dev it is not tested in the emulator, without mgba-sdl make play cannot open it; the host build and its tests need only: ${host_packages[*]}" >&2
    fi
    exit 1
fi

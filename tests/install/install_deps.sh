#!/usr/bin/env bash
# tools/install-deps on systems without apt, in a PATH of chosen commands:
# with something missing it names the packages for the package manager it
# finds and stops with exit code 1; with everything there it says nothing
# and lets the build go on.
set -u
SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BASH_BIN=$(command -v bash)
work=$(mktemp -d /tmp/pelora-deps.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# system NAME COMMAND...: a bin folder holding the commands install-deps
# uses itself, and the named ones as stubs that succeed.
system() {
    local bin="$work/$1" tool
    shift
    mkdir -p "$bin"
    for tool in id sed; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
    for tool in "$@"; do printf '#!%s\nexit 0\n' "$BASH_BIN" >"$bin/$tool"; chmod +x "$bin/$tool"; done
    echo "$bin"
}
run() { PATH="$1" "$BASH_BIN" "$SOURCE/tools/install-deps" "${@:2}" 2>&1; }

build_tools=(cmake make pkg-config espeak-ng sox c++)

out=$(run "$(system fedora dnf cmake make)")
status=$?
[ $status = 1 ] || fail "fedora without SDL: exit $status, want 1"
for want in "no apt-get" "sudo dnf install" "SDL2-devel" "sdl2 development files" "espeak-ng" "Other Linux systems"; do
    [[ $out == *"$want"* ]] || fail "fedora without SDL: no '$want' in: $out"
done
[[ $(grep '^Missing: ' <<<"$out") == *cmake* ]] && fail "fedora: cmake is there but named missing: $out"

out=$(run "$(system arch pacman "${build_tools[@]}")" --test)
status=$?
[ $status = 1 ] || fail "arch without test tools: exit $status, want 1"
[[ $out == *"sudo pacman -S --needed"*"xorg-server-xvfb"* && $out == *"python3"* ]] || fail "arch --test: $out"
[[ $out == *"sudo dnf"* ]] && fail "arch: dnf named: $out"

out=$(run "$(system unknown cmake)")
[[ $out == *"sudo dnf install"* && $out == *"sudo zypper install"* && $out == *"sudo pacman -S"* ]] ||
    fail "an unknown package manager: not every example named: $out"

out=$(run "$(system ready zypper "${build_tools[@]}")")
status=$?
[ $status = 0 ] && [ -z "$out" ] || fail "everything there: exit $status, output: $out"

out=$(run "$(system ready-test zypper "${build_tools[@]}" python3 Xvfb xdotool)" --test)
status=$?
[ $status = 0 ] && [ -z "$out" ] || fail "everything there for the tests: exit $status, output: $out"

out=$(run "$(system bad)" --frobnicate)
[ $? = 2 ] || fail "an unknown option does not exit with 2"

if (( failures > 0 )); then
    echo "$failures checks failed"
    exit 1
fi
echo "install-deps checks passed"

#!/usr/bin/env bash
# Cross-builds pelora.exe, koravin.exe and the Windows back end's test
# program (cross/) with mingw-w64 into WIN32_BUILD_DIR. tools/test --all
# runs it before the tests, so that the Wine run's time holds only the runs
# (a fresh cross build is about five minutes of CPU); the Wine run calls it
# too, and then it has nothing to do.
#   cross-build.sh WIN32_BUILD_DIR
# Exit 77 when mingw-w64 is not installed.
set -euo pipefail
WIN32_BUILD=${1:?usage: cross-build.sh WIN32_BUILD_DIR}
SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
    echo "cross-build.sh: mingw-w64 is not installed (g++-mingw-w64-x86-64)" >&2
    exit 77
fi

cross_build() {
    local from=$1 to=$2
    [ -f "$to/CMakeCache.txt" ] ||
        cmake -S "$from" -B "$to" -DCMAKE_TOOLCHAIN_FILE="$SOURCE/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release
    cmake --build "$to" -j "$(nproc)"
}
cross_build "$SOURCE" "$WIN32_BUILD"
cross_build "$SOURCE/tests/win32/cross" "$WIN32_BUILD/tests"

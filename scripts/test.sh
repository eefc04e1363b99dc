#!/usr/bin/env bash
# Installs what is missing, builds Tovenar and runs every test through CTest.
#   scripts/test.sh                 build in build/ and test
#   BUILD_DIR=build-asan CMAKE_ARGS="-DTOVENAR_SANITIZE=ON" scripts/test.sh
# Warnings are errors here (CMAKE_ARGS="-DTOVENAR_WERROR=OFF" turns that off).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

"$root/scripts/install-deps.sh"
# shellcheck disable=SC2086
cmake -S "$root" -B "$build" -G Ninja -DTOVENAR_WERROR=ON ${CMAKE_ARGS:-}
cmake --build "$build" -j "$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

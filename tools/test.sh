#!/usr/bin/env bash
# Builds everything and runs every test. BUILD_DIR and extra CMake options may be given:
#   tools/test.sh                      normal build in build/
#   BUILD_DIR=build-asan tools/test.sh -DTQ_SANITIZE=ON
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja "$@" >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

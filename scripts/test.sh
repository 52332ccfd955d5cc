#!/usr/bin/env bash
# Builds the program and every test with the strict warnings as errors, then runs the tests.
#   BUILD_DIR   build directory (default: build), relative to the repository
#   CMAKE_ARGS  further arguments for the configure step, split at blanks,
#               e.g. CMAKE_ARGS="-DORFZELK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"
set -euo pipefail
# shellcheck source=scripts/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

orfzelk_ensure_build_tools
build=$(orfzelk_build_dir "${BUILD_DIR:-build}")
read -r -a extra <<<"${CMAKE_ARGS:-}"
jobs=$(orfzelk_jobs)

orfzelk_configure "$build" -DORFZELK_BUILD_TESTS=ON -DORFZELK_STRICT=ON "${extra[@]}"
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs"

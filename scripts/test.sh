#!/usr/bin/env bash
# Builds the program and every test with the strict warnings as errors, then runs the tests.
#   BUILD_DIR   build directory (default: build), relative to the repository
#   CMAKE_ARGS  further arguments for the configure step, split at blanks,
#               e.g. CMAKE_ARGS="-DORFZELK_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"
#   ORFZELK_WINDOWS  "no" leaves out the Windows host, which scripts/test-windows.sh builds
#               and tests under wine in WINDOWS_BUILD_DIR (default: build-windows)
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

if [ "${ORFZELK_WINDOWS:-yes}" != no ]; then
    BUILD_DIR="${WINDOWS_BUILD_DIR:-build-windows}" CMAKE_ARGS='' "$ORFZELK_ROOT/scripts/test-windows.sh"
fi

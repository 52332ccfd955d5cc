#!/usr/bin/env bash
# The second compiler and the static checks: builds and runs every test with Debian's clang
# (strict warnings, as errors), then runs clang-tidy with the checked-in .clang-tidy over the
# program's sources. Any warning or finding fails.
#   scripts/clang-checks.sh [tidy|tests]   only clang-tidy (it needs the configure step alone),
#                                          or only the clang build and its tests; default both
#   BUILD_DIR   the clang build directory (default: build-clang), relative to the repository
set -euo pipefail
# shellcheck source=scripts/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

missing=()
command -v clang++ >/dev/null 2>&1 || missing+=(clang)
# run-clang-tidy comes with Debian's clang-tidy package.
command -v run-clang-tidy >/dev/null 2>&1 || missing+=(clang-tidy)
if [ "${#missing[@]}" -gt 0 ]; then
    orfzelk_install "${missing[@]}" || exit 1
fi

part=${1:-all}
case $part in
    all | tidy | tests) ;;
    *) orfzelk_say "unknown part '$part': tidy or tests, or none for both"; exit 1 ;;
esac
orfzelk_ensure_build_tools
build=$(orfzelk_build_dir "${BUILD_DIR:-build-clang}")

if [ "$part" != tests ]; then
    # The compile commands and the generated headers come from the configure step.
    orfzelk_configure "$build" -DCMAKE_CXX_COMPILER=clang++ -DORFZELK_BUILD_TESTS=ON \
        -DORFZELK_STRICT=ON >/dev/null
    echo "clang-tidy over src/ ($(clang-tidy --version | sed -n 's/.*version \([0-9.]*\).*/\1/p'))"
    run-clang-tidy -quiet -p "$build" -j "$(orfzelk_jobs)" "$ORFZELK_ROOT/src/"
    echo "clang-tidy: no findings"
fi
if [ "$part" != tidy ]; then
    ORFZELK_WINDOWS=no BUILD_DIR="$build" CMAKE_ARGS="-DCMAKE_CXX_COMPILER=clang++" \
        "$ORFZELK_ROOT/scripts/test.sh"
fi

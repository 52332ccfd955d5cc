#!/usr/bin/env bash
# The second compiler and the static checks: builds and runs every test with Debian's clang
# (strict warnings, as errors), then runs clang-tidy with the checked-in .clang-tidy (and
# tests/.clang-tidy) over the program's sources and the tests, the fuzz targets included: once
# as the Linux build compiles them, and once as the mingw-w64 cross build compiles them for
# Windows, so that the *_win32.cpp files are checked too. Any warning or finding fails.
#   scripts/clang-checks.sh [tidy|tests]   only clang-tidy (it needs the configure steps alone),
#                                          or only the clang build and its tests; default both
#   BUILD_DIR   the clang build directory (default: build-clang), relative to the repository
#   TIDY_DIR    the directories of clang-tidy's compile commands (default: build-tidy, and
#               build-tidy-windows for the cross build), relative to the repository
set -euo pipefail
# shellcheck source=scripts/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

part=${1:-all}
case $part in
    all | tidy | tests) ;;
    *) orfzelk_say "unknown part '$part': tidy or tests, or none for both"; exit 1 ;;
esac
missing=()
command -v clang++ >/dev/null 2>&1 || missing+=(clang)
# run-clang-tidy comes with Debian's clang-tidy package.
command -v run-clang-tidy >/dev/null 2>&1 || missing+=(clang-tidy)
if [ "$part" != tests ]; then
    # The fuzz targets' compile commands name the sanitizers, and clang wants their ignore lists.
    command -v clang++ >/dev/null 2>&1 &&
        [ -f "$(clang++ -print-resource-dir)/share/asan_ignorelist.txt" ] ||
        missing+=(libclang-rt-dev)
    # The cross compiler's configure step and headers, and GoogleTest's sources for the tests;
    # wine is not needed to read them.
    while read -r package; do
        case $package in wine*) ;; *) missing+=("$package") ;; esac
    done < <(orfzelk_missing_windows_tools)
fi
if [ "${#missing[@]}" -gt 0 ]; then
    orfzelk_install "${missing[@]}" || exit 1
fi

orfzelk_ensure_build_tools
build=$(orfzelk_build_dir "${BUILD_DIR:-build-clang}")

# clang-tidy over the sources and tests that the compile commands of DIR name; the remaining
# arguments go to run-clang-tidy.
tidy_over() {
    local dir=$1
    shift
    run-clang-tidy -quiet -p "$dir" -j "$(orfzelk_jobs)" "$@" "$ORFZELK_ROOT/src/" \
        "$ORFZELK_ROOT/tests/"
}

if [ "$part" != tests ]; then
    tidy=$(orfzelk_build_dir "${TIDY_DIR:-build-tidy}")
    echo "clang-tidy $(clang-tidy --version | sed -n 's/.*version \([0-9.]*\).*/\1/p')"
    # The compile commands and the generated headers come from the configure step.
    orfzelk_configure "$tidy" -DCMAKE_CXX_COMPILER=clang++ -DORFZELK_BUILD_TESTS=ON \
        -DORFZELK_FUZZ=ON -DORFZELK_STRICT=ON >/dev/null
    echo "over src/ and tests/, for Linux"
    tidy_over "$tidy"

    windows=$tidy-windows
    orfzelk_configure "$windows" -DCMAKE_TOOLCHAIN_FILE="$ORFZELK_ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DORFZELK_GOOGLETEST_SOURCE=/usr/src/googletest -DORFZELK_BUILD_TESTS=ON \
        -DORFZELK_STRICT=ON >/dev/null
    # clang reads the cross build's commands for the cross compiler's target, with its C++ library
    # and the mingw-w64 headers. Debian's clang does not find that GCC by itself (its directory
    # is named 12-posix, not a version), so the cross compiler names its include directories,
    # all but GCC's own builtin headers, for which clang has its own.
    cross=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$windows/CMakeCache.txt")
    arguments=(-extra-arg-before=--target="$("$cross" -dumpmachine)" -extra-arg=-nostdlibinc
        -extra-arg=-Wno-unknown-warning-option)
    while read -r include; do
        include=$(realpath -m "$include")
        [[ $include =~ /lib/gcc/[^/]+/[^/]+/include(-fixed)?$ ]] ||
            arguments+=(-extra-arg=-isystem"$include")
    done < <("$cross" -std=c++20 -x c++ -E -v - </dev/null 2>&1 |
        sed -n '/^#include <...> search starts here:$/,/^End of search list\.$/{//!p}')
    echo "over src/ and tests/, for Windows ($(basename "$cross"))"
    tidy_over "$windows" "${arguments[@]}"
    echo "clang-tidy: no findings"
fi
if [ "$part" != tidy ]; then
    ORFZELK_WINDOWS=no BUILD_DIR="$build" CMAKE_ARGS="-DCMAKE_CXX_COMPILER=clang++" \
        "$ORFZELK_ROOT/scripts/test.sh"
fi

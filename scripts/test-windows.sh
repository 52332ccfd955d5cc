#!/usr/bin/env bash
# Builds orfzelk.exe and every test for 64-bit Windows with mingw-w64, then runs the tests under
# wine. Installs the cross compiler, GoogleTest's sources and wine when they are missing.
#   BUILD_DIR   build directory (default: build-windows), relative to the repository
#   CMAKE_ARGS  further arguments for the configure step, split at blanks
#   WINEPREFIX  the wine prefix to run in (default: wineprefix in the build directory); it is
#               kept between runs, and made anew when wine cannot start in it
set -euo pipefail
# shellcheck source=scripts/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

orfzelk_ensure_build_tools
missing=$(orfzelk_missing_windows_tools)
if [ -n "$missing" ]; then
    # shellcheck disable=SC2086 # one package name a word
    orfzelk_install $missing || exit 1
fi
build=$(orfzelk_build_dir "${BUILD_DIR:-build-windows}")
read -r -a extra <<<"${CMAKE_ARGS:-}"
jobs=$(orfzelk_jobs)

export WINEDEBUG=-all
export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
mkdir -p "$build"
# The wine server of this prefix is ours: stop it when the tests are done.
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT

# Making a prefix takes longer than most test runs: keep it while wine still starts in it.
wine_starts() {
    [ -f "$WINEPREFIX/system.reg" ] &&
        [ "$(timeout 120 wine cmd /c echo ok </dev/null 2>/dev/null | tr -d '\r')" = ok ]
}
if ! wine_starts; then
    [ ! -e "$WINEPREFIX" ] || orfzelk_say "the wine prefix $WINEPREFIX does not start: made anew"
    wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    timeout 300 wineboot --init </dev/null >/dev/null 2>&1 || true
    # wineboot returns before its server has written the new prefix out.
    timeout 120 wineserver -w >/dev/null 2>&1 || true
    wine_starts || { orfzelk_say "wine does not start in a new prefix $WINEPREFIX"; exit 1; }
fi
# The tests start the prefix's wine server before the first test and stop it after the last.
wineserver -k >/dev/null 2>&1 || true

orfzelk_configure "$build" -DCMAKE_TOOLCHAIN_FILE="$ORFZELK_ROOT/cmake/mingw-w64-x86_64.cmake" \
    -DORFZELK_GOOGLETEST_SOURCE=/usr/src/googletest -DORFZELK_BUILD_TESTS=ON -DORFZELK_STRICT=ON \
    "${extra[@]}"
cmake --build "$build" -j "$jobs"
# Under load wine now and then fails to start a test program at all (it ends at once, with no
# output); such a test gets one more try, and a test that fails twice fails the run.
ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$jobs" --repeat until-pass:2

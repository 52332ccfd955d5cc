#!/usr/bin/env bash
# Times the drift check on points in step of N/10 and N echo areas (N is 100,000 or as given):
# each area has its EchoArea line, its msged.cfg line and its five lines in the maintenance
# region of mail.bat. The check is one walk over each file with one look at the disk per
# directory of bases, so the larger point should take about ten times as long as the smaller,
# and well under a second. The check has no command-line form yet: bench/drift_check.cpp drives
# it in process, built against the libraries of a build directory.
#
# BENCH_DIR chooses where the points live (default: the temporary directory).
#
# Usage: [BENCH_DIR=DIR] bench/drift_check.sh [build directory] [N]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
n=${2:-100000}

if ! command -v hyperfine >/dev/null; then
    echo "hyperfine is needed: apt-get install -y hyperfine" >&2
    exit 1
fi
for library in manual writers catalogue common; do
    if [ ! -f "$build/liborfzelk_$library.a" ]; then
        echo "no $build/liborfzelk_$library.a: build the project first (cmake --build build)" >&2
        exit 1
    fi
done

work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/orfzelk-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

c++ -O2 -std=c++20 -I"$root/src" -I"$build/generated" -o "$work/drift_check" \
    "$root/bench/drift_check.cpp" "$build/liborfzelk_manual.a" "$build/liborfzelk_writers.a" \
    "$build/liborfzelk_catalogue.a" "$build/liborfzelk_common.a"

small=$((n / 10))
for size in "$small" "$n"; do
    "$work/drift_check" --make "$work/point-$size" "$size"
    found=$("$work/drift_check" "$work/point-$size")
    if [ "$found" != 0 ]; then
        echo "the point of $size areas is not in step: $found findings" >&2
        exit 1
    fi
done

hyperfine --warmup 2 \
    --command-name "$small areas" "'$work/drift_check' '$work/point-$small'" \
    --command-name "$n areas" "'$work/drift_check' '$work/point-$n'"

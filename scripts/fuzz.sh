#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (ASan and UBSan on) and runs each for a
# bounded time over its seed corpus, tests/fuzz/corpus/<target>. Fails on the first finding: a
# crash, a broken property, a leak or a timeout. The input that shows it is left in
# FINDINGS (default build-fuzz/findings); once the fault is mended it belongs in the target's
# corpus as a regression input.
#
#   FUZZ_SECONDS  time per target (default 30)
#   BUILD_DIR     build directory (default build-fuzz)
#   scripts/fuzz.sh [TARGET...]   (default: every target)
set -euo pipefail
# shellcheck source=scripts/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

orfzelk_ensure_build_tools
if ! command -v clang++ >/dev/null 2>&1 ||
    ! printf 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }\n' |
    clang++ -x c++ -fsanitize=fuzzer - -o /dev/null >/dev/null 2>&1; then
    orfzelk_install clang libclang-rt-dev || exit 1
fi

seconds=${FUZZ_SECONDS:-30}
build=$(orfzelk_build_dir "${BUILD_DIR:-build-fuzz}")
findings=${FINDINGS:-$build/findings}
corpus=$ORFZELK_ROOT/tests/fuzz/corpus
jobs=$(orfzelk_jobs)
[ "$jobs" -le 6 ] || jobs=6

CC=clang CXX=clang++ orfzelk_configure "$build" -DORFZELK_FUZZ=ON -DORFZELK_BUILD_TESTS=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in "$ORFZELK_ROOT"/tests/fuzz/*_fuzz.cpp; do
        name=$(basename "$source" .cpp)
        targets+=("${name%_fuzz}")
    done
fi

mkdir -p "$findings"
work=$(mktemp -d "${TMPDIR:-/tmp}/orfzelk-fuzz-XXXXXX")
trap 'rm -rf "$work"' EXIT
failed=()
for target in "${targets[@]}"; do
    [ -d "$corpus/$target" ] || { orfzelk_say "no seed corpus for $target"; exit 1; }
    mkdir -p "$work/$target"
    echo "== $target: ${seconds}s"
    # New inputs go to the scratch corpus; the seeds stay as they are.
    if ! UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=16384 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
        "$work/$target" "$corpus/$target" >"$work/$target.log" 2>&1; then
        tail -n 40 "$work/$target.log"
        failed+=("$target")
        continue
    fi
    grep -E '^stat::number_of_executed_units|^Done' "$work/$target.log" || true
done
if [ ${#failed[@]} -gt 0 ]; then
    orfzelk_say "findings in: ${failed[*]} (inputs in $findings)"
    exit 1
fi
echo "no findings"

#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang (ASan and UBSan on) and runs them side by
# side, each for a bounded time over its seed corpus, tests/fuzz/corpus/<target>. Fails on any
# finding: a crash, a broken property, a leak or a timeout. The input that shows it is left in
# FINDINGS (default build-fuzz/findings); once the fault is mended it belongs in the target's
# corpus as a regression input.
#
#   FUZZ_SECONDS  time per target (default 30); all targets run at once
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

mkdir -p "$build"
if ! { CC=clang CXX=clang++ orfzelk_configure "$build" -DORFZELK_FUZZ=ON -DORFZELK_BUILD_TESTS=OFF \
    -DORFZELK_STRICT=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo &&
    cmake --build "$build" -j "$jobs"; } >"$build/fuzz-build.log" 2>&1; then
    cat "$build/fuzz-build.log" >&2
    orfzelk_say "the fuzz targets did not build (log: $build/fuzz-build.log)"
    exit 1
fi

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for source in "$ORFZELK_ROOT"/tests/fuzz/*_fuzz.cpp; do
        name=$(basename "$source" .cpp)
        targets+=("${name%_fuzz}")
    done
fi

mkdir -p "$findings"
work=$(mktemp -d "${TMPDIR:-/tmp}/orfzelk-fuzz-XXXXXX")
pids=()
trap 'kill "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
for target in "${targets[@]}"; do
    [ -d "$corpus/$target" ] || { orfzelk_say "no seed corpus for $target"; exit 1; }
done

# One process per target, all at once: the whole run takes FUZZ_SECONDS, not that many times over.
fuzz_one() {
    local target=$1
    mkdir -p "$work/$target"
    # New inputs go to the scratch corpus; the seeds stay as they are.
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -max_len=16384 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
        "$work/$target" "$corpus/$target" >"$work/$target.log" 2>&1
}
echo "== ${targets[*]}: ${seconds}s side by side"
for target in "${targets[@]}"; do
    fuzz_one "$target" &
    pids+=($!)
done
failed=()
for i in "${!targets[@]}"; do
    target=${targets[i]}
    if wait "${pids[i]}"; then
        echo "$target: $(grep -E '^stat::number_of_executed_units' "$work/$target.log" || echo 'done')"
    else
        echo "== $target: finding"
        tail -n 40 "$work/$target.log"
        failed+=("$target")
    fi
done
if [ ${#failed[@]} -gt 0 ]; then
    orfzelk_say "findings in: ${failed[*]} (inputs in $findings)"
    exit 1
fi
echo "no findings"

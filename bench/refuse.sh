#!/usr/bin/env bash
# Times the refuse file of a large point (bench/refuse_match.cpp): reading a file of MIB MiB of
# removed tags, looking up tags, taking one out and appending ten. Built here with the
# program's own sources, optimised.
#
# Usage: bench/refuse.sh [MIB] [WILDCARDS] [ROUNDS]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/orfzelk-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

c++ -O2 -std=c++20 -I "$root/src" -o "$work/refuse_match" "$root/bench/refuse_match.cpp" \
    "$root/src/catalogue/refuse_file.cpp" "$root/src/common/tag_mask.cpp" \
    "$root/src/common/lines.cpp" "$root/src/common/text.cpp" \
    "$root/src/common/ascii_case_set.cpp" "$root/src/common/date_time.cpp"
"$work/refuse_match" "$@"

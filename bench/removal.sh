#!/usr/bin/env bash
# Times the removal tool (-x) on a large point: squish.cfg with N EchoArea lines, a matching
# msged.cfg and mail.bat (its maintenance region lists the N areas in five sections). One run
# removes one area, the other every fourth area (N/4 of them); each answers the listing's page
# pauses, types the numbers, confirms and takes the closing key. Every pass over a control file
# is one walk over its lines, so the two runs should cost about the same: the work is the
# listing and the three rewrites, not the number of areas chosen.
# N is 20,000 (or as given).
#
# BENCH_DIR chooses where the point lives (default: the temporary directory, on the disk);
# BENCH_DIR=/dev/shm takes the disk's syncs out of the figures.
#
# Usage: [BENCH_DIR=DIR] bench/removal.sh [path/to/orfzelk] [N]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/lib.sh
source "$root/bench/lib.sh"
binary=${1:-$root/build/orfzelk}
n=${2:-20000}

bench_need_hyperfine
binary=$(bench_binary "$binary")
bench_work

point=$work/point
mkdir -p "$point"
bench_squish_cfg "$n" 5 >"$point/squish.cfg"
bench_msged_cfg "$n" 5 >"$point/msged.cfg"
bench_mail_bat "$n" 5 >"$point/mail.bat"

# The keys of one run: a key for every page pause of the listing (after rows 16, 31, ... that
# are not the last) and for its end, the chosen numbers, an empty line, Y, the closing key.
keys() {
    local step=$1 file=$2
    awk -v n="$n" -v step="$step" 'BEGIN {
        for (row = 15; row < n - 1; row += 15) printf "."
        printf "."
        for (i = step; i <= n; i += step) printf "%d\n", i
        printf "\nY\n"
    }' >"$file"
}
keys "$n" "$work/keys-one"
keys 4 "$work/keys-quarter"

prepare() { echo "rm -rf '$work/run' && cp -r '$point' '$work/run'"; }
tool() { echo "cd '$work/run' && '$binary' -x <'$work/keys-$1' >/dev/null 2>&1"; }

# One checked run of each: the files must have lost exactly the chosen areas.
for run in one:1 quarter:$((n / 4)); do
    name=${run%%:*} chosen=${run##*:}
    eval "$(prepare)" && eval "$(tool "$name")" || true
    left=$((n - chosen))
    squish_lines=$(grep -c '^EchoArea' "$work/run/squish.cfg")
    msged_lines=$(grep -c '^Squish Echo' "$work/run/msged.cfg")
    pack_lines=$(grep -c '^SQPack ' "$work/run/mail.bat")
    if [ "$squish_lines" -ne "$left" ] || [ "$msged_lines" -ne "$left" ] ||
        [ "$pack_lines" -ne "$left" ]; then
        echo "the removal tool did not remove the $chosen areas of N=$n" \
            "(squish.cfg $squish_lines, msged.cfg $msged_lines, mail.bat $pack_lines lines left)" >&2
        exit 1
    fi
done

hyperfine --warmup 2 --min-runs 10 --prepare "$(prepare)" --prepare "$(prepare)" \
    --command-name "orfzelk -x, $n areas, 1 chosen" \
    --command-name "orfzelk -x, $n areas, $((n / 4)) chosen" \
    "$(tool one)" "$(tool quarter)"

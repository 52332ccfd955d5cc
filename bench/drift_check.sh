#!/usr/bin/env bash
# Times `orfzelk --check` on points in step of N/10 and N echo areas (N is 100,000 or as given):
# each area has its EchoArea line, its msged.cfg line and its five lines in the maintenance
# region of mail.bat, and the program is called above the region. The region is written by
# `orfzelk --sync`, so the point is in step as the program itself sees it; the check must find
# nothing there. The check is one walk over each file with one look at the disk per directory of
# bases, so the larger point should take about ten times as long as the smaller, and well under
# a second.
#
# BENCH_DIR chooses where the points live (default: the temporary directory).
#
# Usage: [BENCH_DIR=DIR] bench/drift_check.sh [path/to/orfzelk] [N]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/lib.sh
source "$root/bench/lib.sh"
binary=${1:-$root/build/orfzelk}
n=${2:-100000}

bench_need_hyperfine
binary=$(bench_binary "$binary")
bench_work

small=$((n / 10))
for size in "$small" "$n"; do
    point=$work/point-$size
    mkdir -p "$point/FIDO/Msg"
    bench_vor_cfg "$point"
    bench_squish_cfg "$size" 6 >"$point/squish.cfg"
    bench_msged_cfg "$size" 6 >"$point/msged.cfg"
    bench_mail_bat "$size" 6 ORFZELK bare >"$point/mail.bat"
    (cd "$point" && ORFZELK_DRIVE_C="$point" "$binary" --sync >/dev/null) || {
        echo "--sync could not bring the point of $size areas in step" >&2
        exit 1
    }
    if ! (cd "$point" && ORFZELK_DRIVE_C="$point" "$binary" --check --quiet); then
        echo "the point of $size areas is not in step" >&2
        exit 1
    fi
done

check() { echo "cd '$work/point-$1' && ORFZELK_DRIVE_C='$work/point-$1' '$binary' --check --quiet"; }
hyperfine --warmup 2 \
    --command-name "$small areas" "$(check "$small")" \
    --command-name "$n areas" "$(check "$n")"

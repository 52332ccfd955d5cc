#!/usr/bin/env bash
# Times the default tool on a large point: squish.cfg with N EchoArea lines, a matching msged.cfg
# and mail.bat (its maintenance region lists the N areas), and a Bad.Sqd with homeless messages
# of 100 areas that none of the files knows. The tool runs with the answers Y, Y, Y, N, so it
# rewrites all three files and their backups. The yardstick is one awk pass that copies the same
# three files line by line into a new file and a backup each, the same amount of output.
# N is 2,000 and 20,000 (or as given), to show that the time grows linearly with the areas.
#
# The tool replaces each file safely: it syncs every new file to the disk before it renames it
# into place, which awk does not. BENCH_DIR chooses where the point lives (default: the
# temporary directory, on the disk); BENCH_DIR=/dev/shm shows the same runs on a memory file
# system, where syncing costs nothing, so the two programs' own work is compared.
#
# Usage: [BENCH_DIR=DIR] bench/default_tool.sh [path/to/orfzelk] [N ...]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/lib.sh
source "$root/bench/lib.sh"
binary=${1:-$root/build/orfzelk}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(2000 20000)

bench_need_hyperfine
binary=$(bench_binary "$binary")
bench_work

# The point with N areas in $work/point-N; every timed run starts from a fresh copy of it.
make_point() {
    local n=$1 dir=$work/point-$1
    mkdir -p "$dir/FIDO/Msg"
    bench_vor_cfg "$dir"
    bench_squish_cfg "$n" 5 >"$dir/squish.cfg"
    bench_msged_cfg "$n" 5 >"$dir/msged.cfg"
    bench_mail_bat "$n" 5 orfzelk >"$dir/mail.bat"
    awk 'BEGIN {
        printf "SD"
        for (i = 1; i <= 100; i++) {
            printf "From Somebody To All Subject %03d", i
            printf "%c%s%c", 1, sprintf("AREA:NEW.AREA.%03d", i), 0
            printf "A homeless message of area %03d.\r\n", i
        }
    }' >"$dir/FIDO/Msg/Bad.Sqd"
}

prepare() { echo "rm -rf '$work/run-$1' && cp -r '$work/point-$1' '$work/run-$1'"; }
tool() { echo "cd '$work/run-$1' && printf YYYN | ORFZELK_DRIVE_C='$work/run-$1' '$binary' >/dev/null 2>&1"; }
copy_awk() {
    echo "cd '$work/run-$1' && printf YYYN | awk '{ print > (FILENAME \".new\"); print > (FILENAME \".old\") }' squish.cfg msged.cfg mail.bat"
}

commands=()
prepares=()
for n in "${sizes[@]}"; do
    make_point "$n"
    # One checked run first: every file must have taken the 100 new areas.
    eval "$(prepare "$n")" && eval "$(tool "$n")" || true
    run=$work/run-$n
    squish_lines=$(grep -c '^EchoArea' "$run/squish.cfg")
    msged_lines=$(grep -c '^Squish Echo' "$run/msged.cfg")
    pack_lines=$(grep -c '^SQPack ' "$run/mail.bat")
    if [ "$squish_lines" -ne $((n + 100)) ] || [ "$msged_lines" -ne $((n + 100)) ] ||
        [ "$pack_lines" -ne $((n + 100)) ]; then
        echo "the default tool did not add the 100 areas for N=$n" \
            "(squish.cfg $squish_lines, msged.cfg $msged_lines, mail.bat $pack_lines lines)" >&2
        exit 1
    fi
    commands+=("$(tool "$n")" "$(copy_awk "$n")")
    prepares+=(--prepare "$(prepare "$n")" --prepare "$(prepare "$n")")
done

names=()
for n in "${sizes[@]}"; do
    names+=(--command-name "orfzelk, $n areas" --command-name "awk copy, $n areas")
done

hyperfine --warmup 3 --min-runs 20 "${prepares[@]}" "${names[@]}" "${commands[@]}"

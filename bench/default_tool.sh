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
binary=${1:-$root/build/orfzelk}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(2000 20000)

if ! command -v hyperfine >/dev/null; then
    echo "hyperfine is needed: apt-get install -y hyperfine" >&2
    exit 1
fi
if [ ! -x "$binary" ]; then
    echo "no program at $binary: build it first (cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build)" >&2
    exit 1
fi
binary=$(cd "$(dirname "$binary")" && pwd)/$(basename "$binary")

work=$(mktemp -d "${BENCH_DIR:-${TMPDIR:-/tmp}}/orfzelk-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# The point with N areas in $work/point-N; every timed run starts from a fresh copy of it.
make_point() {
    local n=$1 dir=$work/point-$1
    mkdir -p "$dir/FIDO/Msg"
    awk 'BEGIN {
        for (i = 1; i <= 48; i++) {
            if (i == 17) print "C:\\FIDO\r"
            else if (i == 25) print "2:2448/41\r"
            else if (i == 47) print "DOS\r"
            else printf "Setting %d\r\n", i
        }
    }' >"$dir/Vor.Cfg"
    awk -v n="$n" 'BEGIN {
        print "; Squish configuration of point 2:2448/41.7\r"
        print "Address 2:2448/41.7\r"
        print "; VOR MaxMsg -$m200\r"
        for (i = 1; i <= n; i++)
            printf "EchoArea FIDO.ECHO.%05d  C:\\FIDO\\Msg\\E%05d  -$m200  2:2448/41\r\n", i, i
        print "; Routing\r"
        print "Route Hold No-Arc *\r"
    }' >"$dir/squish.cfg"
    awk -v n="$n" 'BEGIN {
        print "; Msged configuration\r"
        print "Fido Netmail \"Netmail\" C:\\FIDO\\Netmail\r"
        for (i = 1; i <= n; i++)
            printf "Squish Echo \"Fido echo %05d\" C:\\FIDO\\Msg\\E%05d FIDO.ECHO.%05d\r\n", i, i, i
        print "Editor C:\\BIN\\EDIT.COM\r"
    }' >"$dir/msged.cfg"
    awk -v n="$n" '
    function each(before, after,    i) {
        for (i = 1; i <= n; i++) printf "%sC:\\FIDO\\Msg\\E%05d%s\r\n", before, i, after
    }
    BEGIN {
        print "@echo off\r"; print ":toss\r"; print "squish in out squash link\r"
        print "orfzelk\r"; print "if errorlevel 1 goto toss\r"; print "goto end\r"
        print ":sqp\r"; print "cls\r"; each("SQPack  ", ""); print "PAUSE\r"; print "goto sqmnt\r"
        print ":sqi\r"; print "cls\r"; each("SQInfo ", " -q"); print "PAUSE\r"; print "goto sqmnt\r"
        print ":sqf\r"; print "cls\r"; each("SQFix ", ""); print "PAUSE\r"; print "goto sqmnt\r"
        print ":sqr\r"; print "cls\r"; each("SQReidx ", ""); print "PAUSE\r"; print "goto sqmnt\r"
        print ":sqs\r"; print "cls\r"; each("SQSet ", ""); print "PAUSE\r"; print "goto sqmnt\r"
        print "\r"; print ":dos\r"; print ":sqmnt\r"; print ":end\r"
    }' >"$dir/mail.bat"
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

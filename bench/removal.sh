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
binary=${1:-$root/build/orfzelk}
n=${2:-20000}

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

point=$work/point
mkdir -p "$point"
awk -v n="$n" 'BEGIN {
    print "; Squish configuration of point 2:2448/41.7\r"
    print "Address 2:2448/41.7\r"
    print "; VOR MaxMsg -$m200\r"
    for (i = 1; i <= n; i++)
        printf "EchoArea FIDO.ECHO.%05d  C:\\FIDO\\Msg\\E%05d  -$m200  2:2448/41\r\n", i, i
    print "; Routing\r"
    print "Route Hold No-Arc *\r"
}' >"$point/squish.cfg"
awk -v n="$n" 'BEGIN {
    print "; Msged configuration\r"
    print "Fido Netmail \"Netmail\" C:\\FIDO\\Netmail\r"
    for (i = 1; i <= n; i++)
        printf "Squish Echo \"Fido echo %05d\" C:\\FIDO\\Msg\\E%05d FIDO.ECHO.%05d\r\n", i, i, i
    print "Editor C:\\BIN\\EDIT.COM\r"
}' >"$point/msged.cfg"
awk -v n="$n" '
function each(before, after,    i) {
    for (i = 1; i <= n; i++) printf "%sC:\\FIDO\\Msg\\E%05d%s\r\n", before, i, after
}
BEGIN {
    print "@echo off\r"; print ":toss\r"; print "squish in out squash link\r"
    print ":sqp\r"; print "cls\r"; each("SQPack  ", ""); print "PAUSE\r"; print "goto sqmnt\r"
    print ":sqi\r"; print "cls\r"; each("SQInfo ", " -q"); print "PAUSE\r"; print "goto sqmnt\r"
    print ":sqf\r"; print "cls\r"; each("SQFix ", ""); print "PAUSE\r"; print "goto sqmnt\r"
    print ":sqr\r"; print "cls\r"; each("SQReidx ", ""); print "PAUSE\r"; print "goto sqmnt\r"
    print ":sqs\r"; print "cls\r"; each("SQSet ", ""); print "PAUSE\r"; print "goto sqmnt\r"
    print "\r"; print ":dos\r"; print ":end\r"
}' >"$point/mail.bat"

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

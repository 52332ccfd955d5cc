#!/usr/bin/env bash
# Times the areafix request (--request) into a netmail Squish base of N messages (a tenth of
# them deleted), as the tosser leaves one: the append checks the whole chain of the base before
# it writes, so its cost grows with N; the write itself is one frame, one index record, one link
# and the header, each synced. Each run starts from a fresh copy of the point.
# N is 100,000 (or as given).
#
# BENCH_DIR chooses where the point lives (default: the temporary directory, on the disk);
# BENCH_DIR=/dev/shm takes the disk's syncs out of the figures.
#
# Usage: [BENCH_DIR=DIR] bench/areafix_request.sh [path/to/orfzelk] [N]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/lib.sh
source "$root/bench/lib.sh"
n=${2:-100000}
bench_need_hyperfine
binary=$(bench_binary "${1:-$root/build/orfzelk}")
bench_work

c++ -O2 -std=c++20 -o "$work/make_netmail_sqd" "$root/bench/make_netmail_sqd.cpp"
point=$work/point
mkdir -p "$point/FIDO/Msg"
"$work/make_netmail_sqd" "$point/FIDO/Msg/NETMAIL" "$n"
bench_vor_cfg "$point"
printf 'Address 2:2448/41.7\r\nNetArea NETMAIL C:\\FIDO\\Msg\\NETMAIL -$\r\n' >"$point/squish.cfg"
printf 'AreafixPassword s3cret\r\n' >"$point/orfzelk.cfg"
chmod 600 "$point/orfzelk.cfg"

prepare() { echo "rm -rf '$work/run' && cp -r '$point' '$work/run'"; }
tool() { echo "cd '$work/run' && ORFZELK_DRIVE_C='$work/run' '$binary' --request +FIDO.HAM -PASCAL >/dev/null"; }

# One checked run: the request must be written, as the message after the last.
eval "$(prepare)" && eval "$(tool)"
size_before=$(stat -c %s "$point/FIDO/Msg/NETMAIL.SQI")
size_after=$(stat -c %s "$work/run/FIDO/Msg/NETMAIL.SQI")
if [ "$size_after" -ne $((size_before + 12)) ]; then
    echo "the request was not appended to the base of N=$n" >&2
    exit 1
fi

hyperfine --warmup 2 --min-runs 10 --prepare "$(prepare)" \
    --command-name "orfzelk --request, a base of $n messages" "$(tool)"

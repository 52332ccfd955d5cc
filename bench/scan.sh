#!/usr/bin/env bash
# Times the default tool (the bad-message scan; standard input is empty, so every question is
# answered N) against `cat` of the same file, and measures its peak memory, on generated inputs:
#
#   base      a Squish base of BENCH_MIB MiB (default 256), 300 areas of which a few carry most
#             messages, messages of 0.5 to 4 KiB, a tenth of them deleted: the scan walks the
#             message chain
#   even      a Squish base of 60 areas, each as often as any other, in random order, messages
#             of 0.3 to 4 KiB
#   dense     a Squish base of small messages (0.5 to 0.8 KiB) of 60 areas, with 0x01 bytes in
#             the binary headers and the AREA kludge right after other kludges
#   single    a Squish base whose messages all come from one area
#   distinct  a Squish base of 75 MiB of one-line messages whose areas come at random from
#             200,000 names: nearly every kludge names an area not met for a long time
#   real      a Squish base laid out as the tossers write them: the AREA kludge last in every
#             message's control information, a tenth of the messages deleted, messages of 0.3 to
#             4 KiB from 300 areas of which a few carry most
#   NAME-plain  each of these with the same bytes but no base header: the scan looks at every
#             byte
#
# The commands run in alternation, ROUNDS times (default 15), each round one hyperfine run of
# every command after one warm-up, so a busy machine slows all of them alike; the times are the
# medians over the rounds, the ratios the medians of each round's ratio to that round's cat.
#
#   bench/scan.sh
#   BENCH_MIB=64 ROUNDS=7 bench/scan.sh
#   INPUTS="dense dense-plain" bench/scan.sh
#   ORFZELK=/path/to/orfzelk bench/scan.sh
#   BESIDE=/path/to/other/orfzelk bench/scan.sh   # another build timed in the same rounds
#
# Beside cat, the floors under the scan: the file read in 128 KiB blocks and nothing done
# (read-only), memchr to every SOH in those blocks (read+memchr), the file mapped in the scan's
# windows with one byte of every page touched (map+touch): the kernel's page mapping alone, and
# the work per message without any name judged (per-message): in those windows, the chain of a
# base followed and each SOH followed by A found in each message's control information, or for
# a file without a base header each SOH followed by A found in every byte. The same work with
# the file read in 256 KiB blocks instead of mapped (read+message; the block read anew where the
# chain leaves it) is the floor of a scan that reads as cat does.
#
# Targets: the walk at most 1.1 times the time of cat, the byte scan at most 1.3 times; peak
# resident memory under 8 MiB for every input.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
mib=${BENCH_MIB:-256}
rounds=${ROUNDS:-15}
binary=${ORFZELK:-$root/build-bench/orfzelk}

need() {  # need COMMAND PACKAGE
    command -v "$1" >/dev/null 2>&1 && return 0
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
        echo "installing $2 ..." >&2
        apt-get install -y --no-install-recommends "$2" >/dev/null ||
            { apt-get update >/dev/null && apt-get install -y --no-install-recommends "$2" >/dev/null; }
    fi
    command -v "$1" >/dev/null 2>&1 || { echo "please install $2 (it provides $1)" >&2; exit 1; }
}
need hyperfine hyperfine
need /usr/bin/time time
need c++ g++

if [ -z "${ORFZELK:-}" ]; then
    # An optimised build of its own, without the tests, with whatever generator CMake picks.
    log=$(mktemp)
    if ! { cmake -S "$root" -B "$root/build-bench" -DCMAKE_BUILD_TYPE=Release \
        -DORFZELK_BUILD_TESTS=OFF && cmake --build "$root/build-bench" -j 6 --target orfzelk; } >"$log" 2>&1; then
        cat "$log" >&2
        echo "the build failed" >&2
        exit 1
    fi
    rm -f "$log"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/orfzelk-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

c++ -O2 -std=c++20 -o "$work/make_bad_sqd" "$root/bench/make_bad_sqd.cpp"
c++ -O2 -std=c++20 -o "$work/soh_floor" "$root/bench/soh_floor.cpp"
# INPUTS picks some of them, e.g. INPUTS="even even-plain" bench/scan.sh
read -r -a inputs <<<"${INPUTS:-base plain even even-plain dense dense-plain single single-plain distinct distinct-plain real real-plain}"
bytes=$((mib * 1024 * 1024))
generate() {  # generate INPUT BYTES AREAS OPTION...
    local input=$1 size=$2 areas=$3
    shift 3
    "$work/make_bad_sqd" "$@" "$work/$input.sqd" "$size" "$areas"
    "$work/make_bad_sqd" --plain "$@" "$work/$input-plain.sqd" "$size" "$areas"
}
generate base "$bytes" 300
mv "$work/base-plain.sqd" "$work/plain.sqd"
generate even "$bytes" 60 --even --text 300 4096
generate dense "$bytes" 60 --even --soh-headers --text 500 800
generate single "$bytes" 1
generate distinct $((75 * 1024 * 1024)) 200000 --small
generate real "$bytes" 300 --area-last --text 300 4096

# One point directory per input: Vor.Cfg (line 17 the message root, 25 the boss node, 47 the
# system) and the input as its Bad.Sqd.
for input in "${inputs[@]}"; do
    mkdir -p "$work/$input/FIDO/Msg"
    ln "$work/$input.sqd" "$work/$input/FIDO/Msg/Bad.Sqd"
    for line in $(seq 1 48); do
        case $line in
            17) printf 'C:\\FIDO\r\n' ;;
            25) printf '2:240/5853\r\n' ;;
            47) printf 'DOS\r\n' ;;
            *) printf '; kit setting %d\r\n' "$line" ;;
        esac
    done >"$work/$input/Vor.Cfg"
done

run_in() {  # run_in INPUT [BINARY]: the command line that runs the tool in the point of an input
    echo "cd '$work/$1' && ORFZELK_DRIVE_C='$work/$1' '${2:-$binary}' </dev/null"
}
commands=(cat orfzelk read-only read+memchr map+touch per-message read+message)
if [ -n "${BESIDE:-}" ]; then
    commands+=(beside)
fi

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

for input in "${inputs[@]}"; do
    file=$work/$input.sqd
    echo "== $input: $(stat -c %s "$file") bytes"
    (cd "$work/$input" && ORFZELK_DRIVE_C="$work/$input" "$binary" </dev/null | sed -n '3,6p')
    : >"$work/times-$input"
    case $input in
        plain | *-plain) floor=candidates ;;
        *) floor=walk ;;
    esac
    for round in $(seq 1 "$rounds"); do
        hyperfine --style none --warmup 1 --runs 1 --export-csv "$work/round.csv" \
            --command-name cat "cat '$file'" \
            --command-name orfzelk "$(run_in "$input")" \
            --command-name read-only "'$work/soh_floor' --read-only '$file'" \
            --command-name read+memchr "'$work/soh_floor' '$file'" \
            --command-name map+touch "'$work/soh_floor' --map-touch '$file'" \
            --command-name per-message "'$work/soh_floor' --$floor '$file'" \
            --command-name read+message "'$work/soh_floor' --block-$floor '$file'" \
            ${BESIDE:+--command-name beside "$(run_in "$input" "$BESIDE")"} >/dev/null 2>&1
        tail -n +2 "$work/round.csv" | cut -d, -f1,2 >>"$work/times-$input"
    done
    # Each round's times against that round's cat: a machine that slows down for a while slows
    # both sides of a ratio.
    for command in "${commands[@]}"; do
        grep "^$command," "$work/times-$input" | cut -d, -f2 | median >"$work/median-$input-$command"
        paste -d, <(grep "^$command," "$work/times-$input" | cut -d, -f2) \
            <(grep "^cat," "$work/times-$input" | cut -d, -f2) |
            awk -F, '{ print $1 / $2 }' | median >"$work/ratio-$input-$command"
    done
    for command in "${commands[@]}"; do
        awk -v name="$command" -v t="$(cat "$work/median-$input-$command")" \
            -v r="$(cat "$work/ratio-$input-$command")" \
            'BEGIN { printf "  %-12s %8.1f ms  %5.2f x cat\n", name, t * 1000, r }'
    done
    /usr/bin/time -v -o "$work/memory.txt" sh -c "$(run_in "$input") >/dev/null"
    rss=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$work/memory.txt")
    awk -v k="$rss" 'BEGIN { printf "  peak resident memory: %d KiB = %.2f MiB\n", k, k / 1024 }'
done
/usr/bin/time -v -o "$work/memory-cat.txt" cat "$work/base.sqd" >/dev/null
echo "for comparison, cat: $(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$work/memory-cat.txt") KiB"

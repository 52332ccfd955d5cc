#!/usr/bin/env bash
# Times the default tool (the bad-message scan, standard input at its end so every question is
# answered N) on a generated Bad.Sqd against `cat` of the same file, and measures its peak
# memory.
#
#   bench/scan.sh              256 MiB, 300 distinct areas
#   BENCH_MIB=64 bench/scan.sh
#   ORFZELK=/path/to/orfzelk bench/scan.sh
#
# Targets: at most 1.5 times the time of cat, peak resident memory under 8 MiB.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
mib=${BENCH_MIB:-256}
areas=${BENCH_AREAS:-300}
binary=${ORFZELK:-$root/build-bench/orfzelk}

need() {  # need COMMAND PACKAGE
    command -v "$1" >/dev/null 2>&1 && return 0
    if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
        echo "installing $2 ..." >&2
        apt-get install -y "$2" >/dev/null || { apt-get update >/dev/null && apt-get install -y "$2" >/dev/null; }
    fi
    command -v "$1" >/dev/null 2>&1 || { echo "please install $2 (it provides $1)" >&2; exit 1; }
}
need hyperfine hyperfine
need /usr/bin/time time
need c++ g++

if [ -z "${ORFZELK:-}" ]; then
    # An optimised build of its own, without the tests.
    log=$(mktemp)
    if ! { cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DORFZELK_BUILD_TESTS=OFF && cmake --build "$root/build-bench" --target orfzelk; } >"$log" 2>&1; then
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
mkdir -p "$work/FIDO/Msg"
"$work/make_bad_sqd" $((mib * 1024 * 1024)) "$areas" >"$work/FIDO/Msg/Bad.Sqd"
bad=$work/FIDO/Msg/Bad.Sqd

# Vor.Cfg: line 17 the message root, line 25 the boss node, line 47 the system.
for line in $(seq 1 48); do
    case $line in
        17) printf 'C:\\FIDO\r\n' ;;
        25) printf '2:240/5853\r\n' ;;
        47) printf 'DOS\r\n' ;;
        *) printf '; kit setting %d\r\n' "$line" ;;
    esac
done >"$work/Vor.Cfg"

export ORFZELK_DRIVE_C=$work
cd "$work"

echo "== one run (standard output, first lines)"
"$binary" </dev/null | head -n 8
echo

echo "== time: orfzelk vs cat on $(du -h "$bad" | cut -f1) ($(stat -c %s "$bad") bytes)"
hyperfine --warmup 3 --runs "${BENCH_RUNS:-15}" --export-json "$work/times.json" \
    --command-name orfzelk "'$binary' </dev/null" \
    --command-name cat "cat '$bad' >/dev/null" \
    --command-name "read+memchr only" "'$work/soh_floor' '$bad' >/dev/null"
means=$(sed -n 's/^ *"mean": *\([0-9.e+-]*\),*$/\1/p' "$work/times.json")
awk -v m="$means" 'BEGIN {
    split(m, v, "\n")
    printf "orfzelk / cat = %.2f (target at most 1.50)\n", v[1] / v[2]
    printf "read+memchr only / cat = %.2f (what the search for SOH alone costs here)\n", v[3] / v[2]
}'
echo

echo "== peak memory"
/usr/bin/time -v -o "$work/memory.txt" "$binary" </dev/null >/dev/null
rss=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$work/memory.txt")
awk -v k="$rss" 'BEGIN { printf "peak resident memory: %d KiB = %.2f MiB (target under 8 MiB)\n", k, k / 1024 }'
/usr/bin/time -v -o "$work/memory-cat.txt" cat "$bad" >/dev/null
rss=$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$work/memory-cat.txt")
echo "for comparison, cat: $rss KiB"

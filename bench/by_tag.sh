#!/usr/bin/env bash
# Times the unattended forms on the input shapes whose cost once grew with the square of the
# input, each against the interactive tool that does the same work:
#
#   limit-late   --limit of the last area of N areas (default 200,000), against -s choosing it
#                by its listing number
#   limit-many   --limit of every second area of M areas (default 100,000), against -s given
#                the same areas and limits
#   remove-many  --remove of every second area of M areas, against -x given the same numbers
#   dry-run      --yes --dry-run on a point of N areas whose mail.bat lists none of them, so that
#                its maintenance region grows by five lines an area, against the real --yes
#
# Each form should stay within 3 times the time of the tool it is set against. The interactive
# tools get their keys from a file: a key for the notice (-s), for every page pause of the
# listing and for its end, the numbers (and limits), an empty line, Y and the closing key.
# -x takes numbers of at most 5 digits, so the areas of the many-area shapes are the odd numbers
# below 100,000.
#
# BENCH_DIR chooses where the point lives (default: the temporary directory, on the disk);
# BENCH_DIR=/dev/shm takes the disk's syncs out of the figures. SHAPES picks some of them.
#
# Usage: [BENCH_DIR=DIR] [SHAPES="limit-late dry-run"] bench/by_tag.sh [path/to/orfzelk] [N] [M]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=bench/lib.sh
source "$root/bench/lib.sh"
binary=${1:-$root/build/orfzelk}
n=${2:-200000}
m=${3:-100000}
read -r -a shapes <<<"${SHAPES:-limit-late limit-many remove-many dry-run}"

if ! command -v hyperfine >/dev/null; then
    echo "hyperfine is missing (apt-get install -y hyperfine): plain means of 5 runs instead" >&2
fi
binary=$(bench_binary "$binary")
bench_work

# A point of $2 areas in directory $1; with "bare" as $3 its mail.bat lists no area, and Bad.Sqd
# holds a message of one new area.
make_point() {
    local dir=$1 count=$2 region=${3:-full}
    mkdir -p "$dir/FIDO/Msg"
    bench_vor_cfg "$dir"
    bench_squish_cfg "$count" 6 toss >"$dir/squish.cfg"
    bench_msged_cfg "$count" 6 >"$dir/msged.cfg"
    bench_mail_bat "$count" 6 "orfzelk --yes" "$region" >"$dir/mail.bat"
    printf 'SD\001AREA:NEW.AREA\000A homeless message.\r\n' >"$dir/FIDO/Msg/Bad.Sqd"
}

# Keys for the listing of $1 areas: one for every page pause (after rows 16, 31, ... that are not
# the last) and one for its end.
listing_keys() {
    awk -v n="$1" 'BEGIN { for (row = 15; row < n - 1; row += 15) printf "."; printf "." }'
}

prepare() { echo "rm -rf '$work/run' && cp -r '$work/point-$1' '$work/run'"; }
in_run() { echo "cd '$work/run' && ORFZELK_DRIVE_C='$work/run' $1 >/dev/null 2>&1"; }

fail() {
    echo "$1" >&2
    exit 1
}

count_of() { grep -c "$1" "$work/run/$2" || true; }

# Runs a command once in a fresh copy of the point, to check what it did.
check_run() {
    eval "$(prepare "$1")"
    eval "$(in_run "$2")" || true
}

# The mean seconds of 5 runs of a command, each in a fresh copy of point $1, without hyperfine.
plain_mean() {
    local total=0 start end
    for _ in 1 2 3 4 5; do
        eval "$(prepare "$1")"
        start=$(date +%s.%N)
        eval "$2" || true
        end=$(date +%s.%N)
        total=$(awk -v t="$total" -v s="$start" -v e="$end" 'BEGIN { print t + e - s }')
    done
    awk -v t="$total" 'BEGIN { print t / 5 }'
}

results=()
bench() {  # bench POINT NAME COMMAND NAME COMMAND
    if ! command -v hyperfine >/dev/null; then
        results+=("$(awk -v a="$2" -v b="$4" -v x="$(plain_mean "$1" "$(in_run "$3")")" \
            -v y="$(plain_mean "$1" "$(in_run "$5")")" \
            'BEGIN { printf "%-45s %8.3f s   %-30s %8.3f s   %5.2f x\n", a, x, b, y, x / y }')")
        return
    fi
    hyperfine --ignore-failure --warmup 1 --min-runs 5 --export-json "$work/times.json" \
        --prepare "$(prepare "$1")" --prepare "$(prepare "$1")" \
        --command-name "$2" --command-name "$4" "$(in_run "$3")" "$(in_run "$5")"
    results+=("$(awk -v a="$2" -v b="$4" '
        /"mean"/ { gsub(/[",]/, "", $2); mean[++k] = $2 }
        END { printf "%-45s %8.3f s   %-30s %8.3f s   %5.2f x\n", a, mean[1], b, mean[2], mean[1] / mean[2] }
    ' "$work/times.json")")
}

for shape in "${shapes[@]}"; do
    case $shape in
        limit-late)
            [ -d "$work/point-$n" ] || make_point "$work/point-$n" "$n"
            { printf "."; listing_keys "$n"; printf '%d\n77\n\nY.' "$n"; } >"$work/keys-limit-late"
            tag=$(printf 'FIDO.ECHO.%06d' "$n")
            unattended="'$binary' --limit $tag=77"
            interactive="'$binary' -s <'$work/keys-limit-late'"
            for command in "$unattended" "$interactive"; do
                check_run "$n" "$command"
                [ "$(count_of "$tag .*-\$m77 " squish.cfg)" = 1 ] ||
                    fail "$shape: the limit of $tag was not set by $command"
            done
            bench "$n" "orfzelk --limit, the last of $n areas" "$unattended" \
                "orfzelk -s, the same area" "$interactive"
            ;;
        limit-many | remove-many)
            [ -d "$work/point-$m" ] || make_point "$work/point-$m" "$m"
            awk -v m="$m" 'BEGIN { for (i = 1; i <= m && i < 100000; i += 2) printf "FIDO.ECHO.%06d\n", i }' \
                >"$work/tags"
            chosen=$(wc -l <"$work/tags")
            if [ "$shape" = limit-many ]; then
                sed 's/$/=77/' "$work/tags" >"$work/limits"
                { printf "."; listing_keys "$m"; awk '{ printf "%d\n77\n", substr($0, 11) }' "$work/tags"
                  printf '\nY.'; } >"$work/keys-$shape"
                unattended="'$binary' --limit \$(cat '$work/limits')"
                interactive="'$binary' -s <'$work/keys-$shape'"
                for command in "$unattended" "$interactive"; do
                    check_run "$m" "$command"
                    [ "$(count_of '\$m77 ' squish.cfg)" = "$chosen" ] ||
                        fail "$shape: $command did not set the $chosen limits"
                done
                bench "$m" "orfzelk --limit, $chosen of $m areas" "$unattended" \
                    "orfzelk -s, the same areas" "$interactive"
            else
                { listing_keys "$m"; awk '{ printf "%d\n", substr($0, 11) }' "$work/tags"
                  printf '\nY\n'; } >"$work/keys-$shape"
                unattended="'$binary' --remove \$(cat '$work/tags')"
                interactive="'$binary' -x <'$work/keys-$shape'"
                for command in "$unattended" "$interactive"; do
                    check_run "$m" "$command"
                    left=$((m - chosen))
                    [ "$(count_of '^EchoArea' squish.cfg)" = "$left" ] &&
                        [ "$(count_of '^Squish Echo' msged.cfg)" = "$left" ] &&
                        [ "$(count_of '^SQPack ' mail.bat)" = "$left" ] ||
                        fail "$shape: $command did not remove the $chosen areas"
                done
                bench "$m" "orfzelk --remove, $chosen of $m areas" "$unattended" \
                    "orfzelk -x, the same areas" "$interactive"
            fi
            ;;
        dry-run)
            [ -d "$work/point-bare-$n" ] || make_point "$work/point-bare-$n" "$n" bare
            dry="'$binary' --yes --dry-run"
            real="'$binary' --yes"
            check_run "bare-$n" "$dry"
            [ "$(count_of '^SQPack ' mail.bat)" = 0 ] || fail "$shape: the dry run wrote mail.bat"
            (cd "$work/run" && ORFZELK_DRIVE_C="$work/run" "$binary" --yes --dry-run) >"$work/dry.diff" || true
            [ "$(grep -c '^+SQPack ' "$work/dry.diff")" = $((n + 1)) ] ||
                fail "$shape: the dry run does not show the $((n + 1)) new SQPack lines"
            check_run "bare-$n" "$real"
            [ "$(count_of '^SQPack ' mail.bat)" = $((n + 1)) ] ||
                fail "$shape: the real run did not regenerate the region"
            bench "bare-$n" "orfzelk --yes --dry-run, $n areas, region grows" "$dry" \
                "orfzelk --yes, the same point" "$real"
            ;;
        *) fail "unknown shape $shape" ;;
    esac
done

echo
echo "form                                          mean         against                        mean         ratio"
printf '%s\n' "${results[@]}"

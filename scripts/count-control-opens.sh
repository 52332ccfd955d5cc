#!/usr/bin/env bash
# Counts how often one default run opens squish.cfg: the scanner on the example point, every
# question answered Y, so that three areas are added. The point is read once under the run lock;
# the update of squish.cfg reads it, looks at it again before the backup and once more right
# before the rename; nothing else opens it. Fails above that many opens. Needs strace and a
# built program (BUILD_DIR, default build).
#   MAX_OPENS  the opens allowed (default 4)
set -euo pipefail

# shellcheck source=scripts/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

root=$ORFZELK_ROOT
program=$root/${BUILD_DIR:-build}/orfzelk
max=${MAX_OPENS:-4}
command -v strace >/dev/null 2>&1 || orfzelk_install strace || {
    echo "count-control-opens: strace is not available" >&2
    exit 1
}
[ -x "$program" ] || {
    echo "count-control-opens: no program at $program: build it first" >&2
    exit 1
}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$root/examples" "$work/point"

(cd "$work/point" && printf 'YYYY' |
    ORFZELK_DRIVE_C="$work/point" strace -f -e trace=open,openat -o "$work/trace" "$program" \
        >"$work/out" 2>&1) || true
grep -q 'Squish.Cfg editing complete' "$work/out" || {
    cat "$work/out" >&2
    echo "count-control-opens: the run did not add the areas to squish.cfg" >&2
    exit 1
}
# Opens of squish.cfg itself that succeeded; the temporary copies beside it have other names.
opens=$(grep -ciE 'open(at)?\(.*"(\./)?squish\.cfg"' "$work/trace" | tr -d ' ' || true)
failed=$(grep -iE 'open(at)?\(.*"(\./)?squish\.cfg"' "$work/trace" | grep -c ' = -1' || true)
opens=$((opens - failed))
echo "count-control-opens: squish.cfg opened $opens times (at most $max)"
[ "$opens" -le "$max" ]

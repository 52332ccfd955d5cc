#!/usr/bin/env bash
# Builds the program and runs it on a scratch copy of the sample point in
# examples/. Switches are passed on:  scripts/run-example.sh -l
# The repository's copy of the sample never changes; the scratch copy is kept
# so that the changed control files and their backups can be looked at.
set -euo pipefail
# shellcheck source=scripts/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

orfzelk_ensure_build_tools
build=$(orfzelk_build_dir build)
orfzelk_configure "$build" >/dev/null
cmake --build "$build" --target orfzelk -j "$(orfzelk_jobs)"

scratch=$(mktemp -d "${TMPDIR:-/tmp}/orfzelk-example.XXXXXX")
cp -R "$ORFZELK_ROOT/examples/." "$scratch/"

# The sample's control files name the drive C:, e.g. C:\FIDO\Msg\Bad.Sqd;
# the scratch directory stands in for that drive.
export ORFZELK_DRIVE_C=$scratch
status=0
(cd "$scratch" && "$build/orfzelk" "$@") || status=$?

printf '\nexit code %d; the sample point after the run is in %s\n' "$status" "$scratch" >&2
printf 'compare it with the original:  diff -r %s %s\n' "$ORFZELK_ROOT/examples" "$scratch" >&2
exit "$status"

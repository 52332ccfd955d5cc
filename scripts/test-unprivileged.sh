#!/usr/bin/env bash
# Runs the tests of a built tree once more as an unprivileged user, so that the permission
# checks that root passes by (read-only files and directories) are tested as an operator meets
# them. Runs as root, after scripts/test.sh has built the tree.
#   BUILD_DIR   the build directory to test (default: build), relative to the repository
#   USER_NAME   the user to run as (default: nobody)
set -euo pipefail
# shellcheck source=scripts/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

if [ "$(id -u)" -ne 0 ]; then
    orfzelk_say "needs root, to run the tests as another user"
    exit 1
fi
build=$(orfzelk_build_dir "${BUILD_DIR:-build}")
user=${USER_NAME:-nobody}
[ -f "$build/CTestTestfile.cmake" ] || {
    orfzelk_say "no tests in $build: build them first (scripts/test.sh)"
    exit 1
}
uid=$(id -u "$user")
gid=$(id -g "$user")
# setpriv comes with util-linux; runuser is the older way to the same end.
if command -v setpriv >/dev/null 2>&1; then
    as_user=(setpriv --reuid="$uid" --regid="$gid" --clear-groups --reset-env)
elif command -v runuser >/dev/null 2>&1; then
    as_user=(runuser -u "$user" --)
else
    orfzelk_say "neither setpriv nor runuser is here; as root: apt-get install util-linux"
    exit 1
fi

# The user reads the tree and the programs as they are; it writes only ctest's own logs in
# Testing/ and the tests' directories in a TMPDIR of its own.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/orfzelk-unprivileged.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
chown "$uid:$gid" "$scratch"
mkdir -p "$build/Testing"
chown -R "$uid:$gid" "$build/Testing"
if ! "${as_user[@]}" test -r "$build/CTestTestfile.cmake"; then
    orfzelk_say "$user cannot read $build; give it a build directory it can read"
    exit 1
fi

echo "tests as $user (uid $uid)"
status=0
"${as_user[@]}" env PATH="$PATH" TMPDIR="$scratch" HOME="$scratch" \
    ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(orfzelk_jobs)" || status=$?
# root takes its logs back, so that the next run as root finds them as before.
chown -R 0:0 "$build/Testing"
exit "$status"

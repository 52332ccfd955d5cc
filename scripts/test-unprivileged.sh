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
chmod 0755 "$scratch"
mkdir "$scratch/tmp"
chown "$uid:$gid" "$scratch/tmp"
if ! "${as_user[@]}" test -r "$build/CTestTestfile.cmake" ||
    ! "${as_user[@]}" test -x "$build/orfzelk"; then
    # The clone sits where the user cannot look (a private home or a 0700 work folder): the
    # tests are built again from a copy of the sources in a place it can read.
    if ! "${as_user[@]}" test -r "$scratch" -a -x "$scratch"; then
        orfzelk_say "$user can read neither $build nor $scratch; set TMPDIR to a folder it can read"
        exit 1
    fi
    echo "$user cannot read $build: building a copy in $scratch/build"
    mkdir "$scratch/source"
    (cd "$ORFZELK_ROOT" && tar --exclude='./build*' --exclude=./.git -cf - .) |
        tar -C "$scratch/source" -xf -
    generator=()
    command -v ninja >/dev/null 2>&1 && generator=(-G Ninja)
    cmake -S "$scratch/source" -B "$scratch/build" "${generator[@]}" -DORFZELK_BUILD_TESTS=ON \
        -DORFZELK_STRICT=ON >/dev/null
    cmake --build "$scratch/build" -j "$(orfzelk_jobs)" >/dev/null
    chmod -R a+rX "$scratch/source" "$scratch/build"
    build=$scratch/build
fi
mkdir -p "$build/Testing"
chown -R "$uid:$gid" "$build/Testing"

echo "tests as $user (uid $uid)"
status=0
"${as_user[@]}" env PATH="$PATH" TMPDIR="$scratch/tmp" HOME="$scratch/tmp" \
    ctest --test-dir "$build" --output-on-failure --no-tests=error -j "$(orfzelk_jobs)" || status=$?
# root takes its logs back, so that the next run as root finds them as before.
chown -R 0:0 "$build/Testing"
exit "$status"

#!/usr/bin/env bash
# Proves the README on a bare Debian: in a minimal root made with debootstrap,
# with nothing installed, it runs the shell commands of the README's Quick start
# and Installing sections (From source included) in their order on a clone of
# the current commit, then the sample with every question answered Y; builds
# the Debian package with dpkg-buildpackage in a second root, from nothing but
# its Build-Depends; checks it with lintian here; and installs it with apt in a
# third, where it runs the program, the manual page and the package's own test
# on the sample point.
#
#   FRESH_ROOT_DIR  work directory (default: build-fresh-root), relative to the
#                   repository; the minimal root is made once in it and copied
#                   for every step, and the packages that the steps download
#                   are kept there for the next step
#   DEBIAN_MIRROR   where debootstrap and apt get packages
#                   (default: http://deb.debian.org/debian)
#
# Runs as root: debootstrap, chroot and mount need it.
set -euo pipefail
# shellcheck source=scripts/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

if [ "$(id -u)" -ne 0 ]; then
    orfzelk_say "needs root (debootstrap, chroot, mount)"
    exit 1
fi

work=$(orfzelk_build_dir "${FRESH_ROOT_DIR:-build-fresh-root}")
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
# The release this machine runs, which is the one the README promises.
# shellcheck disable=SC1091 # the host's file
suite=$(. /etc/os-release && printf '%s\n' "${VERSION_CODENAME:-bookworm}")
base=$work/base-$suite
archives=$work/apt-archives
commit=$(git -C "$ORFZELK_ROOT" rev-parse HEAD)

need=()
command -v debootstrap >/dev/null 2>&1 || need+=(debootstrap)
command -v git >/dev/null 2>&1 || need+=(git)
command -v lintian >/dev/null 2>&1 || need+=(lintian)
orfzelk_install "${need[@]}"

# The root in use and what is mounted in it, innermost last; undone on every exit.
root=
mounted=()

stop_root_processes() {
    # A step may leave a daemon behind (wine's server, for one): end the
    # processes whose root directory is this root, by their ids.
    local proc pids=()
    for proc in /proc/[0-9]*; do
        if [ "$(readlink "$proc/root" 2>/dev/null)" = "$root" ]; then
            pids+=("${proc#/proc/}")
        fi
    done
    [ "${#pids[@]}" -eq 0 ] && return 0
    kill -TERM "${pids[@]}" 2>/dev/null || true
    sleep 1
    kill -KILL "${pids[@]}" 2>/dev/null || true
}

leave_root() {
    [ -n "$root" ] || return 0
    stop_root_processes
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" || true
    done
    mounted=()
    # Only remove the copy when nothing is mounted in it any more.
    if ! grep -q " $root/" /proc/self/mounts; then
        rm -rf --one-file-system "$root"
    else
        orfzelk_say "still mounted below $root; left in place"
    fi
    root=
}
trap leave_root EXIT
trap 'exit 130' INT TERM

mount_in_root() {
    local target=$root/$1
    shift
    mkdir -p "$target"
    mount "$@" "$target"
    mounted+=("$target")
}

make_base() {
    [ -x "$base/bin/bash" ] && return 0
    echo "== fresh root: debootstrap --variant=minbase $suite"
    rm -rf --one-file-system "$base.tmp"
    debootstrap --variant=minbase "$suite" "$base.tmp" "$mirror" >"$work/debootstrap.log" 2>&1 || {
        tail -n 20 "$work/debootstrap.log" >&2
        exit 1
    }
    # apt keeps what it downloads in the shared cache of this work directory.
    rm -f "$base.tmp/etc/apt/apt.conf.d/docker-clean"
    mv "$base.tmp" "$base"
}

# Copies the base to a root named NAME, with proc, a devpts of its own, the
# shared package cache and a clone of the commit in /root/orfzelk.
enter_root() {
    root=$work/$1
    rm -rf --one-file-system "$root"
    cp -a "$base" "$root"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    printf 'deb %s %s main\n' "$mirror" "$suite" >"$root/etc/apt/sources.list"
    mount_in_root proc -t proc proc
    mount_in_root dev/pts -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts
    ln -sf pts/ptmx "$root/dev/ptmx"
    mount_in_root dev/shm -t tmpfs -o mode=1777,size=256m tmpfs
    mkdir -p "$archives/partial"
    mount_in_root var/cache/apt/archives --bind "$archives"
    git clone --quiet --no-checkout "$ORFZELK_ROOT" "$root/root/orfzelk"
    git -C "$root/root/orfzelk" checkout --quiet --detach "$commit"
}

# Runs the shell commands SCRIPT in the root, in the clone, with a clean
# environment and no locale, as a bare root or a cron job has (JOBS passes on,
# to the scripts and to dpkg-buildpackage, to share the machine); further
# arguments become its $1, $2, ...
in_root() {
    local script=$1
    shift
    chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb CI="${CI:-}" JOBS="${JOBS:-}" \
        DEB_BUILD_OPTIONS="${JOBS:+parallel=$JOBS}" \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        /bin/bash -euo pipefail -c "cd /root/orfzelk && $script" in-root "$@" </dev/null
}

mkdir -p "$work"
started=$SECONDS
make_base

# The shell commands of the README's Quick start and Installing sections, From source
# included, in their order and without their comments.
readme_commands() {
    awk '
        /^## / { section = substr($0, 4) }
        /^```/ {
            if (fence) fence = 0
            else if ($0 == "```sh" && (section == "Quick start" || section == "Installing")) fence = 1
            next
        }
        fence { sub(/[ \t]+#.*$/, ""); if ($0 != "") print }
    ' "$ORFZELK_ROOT/README.md"
}
mapfile -t readme < <(readme_commands)
# Quick start, its dry run, the Debian package, and From source.
if [ "${#readme[@]}" -lt 9 ]; then
    orfzelk_say "found only ${#readme[@]} commands in the README's Quick start and Installing"
    exit 1
fi

echo "== fresh root: the README's commands in order"
enter_root root-readme
# Each with standard input at its end: the sample's dialogue takes that as N to every question,
# and apt-get and debconf get the answers of an operator who says yes to the defaults.
printf 'APT::Get::Assume-Yes "true";\n' >"$root/etc/apt/apt.conf.d/90readme-answers"
# shellcheck disable=SC2016 # expanded in the root
in_root 'export DEBIAN_FRONTEND=noninteractive
    for command in "$@"; do
        printf "== README: %s\n" "$command"
        bash -euo pipefail -c "$command" </dev/null
    done
    /usr/local/bin/orfzelk --version
    /usr/bin/orfzelk --version' "${readme[@]}"

echo "== fresh root: scripts/run-example.sh with its answers piped"
# Every question answered Y, the TOSS question included: exit code 1, and the
# scratch copy holds the three new areas.
# shellcheck disable=SC2016 # expanded in the root
in_root 'status=0
    mkdir -p /root/runs
    printf yyyy | TMPDIR=/root/runs scripts/run-example.sh || status=$?
    [ "$status" -eq 1 ] || { echo "run-example.sh: exit code $status, expected 1" >&2; exit 1; }
    cfg=$(echo /root/runs/orfzelk-example.*/squish.cfg)
    for area in FIDO.HAM R50.SYSOP PASCAL; do
        grep -Eq "^EchoArea +$area " "$cfg" || { echo "$area missing from $cfg" >&2; exit 1; }
    done
    echo "run-example.sh: exit code 1, three areas added"'
leave_root

echo "== fresh root: the Debian package, built with dpkg-buildpackage"
pkg=$work/package
rm -rf --one-file-system "$pkg"
mkdir -p "$pkg"
enter_root root-deb
# Only what dpkg-buildpackage itself needs, then the package's Build-Depends. The build takes the
# strict builds' warnings as errors on top of the package's own flags (the hardening ones among
# them bring warnings of their own), so that CI sees every warning an operator's build shows.
in_root 'apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        build-essential dpkg-dev >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends ./ >/dev/null
    DEB_CXXFLAGS_APPEND="-Werror -Wshadow -Wconversion" dpkg-buildpackage -us -uc -b'
cp "$root"/root/orfzelk_* "$root"/root/orfzelk-dbgsym_* "$pkg/"
leave_root
version=$(sed -n '1s/^orfzelk (\([^)]*\)).*/\1/p' "$ORFZELK_ROOT/debian/changelog")
arch=$(dpkg --print-architecture)
changes=$pkg/orfzelk_${version}_$arch.changes
deb=$pkg/orfzelk_${version}_$arch.deb
if [ ! -f "$changes" ] || [ ! -f "$deb" ]; then
    orfzelk_say "no $changes or $deb"
    exit 1
fi
dpkg-deb --info "$deb"

echo "== lintian"
# Every tag counts, the pedantic and experimental ones too; debian/ says why the overridden
# ones are overridden.
findings=$(lintian --pedantic --info --display-experimental --allow-root \
    --fail-on error,warning,info,pedantic "$changes") || {
    printf '%s\n' "$findings"
    orfzelk_say "lintian fails on $changes"
    exit 1
}
if [ -n "$findings" ]; then
    printf '%s\n' "$findings"
    orfzelk_say "lintian has tags for $changes"
    exit 1
fi
echo "lintian: no tags"

echo "== fresh root: the package installed with apt"
enter_root root-package
cp "$deb" "$root/root/"
# shellcheck disable=SC2016 # expanded in the root
in_root 'apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "/root/$1" man-db >/dev/null
    cd /tmp
    status=0
    version=$(orfzelk --version </dev/null 2>&1) || status=$?
    # One line that names the program and its version.
    if [ "$status" -ne 0 ] || [ "$(wc -l <<<"$version")" -ne 1 ] ||
        ! grep -qiE "^orfzelk[[:space:]].*${2//./\\.}" <<<"$version"; then
        echo "orfzelk --version gave \"$version\" (exit status $status)" >&2
        exit 1
    fi
    echo "orfzelk --version: $version"
    page=$(man -w orfzelk)
    [ "$page" = /usr/share/man/man1/orfzelk.1.gz ] || { echo "man -w orfzelk gave \"$page\"" >&2; exit 1; }
    text=$(man orfzelk 2>/dev/null)
    grep -q "EXIT STATUS" <<<"$text"
    grep -q "$2" <<<"$(man orfzelk 2>/dev/null | tail -n 1)"
    echo "man -w orfzelk: $page, of version $2"
    # The autopkgtest of debian/tests, run by hand on the installed package.
    cd /root/orfzelk
    for test in $(sed -n "s/^Tests: *//p" debian/tests/control); do
        echo "autopkgtest $test"
        AUTOPKGTEST_TMP=$(mktemp -d) "debian/tests/$test"
    done' "${deb##*/}" "${version%-*}"
leave_root

echo "fresh root: all steps passed in $((SECONDS - started)) s"

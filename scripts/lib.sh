# shellcheck shell=bash
# Shared helpers of the build scripts; source it, do not run it.
#
#   ORFZELK_ROOT                   the repository's top directory
#   orfzelk_say TEXT...            prints TEXT on standard error after the script's name
#   orfzelk_jobs                   prints the number of parallel jobs (JOBS, else all cores)
#   orfzelk_missing_build_tools    prints the packages that building and testing lack, one a line
#   orfzelk_apt_get ARG...         runs apt-get as root (directly, or through sudo without a
#                                  password); returns 1 when neither can be done
#   orfzelk_install PKG...         installs the Debian packages PKG... now (apt-get update once)
#   orfzelk_missing_windows_tools  prints what the Windows cross build and wine lack, one a line
#   orfzelk_ensure_build_tools     installs what building and testing need and checks CMake's
#                                  version; exits the script when that cannot be done
#   orfzelk_configure DIR ARG...   configures the build directory DIR
#   orfzelk_build_dir DIR          prints DIR as an absolute path, from the repository if relative

ORFZELK_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export DEBIAN_FRONTEND=noninteractive

orfzelk_say() { printf '%s: %s\n' "${0##*/}" "$*" >&2; }

orfzelk_jobs() {
    [ -z "${JOBS:-}" ] || { echo "$JOBS"; return; }
    nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2
}

# Prints the packages among the build tools that are not installed, one a line.
orfzelk_missing_build_tools() {
    command -v cmake >/dev/null 2>&1 || echo cmake
    command -v g++ >/dev/null 2>&1 || echo g++
    # CMake needs a build program, and --no-install-recommends brings none. make it is, whether
    # or not Ninja is there: the README's commands and the presets use CMake's default generator.
    command -v make >/dev/null 2>&1 || echo make
    [ -f /usr/include/gtest/gtest.h ] || echo libgtest-dev
    [ -f /usr/include/gmock/gmock.h ] || echo libgmock-dev
    # groff formats and checks the manual page.
    command -v groff >/dev/null 2>&1 || echo groff-base
}

# Runs apt-get as root: directly when we are root, through sudo when that works
# without a password prompt. Returns 1 when neither is possible.
orfzelk_apt_get() {
    if [ "$(id -u)" -eq 0 ]; then
        apt-get "$@"
    elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
        sudo -n env DEBIAN_FRONTEND=noninteractive apt-get "$@"
    else
        return 1
    fi
}

ORFZELK_APT_UPDATED=

# Installs the given packages. When that cannot be done here, says which
# packages are needed and returns 1.
orfzelk_install() {
    [ "$#" -gt 0 ] || return 0
    if ! command -v apt-get >/dev/null 2>&1; then
        orfzelk_say "please install these packages (no apt-get here): $*"
        return 1
    fi
    if [ "$(id -u)" -ne 0 ] && ! { command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; }; then
        orfzelk_say "missing packages: $*"
        orfzelk_say "install them as root with:  apt-get install $*"
        return 1
    fi
    orfzelk_say "installing $*"
    if [ -z "$ORFZELK_APT_UPDATED" ]; then
        orfzelk_apt_get update -qq || return 1
        ORFZELK_APT_UPDATED=yes
    fi
    orfzelk_apt_get install -y -qq --no-install-recommends "$@" || return 1
}

# Prints the packages that the Windows cross build and its tests under wine need and that are
# not installed, one a line. Debian's wine64 holds the 64-bit loader that "wine" starts.
orfzelk_missing_windows_tools() {
    command -v x86_64-w64-mingw32-g++-posix >/dev/null 2>&1 || echo g++-mingw-w64-x86-64-posix
    [ -f /usr/src/googletest/CMakeLists.txt ] || echo googletest
    command -v wine >/dev/null 2>&1 || echo wine
    [ -x /usr/lib/wine/wine64 ] || command -v wine64 >/dev/null 2>&1 || echo wine64
}

orfzelk_ensure_build_tools() {
    local missing
    missing=$(orfzelk_missing_build_tools)
    if [ -n "$missing" ]; then
        # shellcheck disable=SC2086 # one package name a word
        orfzelk_install $missing || exit 1
    fi
    local version
    version=$(cmake --version | sed -n 's/^cmake version \([0-9]*\.[0-9]*\).*/\1/p')
    if ! printf '3.25\n%s\n' "$version" | sort -V -C; then
        orfzelk_say "CMake $version is too old; 3.25 or later is needed"
        exit 1
    fi
}

# Configures DIR (made absolute against the repository) with the remaining
# arguments. A new build directory uses Ninja when it is installed; an existing
# one keeps the generator it was made with.
orfzelk_configure() {
    local dir=$1
    shift
    local generator=()
    if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then
        generator=(-G Ninja)
    fi
    cmake -S "$ORFZELK_ROOT" -B "$dir" "${generator[@]}" "$@"
}

# Prints DIR as an absolute path; a relative DIR is taken from the repository.
orfzelk_build_dir() {
    case $1 in
        /*) printf '%s\n' "$1" ;;
        *) printf '%s\n' "$ORFZELK_ROOT/$1" ;;
    esac
}

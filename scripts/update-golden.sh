#!/usr/bin/env bash
# Writes the golden transcripts (tests/golden/transcripts) anew from the program as it is now,
# for review with `git diff tests/golden`: each case's stdout, stderr, exit and files/, and the
# tables of whole texts that single tests keep (tests/golden/tables). Builds
# the tests in build/ (or BUILD_DIR) first. A changed transcript is committed together with the
# change that made it.
set -euo pipefail
# shellcheck source=scripts/lib.sh
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

orfzelk_ensure_build_tools
build=$(orfzelk_build_dir "${BUILD_DIR:-build}")
orfzelk_configure "$build" -DORFZELK_BUILD_TESTS=ON -DORFZELK_STRICT=ON
cmake --build "$build" -j "$(orfzelk_jobs)"
ORFZELK_GOLDEN_UPDATE=1 ctest --test-dir "$build" --output-on-failure --no-tests=error \
    -j "$(orfzelk_jobs)"
git -C "$ORFZELK_ROOT" status --short -- tests/golden

#!/usr/bin/env bash
# Checks the floors of src: a file includes headers of its own floor and of the floors below it
# only (common < catalogue < writers < orphans and manual < main; orphans and manual stand side
# by side), a header of the project always in quotes (an include in angle brackets would escape
# the check), and nothing below src/main ends the run (exit, quick_exit, abort, a throw), reads
# the switch's modes or talks to the console: below src/main only the seam that reads typed input
# (src/common/console*, src/common/terminal_console*) names Console. The scripted console of the
# tests is nowhere in src. Prints every break as FILE:LINE: what, and fails when there is one. Tests
# and benchmarks may include anything. A line that must end a run below src/main (the terminate
# handler's abort) says so in a comment holding "check-floors: allowed", with the reason.
# scripts/test-check-floors.sh plants each break in a copy of src and expects this to fail.
#   SRC_DIR   the tree to check (default: src of the repository)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
src=${SRC_DIR:-$root/src}

# The floors that each floor may include.
declare -A allowed=(
    [common]="common"
    [catalogue]="common catalogue"
    [writers]="common catalogue writers"
    [orphans]="common catalogue writers orphans"
    [manual]="common catalogue writers manual"
    [main]="common catalogue writers orphans manual main"
)

broken=0
fail() {
    printf '%s\n' "$*" >&2
    broken=1
}

cd "$src"
for floor in */; do
    floor=${floor%/}
    [ -n "${allowed[$floor]+set}" ] || {
        fail "src/$floor: no floor of the layout"
        continue
    }
    while IFS= read -r -d '' file; do
        while IFS=: read -r number header; do
            target=${header%%/*}
            [ "$target" != "$header" ] || target=""
            case " ${allowed[$floor]} " in
            *" $target "*) ;;
            *) fail "src/$file:$number: includes \"$header\", which floor $floor may not" ;;
            esac
        done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
            sed -E 's|^([0-9]+):[^"]*"([^"]*)".*|\1:\2|')
        # A header of the project in angle brackets: one under a floor's name, or one that src
        # holds (as such or as the template of a generated header).
        while IFS=: read -r number header; do
            if [ -n "${allowed[${header%%/*}]+set}" ] || [ -f "$header" ] || [ -f "$header.in" ]; then
                fail "src/$file:$number: includes <$header>, a header of the project: name it in quotes"
            fi
        done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<' "$file" |
            sed -E 's|^([0-9]+):[^<]*<([^>]*)>.*|\1:\2|')
        # The scripted console of the tests, anywhere in src.
        while IFS= read -r hit; do
            fail "src/$file:${hit%%:*}: ${hit#*:}: the scripted console belongs to the tests"
        done < <(sed -E 's|//.*||' "$file" | grep -nE '\bScriptedConsole\b|scripted_console\.h' || true)
        [ "$floor" != main ] || continue
        # The console, outside the seam that reads typed input.
        case "$file" in
        common/console* | common/terminal_console*) ;;
        *)
            while IFS= read -r hit; do
                fail "src/$file:${hit%%:*}: ${hit#*:}: only src/main and the typed-input seam use the console"
            done < <(sed -E 's|//.*||' "$file" |
                grep -nE '\bConsole\b|"common/(console|terminal_console)\.h"' || true)
            ;;
        esac
        # The code of each line, without its line comment; a line allowed in its comment is
        # left out.
        while IFS= read -r hit; do
            fail "src/$file:${hit%%:*}: ${hit#*:}: only src/main ends a run or reads the modes"
        done < <(sed -E '/\/\/.*check-floors: allowed/ s/.*//; s|//.*||' "$file" |
            grep -nE '\bendProcess\b|\b(std::)?(_?exit|_Exit|quick_exit|abort)[[:space:]]*\(|\bthrow\b|\bModeFlags\b' ||
            true)
    done < <(find "$floor" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' \) -print0)
done

[ "$broken" -eq 0 ] || {
    echo "check-floors: the floors of src are broken (see above)" >&2
    exit 1
}
echo "check-floors: every include stands on its floor"

#!/usr/bin/env bash
# The self-test of scripts/check-floors.sh: the check passes on a copy of src as it is, and fails
# on each break planted in a fresh copy, naming the file and line of the break.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
check=$root/scripts/check-floors.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

failed=0
copy() {
    rm -rf "$work/src"
    cp -R "$root/src" "$work/src"
}

copy
if ! SRC_DIR=$work/src "$check" >"$work/out" 2>&1; then
    cat "$work/out" >&2
    echo "test-check-floors: the check fails on the tree as it is" >&2
    exit 1
fi

# Each break: the file it goes into (appended as its last line), the line, and what the check
# must say about it.
plants=(
    "common/text.cpp|#include \"catalogue/area_tags.h\"|which floor common may not"
    "writers/mail_bat.cpp|#include \"orphans/squish_base.h\"|which floor writers may not"
    "manual/area_removal.cpp|#include \"orphans/bad_message_scan.h\"|which floor manual may not"
    "catalogue/area_tags.cpp|#include <common/text.h>|a header of the project"
    "main/entry.cpp|#include <main/startup.h>|a header of the project"
    "common/text.h|#include <common/version.h>|a header of the project"
    "writers/mail_bat.cpp|void planted() { exit(1); }|only src/main ends a run"
    "orphans/squish_base.cpp|void planted() { std::exit(0); }|only src/main ends a run"
    "common/text.cpp|void planted() { std::quick_exit(0); }|only src/main ends a run"
    "manual/area_removal.cpp|void planted() { std::abort(); }|only src/main ends a run"
    "catalogue/area_tags.cpp|void planted() { abort(); }|only src/main ends a run"
    "orphans/bad_message_scan.cpp|void planted() { throw 1; }|only src/main ends a run"
    "writers/squish_writer.cpp|void planted() { throw std::runtime_error(\"x\"); }|only src/main ends a run"
    "common/text.cpp|void planted() { _Exit(1); }|only src/main ends a run"
    "common/text.cpp|void planted() { endProcess(1); }|only src/main ends a run"
    "writers/squish_writer.cpp|int planted(ModeFlags flags);|only src/main ends a run"
    "writers/squish_writer.cpp|void planted(Console& console);|the typed-input seam use the console"
    "catalogue/area_tags.cpp|#include \"common/console.h\"|the typed-input seam use the console"
    "common/text.cpp|#include \"common/terminal_console.h\"|the typed-input seam use the console"
    "manual/area_removal.cpp|void planted(orfzelk::Console* console);|the typed-input seam use the console"
    "main/unattended.cpp|ScriptedConsole planted;|the scripted console belongs to the tests"
    "orphans/bad_message_scan.cpp|#include \"support/scripted_console.h\"|the scripted console belongs"
)
for plant in "${plants[@]}"; do
    IFS='|' read -r file line expected <<<"$plant"
    copy
    [ -f "$work/src/$file" ] || {
        echo "test-check-floors: $file is no file of src: mend the plant" >&2
        failed=1
        continue
    }
    printf '%s\n' "$line" >>"$work/src/$file"
    at="src/$file:$(wc -l <"$work/src/$file"):"
    if SRC_DIR=$work/src "$check" >"$work/out" 2>&1; then
        echo "test-check-floors: not caught in $file: $line" >&2
        failed=1
    elif ! grep -F "$at" "$work/out" | grep -qF "$expected"; then
        echo "test-check-floors: $file: $line: the check did not say \"$expected\" at $at:" >&2
        cat "$work/out" >&2
        failed=1
    fi
done

# A directory that is no floor of the layout.
copy
mkdir "$work/src/extra"
echo 'int x;' >"$work/src/extra/x.cpp"
if SRC_DIR=$work/src "$check" >"$work/out" 2>&1 || ! grep -qF "src/extra: no floor" "$work/out"; then
    echo "test-check-floors: a directory outside the layout is not caught" >&2
    failed=1
fi

[ "$failed" -eq 0 ] || exit 1
echo "test-check-floors: every planted break is caught (${#plants[@]} plants and a stray directory)"

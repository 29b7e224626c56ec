#!/bin/sh
# The whole game through its menus from a fresh store: every level finished, and afterwards the
# store holds every level completed and unlocked.
# Usage: play_all_levels.sh NIGHTWARD_EXE
set -eu
exe=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$exe" --headless --prefs "$dir/prefs.sqlite3" --seed 7 --autoplay all --autoplay-report "$dir/report.jsonl"
test "$(wc -l < "$dir/report.jsonl")" -eq 40
script="$dir/check.nwc"
: > "$script"
i=0
while [ $i -lt 40 ]; do
    echo "expect-pref bOOlleVEl${i}COMPLEteDbOOl 1" >> "$script"
    echo "expect-pref bOOlleVEl${i}UNLOCkedbOOl 1" >> "$script"
    i=$((i + 1))
done
"$exe" --headless --prefs "$dir/prefs.sqlite3" --script "$script"
echo "all 40 levels completed and unlocked"

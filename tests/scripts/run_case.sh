#!/usr/bin/env bash
# Runs one script case headless and compares what it prints with CASE.expected.
# Usage: run_case.sh SNACKBOARD_BINARY CASE.script [--update] (a CASE.txt works the same)
# A line "# args: ..." in the script adds command-line options; "# tables: DIR" plays the tables of
# DIR (beside the script) instead of the frozen ones. What is compared: every stdout line (the
# dumps, each JSON line pretty-printed by pretty_dump.py so a diff shows what changed), then the
# "script:" error lines, then "exit N".
set -u
bin=$1
script=$2
expected=${script%.*}.expected
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
args=$(sed -n 's/^# args: //p' "$script")
# The packaged data with the tests' frozen tables, so tuning the packaged tables moves no case.
tree=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$data/assets" "$data/game"
for entry in "$tree"/assets/*; do
    [[ $(basename "$entry") == tables ]] || ln -s "$entry" "$data/assets/"
done
tables=$(sed -n 's/^# tables: //p' "$script")
if [[ -n $tables ]]; then
    ln -s "$(cd "$(dirname "$script")" && pwd)/$tables" "$data/assets/tables"
else
    ln -s "$tree/tests/fixtures/tables" "$data/assets/tables"
fi
# shellcheck disable=SC2086
"$bin" --headless --script "$script" --data-dir "$data/game" --assets-dir "$data/assets" --seed 7 $args >"$data/out" 2>"$data/err"
status=$?
{ python3 "$(dirname "$0")/pretty_dump.py" <"$data/out"; grep '^script:' "$data/err"; echo "exit $status"; } >"$data/actual"
if [[ "${3:-}" == --update ]]; then
    cp "$data/actual" "$expected"
    exit 0
fi
if ! diff -u "$expected" "$data/actual"; then
    echo "--- stderr ---"
    cat "$data/err"
    exit 1
fi

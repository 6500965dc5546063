#!/usr/bin/env bash
# Runs one script case headless and compares what it prints with CASE.expected.
# Usage: run_case.sh SNACKBOARD_BINARY CASE.script [--update] (a CASE.txt works the same)
# A line "# args: ..." in the script adds command-line options. What is compared: every stdout line
# (the dumps), then the "script:" error lines, then "exit N".
set -u
bin=$1
script=$2
expected=${script%.*}.expected
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
args=$(sed -n 's/^# args: //p' "$script")
# shellcheck disable=SC2086
"$bin" --headless --script "$script" --data-dir "$data" --seed 7 $args >"$data/out" 2>"$data/err"
status=$?
{ cat "$data/out"; grep '^script:' "$data/err"; echo "exit $status"; } >"$data/actual"
if [[ "${3:-}" == --update ]]; then
    cp "$data/actual" "$expected"
    exit 0
fi
if ! diff -u "$expected" "$data/actual"; then
    echo "--- stderr ---"
    cat "$data/err"
    exit 1
fi

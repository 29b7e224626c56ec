#!/bin/sh
# Runs a command and checks both its exit status and that its output has a line matching a pattern
# (grep -E): the bot's tests look for the line that says how the level ended, not the status alone.
# Usage: expect_line.sh STATUS PATTERN COMMAND [ARGS...]
set -u
want=$1 pattern=$2
shift 2
out=$("$@" 2>&1)
status=$?
printf '%s\n' "$out"
if [ "$status" -ne "$want" ]; then
    echo "expect_line: exit status $status, expected $want" >&2
    exit 1
fi
if ! printf '%s\n' "$out" | grep -Eq -- "$pattern"; then
    echo "expect_line: no line matches: $pattern" >&2
    exit 1
fi

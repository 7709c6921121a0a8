#!/bin/sh
# Every command answers --help (and -h) with its own usage on stdout and
# status 0, wherever the option stands; a bare unknown option still fails.
#   help.sh KAVRIN_TOOLS
set -u
tool=$1
out=$(mktemp)
trap 'rm -f "$out"' EXIT
fail() { echo "help: $1"; cat "$out"; exit 1; }

commands=$("$tool" --help | sed -n 's/^  kavrin-tools \([a-z]*\) .*/\1/p' | sort -u)
[ -n "$commands" ] || fail "the general help lists no command"
for c in $commands; do
    for flag in --help -h; do
        "$tool" "$c" "$flag" >"$out" 2>&1 || fail "$c $flag exits non-zero"
        head -n 1 "$out" | grep -q "^usage: kavrin-tools $c" || fail "$c $flag does not print its own usage"
        grep -q "Exit status" "$out" || fail "$c $flag does not say its exit status"
    done
done
"$tool" check assets/content --help >"$out" 2>&1 || fail "check ... --help after an argument exits non-zero"
"$tool" check --resources >"$out" 2>&1 && fail "an option without its value passed"
exit 0

#!/bin/sh
# The end of a test run names every skipped group with its reason, one line
# each (a suite's tests that share a reason are one line), and nothing for
# tests that ran, passed or failed; results that cannot be read say so.
#   skipped-tests.sh PYTHON REPO
set -u
python=$1
repo=$2
fail() { echo "skipped-tests: $1"; printf '%s\n' "$out"; exit 1; }

out=$("$python" "$repo/scripts/skipped-tests.py" "$repo/tests/scripts/fixtures/skipped-results.xml") || fail "the script failed"
expected="skipped: SpeechTest (2 tests): needs the speech model, espeak-ng and sox
skipped: WindowTest: needs /usr/bin/xdotool (scripts/install-deps installs it)
skipped: web_browser: the browser tests' node packages could not be installed (is the npm registry reachable?)"
[ "$out" = "$expected" ] || fail "not the expected lines"

out=$("$python" "$repo/scripts/skipped-tests.py" /nonexistent/results.xml) || fail "missing results failed the script"
case "$out" in "skipped: unknown (no test results to read"*) ;; *) fail "missing results not said" ;; esac
exit 0

#!/bin/sh
# A failed expectation stops the play run with status 1, names the script
# line and shows the screen's visible texts; a misspelt command is refused
# with status 2 before anything runs.
#   play-failures.sh KAVRIN_TOOLS REPO
set -u
tool=$1
repo=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
fail() { echo "play-failures: $1"; cat "$out"; exit 1; }

"$tool" play --adventure Tuto --script "$repo/tests/tools/fixtures/failing.play" \
    --content "$repo/assets/content" --resources "$repo/assets/resources" >"$out" 2>&1
status=$?
[ "$status" -eq 1 ] || fail "a failed expectation exits with $status, not 1"
grep -q "failing.play:4: error: expectation failed: expect countdown 12:34 (the countdown shows 29:5" "$out" ||
    fail "no report of the failed line"
grep -q '"Tutorial: First Steps"' "$out" || fail "the visible texts are not listed"
# Every control the players can press, icons too, by the path a script names.
grep -q '^    GameCanvas/Pause  (an icon, no text)$' "$out" || fail "the icon-only pause button is not listed"
grep -q '^    GameCanvas/Code  ("Code")$' "$out" || fail "the Code button is not listed with its words"
grep -q "never reached" "$out" && fail "the run went on after the failure"

"$tool" play --adventure Tuto --script "$repo/tests/tools/fixtures/misspelt.play" \
    --content "$repo/assets/content" --resources "$repo/assets/resources" >"$out" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "a misspelt command exits with $status, not 2"
# Every bad line at once, each at its line.
grep -q 'misspelt.play:2: error: unknown command "wiat"' "$out" || fail "the misspelt line is not named"
grep -q 'misspelt.play:3: error: code needs the digits as typed' "$out" || fail "the second bad line is not named"
grep -q 'misspelt.play:4: error: expect countdown needs MM:SS, or a range' "$out" || fail "the third bad line is not named"
grep -q 'misspelt.play: 3 lines to mend; nothing was played' "$out" || fail "the bad lines are not counted"
grep -q "started" "$out" && fail "the game started despite the script error"

# An adventure file that stops the binder half-way is refused, not played half-bound.
broken=$(mktemp -d)
trap 'rm -f "$out"; rm -rf "$broken"' EXIT
mkdir -p "$broken/GameData/Tuto"
printf '{"ID": "Tuto", "maxTime": 1800, "hiddenObjectMode": "Sometimes", "codes": [{"number": 12}]}' \
    >"$broken/GameData/Tuto/Tuto.json"
"$tool" play --adventure Tuto --script "$repo/tools/scripts/Tuto.play" \
    --content "$broken" --resources "$repo/assets/resources" >"$out" 2>&1
status=$?
[ "$status" -eq 2 ] || fail "a half-bound adventure exits with $status, not 2"
grep -q "the game refuses .*Tuto.json: it does not bind" "$out" || fail "no reason given for the refusal"
grep -q "started" "$out" && fail "the half-bound adventure was played"
# A screenshot step writes the screen as the players see it, at the size asked for.
shots=$(mktemp -d)
(cd "$shots" && "$tool" play --adventure Tuto --script "$repo/tests/tools/fixtures/screenshot.play" --size 540x960 \
    --content "$repo/assets/content" --resources "$repo/assets/resources") >"$out" 2>&1 || { rm -rf "$shots"; fail "the screenshot script failed"; }
size=$(od -An -tu1 -j16 -N8 "$shots/hint-12.png" | tr -s ' ')
rm -rf "$shots"
[ "$size" = " 0 0 2 28 0 0 3 192" ] || fail "the screenshot is not a 540x960 PNG ($size)"
exit 0

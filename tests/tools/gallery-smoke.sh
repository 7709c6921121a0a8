#!/bin/sh
# The gallery photographs the states it is asked for into PNG files and a
# contact sheet that shows them; a bad size is refused before anything runs.
#   gallery-smoke.sh KAVRIN_TOOLS REPO
set -u
tool=$1
repo=$2
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "gallery-smoke: $1"; ls -l "$dir"; exit 1; }

"$tool" gallery "$dir/out" --content "$repo/assets/content" --locales English,German --sizes 540x960,1280x800 \
    --only card-penalty >"$dir/log" 2>&1 || { cat "$dir/log"; fail "the gallery failed"; }
for f in card-penalty_English_540x960 card-penalty_English_1280x800 card-penalty_German_540x960 card-penalty_German_1280x800; do
    [ -s "$dir/out/$f.png" ] || fail "no picture $f.png"
    head -c 4 "$dir/out/$f.png" | od -An -c | grep -q 'P   N   G' || fail "$f.png is no PNG"
    grep -q "src=\"$f.png\"" "$dir/out/index.html" || fail "the contact sheet does not show $f.png"
done
# Different sizes make different pictures.
cmp -s "$dir/out/card-penalty_English_540x960.png" "$dir/out/card-penalty_English_1280x800.png" && fail "both sizes drew the same picture"
grep -q "4 pictures" "$dir/log" || { cat "$dir/log"; fail "the summary line does not count the pictures"; }

# Any adventure of the content folder, from its own file: each hint level and answer, each machine.
"$tool" gallery "$dir/tuto" --content "$repo/assets/content" --adventure Tuto --locales English --sizes 540x960 \
    --only Tuto-hint-15 >"$dir/log" 2>&1 || { cat "$dir/log"; fail "the gallery of one adventure failed"; }
for f in Tuto-hint-15-1 Tuto-hint-15-2 Tuto-hint-15-answer; do
    [ -s "$dir/tuto/${f}_English_540x960.png" ] || fail "no picture $f"
done
grep -q "not reached" "$dir/tuto/index.html" && fail "a state of the tutorial's hint 15 was not reached"
cmp -s "$dir/tuto/Tuto-hint-15-1_English_540x960.png" "$dir/tuto/Tuto-hint-15-answer_English_540x960.png" &&
    fail "the answer looks like the first level"

# A text that names no state is told, and nothing is drawn.
"$tool" gallery "$dir/none" --content "$repo/assets/content" --only Lantern >"$dir/log" 2>&1
[ $? -eq 2 ] || fail "--only that matches nothing does not fail"
grep -q 'only "Lantern" matches none of the' "$dir/log" || { cat "$dir/log"; fail "--only that matches nothing is not told"; }
[ -e "$dir/none/index.html" ] && fail "a run that drew nothing wrote a sheet"

"$tool" gallery "$dir/bad" --sizes 10x10 >"$dir/log" 2>&1
[ $? -eq 2 ] || fail "a bad size is not refused with status 2"
[ -e "$dir/bad/index.html" ] && fail "a refused run wrote a sheet"
exit 0

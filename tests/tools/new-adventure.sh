#!/bin/sh
# `new` on a copy of the sample content: check passes on the result, the new
# adventure's own script plays it to its End code, and the catalogue offers
# it; a name that is no folder name and a folder that exists are refused.
#   new-adventure.sh KAVRIN_TOOLS REPO
set -u
tool=$1
repo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "new-adventure: $1"; cat "$work/out" 2>/dev/null; exit 1; }

cp -r "$repo/assets/content" "$work/content"
"$tool" new Lighthouse --content "$work/content" >"$work/out" 2>&1 || fail "new failed"
# The samples still being written may have findings of their own: only the
# new adventure's count here. `new` draws no cover, and its texts are English
# in every table, listed as waiting for their translation: those warnings are
# the only findings it may leave.
"$tool" check "$work/content" --resources "$repo/assets/resources" >"$work/out" 2>&1
grep "GameData/Lighthouse/" "$work/out" | grep -v "has no cover" | grep -v "2 texts are not yet translated into" |
    grep -q . && fail "check reports something on the new adventure"
[ "$(grep -c "Lighthouse/Locale/.*2 texts are not yet translated" "$work/out")" -eq 9 ] ||
    fail "the new tables are not counted as waiting for their translation, one line each"
"$tool" play --adventure Lighthouse --script "$work/content/GameData/Lighthouse/Lighthouse.play" \
    --content "$work/content" --resources "$repo/assets/resources" >"$work/out" 2>&1 || fail "its script does not play"
grep -q "passed" "$work/out" || fail "the script did not pass"
grep -q '"Lighthouse"' "$work/content/GameData/Kavrin.json" || fail "the catalogue does not offer it"
# The gallery pictures it as it pictures every adventure of the folder, with the layout check.
if "$tool" --help | grep -q "kavrin-tools gallery"; then
    "$tool" gallery "$work/screens" --content "$work/content" --resources "$repo/assets/resources" --adventure Lighthouse \
        --locales English,French --sizes 540x960,1280x800 >"$work/out" 2>&1 || fail "the gallery of the new adventure failed"
    for f in Lighthouse-ready Lighthouse-playing Lighthouse-code-1234; do
        for shot in English_540x960 French_1280x800; do
            [ -s "$work/screens/${f}_$shot.png" ] || fail "the gallery drew no $f in $shot"
        done
    done
    grep -q "12 pictures in .* 0 with layout findings" "$work/out" || fail "the new adventure's screens have layout findings"
fi
# Only the first box's line changes: the catalogue keeps its author's layout.
diff "$repo/assets/content/GameData/Kavrin.json" "$work/content/GameData/Kavrin.json" >"$work/diff"
[ "$(grep -c '^[<>]' "$work/diff")" -eq 2 ] || { cat "$work/diff"; fail "new changed more of the catalogue than its entry"; }
grep -q '^> .*"BOX_ONE".*"Bruvane", "Lighthouse"\]' "$work/diff" || { cat "$work/diff"; fail "the entry is not at the end of the first box"; }

# A catalogue that cannot take the entry leaves nothing half made.
mkdir -p "$work/odd/GameData"
printf '{"boxes": "none"}\n' >"$work/odd/GameData/Kavrin.json"
"$tool" new Harbour --content "$work/odd" >"$work/out" 2>&1 && fail "a catalogue without a list of boxes was written to"
grep -q 'not a list of boxes' "$work/out" || fail "no reason given for the odd catalogue"
[ -e "$work/odd/GameData/Harbour" ] && fail "new left a half-made adventure"

"$tool" new Lighthouse --content "$work/content" >"$work/out" 2>&1 && fail "an existing folder was overwritten"
grep -q "already exists" "$work/out" || fail "no reason given for the existing folder"
"$tool" new ../Escape --content "$work/content" >"$work/out" 2>&1 && fail "a path was taken as a name"
[ -e "$work/Escape" ] && fail "new wrote outside GameData"
exit 0

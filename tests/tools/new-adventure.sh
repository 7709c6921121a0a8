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
# new adventure's count here. `new` draws no cover: that warning is the only
# finding it may leave.
"$tool" check "$work/content" --resources "$repo/assets/resources" >"$work/out" 2>&1
grep "GameData/Lighthouse/" "$work/out" | grep -v "has no cover" | grep -q . && fail "check reports something on the new adventure"
"$tool" play --adventure Lighthouse --script "$work/content/GameData/Lighthouse/Lighthouse.play" \
    --content "$work/content" --resources "$repo/assets/resources" >"$work/out" 2>&1 || fail "its script does not play"
grep -q "passed" "$work/out" || fail "the script did not pass"
grep -q '"Lighthouse"' "$work/content/GameData/Kavrin.json" || fail "the catalogue does not offer it"

"$tool" new Lighthouse --content "$work/content" >"$work/out" 2>&1 && fail "an existing folder was overwritten"
grep -q "already exists" "$work/out" || fail "no reason given for the existing folder"
"$tool" new ../Escape --content "$work/content" >"$work/out" 2>&1 && fail "a path was taken as a name"
[ -e "$work/Escape" ] && fail "new wrote outside GameData"
exit 0

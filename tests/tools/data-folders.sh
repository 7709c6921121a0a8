#!/bin/sh
# The tools started from another folder find the bundled content: from the
# build (which names its source tree at its top) and from a copy of the
# build made anywhere with that file; a copy that cannot know its source
# tree stops with one line and writes nothing (no empty pictures).
#   data-folders.sh KAVRIN_TOOLS REPO BUILD_TOP
set -u
tool=$1
repo=$2
build=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "data-folders: $1"; cat "$work/out" 2>/dev/null; exit 1; }

# A build made elsewhere, and one that does not say where its sources are.
mkdir -p "$work/outside/tools/kavrin-tools" "$work/lost/tools/kavrin-tools" "$work/cwd"
ln "$tool" "$work/outside/tools/kavrin-tools/kavrin-tools" 2>/dev/null || cp "$tool" "$work/outside/tools/kavrin-tools/"
ln "$tool" "$work/lost/tools/kavrin-tools/kavrin-tools" 2>/dev/null || cp "$tool" "$work/lost/tools/kavrin-tools/"
cp "$build/kavrin-source-tree" "$work/outside/"
cd "$work/cwd" || exit 1

for t in "$tool" "$work/outside/tools/kavrin-tools/kavrin-tools"; do
    rm -f "$work/Tuto.pdf"
    "$t" deck Tuto --out "$work/Tuto.pdf" >"$work/out" 2>&1 || fail "deck from $t failed"
    [ -s "$work/Tuto.pdf" ] || fail "deck from $t wrote no PDF"
    "$t" play --adventure Tuto --script "$repo/tools/scripts/Tuto.play" >"$work/out" 2>&1 || fail "play from $t failed"
    rm -rf "$work/shots"
    "$t" gallery "$work/shots" --only card-penalty --locales English --sizes 540x960 --jobs 1 >"$work/out" 2>&1 ||
        fail "gallery from $t failed"
    grep -q "^1 pictures" "$work/out" || fail "gallery from $t drew no picture"
done

lost="$work/lost/tools/kavrin-tools/kavrin-tools"
for args in "deck Tuto --out $work/lost.pdf" "play --adventure Tuto --script $repo/tools/scripts/Tuto.play" \
            "gallery $work/lost-shots --only card-penalty --locales English --sizes 540x960"; do
    # shellcheck disable=SC2086
    "$lost" $args >"$work/out" 2>"$work/err"
    rc=$?
    [ "$rc" -eq 2 ] || fail "\"$args\" without content exited $rc, not 2"
    [ "$(wc -l <"$work/err")" -eq 1 ] || { cat "$work/err"; fail "\"$args\" without content did not say it in one line"; }
    grep -q "no content in $work/cwd/assets/content" "$work/err" || { cat "$work/err"; fail "\"$args\" does not say where it looked"; }
done
[ -e "$work/lost.pdf" ] && fail "deck printed without content"
[ -e "$work/lost-shots" ] && fail "gallery wrote pictures without content"
exit 0

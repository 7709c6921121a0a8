#!/bin/sh
# The tools read what the app reads, the way it reads it: a table of hostile
# files (a few dozen bytes each, made here), each refused with a sentence,
# none followed out of the content folder, none blocking or read without end.
#   hostile-reads.sh KAVRIN_TOOLS REPO
set -u
tool=$1
repo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "hostile-reads: $1"; cat "$work/out" 2>/dev/null; exit 1; }
res="$repo/assets/resources"

# A small content folder: the tutorial and its deck.
mkdir -p "$work/c/GameData"
cp -r "$repo/assets/content/GameData/Tuto" "$repo/assets/content/GameData/Locale" "$work/c/GameData/"
printf '{"boxes": [{"ID": "B", "visible": true, "adventures": ["Tuto"]}]}\n' >"$work/c/GameData/Kavrin.json"
deck="$work/c/GameData/Tuto/Deck"
# A PNG header that claims 20000 x 20000 pixels, and a picture of the right size outside the folder.
png() { printf '\211PNG\r\n\032\n\000\000\000\015IHDR'; printf "$1"; printf '\010\002\000\000\000\000\000\000\000'; }
png '\000\000\116\040\000\000\116\040' >"$deck/card_12.png"
cp "$deck/card_15.png" "$work/outside.png"
rm "$deck/card_10.png"
ln -s "$work/outside.png" "$deck/card_10.png"
printf 'GIF89a' >"$deck/card_16.png"
# A cover whose header says 1 x 1 and whose frame is 20000 x 20000 (as the app's size reader reads it).
mkdir -p "$work/c/Covers"
printf 'GIF89a\001\000\001\000\000\000\000,\000\000\000\000\040\116\040\116\000\002\002\104\001\000;' >"$work/c/Covers/Tuto.jpg"
# Links that lead to themselves: a folder of GameData and a table.
ln -s loop "$work/c/GameData/loop"
rm "$work/c/GameData/Tuto/Locale/German/locale.json"
ln -s locale.json "$work/c/GameData/Tuto/Locale/German/locale.json"

"$tool" check "$work/c" --resources "$res" >"$work/out" 2>&1
[ $? -eq 1 ] || fail "check passes hostile content"
grep -q "filesystem error" "$work/out" && fail "check printed a raw filesystem error"
for expected in \
    "GameData/loop:1:1: error: cannot be read: Too many levels of symbolic links" \
    "Tuto/Locale/German/locale.json:1:1: error: cannot be read: Too many levels of symbolic links" \
    "error: card 10: the picture card_10.png leads outside the content folder" \
    "error: card 12: the picture card_12.png claims 20000 x 20000 pixels, beyond what the app decodes" \
    "error: card 16: the picture card_16.png is no PNG file" \
    "the cover Covers/Tuto.jpg is refused by the app: it claims 20000 x 20000 pixels, above the limit"; do
    grep -q "$expected" "$work/out" || fail "check does not say: $expected"
done
# Past the looping table, the other languages are still checked.
grep -q "Tuto: shortest way to the End" "$work/out" || fail "check stopped short of the deck's walk"

"$tool" deck Tuto --content "$work/c" --resources "$res" --out "$work/deck.pdf" >"$work/out" 2>&1
[ $? -eq 1 ] || fail "deck printed pictures the app would refuse"
[ -e "$work/deck.pdf" ] && fail "deck wrote a PDF with an outside picture in it"
grep -q "leads outside the content folder" "$work/out" || fail "deck does not say why"

# play reads its script only from a file of a script's size.
mkfifo "$work/fifo.play"
for script in "$work/fifo.play" /dev/zero; do
    timeout 20 "$tool" play --adventure Tuto --script "$script" --content "$repo/assets/content" --resources "$res" >"$work/out" 2>&1
    [ $? -eq 2 ] || fail "play on $script does not refuse it with status 2"
    grep -q "the script is not a file" "$work/out" || fail "play on $script gives no reason"
done
head -c 2000000 /dev/zero | tr '\0' '#' >"$work/big.play"
"$tool" play --adventure Tuto --script "$work/big.play" >"$work/out" 2>&1
[ $? -eq 2 ] || fail "play read a 2 MB script"
grep -q "more than a script's" "$work/out" || fail "play gives no reason for the big script"

# Over-long names are a sentence, never a raw filesystem error.
long=$(printf '%0300d' 0 | tr 0 A)
for command in "deck Tuto --lang $long --out $work/x.pdf" "deck $long --out $work/x.pdf" \
    "play --adventure $long --script $repo/tools/scripts/Tuto.play" "keys $long" "check $work/$long"; do
    # shellcheck disable=SC2086
    "$tool" $command >"$work/out" 2>&1 && fail "$command passed"
    grep -q "filesystem error" "$work/out" && fail "$command printed a raw filesystem error"
    grep -Eq "languages:|name is 300 characters long|no catalogue here" "$work/out" || fail "$command gives no reason"
done
exit 0

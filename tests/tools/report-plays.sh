#!/bin/sh
# `report` on the playtest files of four scripted plays of the tutorial, whose
# waits are known: the times per code are the times the scripts spent (less
# the few frames of typing), an idle stretch is left out, a long pause is
# counted apart, the unfinished play says where it stopped, and the page is
# written with its charts and nothing that loads from elsewhere.
#   report-plays.sh KAVRIN_TOOLS REPO
set -u
tool=$1
repo=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "report-plays: $1"; cat "$work/table" 2>/dev/null; exit 1; }

play() {  # NAME: the script on stdin, its lines to NAME.jsonl
    cat >"$work/$1.play"
    "$tool" play --adventure Tuto --script "$work/$1.play" --content "$repo/assets/content" \
        --analytics "$work/$1.jsonl" >"$work/$1.out" 2>&1 || { cat "$work/$1.out"; fail "the script $1 did not pass"; }
}

# Card 12 is in the group's hands from the start; its code gives card 15,
# whose code 4242 ends the tutorial. At two minutes a reminder comes by itself.
play one <<'PLAY'
play
wait 60
code 0012
press Take0
wait 30
code 4241
press CodeScreen/Frame/Close
code 4242
expect end 4242
PLAY
play two <<'PLAY'
play
wait 120
code 0012
press Take0
press AlertDialog/Dialog/Ok
pause
wait 660
play
wait 60
code 4242
expect end 4242
PLAY
play three <<'PLAY'
play
wait 180
press AlertDialog/Dialog/Ok
code 0012
press Take0
wait 90
hint 15
press HintScreen/Close
wait 700
code 4242
expect end 4242
PLAY
play four <<'PLAY'
play
wait 45
code 0012
press Take0
wait 20
PLAY

# The two files of one device and the rest: every game once, whatever the files.
cat "$work/one.jsonl" "$work/two.jsonl" >"$work/device.jsonl"
"$tool" report "$work/device.jsonl" "$work/one.jsonl" "$work/three.jsonl" "$work/four.jsonl" \
    --content "$repo/assets/content" --out "$work/report.html" >"$work/table" 2>"$work/errors" \
    || { cat "$work/errors"; fail "report failed"; }
[ -s "$work/errors" ] && { cat "$work/errors"; fail "report complained"; }

has() { grep -q -- "$1" "$work/table" || fail "the table lacks: $1"; }
has "^Tuto: 4 plays, 3 finished (75 %)"
has "idle stretches left out: 1 (11:4"
has "pauses: 1 (1 over ten minutes), 11:00 paused"
# A row's field as seconds ("01:30" is 90; "00:56-02:15" gives its two ends as fields).
field() { grep -E "^  $1 " "$work/table" | tr -s ' ' | tr '-' ' ' | cut -d' ' -f"$2" |
          awk -F: 'NF == 2 { print $1 * 60 + $2 }'; }
# Each time within 3 s of what the script spent: typing a code is a few presses.
near() {  # ROW FIELD SECONDS WHAT
    v=$(field "$1" "$2")
    [ -n "$v" ] && [ $((v - $3)) -le 3 ] && [ $(($3 - v)) -le 3 ] || fail "$4 of $1 reads ${v:-nothing}, not about $3 s"
}
# code  card  games  since card (median)  middle half (from, to)  from start
near 0012 5 90 "the median since its card"     # the scripts waited 45, 60, 120 and 180 s
near 0012 6 56 "the first quartile"
near 0012 7 135 "the third quartile"
near 4242 5 60 "the median since its card"     # 30, 60, and 90 (the 700 idle s left out)
near 4242 6 45 "the first quartile"
near 4242 7 75 "the third quartile"
near 4242 8 181 "the median from the start"
[ "$(grep -E '^  0012 ' "$work/table" | tr -s ' ' | cut -d' ' -f3,4)" = "12 4" ] || fail "code 0012 is not card 12's in 4 games"
[ "$(grep -E '^  4242 ' "$work/table" | tr -s ' ' | cut -d' ' -f3,4)" = "15 3" ] || fail "code 4242 is not card 15's in 3 games"
# The wrong code 4241 was meant for card 15's lock; card 15's hint was asked once.
[ "$(grep -E '^  15 ' "$work/table" | tr -s ' ' | cut -d' ' -f6-)" = "1 0 0 1" ] || fail "card 15 reads: $(grep -E '^  15 ' "$work/table")"
# The unfinished play tells nothing after its code: it stopped there.
has "not finished after code 12: 1 game, at 00:4"

grep -q "<svg" "$work/report.html" || fail "the page has no chart"
grep -qi -e "<script" -e "src=" -e "href=" "$work/report.html" && fail "the page loads something"
"$tool" report "$work/four.jsonl" --adventure Vosk >/dev/null 2>&1 && fail "no game of Vosk, yet the report passed"
exit 0

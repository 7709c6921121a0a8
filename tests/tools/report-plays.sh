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
# code  card  games  since card  middle half  from start
row() { grep -E "^  $1 " "$work/table" | tr -s ' ' || fail "no row for $1"; }
[ "$(row 0012)" = " 0012 12 4 01:30 00:56-02:15 01:30 0" ] || fail "code 0012 reads: $(row 0012)"
[ "$(row 4242)" = " 4242 15 3 01:00 00:45-01:15 03:01 0" ] || fail "code 4242 reads: $(row 4242)"
# The wrong code 4241 was meant for card 15's lock; card 15's hint was asked once.
[ "$(row 15 | cut -d' ' -f6-)" = "1 0 0 1" ] || fail "card 15 reads: $(row 15)"
# The unfinished play tells nothing after its code: it stopped there.
has "not finished after code 12: 1 game, at 00:45"

grep -q "<svg" "$work/report.html" || fail "the page has no chart"
grep -qi -e "<script" -e "src=" -e "href=" "$work/report.html" && fail "the page loads something"
"$tool" report "$work/four.jsonl" --adventure Vosk >/dev/null 2>&1 && fail "no game of Vosk, yet the report passed"
exit 0

#!/usr/bin/env bash
# Builds the fuzz targets with the "fuzz" preset and runs each from its seed
# corpus for SECONDS (the first argument, else FUZZ_SECONDS, default 60): the
# content readers and the pack reader get that, the table view's network
# input a third of it. New inputs go to a scratch folder, never into the
# repository; a crash leaves its input in build/fuzz/findings/ and makes the
# script fail.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
seconds="${1:-${FUZZ_SECONDS:-60}}"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build build/fuzz --target content_fuzz pack_fuzz tableview_fuzz
findings="$root/build/fuzz/findings"
mkdir -p "$findings"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# run NAME SECONDS MAX_LEN: one target on its corpus (and its dictionary, if it has one)
run() {
  mkdir -p "$work/$1"
  local dict=()
  [ -f "$here/$1/$1.dict" ] && dict=(-dict="$here/$1/$1.dict")
  echo "fuzz: $1 for $2 s"
  "$root/build/fuzz/fuzz/$1/$1_fuzz" \
    -max_total_time="$2" -timeout=10 -rss_limit_mb=2048 -max_len="$3" "${dict[@]}" \
    -artifact_prefix="$findings/$1-" -print_final_stats=1 \
    "$work/$1" "$here/$1/corpus"
}
run content "$seconds" 65536
run pack "$seconds" 65536
run tableview "$(( seconds / 3 + 1 ))" 8192

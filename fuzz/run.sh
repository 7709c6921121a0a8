#!/usr/bin/env bash
# Builds the fuzz targets with the "fuzz" preset and runs each from its seed
# corpus for its share of the total time (seconds: the first argument, else
# FUZZ_SECONDS, else 160): the content readers, the pack reader, the table
# view's network input, the preferences, the picture-size reader, the saved
# game. New inputs
# go to scratch folders, never into the repository; a crash leaves its input
# in build/fuzz/findings/ and makes the script fail.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
cd "$root"
total="${1:-${FUZZ_SECONDS:-160}}"
cmake --preset fuzz >/dev/null
cmake --build build/fuzz --target content_fuzz pack_fuzz tableview_fuzz prefs_fuzz picture_fuzz save_fuzz
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
findings="$root/build/fuzz/findings"
mkdir -p "$findings"

# target, share of the total in per cent, the longest input, extra options
run() {
  local target="$1" share="$2" maxlen="$3"
  shift 3
  local seconds=$((total * share / 100))
  [ "$seconds" -ge 1 ] || seconds=1
  echo "--- $target for $seconds s"
  mkdir -p "$work/$target"
  "$root/build/fuzz/fuzz/${target%_fuzz}/$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$maxlen" \
    -artifact_prefix="$findings/$target-" -print_final_stats=1 "$@" \
    "$work/$target" "$here/${target%_fuzz}/corpus"
}

run content_fuzz 19 65536 -dict="$here/content/content.dict"
run pack_fuzz 13 65536 -dict="$here/pack/pack.dict"
run tableview_fuzz 12 8192
run prefs_fuzz 10 65536
run picture_fuzz 18 65536
run save_fuzz 28 65536 -dict="$here/save/save.dict"

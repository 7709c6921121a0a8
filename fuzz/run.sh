#!/usr/bin/env bash
# Builds the fuzz targets with the "fuzz" preset and runs each from its seed
# corpus for FUZZ_SECONDS (default 60; the content readers get that, the
# table view's network input a third of it). New inputs go to a scratch
# folder, never into the repository; a crash leaves its input in
# build/fuzz/findings/ and makes the script fail.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build build/fuzz --target content_fuzz tableview_fuzz
work="$(mktemp -d)"
work2="$(mktemp -d)"
trap 'rm -rf "$work" "$work2"' EXIT
findings="$root/build/fuzz/findings"
mkdir -p "$findings"
"$root/build/fuzz/fuzz/content/content_fuzz" \
  -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -dict="$here/content/content.dict" -artifact_prefix="$findings/" -print_final_stats=1 \
  "$work" "$here/content/corpus"
"$root/build/fuzz/fuzz/tableview/tableview_fuzz" \
  -max_total_time="$(( ${FUZZ_SECONDS:-60} / 3 + 1 ))" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
  -artifact_prefix="$findings/tableview-" -print_final_stats=1 \
  "$work2" "$here/tableview/corpus"

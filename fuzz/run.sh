#!/usr/bin/env bash
# Builds the content fuzz target with the "fuzz" preset and runs it from our
# seed corpus for FUZZ_SECONDS (default 60). New inputs go to a scratch
# folder, never into the repository; a crash leaves its input in
# build/fuzz/findings/ and makes the script fail.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build build/fuzz --target content_fuzz
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
findings="$root/build/fuzz/findings"
mkdir -p "$findings"
"$root/build/fuzz/fuzz/content/content_fuzz" \
  -max_total_time="${FUZZ_SECONDS:-60}" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -dict="$here/content/content.dict" -artifact_prefix="$findings/" -print_final_stats=1 \
  "$work" "$here/content/corpus"

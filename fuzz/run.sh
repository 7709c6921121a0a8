#!/usr/bin/env bash
# Builds the fuzz targets with the "fuzz" preset and runs each from our seed
# corpus for SECONDS (the first argument, else FUZZ_SECONDS, default 60):
# the content readers, then the pack reader. New inputs go to a scratch
# folder, never into the repository; a crash leaves its input in
# build/fuzz/findings/ and makes the script fail.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
seconds="${1:-${FUZZ_SECONDS:-60}}"
cd "$root"
cmake --preset fuzz >/dev/null
cmake --build build/fuzz --target content_fuzz pack_fuzz
findings="$root/build/fuzz/findings"
mkdir -p "$findings"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# run NAME MAX_LEN: one target on its corpus and dictionary
run() {
  mkdir -p "$work/$1"
  echo "fuzz: $1 for $seconds s"
  "$root/build/fuzz/fuzz/$1/$1_fuzz" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len="$2" \
    -dict="$here/$1/$1.dict" -artifact_prefix="$findings/$1-" -print_final_stats=1 \
    "$work/$1" "$here/$1/corpus"
}
run content 65536
run pack 65536

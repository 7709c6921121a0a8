#!/usr/bin/env bash
# The browser tests: skipped (exit 77, with the reason) when there is no
# browser build or no node, or when their node packages are missing and
# cannot be installed (no npm, or the npm registry out of reach).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
site=${KAVRIN_WEB_SITE:-$root/build/web/site}
if [ ! -f "$site/index.html" ] || [ ! -f "$site/kavrin.wasm" ]; then
  echo "SKIPPED: no browser build in $site (scripts/build-web makes it)"
  exit 77
fi
if ! command -v node >/dev/null; then
  echo "SKIPPED: the browser tests need node (scripts/build-web installs it)"
  exit 77
fi
[ -x "${KAVRIN_CHROMIUM:-/usr/bin/chromium}" ] || { echo "no Chromium at ${KAVRIN_CHROMIUM:-/usr/bin/chromium}: scripts/build-web installs it" >&2; exit 1; }
# The tests drive the machine's Chromium through puppeteer-core (it downloads no browser).
if [ ! -d "$here/node_modules/puppeteer-core" ]; then
  if ! command -v npm >/dev/null; then
    echo "SKIPPED: the browser tests need puppeteer-core and there is no npm to install it"
    exit 77
  fi
  echo "installing the browser tests' node packages (npm ci in tests/web)"
  if ! (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 timeout 180 npm ci --no-audit --no-fund --loglevel=error); then
    echo "SKIPPED: the browser tests' node packages could not be installed (is the npm registry reachable?)"
    exit 77
  fi
fi
cd "$here"
# One file at a time: each drives a browser of its own.
files=("$@")
[ ${#files[@]} -gt 0 ] || files=(browser.test.mjs phone.test.mjs microphone.test.mjs turning.test.mjs story.test.mjs packs.test.mjs access.test.mjs)
exec node --test --test-concurrency=1 "${files[@]}"

#!/usr/bin/env bash
# The browser tests: skipped (exit 77) only when there is no browser build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
site=${KAVRIN_WEB_SITE:-$root/build/web/site}
if [ ! -f "$site/index.html" ] || [ ! -f "$site/kavrin.wasm" ]; then
  echo "SKIPPED: no browser build in $site (scripts/build-web makes it)"
  exit 77
fi
[ -x "${KAVRIN_CHROMIUM:-/usr/bin/chromium}" ] || { echo "no Chromium at ${KAVRIN_CHROMIUM:-/usr/bin/chromium}: scripts/build-web installs it" >&2; exit 1; }
[ -d "$here/node_modules/puppeteer-core" ] || { echo "puppeteer-core is not installed: scripts/build-web installs it (npm ci in tests/web)" >&2; exit 1; }
cd "$here"
exec node --test "${@:-browser.test.mjs}"

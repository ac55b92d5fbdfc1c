#!/usr/bin/env bash
# Sets up the browser test: Debian's Chromium and Node.js (scripts/install-web-deps.sh)
# and the test's npm packages as package-lock.json pins them (puppeteer-core,
# which drives the system's Chromium and downloads no browser of its own).
set -euo pipefail
cd "$(dirname "$0")"
../../scripts/install-web-deps.sh
# Installed again only when the lock file changed since the last install.
if ! cmp -s package-lock.json node_modules/.package-lock.json.installed 2>/dev/null; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
  cp package-lock.json node_modules/.package-lock.json.installed
fi

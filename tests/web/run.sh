#!/usr/bin/env bash
# The browser test: plays dist/web (made by scripts/build-web.sh) in headless
# Chromium. Screenshots of a failure go to build-web/test-shots/.
set -euo pipefail
cd "$(dirname "$0")"
bash setup.sh
exec node play.js --shots ../../build-web/test-shots "$@"

#!/usr/bin/env bash
# Serves the browser build (dist/web, made by scripts/build-web.sh) on this
# machine only, for a quick try: open http://127.0.0.1:8000/ in a browser.
#
#   bash scripts/serve-web.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8000}
if [ ! -f dist/web/index.html ]; then
  echo "serve-web: dist/web is not built yet; run: bash scripts/build-web.sh" >&2
  exit 1
fi
echo "serve-web: Tamoril at http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory dist/web

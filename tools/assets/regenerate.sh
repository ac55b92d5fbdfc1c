#!/usr/bin/env bash
# Regenerates every picture, sound and icon of the game from the sources in
# assets/src into assets/generated, then the review sheets docs/contact-sheet.png
# and docs/icon-sheet.png.
# Running it twice gives the same files.
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/assets/install_deps.sh
PY=/usr/bin/python3
$PY tools/assets/table/build.py
$PY tools/assets/portraits/build.py
$PY tools/assets/icon/build.py
$PY tools/assets/icon/ico.py
bash tools/assets/sounds/build.sh
$PY tools/assets/contact_sheet.py

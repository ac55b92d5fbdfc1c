#!/usr/bin/env bash
# Rebuilds the game's 22 sound clips in assets/generated from the sources in
# assets/src/sounds: the dog's lines (voices.txt, spoken by espeak-ng and shaped
# with sox) and the synthesised card, coin and whimper sounds (effects.ini).
# Then checks every file's layout, length and levels. The output is the same,
# byte for byte, on every run.
#
# Usage: tools/assets/sounds/build.sh [CLIP...]   (no names: all 22 clips)
set -euo pipefail
root="$(cd "$(dirname "$0")/../../.." && pwd)"
here="$root/tools/assets/sounds"
for tool in espeak-ng sox /usr/bin/python3; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run tools/assets/install_deps.sh" >&2; exit 1; }
done
export LC_ALL=C.UTF-8 PYTHONDONTWRITEBYTECODE=1
/usr/bin/python3 "$here/build.py" "$root/assets/src/sounds" "$root/assets/generated" "$@"
/usr/bin/python3 "$here/check.py" "$root/assets/src/sounds" "$root/assets/generated"

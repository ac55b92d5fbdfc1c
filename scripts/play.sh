#!/usr/bin/env bash
# Installs what is missing, builds Tamoril and starts it. Arguments go to the game
# (for example --scale 2 or --mute).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target tamoril
exec build/app/tamoril "$@"

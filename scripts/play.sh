#!/usr/bin/env bash
# Installs what is missing, builds Tamoril and starts it. Arguments go to the game
# (for example --scale 2 or --mute).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
. scripts/lib/jobs.sh
# Configured once; after that the build step itself configures again when a
# CMakeLists.txt changed, so a second start with nothing changed is quick.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$TAMORIL_JOBS" --target tamoril
exec build/app/tamoril "$@"

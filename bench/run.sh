#!/bin/bash
# The figures in one command:  bench/run.sh [--runs N] [--startups N]
#
# Installs what is missing (Debian 12, as root), builds the game with its
# blocking wait and again with the spinning one, the headless per-tick
# benchmark, the bare SDL2 floor and the start-up probe, then plays the game
# under Xvfb and prints one table of figures (see bench/README.md).
# Build directories: $TAMORIL_BENCH_BUILD (default /tmp/tamoril-bench) and the
# same name with -spin appended.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=${TAMORIL_BENCH_BUILD:-/tmp/tamoril-bench}
spin=$build-spin

packages=(cmake g++ make binutils pkg-config libsdl2-dev libjpeg62-turbo-dev libpng-dev
          xvfb xauth xdotool python3 python3-pil)
. "$root/scripts/lib/install-packages.sh"
. "$root/scripts/lib/jobs.sh"
install_packages "${packages[@]}" >&2

echo "bench: building (normal wait in $build, spinning wait in $spin)" >&2
mkdir -p "$build"
log=$build/bench-build.log
: >"$log"
. "$here/lib.sh"
built cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
built cmake --build "$build" -j"$TAMORIL_JOBS" --target tamoril tamoril-tick-bench tamoril-floor tamoril-present-probe table_layout \
  tamoril-rhythm-script tamoril-rhythm-floor tamoril-audio-latency
built cmake -S "$root" -B "$spin" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMORIL_SPIN_WAIT=ON -DTAMORIL_TESTS=OFF
built cmake --build "$spin" -j"$TAMORIL_JOBS" --target tamoril

echo "bench: measuring (about 10 minutes; progress below, the table at the end)" >&2
export TAMORIL_LAYOUT=$build/table_layout.json  # the table's facts, for the driver
# The game's own rhythm on the title and in a round waiting for the player, for the rhythm floor.
"$build/tamoril-rhythm-script" >"$build/rhythm.txt"
exec xvfb-run -a -s "-noreset -screen 0 1024x768x24" /usr/bin/python3 "$here/drive.py" \
  --game "$build/tamoril/app/tamoril" \
  --spin "$spin/app/tamoril" \
  --floor "$build/tamoril-floor" \
  --probe "$build/tamoril-present-probe.so" \
  --tick "$build/tamoril-tick-bench" \
  --assets "$root/assets/generated" \
  --rhythm-floor "$build/tamoril-rhythm-floor" \
  --rhythm-script "$build/rhythm.txt" \
  --audio-latency "$build/tamoril-audio-latency" \
  "$@"

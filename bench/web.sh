#!/bin/bash
# The browser figures in one command:  bench/web.sh [--runs N] [--secs S]
#
# Builds the page (dist/web) and the same page with the polling wait
# (dist/web-spin), sets up the browser test's puppeteer-core, then measures
# headless Chromium's CPU on the title and during a round for both, the same
# on a phone-sized screen, the time from navigation to the first title frame
# (with the processor as it is and slowed four times), and prints the sizes of
# the page's files (see bench/README.md, "In a browser"). Beside the page, a
# bare page keeps the game's rhythm (web_floor.html), written down by
# tamoril-rhythm-script, built in $TAMORIL_BENCH_BUILD (default /tmp/tamoril-bench).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
cd "$root"
log=$(mktemp /tmp/tamoril-web-bench.XXXXXX.log)
. "$here/lib.sh"
echo "bench: building the page twice (blocking and polling wait); log in $log" >&2
built bash scripts/build-web.sh
built bash scripts/build-web.sh --spin-wait
built bash tests/web/setup.sh
bench_build=${TAMORIL_BENCH_BUILD:-/tmp/tamoril-bench}
# The rhythm script is built on this machine, like bench/run.sh's programs.
. "$root/scripts/lib/install-packages.sh"
. "$root/scripts/lib/jobs.sh"
install_packages cmake g++ make pkg-config libsdl2-dev libjpeg62-turbo-dev libpng-dev >&2
built cmake -S "$here" -B "$bench_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
built cmake --build "$bench_build" -j"$TAMORIL_JOBS" --target tamoril-rhythm-script
"$bench_build/tamoril-rhythm-script" >"$bench_build/rhythm.txt"
echo "bench: measuring (about 4 minutes a run)" >&2
exec node "$here/web_cpu.js" --normal "$root/dist/web" --spin "$root/dist/web-spin" \
  --layout "$root/build/host/table_layout.json" --rhythm "$bench_build/rhythm.txt" "$@"

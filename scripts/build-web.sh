#!/usr/bin/env bash
# Builds the game for the browser:
#
#   bash scripts/build-web.sh [--spin-wait]
#
# and leaves the page in dist/web: index.html, tamoril.js and tamoril.wasm
# (the store of pictures and clips is inside tamoril.wasm, the favicon inside
# index.html), THIRD-PARTY-NOTICES.txt (the licences of what the program
# contains), the web app manifest with its icons, and the service worker
# sw.js that keeps them all for offline play; and the same files in
# dist/tamoril-<version>-web.zip, index.html at its root. Any static web
# server can serve that folder as it is; scripts/serve-web.sh serves it here.
#
# Installs what it needs first (Debian 12, as root): Debian's emscripten, and
# SDL2 and libjpeg-turbo built for the browser from Debian's source packages
# by scripts/deps/build-dep.sh, cached in ~/.cache/tamoril/deps/web. The store
# is made by mkstore built for this machine (build/host, scripts/lib/host-tools.sh);
# the program's build tree is build/web (build/web-spin for --spin-wait).
#
# --spin-wait builds the same page with the polling wait instead of the
# blocking one into dist/web-spin, only to compare their cost (bench/).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
start=$SECONDS

variant=web
cmake_extra=()
case "${1-}" in
  "") ;;
  --spin-wait) variant=web-spin; cmake_extra=(-DTAMORIL_SPIN_WAIT=ON) ;;
  *) echo "usage: $0 [--spin-wait]" >&2; exit 2 ;;
esac

scripts/install-deps.sh
scripts/install-web-deps.sh

# Debian's emscripten wants Debian's python and finds node's acorn there.
export EMSDK_PYTHON=/usr/bin/python3
export NODE_PATH=/usr/share/nodejs

sdl_prefix=$(bash scripts/deps/build-dep.sh web sdl2 | tail -n 1)
jpeg_prefix=$(bash scripts/deps/build-dep.sh web libjpeg-turbo | tail -n 1)

echo "== web: mkstore and the table's facts for this machine (build/host)"
. scripts/lib/host-tools.sh
host_tools

build=build/$variant
echo "== web: the program ($build)"
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/web.cmake" \
  -DTAMORIL_DEPS_PREFIXES="$sdl_prefix;$jpeg_prefix" \
  -DTAMORIL_HOST_MKSTORE="$HOST_TREE/tools/mkstore/mkstore" \
  -DCMAKE_BUILD_TYPE=Release -DTAMORIL_TESTS=OFF "${cmake_extra[@]}" >/dev/null
cmake --build "$build" -j"$TAMORIL_JOBS" --target tamoril

. scripts/lib/version.sh
version=$(tamoril_version)
dist=dist/$variant
rm -rf "$dist"
mkdir -p "$dist"
cp "$build/app/tamoril.js" "$build/app/tamoril.wasm" "$dist/"
icon=$(base64 -w0 assets/generated/icons/favicon.ico)
sed "s|@TAMORIL_ICON_BASE64@|$icon|" web/index.html >"$dist/index.html"
# The notices of what the program contains, at the page's root (its credits
# link to them).
cp THIRD-PARTY-NOTICES.txt "$dist/"

# The web app manifest and its icons (made by tools/assets/icon/build.py).
cp web/manifest.webmanifest "$dist/"
mkdir -p "$dist/icons"
cp assets/generated/icons/tamoril-192.png assets/generated/icons/tamoril-512.png \
  assets/generated/icons/tamoril-maskable-512.png "$dist/icons/"

# The version, the words on the table (README.md's glossary) and the table's
# facts (the window's size, its colour: table_layout.json) in the page and
# its manifest.
python3 tools/web/page.py fill "$version" "$dist" "$HOST_TREE/table_layout.json"

# Last, once every file the page serves is in $dist: the service worker that
# keeps them all, each with its digest.
cache=$(python3 tools/web/page.py worker "$version" "$dist")
echo "== web: service worker cache $cache"

# The same files in one zip, index.html at its root (the polling build, only
# for figures, gets none).
if [ "$variant" = web ]; then
  zip=dist/tamoril-$version-web.zip
  python3 scripts/lib/zip.py "$dist" "$zip"
  echo "== web: $zip, $(stat -c %s "$zip") bytes"
fi

. scripts/lib/took.sh
took "web: $dist ready" $start
for f in index.html tamoril.js tamoril.wasm sw.js; do
  printf '   %-13s %9d bytes, %9d gzip-compressed\n' "$f" "$(stat -c %s "$dist/$f")" "$(gzip -9c "$dist/$f" | wc -c)"
done

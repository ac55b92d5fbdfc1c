#!/usr/bin/env bash
# Builds Tamoril for Windows on Debian 12 with mingw-w64, and packs it:
#
#   bash scripts/build-windows.sh
#
# makes dist/tamoril-<version>-windows-x86.zip (32-bit) and
# dist/tamoril-<version>-windows-x64.zip (64-bit), each holding
# Tamoril/tamoril.exe (one file: SDL2, libjpeg-turbo and the run-times linked
# in), Tamoril/README.txt (made from README.md by tools/release/readme_txt.py)
# and Tamoril/THIRD-PARTY-NOTICES.txt. Installs what it needs (as root or with sudo).
# SDL2 and libjpeg-turbo are built once from Debian's sources by
# scripts/deps/build-dep.sh and kept in ~/.cache/tamoril/deps.
#
# Build trees: build/host (mkstore for this machine, scripts/lib/host-tools.sh),
# build/windows/x86 and build/windows/x64. TAMORIL_WINDOWS_ARCHS="x64" builds
# only one.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
start=$SECONDS
archs=${TAMORIL_WINDOWS_ARCHS:-x86 x64}
. scripts/lib/jobs.sh
jobs=$TAMORIL_JOBS
. scripts/lib/took.sh

scripts/install-deps.sh
t=$SECONDS
. scripts/lib/install-packages.sh
install_packages mingw-w64 nasm ninja-build python3
took "packages for the Windows build" $t

. scripts/lib/version.sh
version=$(tamoril_version)
# Warnings stop the build in CI, as in the Linux builds of the test command.
werror=OFF
[ "${CI-}" = true ] && werror=ON

# mkstore runs during the build: the one built for this machine.
t=$SECONDS
. scripts/lib/host-tools.sh
host_tools  # table_layout.json too: for the window test
took "mkstore for this machine" $t

for arch in $archs; do
  t=$SECONDS
  sdl=$(bash scripts/deps/build-dep.sh "windows-$arch" sdl2 | tail -1)
  jpeg=$(bash scripts/deps/build-dep.sh "windows-$arch" libjpeg-turbo | tail -1)
  took "SDL2 and libjpeg-turbo for windows-$arch" $t

  t=$SECONDS
  tree=build/windows/$arch
  cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows-$arch.cmake" \
    -DTAMORIL_DEPS_PREFIXES="$sdl;$jpeg" \
    -DTAMORIL_HOST_MKSTORE="$HOST_TREE/tools/mkstore/mkstore" -DTAMORIL_TESTS=OFF \
    -DTAMORIL_WERROR=$werror >/dev/null
  cmake --build "$tree" -j"$jobs" --target tamoril tamoril-replay
  took "tamoril.exe for windows-$arch" $t

  case $arch in
    x86) triple=i686-w64-mingw32 ;;
    x64) triple=x86_64-w64-mingw32 ;;
  esac
  stage=$tree/dist/Tamoril
  rm -rf "$tree/dist"
  mkdir -p "$stage" dist
  # strip writes the time into the program's header (the link leaves none):
  # the release's commit time, or none when that is not given, never the clock.
  SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-0} "$triple-strip" -o "$stage/tamoril.exe" "$tree/app/tamoril.exe"
  # The players' guide, made from README.md, and the notices of what the
  # program contains; CR LF line ends for Notepad before Windows 10.
  python3 tools/release/readme_txt.py "$stage/README.txt" --crlf
  sed 's/$/\r/' THIRD-PARTY-NOTICES.txt > "$stage/THIRD-PARTY-NOTICES.txt"
  zip=dist/tamoril-$version-windows-$arch.zip
  # The same files give the same zip: fixed times, fixed order.
  python3 scripts/lib/zip.py "$tree/dist" "$zip"
  echo "$zip: $(stat -c %s "$zip") bytes (tamoril.exe $(stat -c %s "$stage/tamoril.exe") bytes)"
done
took "Windows build" $start

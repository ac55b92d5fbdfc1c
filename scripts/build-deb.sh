#!/usr/bin/env bash
# Builds the Debian package of the game, the Debian way (dpkg-buildpackage
# with debian/), from the files of this checkout:
#
#   bash scripts/build-deb.sh [--arch arm64] [WORK]
#
# leaves dist/tamoril_<version>-1_amd64.deb (this machine's architecture), or
# with --arch arm64 the package for 64-bit ARM (Raspberry Pi OS 64-bit),
# cross-built with Debian's cross compilers and the arm64 libraries installed
# beside this machine's (multiarch); its tests are not run (nocheck). The
# build happens in a copy of the tracked files (and new ones not ignored)
# under WORK (default: a new temporary folder, removed afterwards), so that the
# tree stays clean and the package does not depend on where the checkout lives. SOURCE_DATE_EPOCH is
# the last commit's time unless already set, so the same tree gives the same
# package bytes. Installs what it needs (as root or with sudo).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
start=$SECONDS
. scripts/lib/install-packages.sh
. scripts/lib/version.sh
. scripts/lib/copy-tree.sh
. scripts/lib/jobs.sh
install_packages build-essential debhelper cmake pkg-config libsdl2-dev libjpeg-dev git
arch=$(dpkg --print-architecture)
cross=()
if [ "${1-}" = --arch ]; then
  [ "${2-}" = arm64 ] || { echo "build-deb: --arch takes arm64" >&2; exit 2; }
  shift 2
  if [ "$arch" != arm64 ]; then
    . scripts/lib/arm64.sh
    arm64_packages
    arch=arm64
    cross=(-a arm64)
    export DEB_BUILD_OPTIONS="nocheck ${DEB_BUILD_OPTIONS-}"
  fi
fi
version=$(tamoril_version)
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}

if [ $# -ge 1 ]; then
  work=$1
  rm -rf "$work"
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
src=$work/tamoril-$version
copy_tree "$src"
if [ ${#cross[@]} -gt 0 ]; then
  # The arm64 libraries debian/control asks for, beside this machine's.
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 build-dep -y \
    --no-install-recommends -a arm64 "$src" >"$work/build-dep.log" 2>&1 ||
    { tail -n 20 "$work/build-dep.log" >&2; echo "build-deb: the arm64 build dependencies could not be installed" >&2; exit 1; }
fi

log=$work/build.log
if ! (cd "$src" && DEB_BUILD_OPTIONS="parallel=$TAMORIL_JOBS ${DEB_BUILD_OPTIONS-}" \
      dpkg-buildpackage "${cross[@]}" -us -uc -b) >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "build-deb: dpkg-buildpackage failed (the whole log: $log)" >&2
  trap - EXIT
  exit 1
fi
deb=$(tamoril_deb_file "$arch")
mkdir -p dist
cp "$work/$deb" "dist/$deb"
echo "build-deb: dist/$deb, $(stat -c %s "dist/$deb") bytes"
. scripts/lib/took.sh
took "Debian package built" $start

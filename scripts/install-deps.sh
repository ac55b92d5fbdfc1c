#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Tamoril need,
# skipping those already installed. Run as root (or with sudo) on Debian 12.
set -euo pipefail
pkgs=(
  build-essential cmake pkg-config python3
  libsdl2-dev libjpeg62-turbo-dev libpng-dev libgtest-dev
  # the real-window tests: a virtual X server, clicks and screenshots
  xvfb xauth xdotool imagemagick x11-utils
  # the packaging test
  desktop-file-utils appstream
  # fuzzing the store's readers: clang with libFuzzer and the sanitizers
  clang libclang-rt-14-dev
)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

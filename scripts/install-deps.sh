#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Tamoril need,
# skipping those already installed. Run as root (or with sudo) on Debian 12.
# When every package is present it asks dpkg once and returns; when another
# package manager holds the dpkg lock, apt-get waits for it (up to 10 minutes).
set -euo pipefail
pkgs=(
  build-essential cmake pkg-config python3
  libsdl2-dev libjpeg62-turbo-dev libpng-dev libgtest-dev
  # the real-window tests: a virtual X server, clicks and screenshots
  xvfb xauth xdotool imagemagick x11-utils
  # the packaging test
  desktop-file-utils appstream
)
# One query for all of them; a package dpkg has never heard of is not listed.
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${pkgs[@]}" 2>/dev/null |
  awk '$1 == "ii" {print $2}') || true
missing=()
for p in "${pkgs[@]}"; do
  grep -qx -- "$p" <<<"$installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  wait_lock=(-o DPkg::Lock::Timeout=600)
  $SUDO apt-get "${wait_lock[@]}" update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get "${wait_lock[@]}" install -y --no-install-recommends "${missing[@]}"
fi

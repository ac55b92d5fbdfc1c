#!/usr/bin/env bash
# Installs the Debian packages that the asset scripts need: a vector renderer,
# a free Japanese font, a speech synthesizer, an audio tool, JPEG and image tools,
# and Python's imaging library for Debian's own python3. Building the game does not
# need any of these: the generated files are committed.
#
# With --check it installs nothing: it exits 0 when every package is there, and
# 1 (naming what is missing) otherwise.
set -euo pipefail
pkgs=(librsvg2-bin fonts-ipafont-gothic fonts-dejavu-core fonts-urw-base35 espeak-ng sox libjpeg-turbo-progs imagemagick python3 python3-pil python3-numpy)
. "$(dirname "$0")/../../scripts/lib/install-packages.sh"
if [ "${1:-}" = --check ]; then
  mapfile -t missing < <(missing_packages "${pkgs[@]}")
  [ ${#missing[@]} -eq 0 ] && exit 0
  echo "not installed: ${missing[*]}"
  exit 1
fi
install_packages "${pkgs[@]}"

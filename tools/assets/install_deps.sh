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
# One query for all of them; a package dpkg has never heard of is not listed.
installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${pkgs[@]}" 2>/dev/null |
  awk '$1 == "ii" {print $2}') || true
missing=()
for p in "${pkgs[@]}"; do
  grep -qx -- "$p" <<<"$installed" || missing+=("$p")
done
if [ "${1:-}" = --check ]; then
  [ ${#missing[@]} -eq 0 ] && exit 0
  echo "not installed: ${missing[*]}"
  exit 1
fi
if [ ${#missing[@]} -gt 0 ]; then
  # Another package manager may hold the dpkg lock: wait for it (10 minutes).
  apt-get -o DPkg::Lock::Timeout=600 update
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
fi

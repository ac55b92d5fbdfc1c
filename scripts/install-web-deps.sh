#!/usr/bin/env bash
# Installs the Debian packages that the browser build and its test need,
# skipping those already installed: Debian's emscripten (with its own clang,
# lld and binaryen), Chromium for the headless test, Node.js and npm for the
# test driver, and dpkg-dev to unpack the libraries' source packages.
# Run as root (or with sudo) on Debian 12.
set -euo pipefail
pkgs=(emscripten chromium dpkg-dev xxd gzip python3)
# A Node.js from elsewhere (with its own npm) serves as well as Debian's.
command -v node >/dev/null 2>&1 || pkgs+=(nodejs)
command -v npm >/dev/null 2>&1 || pkgs+=(npm)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 \
    install -y --no-install-recommends "${missing[@]}"
fi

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
. "$(dirname "$0")/lib/install-packages.sh"
install_packages "${pkgs[@]}"

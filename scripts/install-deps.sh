#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Tamoril need,
# skipping those already installed. Run as root (or with sudo) on Debian 12.
# When every package is present it asks dpkg once and returns; when another
# package manager holds the dpkg lock, apt-get waits for it (up to 10 minutes).
set -euo pipefail
pkgs=(
  build-essential cmake pkg-config python3
  libsdl2-dev libjpeg62-turbo-dev libpng-dev libgtest-dev
  # the narration's speech (the header; the library is loaded at run time),
  # and the server its test starts
  libspeechd-dev speech-dispatcher
  # the real-window tests: a virtual X server, clicks and screenshots, and
  # Mesa's software OpenGL for the window shown through an OpenGL texture when
  # the environment asks SDL for one (tests/e2e/fit_and_close.sh), and a small
  # window manager for fullscreen and resizing (tests/e2e/window_fit.sh)
  xvfb xauth xdotool imagemagick x11-utils libgl1-mesa-dri python3-pil openbox
  # the packaging test
  desktop-file-utils appstream
  # the second compiler of the tests, and fuzzing with libFuzzer and the sanitizers
  clang libclang-rt-14-dev
)
. "$(dirname "$0")/lib/install-packages.sh"
install_packages "${pkgs[@]}"

#!/bin/sh
# Makes the Wine prefix the Windows tests run in, if it is not there yet:
#
#   WINEPREFIX=DIR sh tests/windows/prefix.sh
#
# Windows are unmanaged: with no window manager (as under Xvfb), Wine then
# draws each window's frame itself and closes windows at once (a managed
# window with no manager to talk to stalls 2 s on every destruction).
set -eu
: "${WINEPREFIX:?set WINEPREFIX}"
export WINEPREFIX WINEDEBUG=-all
if [ ! -f "$WINEPREFIX/.tamoril-ready" ]; then
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # No .NET or HTML engine: the game needs neither, and Wine would otherwise
  # look for installers of them.
  WINEDLLOVERRIDES="mscoree=;mshtml=" wine wineboot --init </dev/null >/dev/null 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.tamoril-ready"
fi

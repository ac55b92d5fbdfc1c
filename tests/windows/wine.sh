#!/bin/sh
# Runs a Windows program under Wine for CTest (CMAKE_CROSSCOMPILING_EMULATOR)
# and for the Windows tests. The Wine prefix is $WINEPREFIX (made by
# tests/windows/prefix.sh).
#
# Wine's services (wineserver and the programs it starts) would otherwise
# inherit the caller's output pipe and CTest would wait for them forever: start
# the server and the services first with no pipe attached, and keep the server
# alive between tests so that each one does not pay Wine's cold start.
export WINEDEBUG=${WINEDEBUG:--all}
wineserver -p30 </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1
exec wine "$@"

#!/usr/bin/env bash
# The Windows stage of scripts/test.sh: builds both Windows programs and their
# zips (scripts/build-windows.sh), then proves them without Windows:
#
#   1. the unit tests, cross-built for 64-bit Windows, run under Wine by CTest;
#   2. both tamoril.exe checked without running them (machine type, GUI
#      subsystem, system DLLs only, resources, version, manifest), and the zips'
#      contents; the 32-bit one cannot run here at all (the kernel refuses
#      i386 programs), so these checks are all it gets;
#   3. tamoril-replay.exe under Wine replays the golden scripts to the same
#      traces and pictures, byte for byte, as the Linux build;
#   4. the game in a real window under Wine and Xvfb, and a whole game there
#      by keys alone (tests/e2e/play_keys.sh), and again with the narration
#      spoken (tests/windows/speech_keys.sh).
#
# Installs what it needs (Wine, mingw-w64, ...). Prints how long each part took.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
stage_start=$SECONDS
. scripts/lib/took.sh
. scripts/lib/jobs.sh
jobs=$TAMORIL_JOBS

t=$SECONDS
. scripts/lib/install-packages.sh
install_packages mingw-w64 wine wine64 nasm ninja-build googletest icoutils python3 xvfb xauth xdotool \
  imagemagick x11-utils python3-pil
took "Windows packages" $t

bash scripts/build-windows.sh
. scripts/lib/version.sh
version=$(tamoril_version)

# One Wine prefix for every run, kept outside the tree.
t=$SECONDS
export WINEPREFIX=${TAMORIL_WINEPREFIX:-${XDG_CACHE_HOME:-$HOME/.cache}/tamoril/wine-x64}
export WINEDEBUG=-all
sh tests/windows/prefix.sh
took "Wine prefix" $t

status=0
t=$SECONDS
echo "== Windows unit tests under Wine"
tree=build/windows/x64
cmake -S . -B "$tree" -DTAMORIL_TESTS=ON -DCMAKE_CROSSCOMPILING_EMULATOR="$root/tests/windows/wine.sh" >/dev/null
cmake --build "$tree" -j"$jobs"
# No display for the unit tests: those that need a window use SDL's dummy driver.
# A test that fails is run once more: Wine itself now and then ends a program
# at start with no output at all (seen once in CI, on a fresh prefix, and not
# since in hundreds of runs). The same tests run without a second chance in
# the Linux builds, so a fault of ours still shows there; here the log keeps
# both attempts.
env -u DISPLAY ctest --test-dir "$tree" --output-on-failure -j"$jobs" --repeat until-pass:2 || status=1
took "Windows unit tests" $t

t=$SECONDS
echo "== The Windows program's command line under Wine"
# Text mode on Windows ends lines with CR LF: compare without the CRs.
cli() {
  env -u DISPLAY tests/windows/wine.sh "$root/$tree/app/tamoril.exe" "$@" >"$tree/cli.out" 2>"$tree/cli.err"
  st=$?
  out=$(tr -d '\r' < "$tree/cli.out")
  err=$(tr -d '\r' < "$tree/cli.err")
}
cli_check() {
  local what=$1 want_status=$2 ok=$3
  if [ "$ok" = yes ] && [ "$st" = "$want_status" ]; then
    echo "ok: $what"
  else
    echo "FAIL: $what (status $st; output: $out; errors: $err)"
    status=1
  fi
}
set +e
cli --version
[ "$out" = "tamoril $version" ] && [ -z "$err" ] && ok=yes || ok=no
cli_check "--version prints 'tamoril $version', status 0" 0 $ok
cli --help
[[ "$(head -1 <<<"$out")" == "usage: tamoril [--scale N"*"] [--help] [--version]" ]] && ok=yes || ok=no
cli_check "--help prints the usage, status 0" 0 $ok
cli --scale 9
[[ "$err" == "tamoril: scale '9' is not "*"a number from 1 to 4; usage: tamoril [--scale N"*"[--version]" ]] &&
  [ "$(wc -l <<<"$err")" = 1 ] && [ -z "$out" ] && ok=yes || ok=no
cli_check "--scale 9 is refused in one line on standard error, status 2" 2 $ok
set -e
took "command line under Wine" $t

t=$SECONDS
echo "== The Windows programs, checked without running them"
for arch in x86 x64; do
  bash tests/windows/check_exe.sh "build/windows/$arch/app/tamoril.exe" "$arch" \
    "build/windows/$arch/assets" assets/generated/icons/tamoril-windows.ico "$version" || status=1
  zip=dist/tamoril-$version-windows-$arch.zip
  listing=$(python3 -c 'import sys, zipfile; print(" ".join(sorted(zipfile.ZipFile(sys.argv[1]).namelist())))' "$zip")
  if [ "$listing" = "Tamoril/ Tamoril/README.txt Tamoril/THIRD-PARTY-NOTICES.txt Tamoril/tamoril.exe" ]; then
    echo "ok: $zip holds $listing"
  else
    echo "FAIL: $zip holds $listing"
    status=1
  fi
done
took "static checks" $t

t=$SECONDS
echo "== tamoril-replay.exe under Wine against the golden replays"
if [ -f tests/golden/check.py ]; then
  python3 tests/golden/check.py --replay "$root/tests/windows/wine.sh $root/$tree/tools/replay/tamoril-replay.exe" \
    --work "$tree/golden" || status=1
else
  echo "SKIP: no golden replays in this tree"
fi
took "golden replays under Wine" $t

t=$SECONDS
echo "== The game in a real window under Wine"
TAMORIL_LAYOUT="$root/build/host/table_layout.json" bash tests/windows/window.sh "$root/$tree/app/tamoril.exe" "$root/assets/generated" "$root/$tree/window-test" || status=1
took "real window under Wine" $t

t=$SECONDS
echo "== A whole game by keys under Wine, read back by its narration"
TAMORIL_LAYOUT="$root/build/host/table_layout.json" \
  bash tests/e2e/play_keys.sh "$root/$tree/app/tamoril.exe" "$root/$tree/keys-test" || status=1
took "keys under Wine" $t

t=$SECONDS
echo "== A whole game by keys under Wine with the narration spoken"
TAMORIL_LAYOUT="$root/build/host/table_layout.json" \
  bash tests/windows/speech_keys.sh "$root/$tree/app/tamoril.exe" "$root/assets/generated" "$root/$tree/speech-test" || status=1
took "spoken narration under Wine" $t

took "Windows stage" $stage_start
if [ "$status" = 0 ]; then
  echo "Windows stage: passed"
else
  echo "Windows stage: FAILED"
fi
exit $status

#!/bin/bash
# End-to-end: the window on a 1920 x 1080 screen under a real window manager
# (openbox), as a player uses it:
#
#   F11: fullscreen, the table twice as large, sharp, centred between the bars
#   -> a click there deals, a card pressed there is marked -> P: smooth, the
#   same card pressed again is unmarked (seen after P again, sharp) -> Escape:
#   back to the window's size -> Alt+Enter and back -> resized by the window
#   manager to several sizes, each shot compared pixel for pixel with the table
#   enlarged by the expected whole factor at the expected place -> closed:
#   exit 0 and the choices in the settings file -> the next start opens at the
#   remembered size; --scale wins over it; M keeps the sound off -> a table of damaged settings files: each starts as
#   usual, says one line, leaves the file as it was and ends with status 0.
#
# usage: window_fit.sh TAMORIL_BINARY ASSETS_DIR WORK_DIR
# Exit 0: passed; 1: failed; 77: a needed tool is missing (skipped).
set -u

HERE=$(cd "$(dirname "$0")" && pwd)
SCREEN_SIZE=1920x1080
. "$HERE/../support/window_lib.sh"
command -v openbox >/dev/null 2>&1 || { echo "SKIP: openbox is not installed" >&2; exit 77; }
open_window_test "TAMORIL_BINARY ASSETS_DIR WORK_DIR" "$0" "$@"
shift

TAMORIL=$1
ASSETS=$2
WORK=$3
fresh_work
SETTINGS=$XDG_CONFIG_HOME/tamoril/settings
ERR_FILE=$WORK/err

openbox >/dev/null 2>&1 &
WM=$!
trap 'kill "$WM" 2>/dev/null' EXIT
deadline=$((SECONDS + 30))
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
  [ "$SECONDS" -ge "$deadline" ] && fail "openbox did not start"
  sleep 0.1
done

set_extra_env "$TAMORIL"
start_program() {
  env "${EXTRA_ENV[@]}" SDL_AUDIODRIVER=dummy "$TAMORIL" --lang ja "$@" 2>"$ERR_FILE" &
  PID=$!
  wait_for_window 30
}
key() { xdotool windowactivate --sync "$WID" 2>/dev/null; xdotool key --clearmodifiers "$1"; }
# Waits for the window's client area to be WxH.
wait_size() {
  local deadline=$((SECONDS + 30))
  while [ "$(window_size)" != "$1" ]; do
    [ "$SECONDS" -ge "$deadline" ] && fail "the window is $(window_size), not $1"
    sleep 0.1
  done
}
# Where the table stands in a window of WxH at a whole SCALE: centred.
view() {
  local w=$1 h=$2 n=$3
  PICTURE_X=$(((w - CLIENT_W * n) / 2)) PICTURE_Y=$(((h - CLIENT_H * n) / 2))
  PICTURE_VIEW=$((CLIENT_W * n)),$((CLIENT_H * n))
}
# The same for smooth scaling: the largest size with the table's proportions.
smooth_view() {
  local w=$1 h=$2 vw vh
  if [ $((w * CLIENT_H)) -le $((h * CLIENT_W)) ]; then vw=$w vh=$((w * CLIENT_H / CLIENT_W)); else vh=$h vw=$((h * CLIENT_W / CLIENT_H)); fi
  PICTURE_X=$(((w - vw) / 2)) PICTURE_Y=$(((h - vh) / 2)) PICTURE_VIEW=$vw,$vh
}
expect_exit_0() {
  wait_end "$1"
  [ "$STATUS" = 0 ] || fail "$1: exit status $STATUS, not 0"
}
close_game() {
  /usr/bin/python3 "$HERE/close_window.py" "$WID" || fail "could not send the close message"
  expect_exit_0 "$1"
}

step "start: the table at scale 1"
start_program
view "$CLIENT_W" "$CLIENT_H" 1
wait_for "the title" title

step "F11: fullscreen, the table sharp at scale 2 between the bars"
key F11
wait_size 1920x1080
view 1920 1080 2
wait_for "the title, twice as large and sharp" title sharp border

step "a click on the enlarged title deals; card 1 pressed there is marked"
press title
wait_for "the exchange button after the deal" keep sharp
press card0
wait_for "the exchange button (a card marked)" button:0=1

step "P: smooth, the whole height; card 1 pressed there is unmarked"
key p
smooth_view 1920 1080
WAIT_SECONDS=30 drive wait not_black || fail "nothing shown in smooth"
press card0
key p
view 1920 1080 2
wait_for "the keep button again, sharp (the smooth press landed on card 1)" keep sharp

step "Escape leaves fullscreen: the window's own size again"
key Escape
wait_size "${CLIENT_W}x$CLIENT_H"
view "$CLIENT_W" "$CLIENT_H" 1
wait_for "the keep button at scale 1" keep

step "Alt+Enter: fullscreen, and back"
key alt+Return
wait_size 1920x1080
key alt+Return
wait_size "${CLIENT_W}x$CLIENT_H"
view "$CLIENT_W" "$CLIENT_H" 1
wait_for "the keep button, nothing pressed by Alt+Enter" keep

step "resized by the window manager: the largest whole scale, centred"
for size in 1400x1000:2 1300x1000:2 900x700:1 1896x1000:2; do
  w=${size%x*} rest=${size#*x} h=${rest%:*} n=${size#*:}
  xdotool windowsize "$WID" "$w" "$h"
  wait_size "${w}x$h"
  view "$w" "$h" "$n"
  wait_for "the table at scale $n in a ${w}x$h window" keep sharp border
done
press card2
wait_for "card 3 pressed in the resized window" button:0=1

step "closed: exit 0, the choices kept"
close_game "closing the window"
grep -qx "width = 1896" "$SETTINGS" && grep -qx "height = 1000" "$SETTINGS" &&
  grep -qx "scaling = sharp" "$SETTINGS" && grep -qx "fullscreen = off" "$SETTINGS" ||
  fail "the settings file does not hold the window's size and choices: $(cat "$SETTINGS" 2>&1)"
[ -s "$ERR_FILE" ] && fail "the game said something: $(cat "$ERR_FILE")"
[ "$(ls -A "$(dirname "$SETTINGS")")" = settings ] || fail "more than the settings file: $(ls -A "$(dirname "$SETTINGS")")"

step "the next start: the remembered size, smooth from --smooth, --scale wins"
start_program --smooth
wait_size 1896x1000
smooth_view 1896 1000
drive wait not_black || fail "nothing shown"
close_game "closing the remembered window"
grep -qx "width = 1896" "$SETTINGS" || fail "an unchanged size was written again differently"
grep -qx "scaling = sharp" "$SETTINGS" || fail "--smooth alone changed the remembered scaling"
start_program --scale 1
wait_size "${CLIENT_W}x$CLIENT_H"
view "$CLIENT_W" "$CLIENT_H" 1
wait_for "the title at --scale 1" title
key m
deadline=$((SECONDS + 30))
until grep -qx "sound = off" "$SETTINGS"; do
  [ "$SECONDS" -ge "$deadline" ] && fail "M did not keep the sound off: $(cat "$SETTINGS")"
  sleep 0.1
done
close_game "closing the window at --scale 1"
grep -qx "width = 1896" "$SETTINGS" || fail "--scale 1 alone changed the remembered size"
grep -qx "sound = off" "$SETTINGS" || fail "the sound's choice was lost at the close"

step "damaged settings files: the defaults, one line, the file untouched, exit 0"
damaged() {
  local what=$1
  step "  $what"
  start_program
  view "$CLIENT_W" "$CLIENT_H" 1
  wait_for "$what: the title" title
  close_game "$what"
  [ "$(wc -l <"$ERR_FILE")" = 1 ] || fail "$what: not one line on standard error: $(cat "$ERR_FILE")"
  grep -q "settings" "$ERR_FILE" || fail "$what: the line does not name the file: $(cat "$ERR_FILE")"
}
mkdir -p "$(dirname "$SETTINGS")"
head -c 3000 /dev/urandom >"$SETTINGS"; printf '\0' >>"$SETTINGS"
cp "$SETTINGS" "$WORK/kept"
damaged "garbage bytes"
cmp -s "$SETTINGS" "$WORK/kept" || fail "garbage bytes: the file changed"
head -c 1000000 /dev/zero | tr '\0' '#' >"$SETTINGS"
cp "$SETTINGS" "$WORK/kept"
damaged "a huge file"
cmp -s "$SETTINGS" "$WORK/kept" || fail "a huge file: the file changed"
printf 'sound = off\nvolume = 11\n' >"$SETTINGS"
cp "$SETTINGS" "$WORK/kept"
damaged "an unknown key"
cmp -s "$SETTINGS" "$WORK/kept" || fail "an unknown key: the file changed"
rm -f "$SETTINGS"
mkdir "$SETTINGS"
damaged "a folder in its place"
[ -d "$SETTINGS" ] || fail "a folder in its place: it is gone"
rmdir "$SETTINGS"
mkfifo "$SETTINGS"
damaged "a FIFO in its place (nobody writes into it)"
[ -p "$SETTINGS" ] || fail "a FIFO in its place: it is gone"
rm -f "$SETTINGS"
# A file where the folder should be: no folder can be made there, even by root.
rm -rf "$XDG_CONFIG_HOME"
printf 'not a folder' >"$XDG_CONFIG_HOME"
step "  a folder that cannot be made: a choice changed says one line, the game plays on"
start_program
view "$CLIENT_W" "$CLIENT_H" 1
wait_for "the title" title
key p
key p
wait_for "the title after two changes of the scaling" title
close_game "an unwritable folder"
[ "$(wc -l <"$ERR_FILE")" = 1 ] || fail "an unwritable folder: not one line: $(cat "$ERR_FILE")"
[ "$(cat "$XDG_CONFIG_HOME")" = "not a folder" ] || fail "an unwritable folder: the file in its place changed"
rm -f "$XDG_CONFIG_HOME"

echo "PASS: fullscreen by F11, Alt+Enter and Escape; sharp and smooth presses; resizes; choices kept; damaged settings files"
exit 0

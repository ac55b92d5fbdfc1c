#!/bin/bash
# The Windows program in a real window, under Wine and Xvfb: the window shows
# with the caption "Tamoril" and a 632 x 453 client area holding the title
# picture (pixels against the stored strips), a press deals a round (face box,
# the opponent's card backs, the exchange button), and closing the window
# ends the program with status 0. There is no sound card here: the program
# says so in one line and plays on silently. Started with no console, a
# refused option shows in a message box, and the status is still 2.
#
# usage: window.sh EXE ASSETS_DIR WORK_DIR
#   WINEPREFIX must name a prefix made by tests/windows/prefix.sh.
#   ASSETS_DIR: assets/generated; WORK_DIR: screenshots (kept after a failure).
# Exit 0: passed; 1: failed.
set -u
if [ "${1-}" != --inside ]; then
  if [ $# -ne 3 ]; then
    echo "usage: $0 EXE ASSETS_DIR WORK_DIR" >&2
    exit 2
  fi
  exec xvfb-run -a -s "-noreset -screen 0 1024x768x24" bash "$0" --inside "$@"
fi
shift
EXE=$1
ASSETS=$2
WORK=$3
HERE=$(cd "$(dirname "$0")" && pwd)
CONVERT=/usr/bin/convert
COMPARE=/usr/bin/compare
mkdir -p "$WORK"
rm -f "$WORK"/*.png
# Wine draws the frame of an unmanaged window itself: the client area starts
# this far into the X window.
FRAME_LEFT=3 FRAME_TOP=22 FRAME_RIGHT=3 FRAME_BOTTOM=3

PID=
WID=
fail() {
  echo "FAIL: $*" >&2
  [ -f "$WORK/now.png" ] && cp "$WORK/now.png" "$WORK/failed.png" && echo "  last screen: $WORK/failed.png" >&2
  [ -n "$PID" ] && kill -TERM "$PID" 2>/dev/null
  exit 1
}
step() { echo "== $*"; }

# The client area of the window, as a picture of exactly 632 x 453.
shot() {
  import -window "$WID" "$WORK/window.png" 2>/dev/null &&
    $CONVERT "$WORK/window.png" -crop "632x453+$FRAME_LEFT+$FRAME_TOP" +repage "$WORK/now.png"
}
pixel() { $CONVERT "$WORK/now.png" -format "%[hex:p{$1,$2}]" info:; }
count_colour() {
  $CONVERT "$WORK/now.png" -crop "$3x$4+$1+$2" +repage -fill black +opaque "#$5" \
    -fill white -opaque "#$5" -format '%[fx:round(mean*w*h)]' info:
}
shows_frame() {
  local x=$1 y=$2 w=$3 h=$4 strip=$5 frame=$6
  $CONVERT "$WORK/now.png" -crop "${w}x${h}+${x}+${y}" +repage "$WORK/area.png" || return 1
  $CONVERT "$ASSETS/$strip" -crop "${w}x${h}+$((frame * w))+0" +repage "$WORK/frame.png" || return 1
  [ "$($COMPARE -metric AE "$WORK/area.png" "$WORK/frame.png" null: 2>&1)" = 0 ]
}
# The title picture, pixel for pixel, everywhere but where the logos and the
# click prompt are drawn over it; and the logos' crimson letters there.
TITLE_COVERED=(-fill black -draw "rectangle 30,220 499,317" -draw "rectangle 200,330 590,429"
               -draw "rectangle 40,80 162,117" -draw "rectangle 500,200 622,237")
title_shown() {
  $CONVERT "$WORK/now.png" "${TITLE_COVERED[@]}" "$WORK/title_seen.png" &&
    [ "$($COMPARE -metric AE "$WORK/title_seen.png" "$WORK/title_expected.png" null: 2>&1)" = 0 ] &&
    [ "$(count_colour 30 220 470 98 E1075B)" -gt 500 ] && [ "$(count_colour 200 330 391 100 E1075B)" -gt 500 ]
}
face_box_drawn() {
  [ "$(pixel 61 176)" = FFB4D1 ] && [ "$(pixel 243 322)" = FFB4D1 ] && [ "$(pixel 70 250)" = FFFFFF ]
}
opponent_backs() {
  local k
  for k in 0 1 2 3 4; do shows_frame $((60 + 64 * k)) 96 53 72 ura.bmp 0 || return 1; done
}
exchange_button() { shows_frame 412 384 60 60 button.bmp 0; }

wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + 60))
  while :; do
    shot && "$@" && return 0
    [ "$SECONDS" -ge "$deadline" ] && fail "$what (waited 60 s)"
    kill -0 "$PID" 2>/dev/null || fail "$what: the program has ended"
    sleep 0.5
  done
}
click() {
  xdotool mousemove --window "$WID" $((FRAME_LEFT + $1)) $((FRAME_TOP + $2)) click 1
}

$CONVERT "$ASSETS/start.bmp" "${TITLE_COVERED[@]}" "$WORK/title_expected.png" || fail "cannot read start.bmp"

step "start: the window, its caption and its client area"
# The Japanese edition, whose pictures the checks compare (Wine's own
# language would choose English).
"$HERE/wine.sh" "$EXE" --lang ja >"$WORK/stdout.txt" 2>"$WORK/stderr.txt" &
PID=$!
deadline=$((SECONDS + 90))
while :; do
  WID=$(xdotool search --onlyvisible --name '^Tamoril$' 2>/dev/null | head -1)
  [ -n "$WID" ] && break
  kill -0 "$PID" 2>/dev/null || fail "the program ended before its window showed: $(cat "$WORK/stderr.txt")"
  [ "$SECONDS" -ge "$deadline" ] && fail "no window named Tamoril within 90 s"
  sleep 0.5
done
size=$(xwininfo -id "$WID" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
want=$((632 + FRAME_LEFT + FRAME_RIGHT))x$((453 + FRAME_TOP + FRAME_BOTTOM))
[ "$size" = "$want" ] || fail "the window is $size with Wine's frame, not $want: the client area is not 632x453"
echo "   window $WID, $size with Wine's frame: client area 632x453"

step "the title picture"
wait_for "the title picture with its logos" title_shown

step "a press deals a round"
click 300 150
wait_for "the face box" face_box_drawn
wait_for "the opponent's five card backs" opponent_backs
wait_for "the exchange button after the deal" exchange_button
cp "$WORK/now.png" "$WORK/dealt.png"

step "closing the window ends the program with status 0"
# taskkill without /f asks the program's windows to close (WM_CLOSE), as the
# close box does.
"$HERE/wine.sh" taskkill /im tamoril.exe >/dev/null 2>&1
deadline=$((SECONDS + 30))
while kill -0 "$PID" 2>/dev/null; do
  [ "$SECONDS" -ge "$deadline" ] && fail "the program is still running 30 s after the close"
  sleep 0.2
done
wait "$PID"
status=$?
PID=
[ "$status" = 0 ] || fail "exit status $status after the close, not 0"
grep -q "no audio device available, playing silently" "$WORK/stderr.txt" ||
  echo "   (a sound device was found: $(tr '\n' ' ' < "$WORK/stderr.txt"))"

step "started with no console (as from Explorer), a refused option shows in a message box; status 2"
# Started the way Explorer starts it (through the shell, with no standard
# handles and no console to join), what the program says must go to a message
# box, and the exit status must stay that of the error. start /wait hands the
# status back.
"$HERE/wine.sh" start /wait /unix "$EXE" --no-such-option >"$WORK/box_stdout.txt" 2>"$WORK/box_stderr.txt" &
PID=$!
deadline=$((SECONDS + 60))
BOX=
while [ -z "$BOX" ]; do
  BOX=$(xdotool search --onlyvisible --name '^Tamoril$' 2>/dev/null | head -1)
  [ -n "$BOX" ] && break
  kill -0 "$PID" 2>/dev/null || fail "the program ended without showing a message box"
  [ "$SECONDS" -ge "$deadline" ] && fail "no message box named Tamoril within 60 s"
  sleep 0.5
done
import -window "$BOX" "$WORK/message_box.png" 2>/dev/null
box_size=$(xwininfo -id "$BOX" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
echo "   message box $BOX, $box_size (picture: $WORK/message_box.png)"
"$HERE/wine.sh" taskkill /im tamoril.exe >/dev/null 2>&1
deadline=$((SECONDS + 30))
while kill -0 "$PID" 2>/dev/null; do
  [ "$SECONDS" -ge "$deadline" ] && fail "the program is still running 30 s after its message box was closed"
  sleep 0.2
done
wait "$PID"
status=$?
PID=
[ "$status" = 2 ] || fail "exit status $status after the refused option, not 2"
[ -s "$WORK/box_stdout.txt" ] || [ -s "$WORK/box_stderr.txt" ] &&
  fail "the program wrote to standard handles it was not given: $(cat "$WORK/box_stdout.txt" "$WORK/box_stderr.txt")"

echo "PASS: caption, client area, title picture, deal, close with status 0; the error box with status 2"
exit 0

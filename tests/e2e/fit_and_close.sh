#!/bin/bash
# End-to-end, on a small screen (an 800 x 600 virtual X server that this script
# starts and, at the end, takes away):
#
#   --scale 2 is refused before any window shows: one line naming the largest
#   scale that fits (1), exit 2;
#   --scale 1 opens the window moved inside the screen (its stored place,
#   192 x 107, would reach past the right edge);
#   with no option (auto) the window is the game's own size, and with the desktop
#   announcing scale 2 (GDK_SCALE=2) auto still picks 1, since 2 cannot fit;
#   on a larger screen GDK_SCALE=2 gives a window twice the size;
#   a close asked for during a round hides the window at once; the program
#   then exits 0. The time from the close message to the hidden window and to
#   the program's end is printed as a figure ("close: ..."), not judged;
#   a window destroyed by another program (xdotool windowclose) ends the game
#   with one line and status 1, no X error report;
#   with an OpenGL window surface (SDL_FRAMEBUFFER_ACCELERATION=1) SDL
#   replaces its first X window by a new one: the game plays on, shows its
#   picture, and a later destruction by another program still ends it;
#   the X server going away ends the game with one line and status 1.
#
# usage: fit_and_close.sh TAMORIL_BINARY WORK_DIR
# Exit 0: passed; 1: failed; 77: a needed tool is missing (skipped).
set -u

if [ $# -ne 2 ]; then
  echo "usage: $0 TAMORIL_BINARY WORK_DIR" >&2
  exit 2
fi
for tool in Xvfb xdotool xwininfo /usr/bin/python3; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (needs xvfb, xdotool, x11-utils, python3, python3-pil)" >&2
    exit 77
  fi
done
/usr/bin/python3 -c 'import PIL' 2>/dev/null || { echo "SKIP: python3-pil is not installed" >&2; exit 77; }

TAMORIL=$1
WORK=$2
HERE=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$WORK"

. "$HERE/../support/window_lib.sh"
ERR_FILE=$WORK/err
# A settings file of the test's own, never the player's.
rm -rf "$WORK/config"
export XDG_CONFIG_HOME="$WORK/config"

XVFB=
cleanup() {
  [ -n "$PID" ] && kill -TERM "$PID" 2>/dev/null
  [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null
}
trap cleanup EXIT

# A virtual X server of the given size on a free display number.
start_server() {
  [ -n "$XVFB" ] && { kill "$XVFB" 2>/dev/null; wait "$XVFB" 2>/dev/null; }
  rm -f "$WORK/display"
  Xvfb -displayfd 3 -noreset -screen 0 "$1" -nolisten tcp 3>"$WORK/display" 2>"$WORK/xvfb.log" &
  XVFB=$!
  local deadline=$((SECONDS + 20))
  while [ ! -s "$WORK/display" ]; do
    [ "$SECONDS" -ge "$deadline" ] && fail "Xvfb did not start"
    sleep 0.1
  done
  export DISPLAY=":$(head -1 "$WORK/display")"
}

set_extra_env "$TAMORIL"

start_program() {
  env "${EXTRA_ENV[@]}" SDL_AUDIODRIVER=dummy "$@" "$TAMORIL" ${ARGS-} 2>"$WORK/err" &
  PID=$!
  wait_for_window 30
}
# "X Y W H" of the window's client area on the screen.
geometry() {
  xwininfo -id "$WID" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
                              /Width:/ {w=$2} /Height:/ {h=$2} END {print x, y, w, h}'
}
stop_program() {
  kill -TERM "$PID"
  wait_end "SIGTERM"
  [ "$STATUS" = 0 ] || fail "SIGTERM: exit status $STATUS"
}
one_line_saying() {
  [ "$(wc -l <"$WORK/err")" = 1 ] || fail "$1: $(wc -l <"$WORK/err") lines on standard error, expected one"
  grep -q -- "$2" "$WORK/err" || fail "$1: the line does not say '$2'"
}

start_server 800x600x24

step "--scale 2 on an 800 x 600 screen is refused"
# With whatever sound the machine has (often no device at all on a test
# machine, which the game would otherwise mention) the refusal is the only line.
env -u SDL_AUDIODRIVER timeout 30 "$TAMORIL" --scale 2 >"$WORK/out" 2>"$WORK/err"
STATUS=$?
[ "$STATUS" = 2 ] || fail "--scale 2: exit status $STATUS, expected 2"
one_line_saying "--scale 2" "largest scale that fits is 1"
[ ! -s "$WORK/out" ] || fail "--scale 2 writes to standard output"
[ -z "$(xdotool search --name '^Tamoril$' 2>/dev/null)" ] || fail "--scale 2 left a window behind"

step "--scale 1 opens inside the screen"
ARGS="--scale 1" start_program
read -r x y w h <<<"$(geometry)"
echo "   window at ($x, $y), $w x $h"
[ "$w x $h" = "$CLIENT_W x $CLIENT_H" ] || fail "the window is $w x $h, not $CLIENT_W x $CLIENT_H"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 800 ] && [ $((y + h)) -le 600 ] ||
  fail "the window at ($x, $y) reaches past the 800 x 600 screen"
[ "$x $y" = "$((800 - CLIENT_W)) 107" ] || fail "the window is at ($x, $y), expected ($((800 - CLIENT_W)), 107): moved left just enough"
stop_program

step "auto: scale 1 here, even when the desktop announces 2"
ARGS= start_program
read -r x y w h <<<"$(geometry)"
[ "$w x $h" = "$CLIENT_W x $CLIENT_H" ] || fail "auto: the window is $w x $h, not $CLIENT_W x $CLIENT_H"
stop_program
ARGS= start_program GDK_SCALE=2
read -r x y w h <<<"$(geometry)"
[ "$w x $h" = "$CLIENT_W x $CLIENT_H" ] || fail "auto with GDK_SCALE=2 on 800 x 600: the window is $w x $h, not $CLIENT_W x $CLIENT_H"
stop_program

step "close during a round: hidden at once, exit 0"
ARGS= start_program
press title   # deal a round
sleep 1.5
/usr/bin/python3 "$HERE/close_window.py" --time "$WID" >"$WORK/close" || fail "the window was not hidden within 10 s of the close"
wait_end "closing the window"
ended_ns=$(date +%s%N)
[ "$STATUS" = 0 ] || fail "closing the window: exit status $STATUS, not 0"
[ ! -s "$WORK/err" ] || fail "closing the window wrote to standard error"
sent_ns=$(awk '/^sent_ns/ {print $2}' "$WORK/close")
hidden_ms=$(awk '/^hidden_ms/ {print $2}' "$WORK/close")
echo "close: window hidden ${hidden_ms} ms after the close message; program ended about $(((ended_ns - sent_ns) / 1000000)) ms after it (polled every 50 ms)"

step "a window destroyed by another program: one line, status 1"
ARGS= start_program
press title
sleep 1
xdotool windowclose "$WID" 2>/dev/null
wait_end "the window destroyed"
[ "$STATUS" = 1 ] || fail "the window destroyed: exit status $STATUS, expected 1"
one_line_saying "the window destroyed" "destroyed"
grep -q 'X Error' "$WORK/err" && fail "the window destroyed: an X error report"

step "an OpenGL window surface: SDL replaces the X window, the game plays on"
if [ ${#EXTRA_ENV[@]} -gt 0 ]; then
  echo "   skipped: this build shows its window without OpenGL (see set_extra_env)"
else
  ARGS= start_program SDL_FRAMEBUFFER_ACCELERATION=1
  sleep 1.5
  kill -0 "$PID" 2>/dev/null || fail "OpenGL window surface: the program ended on the title"
  wait_for_window 10 "replacement window"
  press title
  sleep 1.5
  kill -0 "$PID" 2>/dev/null || fail "OpenGL window surface: the program ended in the round"
  holds not_black || fail "OpenGL window surface: the window is black"
  [ ! -s "$WORK/err" ] || fail "OpenGL window surface: the program wrote to standard error"
  xdotool windowclose "$WID" 2>/dev/null
  wait_end "the OpenGL window destroyed"
  [ "$STATUS" = 1 ] || fail "the OpenGL window destroyed: exit status $STATUS, expected 1"
  one_line_saying "the OpenGL window destroyed" "destroyed"
fi

step "the X server goes away: one line, status 1"
ARGS= start_program
kill "$XVFB"
wait "$XVFB" 2>/dev/null
XVFB=
wait_end "the display gone"
[ "$STATUS" = 1 ] || fail "the display gone: exit status $STATUS, expected 1"
one_line_saying "the display gone" "display has gone away"

step "a larger screen: auto follows a desktop scale of 2"
start_server 1920x1200x24
ARGS= start_program GDK_SCALE=2
read -r x y w h <<<"$(geometry)"
echo "   window at ($x, $y), $w x $h"
[ "$w x $h" = "$((2 * CLIENT_W)) x $((2 * CLIENT_H))" ] ||
  fail "auto with GDK_SCALE=2 on 1920 x 1200: the window is $w x $h, not $((2 * CLIENT_W)) x $((2 * CLIENT_H))"
[ "$x $y" = "192 107" ] || fail "the window is at ($x, $y), not at its stored place (192, 107)"
stop_program

echo "PASS: scale refused and window placed on a small screen, auto scale, instant close, window destroyed, OpenGL window surface, display gone"
exit 0

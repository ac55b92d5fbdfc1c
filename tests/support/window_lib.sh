# shellcheck shell=bash
# Shared pieces of the real-window tests (tests/e2e/play_round.sh,
# tests/e2e/fit_and_close.sh, tests/windows/window.sh): finding the game's
# window, shooting it, reading pixels and strip frames off the shot, pressing
# on it and waiting for the program to end. Sourced, not run:
#
#   . "$HERE/../support/window_lib.sh"
#
# The sourcing script sets WORK (where shots go) and, before using them:
#   PID          the program's process (fail ends it; the waits watch it)
#   ASSETS       the folder of the program's pictures, for shows_frame
#   ERR_FILE     a file of the program's standard error that fail shows
#   PICTURE_X, PICTURE_Y  where the game's picture (CLIENT_W x CLIENT_H) sits inside the
#                X window (0, 0 unless a frame or a larger window moves it):
#                shots are cut to the picture and presses land on it, so
#                every check uses game pixels
#   WAIT_SECONDS, WAIT_POLL  how long wait_for waits and how often it looks
# The checks of each test stay in the test.
#
# The table's facts (client size, colours, button places, the points to press)
# come from the build's table_layout.json, named by TAMORIL_LAYOUT: sourcing
# this file sets the variables that tools/layout/layout.py --shell lists
# (CLIENT_W, WINDOW, BUTTON1_X, PRESS_BET_X, ...), or ends the test with
# status 2 when it cannot.

CONVERT=/usr/bin/convert
COMPARE=/usr/bin/compare
PID=${PID-}
WID=${WID-}
ASSETS=${ASSETS-}
ERR_FILE=${ERR_FILE-}
PICTURE_X=${PICTURE_X-0} PICTURE_Y=${PICTURE_Y-0}
WAIT_SECONDS=${WAIT_SECONDS-30} WAIT_POLL=${WAIT_POLL-0.25}

_layout=$(/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/../../tools/layout/layout.py" --shell) || {
  echo "window_lib.sh: the table's facts could not be read (TAMORIL_LAYOUT=${TAMORIL_LAYOUT-})" >&2
  exit 2
}
eval "$_layout"
unset _layout

# Runs the calling script again inside a fresh virtual X server (xvfb-run),
# with --inside before its arguments: call as
#   [ "${1-}" != --inside ] && run_inside_xvfb "$0" "$@"; shift
run_inside_xvfb() {
  local script=$1
  shift
  exec xvfb-run -a -s "-noreset -screen 0 1024x768x24" bash "$script" --inside "$@"
}

# Fails the test: the message, the last shot kept as failed.png, what the
# program wrote to ERR_FILE; the program is ended.
fail() {
  echo "FAIL: $*" >&2
  [ -f "$WORK/now.png" ] && cp "$WORK/now.png" "$WORK/failed.png" && echo "  last screen: $WORK/failed.png" >&2
  [ -n "$ERR_FILE" ] && [ -s "$ERR_FILE" ] && sed 's/^/  stderr: /' "$ERR_FILE" >&2
  [ -n "$PID" ] && kill -TERM "$PID" 2>/dev/null
  exit 1
}
step() { echo "== $*"; }

# A build with AddressSanitizer checks for leaks at exit. SDL's default window
# framebuffer is an OpenGL texture, for which it loads Mesa's software driver
# and unloads it again at the end; that driver's own leaks are then reported
# from an unloaded library, which no suppression can name. Such a build shows
# its window through the window system's framebuffer instead: EXTRA_ENV holds
# the variable to give it (nothing for other builds).
EXTRA_ENV=()
set_extra_env() {
  EXTRA_ENV=()
  if ldd "$1" 2>/dev/null | grep -q libasan; then
    EXTRA_ENV=(SDL_FRAMEBUFFER_ACCELERATION=0)
  fi
}

# ---------------------------------------------------------------- the window

# Waits up to SECONDS for a visible window named Tamoril while PID runs, and
# sets WID to it. WHAT names the window in the failures.
wait_for_window() {
  local seconds=$1 what=${2:-window named Tamoril}
  WID=
  local deadline=$((SECONDS + seconds))
  while :; do
    WID=$(xdotool search --onlyvisible --name '^Tamoril$' 2>/dev/null | head -1)
    [ -n "$WID" ] && return 0
    kill -0 "$PID" 2>/dev/null || fail "the program ended before its $what showed"
    [ "$SECONDS" -ge "$deadline" ] && fail "no $what within $seconds s"
    sleep 0.1
  done
}
# "WxH" of a window (WID when no id is given), frame included when the frame is
# drawn inside it.
window_size() {
  xwininfo -id "${1:-$WID}" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}
# A press at picture pixel (x, y), with mouse button BUTTON (1 when not given).
click() { xdotool mousemove --window "$WID" $(($1 + PICTURE_X)) $(($2 + PICTURE_Y)) click "${3:-1}"; }
# The point to press for a named box of table_layout.json (title, card0 ..
# card4, exchange, bet, showdown, fold, next_round, end_picture), as "X Y".
press_point() {
  local name=${1^^}
  local x="PRESS_${name}_X" y="PRESS_${name}_Y"
  [ -n "${!x-}" ] || fail "no press box named $1"
  echo "${!x} ${!y}"
}
# A press on a named box, with mouse button BUTTON (1 when not given).
press() { click $(press_point "$1") "${2:-1}"; }

# Waits up to SECONDS (15 when not given) for PID to end; sets STATUS and
# clears PID. WHAT names the wait in a failure.
wait_end() {
  local what=$1 deadline=$((SECONDS + ${2:-15}))
  while kill -0 "$PID" 2>/dev/null; do
    [ "$SECONDS" -ge "$deadline" ] && fail "$what: the program is still running after ${2:-15} s"
    sleep 0.05
  done
  wait "$PID"
  STATUS=$?
  PID=
}

# ---------------------------------------------------------------- reading the screen

# Shoots the window to window.png and cuts the picture out of it to now.png.
shot() {
  import -window "$WID" "$WORK/window.png" 2>/dev/null &&
    $CONVERT "$WORK/window.png" -crop "${CLIENT_W}x${CLIENT_H}+$PICTURE_X+$PICTURE_Y" +repage "$WORK/now.png"
}
# The colour of one pixel of the last shot, as RRGGBB.
pixel() { $CONVERT "$WORK/now.png" -format "%[hex:p{$1,$2}]" info:; }
# True when the w x h area at (x, y) of the last shot is all of one colour RRGGBB.
uniform() {
  local x=$1 y=$2 w=$3 h=$4 colour=$5
  [ "$($CONVERT "$WORK/now.png" -crop "${w}x${h}+${x}+${y}" +repage -unique-colors -format '%w %[hex:p{0,0}]' info:)" = "1 $colour" ]
}
# How many pixels of the w x h area at (x, y) have colour RRGGBB.
count_colour() {
  local x=$1 y=$2 w=$3 h=$4 colour=$5
  $CONVERT "$WORK/now.png" -crop "${w}x${h}+${x}+${y}" +repage -fill black +opaque "#$colour" \
    -fill white -opaque "#$colour" -format '%[fx:round(mean*w*h)]' info:
}
# True when the w x h area at (x, y) of the last shot is, pixel for pixel, frame
# `frame` of the w-wide strip picture `strip` (a file in ASSETS).
shows_frame() {
  local x=$1 y=$2 w=$3 h=$4 strip=$5 frame=$6
  $CONVERT "$WORK/now.png" -crop "${w}x${h}+${x}+${y}" +repage "$WORK/area.png" || return 1
  $CONVERT "$ASSETS/$strip" -crop "${w}x${h}+$((frame * w))+0" +repage "$WORK/frame.png" || return 1
  [ "$($COMPARE -metric AE "$WORK/area.png" "$WORK/frame.png" null: 2>&1)" = 0 ]
}

# Takes shots until `CHECK ARGS...` holds, for at most WAIT_SECONDS.
wait_for() {
  local what=$1
  shift
  local deadline=$((SECONDS + WAIT_SECONDS))
  while :; do
    shot && "$@" && return 0
    [ "$SECONDS" -ge "$deadline" ] && fail "$what (waited $WAIT_SECONDS s)"
    kill -0 "$PID" 2>/dev/null || fail "$what: the program has ended"
    sleep "$WAIT_POLL"
  done
}

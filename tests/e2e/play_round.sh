#!/bin/bash
# End-to-end: the real program in a real X window (Xvfb), played as a person
# plays it. Clicks come from xdotool, the screen is read back with import and
# checked pixel by pixel against the program's own pictures:
#
#   title (title colour at a prompt place, crimson logo letters) -> click ->
#   face box, the opponent's card backs, the player's five cards sorted ->
#   the window shrunk from outside (as a tiling window manager does), then
#   enlarged: the picture stays in place, centred on the window colour ->
#   keep all cards (pressed in the enlarged window) -> bet, showdown and fold
#   buttons -> showdown -> the window back to its size -> result
#   screen (name plates, the opponent's cards, next-round button) -> next
#   round dealt -> the window is closed as a window manager closes it (a
#   WM_DELETE_WINDOW message, sent by close_window.py; SIGTERM when there is no
#   /usr/bin/python3): exit 0. A second run ends with SIGTERM at the title:
#   exit 0 as well.
#
# Waits are generous (up to 30 s each): the test checks pixels, not timing.
#
# usage: play_round.sh TAMORIL_BINARY ASSETS_DIR WORK_DIR
#   ASSETS_DIR: the folder of the program's pictures (assets/generated)
#   WORK_DIR:   where screenshots go (kept for a look after a failure)
# Exit 0: passed; 1: failed; 77: a needed tool is missing (skipped).
set -u

if [ "${1-}" != --inside ]; then
  if [ $# -ne 3 ]; then
    echo "usage: $0 TAMORIL_BINARY ASSETS_DIR WORK_DIR" >&2
    exit 2
  fi
  for tool in xvfb-run xauth xdotool xwininfo import /usr/bin/convert /usr/bin/compare /usr/bin/python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
      echo "SKIP: $tool is not installed (needs xvfb, xauth, xdotool, x11-utils, imagemagick, python3)" >&2
      exit 77
    fi
  done
  . "$(dirname "$0")/../support/window_lib.sh"
  run_inside_xvfb "$0" "$@"
fi
shift

TAMORIL=$1
ASSETS=$2
WORK=$3
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../support/window_lib.sh"
mkdir -p "$WORK"
rm -f "$WORK"/*.png

# ---------------------------------------------------------------- reading the screen

# The card (0..51) that the 53 x 72 area at (x, y) shows, or nothing.
card_at() {
  $CONVERT "$WORK/now.png" -crop "53x72+$1+$2" +repage "$WORK/card.png" || return
  local found
  found=$($COMPARE -metric AE -subimage-search "$ASSETS/card_g.bmp" "$WORK/card.png" null: 2>&1 | head -1)
  case $found in
    "0 @ "*) local at=${found#0 @ }; echo $((${at%,*} / 53)) ;;
  esac
}

# Resizes the window from outside, as a window manager that ignores the fixed
# size does, and waits for the window to have that size. The game's picture
# then sits in the middle of a window larger than it (PICTURE_X, PICTURE_Y).
resize() {
  local w=$1 h=$2 deadline=$((SECONDS + 30))
  xdotool windowsize "$WID" "$w" "$h" || fail "xdotool could not resize the window"
  while [ "$(window_size)" != "${w}x$h" ]; do
    [ "$SECONDS" -ge "$deadline" ] && fail "the window did not take the size ${w}x$h"
    sleep 0.2
  done
  PICTURE_X=$(((w > CLIENT_W ? w - CLIENT_W : 0) / 2)) PICTURE_Y=$(((h > CLIENT_H ? h - CLIENT_H : 0) / 2))
}
# Clicks at (x, y) until `check ARGS...` holds (for a button drawn before it
# takes clicks), for at most 30 s; a click is repeated after 3 s without effect.
click_until() {
  local what=$1 x=$2 y=$3
  shift 3
  local deadline=$((SECONDS + 30))
  while :; do
    click "$x" "$y"
    local again=$((SECONDS + 3))
    while [ "$SECONDS" -lt "$again" ]; do
      shot && "$@" && return 0
      kill -0 "$PID" 2>/dev/null || fail "$what: the program has ended"
      sleep 0.25
    done
    [ "$SECONDS" -ge "$deadline" ] && fail "$what (clicked for 30 s)"
  done
}

set_extra_env "$TAMORIL"

start_program() {
  env "${EXTRA_ENV[@]}" SDL_AUDIODRIVER=dummy "$TAMORIL" --lang ja &  # the pictures checked are the Japanese ones
  PID=$!
  wait_for_window 30
  local size
  size=$(window_size)
  [ "$size" = "${CLIENT_W}x$CLIENT_H" ] || fail "the window's client area is $size, not ${CLIENT_W}x$CLIENT_H"
}
# Waits up to 15 s for the program to end; fails unless its exit status is 0.
expect_exit_0() {
  wait_end "$1"
  [ "$STATUS" = 0 ] || fail "$1: exit status $STATUS, not 0"
}

CRIMSON=E1075B  # the logo letters (WINDOW, TITLE, FRAME and WHITE come from the table's facts)
button_shows() { shows_frame "$1" "$BUTTON_Y" "$BUTTON_SIZE" "$BUTTON_SIZE" button.bmp "$2"; }

title_shown() {
  { uniform 40 80 123 38 $TITLE || uniform 500 200 123 38 $TITLE; } &&
    [ "$(count_colour 30 220 470 98 $CRIMSON)" -gt 500 ] &&
    [ "$(count_colour 200 330 391 100 $CRIMSON)" -gt 500 ]
}
face_box_drawn() {
  [ "$(pixel 61 176)" = $FRAME ] && [ "$(pixel 243 322)" = $FRAME ] && [ "$(pixel 62 250)" = $FRAME ] &&
    [ "$(pixel 70 250)" = $WHITE ] && [ "$(pixel 235 250)" = $WHITE ]
}
opponent_backs() {
  local k
  for k in 0 1 2 3 4; do shows_frame $((60 + 64 * k)) 96 53 72 ura.bmp 0 || return 1; done
}
exchange_button() { button_shows "$BUTTON1_X" 0; }
betting_buttons() { button_shows "$BUTTON1_X" 2 && button_shows "$BUTTON2_X" 3 && button_shows "$BUTTON3_X" 4; }
result_screen() {
  shows_frame 84 16 138 29 player.bmp 0 && shows_frame 84 48 138 29 player.bmp 1 &&
    button_shows "$BUTTON1_X" 5
}
table_cleared() { [ "$(pixel 100 20)" = $WINDOW ] && [ "$(pixel 420 390)" = $WINDOW ] && face_box_drawn; }
# The five cards of a row, each a card of the pack, distinct, in display order
# (rank ascending, ace first, ties by suit).
check_row() {
  local y=$1 who=$2 k card cards=() prev=-1
  for k in 0 1 2 3 4; do
    card=$(card_at $((60 + 64 * k)) "$y")
    [ -n "$card" ] || fail "$who card $k is no card of the pack"
    cards+=("$card")
    local key=$(((card % 13) * 4 + card / 13))
    [ "$key" -gt "$prev" ] || fail "$who cards are not in display order: ${cards[*]}"
    prev=$key
  done
  echo "   $who cards: ${cards[*]}"
}

# ---------------------------------------------------------------- one round

step "start: the window and the title"
start_program
wait_for "the title (title colour at a prompt place, crimson logo letters)" title_shown

step "a click on the title deals a round"
press title
wait_for "the face box (frame and white inside)" face_box_drawn
wait_for "the opponent's five card backs" opponent_backs
wait_for "the exchange button after the deal" exchange_button
check_row 331 "player's"
opponent_backs || fail "the opponent's cards are not face down during the exchange"

step "the window shrunk from outside: the top-left part of the picture, the game plays on"
resize 400 300
face_box_top() {
  [ "$(pixel 61 176)" = $FRAME ] && [ "$(pixel 62 250)" = $FRAME ] && [ "$(pixel 70 250)" = $WHITE ] &&
    [ "$(pixel 235 250)" = $WHITE ]
}
wait_for "the upper part of the face box in the shrunk window" face_box_top
opponent_backs_left() { shows_frame 60 96 53 72 ura.bmp 0 && shows_frame 252 96 53 72 ura.bmp 0; }
wait_for "the opponent's card backs in the shrunk window" opponent_backs_left

step "the window enlarged: the picture centred on the window colour"
resize 800 600
border_is_window_colour() {
  [ "$($CONVERT "$WORK/window.png" -format '%[hex:p{3,3}]' info:)" = $WINDOW ] &&
    [ "$($CONVERT "$WORK/window.png" -format '%[hex:p{796,596}]' info:)" = $WINDOW ]
}
wait_for "the exchange button in the enlarged window" exchange_button
wait_for "the window colour round the picture" border_is_window_colour
face_box_drawn || fail "the face box is not in its place in the enlarged window"
opponent_backs || fail "the opponent's cards are not in their place in the enlarged window"

step "keep all five cards (pressed in the enlarged window)"
press exchange
wait_for "the bet, showdown and fold buttons" betting_buttons

step "showdown"
press showdown
wait_for "the result screen (name plates, next-round button)" result_screen

step "the window back to its own size"
resize "$CLIENT_W" "$CLIENT_H"
wait_for "the result screen in the window of its own size" result_screen
check_row 96 "opponent's"
check_row 331 "player's"

step "next round"
# The button shows as the result screen appears; it takes clicks a dozen ticks later.
click_until "a cleared table with the face box after the next-round click" $(press_point next_round) table_cleared
wait_for "the next round's exchange button" exchange_button
check_row 331 "player's"
cp "$WORK/now.png" "$WORK/next_round.png"

if [ -x /usr/bin/python3 ]; then
  step "close the window as a window manager does"
  /usr/bin/python3 "$HERE/close_window.py" "$WID" || fail "could not send the close message"
  expect_exit_0 "closing the window"
else
  step "no /usr/bin/python3 to send the window manager's close message: SIGTERM instead"
  kill -TERM "$PID"
  expect_exit_0 "SIGTERM during a round"
fi

step "SIGTERM at the title ends the program cleanly"
start_program
wait_for "the title" title_shown
kill -TERM "$PID"
expect_exit_0 "SIGTERM"

echo "PASS: title, deal, window shrunk and enlarged, no exchange, showdown, result screen, next round, close and SIGTERM"
exit 0

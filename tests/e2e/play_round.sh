#!/bin/bash
# End-to-end: the real program in a real X window (Xvfb), played as a person
# plays it, through tools/drive/game_window.py: presses by xdotool, the screen
# read back and checked pixel by pixel against the program's own pictures:
#
#   title (the title picture, crimson logo letters) -> click ->
#   face box, the opponent's card backs, the player's five cards sorted ->
#   the window shrunk from outside (as a tiling window manager does), then
#   enlarged: the picture stays in place, centred between the bars ->
#   keep all cards (pressed in the enlarged window) -> bet, showdown and fold
#   buttons -> showdown -> the window back to its size -> result
#   screen (name plates, the opponent's cards, next-round button) -> next
#   round dealt -> the window is closed as a window manager closes it (a
#   WM_DELETE_WINDOW message, sent by close_window.py): exit 0. A second run ends with SIGTERM at the title:
#   exit 0 as well.
#
# Waits are generous (up to 30 s each): the test checks pixels, not timing.
#
# usage: play_round.sh TAMORIL_BINARY ASSETS_DIR WORK_DIR
#   ASSETS_DIR: the folder of the program's pictures (assets/generated)
#   WORK_DIR:   where screenshots go (kept for a look after a failure)
# Exit 0: passed; 1: failed; 77: a needed tool is missing (skipped).
set -u

HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../support/window_lib.sh"
open_window_test "TAMORIL_BINARY ASSETS_DIR WORK_DIR" "$0" "$@"
shift

TAMORIL=$1
ASSETS=$2
WORK=$3
fresh_work

# ---------------------------------------------------------------- the window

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
# Presses the box NAME until the screen shows every CHECK (for a button drawn
# before it takes presses), for at most 30 s; a press is repeated after 3 s
# without effect.
press_until() {
  local what=$1 name=$2
  shift 2
  local deadline=$((SECONDS + 30))
  while :; do
    press "$name"
    WAIT_SECONDS=3 drive wait "$@" 2>/dev/null && return 0
    kill -0 "$PID" 2>/dev/null || fail "$what: the program has ended"
    [ "$SECONDS" -ge "$deadline" ] && fail "$what (pressed for 30 s)"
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

# The five cards of a row (cpu or player), each a card of the pack, distinct,
# in display order (rank ascending, ace first, ties by suit).
check_row() {
  local row=$1 who=$2 card cards prev=-1
  cards=$(drive cards "$row") || fail "the $who cards could not be read"
  for card in $cards; do
    [ "$card" -ge 0 ] || fail "$who cards: a card is no card of the pack: $cards"
    local key=$(((card % 13) * 4 + card / 13))
    [ "$key" -gt "$prev" ] || fail "$who cards are not in display order: $cards"
    prev=$key
  done
  echo "   $who cards: $cards"
}

# ---------------------------------------------------------------- one round

step "start: the window and the title"
start_program
wait_for "the title (the title picture, crimson logo letters)" title

step "a click on the title deals a round"
press title
wait_for "the face box (frame and white inside)" face_box
wait_for "the opponent's five card backs" backs
wait_for "the exchange button after the deal" keep
check_row player "player's"
holds backs || fail "the opponent's cards are not face down during the exchange"

step "the window shrunk from outside: the top-left part of the picture, the game plays on"
resize 400 300
wait_for "the upper part of the face box in the shrunk window" face_box_top
wait_for "the opponent's card backs in the shrunk window" backs:0,3
# The focus ring moved onto a target beyond the window's right edge: drawn and
# shown only where the window is, and the game plays on.
xdotool windowfocus --sync "$WID" 2>/dev/null
xdotool key Left Left
wait_for "the shrunk window after the ring moved" face_box_top
kill -0 "$PID" 2>/dev/null || fail "the game ended when the ring went past the shrunk window's edge"

step "the window enlarged: the picture centred between the bars"
resize 800 600
wait_for "the exchange button in the enlarged window" keep
wait_for "the bars round the picture" border
holds face_box || fail "the face box is not in its place in the enlarged window"
holds backs || fail "the opponent's cards are not in their place in the enlarged window"

step "keep all five cards (pressed in the enlarged window)"
press exchange
wait_for "the bet, showdown and fold buttons" betting

step "showdown"
press showdown
wait_for "the result screen (name plates, next-round button)" result

step "the window back to its own size"
resize "$CLIENT_W" "$CLIENT_H"
wait_for "the result screen in the window of its own size" result
check_row cpu "opponent's"
check_row player "player's"

step "next round"
# The button shows as the result screen appears; it takes clicks a dozen ticks later.
press_until "a cleared table with the face box after the next-round press" next_round cleared
wait_for "the next round's exchange button" keep
check_row player "player's"
cp "$WORK/now.png" "$WORK/next_round.png"

step "close the window as a window manager does"
/usr/bin/python3 "$HERE/close_window.py" "$WID" || fail "could not send the close message"
expect_exit_0 "closing the window"

step "SIGTERM at the title ends the program cleanly"
start_program
wait_for "the title" title
kill -TERM "$PID"
expect_exit_0 "SIGTERM"

echo "PASS: title, deal, window shrunk and enlarged, no exchange, showdown, result screen, next round, close and SIGTERM"
exit 0

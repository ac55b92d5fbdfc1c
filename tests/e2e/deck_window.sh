#!/bin/bash
# End-to-end: the deck switched in the real program in a real X window (Xvfb),
# the key typed by xdotool, the faces read back against the game's strips:
#
#   --four-colour: Space deals (the pointer then hides the focus ring), the
#   player's cards come from the four-colour strip -> C: at once from the classic strip, and the narration says so ->
#   C again: the four-colour strip -> closed.
#
# usage: deck_window.sh TAMORIL_BINARY ASSETS_DIR WORK_DIR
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
SAID=$WORK/narration.txt
ERR_FILE=$WORK/stderr.txt
# A switch shows at once: the next shots must show it.
WAIT_SECONDS=5

key() { xdotool windowfocus --sync "$WID" 2>/dev/null; xdotool key "$1"; }
wait_said() {
  local deadline=$((SECONDS + 30))
  until grep -q -- "$1" "$SAID"; do
    [ "$SECONDS" -ge "$deadline" ] && fail "the narration did not say '$1': $(tail -3 "$SAID")"
    sleep 0.2
  done
}

set_extra_env "$TAMORIL"
step "start with --four-colour: the window and the title"
env "${EXTRA_ENV[@]}" SDL_AUDIODRIVER=dummy "$TAMORIL" --lang en --narrate --four-colour >"$SAID" 2>"$ERR_FILE" &
PID=$!
wait_for_window 30
xdotool mousemove 1000 700  # the pointer off the window
wait_said "Press Enter or Space to play"

step "Space deals: the player's cards from the four-colour strip"
key space
wait_said "Your cards: "
# The pointer moves over the table: the focus ring that Space showed goes (C shows none).
xdotool mousemove --window "$WID" 500 250 mousemove --window "$WID" 510 260
wait_for "the four-colour faces after the deal" faces:player=four-colour
echo "   four-colour: $(drive cards player)"

step "C: the classic faces at once, and said"
key c
wait_for "the classic faces after C" faces:player
wait_said "Two-colour deck"

step "C again: the four-colour faces"
key c
wait_for "the four-colour faces after C again" faces:player=four-colour
wait_said "Four-colour deck"

step "closed"
/usr/bin/python3 "$HERE/close_window.py" "$WID" || fail "could not send the close message"
wait_end "after the close" 30
[ "$STATUS" = 0 ] || fail "exit status $STATUS, not 0"
echo "PASS"

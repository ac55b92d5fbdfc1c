#!/bin/bash
# End-to-end: the deck switched in the real program in a real X window (Xvfb),
# the key typed by xdotool, the faces read back against the game's strips, the
# choice kept in a settings file of the test's own (XDG_CONFIG_HOME):
#
#   --four-colour: Space deals (the pointer then hides the focus ring), the
#   player's cards come from the four-colour strip -> C: at once from the
#   classic strip, and the narration says so -> C again: the four-colour
#   strip -> closed; the settings file keeps the four-colour deck -> started
#   again without an option: the deal comes in four colours -> with
#   --two-colour: in the classic ones, and the file is left as it was.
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
export XDG_CONFIG_HOME=$WORK/config
rm -rf "$XDG_CONFIG_HOME"
SETTINGS=$XDG_CONFIG_HOME/tamoril/settings
# A switch shows at once: the next shots must show it.
WAIT_SECONDS=5

key() { xdotool windowfocus --sync "$WID" 2>/dev/null; xdotool key "$1"; }
wait_said() {
  local deadline=$((SECONDS + 30))
  until grep -q -- "$1" "$SAID"; do
    [ "$SECONDS" -ge "$deadline" ] && fail "the narration did not say '$1': $(tail -3 "$SAID")"
    kill -0 "$PID" 2>/dev/null || fail "the program ended before saying '$1'"
    sleep 0.2
  done
}
# Starts the game with ARGS, deals, and hides the focus ring that Space shows
# by moving the pointer over the table (C shows none).
start_and_deal() {
  env "${EXTRA_ENV[@]}" SDL_AUDIODRIVER=dummy "$TAMORIL" --lang en --narrate "$@" >"$SAID" 2>"$ERR_FILE" &
  PID=$!
  wait_for_window 30
  xdotool mousemove 1000 700  # the pointer off the window
  wait_said "Press Enter or Space to play"
  key space
  wait_said "Your cards: "
  xdotool mousemove --window "$WID" 500 250 mousemove --window "$WID" 510 260
}
close_game() {
  /usr/bin/python3 "$HERE/close_window.py" "$WID" || fail "could not send the close message"
  wait_end "after the close" 30
  [ "$STATUS" = 0 ] || fail "exit status $STATUS, not 0"
}

set_extra_env "$TAMORIL"
step "--four-colour: the dealt cards from the four-colour strip"
start_and_deal --four-colour
wait_for "the four-colour faces after the deal" faces:player=four-colour
echo "   $(drive cards player)"
[ -e "$SETTINGS" ] && fail "an option alone wrote the settings file"

step "C: the classic faces at once, and said"
key c
wait_for "the classic faces after C" faces:player
wait_said "Two-colour deck"

step "C again: the four-colour faces, kept in the settings file"
key c
wait_for "the four-colour faces after C again" faces:player=four-colour
wait_said "Four-colour deck"
close_game
grep -qx "deck = four-colour" "$SETTINGS" || fail "the settings file does not keep the deck: $(cat "$SETTINGS" 2>&1)"

step "started again without an option: the four-colour faces"
start_and_deal
wait_for "the four-colour faces on the next start" faces:player=four-colour
close_game

step "--two-colour: the classic faces, the file unchanged"
before=$(cat "$SETTINGS")
start_and_deal --two-colour
wait_for "the classic faces with --two-colour" faces:player
close_game
[ "$(cat "$SETTINGS")" = "$before" ] || fail "--two-colour changed the settings file"
echo "PASS"

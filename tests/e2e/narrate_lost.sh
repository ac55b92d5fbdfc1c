#!/bin/bash
# End-to-end: the real program in a real X window (Xvfb) when its standard
# descriptors or its narration's reader fail it. Each time the game plays on
# and closes when asked; a narration that did not all arrive is said in one
# line and makes the exit status 1.
#
#   closed descriptors: started with 0, 1 and 2 closed (and no sound device,
#     whose notice would go to descriptor 2), the game neither writes into the
#     X connection that took number 2 nor waits on it;
#   a full disk (--narrate >/dev/full), a reader that has gone: one line on
#     standard error, the game plays on;
#   a reader that stops reading: thousands of keys (far more lines than a
#     pipe holds) never block the game; one line says lines were left out.
#
# usage: narrate_lost.sh TAMORIL_BINARY WORK_DIR
# Exit 0: passed; 1: failed; 77: a needed tool is missing (skipped).
set -u

HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../support/window_lib.sh"
open_window_test "TAMORIL_BINARY WORK_DIR" "$0" "$@"
shift

TAMORIL=$1
WORK=$2
fresh_work
ERR_FILE=$WORK/stderr.txt
set_extra_env "$TAMORIL"

key() { xdotool windowfocus --sync "$WID" 2>/dev/null; xdotool key "$@"; }
# Closes the window as a window manager does; the program must then end.
close_and_end() {
  /usr/bin/python3 "$HERE/close_window.py" "$WID" || fail "$1: could not send the close message"
  wait_end "$1: after the close" 30
}
# Waits up to 60 s, pressing Right now and then, for standard error to say TEXT.
wait_err() {
  local text=$1 deadline=$((SECONDS + 60))
  until grep -q -- "$text" "$ERR_FILE"; do
    [ "$SECONDS" -ge "$deadline" ] && fail "standard error did not say '$text'"
    kill -0 "$PID" 2>/dev/null || fail "the program ended before saying '$text'"
    key Right
    sleep 0.2
  done
}
one_line() {
  [ "$(wc -l <"$ERR_FILE")" = 1 ] || fail "$1: $(wc -l <"$ERR_FILE") lines on standard error, expected one"
}

step "standard descriptors closed, no sound device: the game runs and closes"
# The sound device's notice goes to descriptor 2; the narration to 1.
for closed in "2" "0 1 2"; do
  case $closed in
    2) env "${EXTRA_ENV[@]}" SDL_AUDIODRIVER=bogus "$TAMORIL" --lang en 2>&- & want=0 ;;
    *) env "${EXTRA_ENV[@]}" SDL_AUDIODRIVER=bogus "$TAMORIL" --lang en --narrate <&- >&- 2>&- &
      want=1 ;;  # the narration did not arrive
  esac
  PID=$!
  wait_for_window 30
  key space Right Right
  close_and_end "$closed closed"
  [ "$STATUS" = "$want" ] || fail "$closed closed: exit status $STATUS, expected $want"
done

step "--narrate into a full disk: one line, the game plays on"
if [ -w /dev/full ]; then
  env "${EXTRA_ENV[@]}" SDL_AUDIODRIVER=dummy "$TAMORIL" --lang en --narrate >/dev/full 2>"$ERR_FILE" &
  PID=$!
  wait_for_window 30
  wait_err "cannot write the narration to standard output: No space left on device"
  key space Right Right
  close_and_end "a full disk"
  [ "$STATUS" = 1 ] || fail "a full disk: exit status $STATUS, expected 1"
  one_line "a full disk"
fi

step "--narrate into a pipe whose reader has gone: one line, the game plays on"
exec 3> >(exec true)
env "${EXTRA_ENV[@]}" SDL_AUDIODRIVER=dummy "$TAMORIL" --lang en --narrate >&3 2>"$ERR_FILE" 3>&- &
PID=$!
exec 3>&-
wait_for_window 30
wait_err "cannot write the narration to standard output: Broken pipe"
key space Right Right
close_and_end "a reader gone"
[ "$STATUS" = 1 ] || fail "a reader gone: exit status $STATUS, expected 1"
one_line "a reader gone"

step "--narrate into a pipe whose reader has stopped: keys never block the game"
exec 3> >(exec sleep 9999)
reader=$!
trap 'kill "$reader" 2>/dev/null' EXIT  # also when the test fails
env "${EXTRA_ENV[@]}" SDL_AUDIODRIVER=dummy "$TAMORIL" --lang en --narrate >&3 2>"$ERR_FILE" 3>&- &
PID=$!
exec 3>&-
wait_for_window 30
key space
# Each Right moves the focus and says a line: batches of 500 until standard
# error says lines were left out (some 4,000 keys; 20,000 at most).
for batch in $(seq 40); do
  grep -q "is not being read: lines are left out" "$ERR_FILE" && break
  [ "$batch" = 40 ] && fail "20,000 keys and no word of lines left out"
  kill -0 "$PID" 2>/dev/null || fail "the program ended"
  xdotool windowfocus --sync "$WID" 2>/dev/null
  xdotool key --delay 1 --repeat 500 Right
done
close_and_end "a reader stopped"
kill "$reader" 2>/dev/null
[ "$STATUS" = 1 ] || fail "a reader stopped: exit status $STATUS, expected 1"
one_line "a reader stopped"
echo "PASS: closed descriptors, a full disk, a reader gone, a reader stopped"

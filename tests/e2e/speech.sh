#!/bin/bash
# End-to-end: the narration spoken through the real speech-dispatcher, started
# here on a socket of its own (SPEECHD_ADDRESS) with a private configuration
# whose output module records every message it is asked to say, with its
# language, instead of speaking it. The game runs in a real X window (Xvfb)
# and is played by keys (xdotool):
#
#   English, --narrate: the title, the deal and its hand, F9 says it again, T
#   says the table, F8 turns the narration off (X keeps the cards unsaid) and
#   on, the server killed mid-game (one line on standard error, the game plays
#   on) and started again (spoken again), the game played to its end, closed.
#   Japanese: the title and the deal said in Japanese.
#   A module that takes its time: T pressed while the title's line is said
#   stops it, and the table is said instead of the rest.
#   A socket that accepts and never answers: the game deals, the focus ring
#   follows the keys, and the window closes at once.
#
# usage: speech.sh TAMORIL_BINARY WORK_DIR
# Exit 0: passed; 1: failed; 77: a needed tool is missing (skipped).
set -u

HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/../support/window_lib.sh"
open_window_test "TAMORIL_BINARY WORK_DIR" "$0" "$@"
shift
command -v speech-dispatcher >/dev/null || { echo "SKIP: speech-dispatcher is not installed"; exit 77; }
[ -x /usr/lib/speech-dispatcher-modules/sd_generic ] || { echo "SKIP: no sd_generic"; exit 77; }

TAMORIL=$1
WORK=$2
fresh_work
SAID=$WORK/said.txt     # "LANGUAGE<tab>TEXT" for each message the server was asked to say
ERR_FILE=$WORK/stderr.txt
SOCKET=$WORK/speechd.sock
SERVER=
SILENT=
rm -rf "$SAID" "$SAID-slow" "$WORK/config" "$WORK/log" "$WORK/server.txt"

# The private configuration: one output module, the generic one, whose command
# appends the language and the text to SAID; ALSA's null device for its sound.
mkdir -p "$WORK/conf/modules" "$WORK/log"
cat >"$WORK/conf/speechd.conf" <<EOF
LogLevel 3
AddModule "record" "sd_generic" "record.conf"
DefaultModule record
AudioOutputMethod "alsa"
AudioALSADevice "null"
EOF
cat >"$WORK/conf/modules/record.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\t%s\\\\n' \\'\$LANGUAGE\\' \\'\$DATA\\' >> $SAID"
GenericCmdDependency "printf"
GenericStripPunctChars ""
GenericLanguage "en" "en" "utf-8"
GenericLanguage "ja" "ja" "utf-8"
AddVoice "en" "MALE1" "en"
AddVoice "ja" "MALE1" "ja"
EOF

# The same module taking 3 s for each message it says, with its own record.
mkdir -p "$WORK/conf-slow/modules"
cp "$WORK/conf/speechd.conf" "$WORK/conf-slow/"
sed "s|>> $SAID\"|>> $SAID-slow; sleep 3\"|" "$WORK/conf/modules/record.conf" >"$WORK/conf-slow/modules/record.conf"

# start_server [CONF]: the private server on SOCKET with conf (or CONF).
start_server() {
  rm -f "$SOCKET"
  speech-dispatcher -s -t 0 -C "$WORK/${1:-conf}" -S "$SOCKET" -c unix_socket -L "$WORK/log" -P "$WORK/speechd.pid" >>"$WORK/server.txt" 2>&1 &
  SERVER=$!
  local deadline=$((SECONDS + 10))
  until [ -S "$SOCKET" ]; do
    [ "$SECONDS" -ge "$deadline" ] && fail "speech-dispatcher did not open its socket: $(tail -3 "$WORK/server.txt")"
    sleep 0.05
  done
}
stop_server() {
  [ -n "$SERVER" ] && kill -KILL "$SERVER" 2>/dev/null && wait "$SERVER" 2>/dev/null
  SERVER=
}
trap 'stop_server; [ -n "$SILENT" ] && kill "$SILENT" 2>/dev/null' EXIT

key() { xdotool windowfocus --sync "$WID" 2>/dev/null; xdotool key "$1"; }
# How many recorded messages in LANGUAGE contain TEXT.
has() { grep "^$1	" "$SAID" 2>/dev/null | grep -c -F -- "$2" || true; }
# Waits for the server to have been asked COUNT times to say TEXT in LANGUAGE.
wait_said() {
  local lang=$1 text=$2 n=${3:-1} deadline=$((SECONDS + WAIT_SECONDS))
  while [ "$(has "$lang" "$text")" -lt "$n" ]; do
    [ "$SECONDS" -ge "$deadline" ] && fail "speech-dispatcher was not asked to say '$text' ($lang) $n time(s): $(tail -3 "$SAID" 2>/dev/null)"
    kill -0 "$PID" 2>/dev/null || fail "the program ended before saying '$text'"
    sleep 0.1
  done
}
start_game() {
  set_extra_env "$TAMORIL"
  env "${EXTRA_ENV[@]}" SDL_AUDIODRIVER=dummy SPEECHD_ADDRESS="unix_socket:$SOCKET" XDG_CONFIG_HOME="$WORK/config" "$TAMORIL" "$@" 2>"$ERR_FILE" &
  PID=$!
  wait_for_window 30
  xdotool mousemove 1000 700  # the pointer off the window
}
close_game() {
  /usr/bin/python3 "$HERE/close_window.py" "$WID" || fail "could not send the close message"
  wait_end "after the close" "${1:-30}"
  [ "$STATUS" = 0 ] || fail "exit status $STATUS, not 0"
}

step "English, --narrate: the title spoken in English"
start_server
start_game --lang en --narrate
wait_said en "Press Enter or Space to play"

step "Space deals: the cards and what they make"
key space
wait_said en "Your cards: "
wait_said en "You have "
grep -m1 "Your cards: " "$SAID" | sed 's/^/   /'

step "F9 says the last line again, T says the table"
key F9
wait_said en "Your cards: " 2
key t
wait_said en "Choosing the cards to exchange."
wait_said en "You can press: "

step "F8: off (X keeps the cards unsaid), F8: on"
key F8
wait_said en "Narration off."
key x
sleep 1  # the keep would be said at once; nothing must come
[ "$(has en "You keep all your cards")" = 0 ] || fail "a line was said with the narration off"
key F8
wait_said en "Narration on."

step "the server killed mid-game: one line on standard error, the game plays on"
stop_server
key t
key f  # fold
deadline=$((SECONDS + WAIT_SECONDS))
until grep -q "speech is unavailable" "$ERR_FILE"; do
  [ "$SECONDS" -ge "$deadline" ] && fail "no line on standard error about the speech"
  sleep 0.1
done
sed 's/^/   /' "$ERR_FILE"
# The keys showed the focus ring: the next deal puts it round the first card.
wait_for "the next round's cards dealt while speech is gone" ring:0

step "the server started again: spoken again"
start_server
deadline=$((SECONDS + WAIT_SECONDS))
before=$(has en "You have ")
while [ "$(has en "You have ")" -le "$before" ]; do
  [ "$SECONDS" -ge "$deadline" ] && fail "nothing was said after the server came back"
  key t
  sleep 0.5
done
[ "$(grep -c "speech is unavailable" "$ERR_FILE")" = 1 ] || fail "the unavailable speech was said more than once"

step "X keeps all, F folds, to the end of the game; closed"
deadline=$((SECONDS + 240))
while [ "$(has en "The game is over")" -lt 1 ]; do
  [ "$SECONDS" -ge "$deadline" ] && fail "the game did not end in 240 s of folding: $(tail -3 "$SAID")"
  kill -0 "$PID" 2>/dev/null || fail "the program ended during the game"
  key x
  key f
  sleep 0.3
done
close_game
grep -qx "narration = on" "$WORK/config/tamoril/settings" || fail "the narration key's choice was not kept"
[ "$(cut -f1 "$SAID" | sort -u | tr '\n' ' ')" = "en " ] || fail "a line in another language: $(cut -f1 "$SAID" | sort -u)"

step "Japanese: the title and the deal spoken in Japanese"
start_game --lang ja --narrate
wait_said ja "タモリル"
key space
wait_said ja "あなたの手札"
grep -m1 "あなたの手札" "$SAID" | sed 's/^/   /'
close_game
stop_server

step "a new key cuts in: T stops the title's line half said"
start_server conf-slow
SAID_FULL=$SAID
SAID=$SAID-slow
start_game --lang en --narrate
wait_said en "Tamoril."  # the first sentence; the second waits while it is said
key t
wait_said en "The title."
grep -q -F "Press Enter or Space to play" "$SAID" && fail "the title's line was said whole after T cut in: $(cat "$SAID")"
step "the lines of one moment in order: X keeps all, then the ante"
key space
wait_said en "Your cards: "
key x
wait_said en "Ante: one coin each."
grep -q -F "You keep all your cards." "$SAID" || fail "the first line of the moment was lost: $(cat "$SAID")"
close_game
stop_server
SAID=$SAID_FULL

step "a socket that accepts and never answers: the game keeps its pace"
rm -f "$SOCKET"
/usr/bin/python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX)
s.bind(sys.argv[1])
s.listen(8)
held = []
while True:
    held.append(s.accept()[0])
' "$SOCKET" &
SILENT=$!
until [ -S "$SOCKET" ]; do sleep 0.05; done
start_game --lang en --narrate
key space
wait_for "the cards dealt, the ring round the first card" ring:0
key Right
wait_for "a yellow ring round the second card" ring:1
close_game 5
echo "PASS"

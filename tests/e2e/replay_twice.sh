#!/bin/bash
# tamoril-replay as a program: two runs of one script (with a deck and a time of
# day) write the same trace file byte for byte and the same shot; a malformed
# script stops it with status 2, its line number on standard error and nothing
# on standard output.
#
# usage: replay_twice.sh TAMORIL_REPLAY WORK_DIR
set -u
REPLAY=$1
WORK=$2
mkdir -p "$WORK"
cd "$WORK" || exit 1
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

deck=$(seq -s, 51 -1 0)
cat > round.txt <<'SCRIPT'
# deal, keep the cards, show down, next round
at 1000 click 300 300
at 4000 click 440 410
at 5000 click 500 410
at 9000 shot shot.png
at 9500 click 440 410
at 12000 close
SCRIPT
for run in 1 2; do
  "$REPLAY" --script round.txt --deck "$deck" --time-of-day 43200000 --trace "trace$run.jsonl" ||
    fail "run $run: exit status $?"
  mv shot.png "shot$run.png" || fail "run $run wrote no shot"
done
cmp trace1.jsonl trace2.jsonl || fail "the two traces differ"
cmp shot1.png shot2.png || fail "the two shots differ"
tail -1 trace1.jsonl | grep -Eq '^\{"ms":120[0-9][0-9],"ev":"end"\}$' || fail "the trace ends with: $(tail -1 trace1.jsonl)"
grep -q '"ev":"play","clip":"W_shoubu"' trace1.jsonl || fail "no showdown in the trace"

printf 'at 10 click 1 2\nat 20 click 1\n' > bad.txt
"$REPLAY" --script bad.txt > out.txt 2> err.txt
status=$?
[ "$status" = 2 ] || fail "a malformed script gave status $status, not 2"
[ ! -s out.txt ] || fail "a malformed script still wrote a trace"
grep -q '^bad.txt:2: ' err.txt || fail "the error does not name line 2: $(cat err.txt)"
echo "PASS"

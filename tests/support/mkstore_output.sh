#!/bin/sh
# mkstore writes its store whole or not at all: an output path that names
# something other than a regular file is refused and left as it is; a write
# that fails (here: a file-size limit of 0, which fails the first write as a
# full disk does) leaves the old store as it was; every failure exits 1 with
# one line and leaves no temporary file beside the output.
#
# usage: mkstore_output.sh MKSTORE DESCRIPTION WORK
set -u
mkstore=$1 description=$2 work=$3
rm -rf "$work"
mkdir -p "$work" || exit 1

failures=0
fail() {
  echo "FAIL: $case: $*"
  failures=$((failures + 1))
}

# The folder holds the output alone (and the old store's copy, kept aside).
no_leftovers() {
  left=$(cd "$work/out" && ls -A | grep -v "^$1\$")
  [ -z "$left" ] || fail "left behind: $left"
}

# case | what the output is before | what mkstore must say
cases='
fifo|a FIFO|exists and is not a regular file
folder|a folder|exists and is not a regular file
link|a link to a store|exists and is not a regular file
dangling|a link to nothing|exists and is not a regular file
full|a good store, writes failing|cannot write
full_small|a good store of a few bytes (kept in a buffer until the close), writes failing|cannot write
missing|in a folder that does not exist|cannot write
'
# A store of 31 bytes.
printf "object Tiny: TTiny\n  Caption = 'Tiny'\nend\n" >"$work/tiny.txt"

echo "$cases" | while IFS='|' read -r case what says; do
  [ -n "$case" ] || continue
  rm -rf "$work/out" && mkdir "$work/out"
  out=$work/out/store
  limit=unlimited
  made_from=$description
  case $case in
    fifo) mkfifo "$out" ;;
    folder) mkdir "$out" ;;
    link) "$mkstore" "$description" "$work/target" && ln -s "$work/target" "$out" ;;
    dangling) ln -s "$work/nothing" "$out" ;;
    full) "$mkstore" "$description" "$out" && cp "$out" "$work/good" && limit=0 ;;
    full_small) made_from=$work/tiny.txt
      "$mkstore" "$made_from" "$out" && cp "$out" "$work/good" && limit=0 ;;
    missing) out=$work/out/none/store ;;
  esac
  # Ignored signals stay ignored across exec: the limit then fails the write
  # (EFBIG) instead of ending mkstore. What it says comes through a pipe,
  # which the limit does not bound.
  said=$( (trap '' XFSZ; ulimit -f "$limit"; exec "$mkstore" "$made_from" "$out") 2>&1)
  got=$?
  [ "$got" = 1 ] || fail "exit status $got, expected 1"
  [ "$(printf '%s\n' "$said" | wc -l)" = 1 ] && printf '%s\n' "$said" | grep -q "$says" ||
    fail "does not say '$says' in one line: $said"
  case $case in
    fifo) [ -p "$out" ] || fail "the FIFO was replaced" ;;
    folder) [ -d "$out" ] && [ -z "$(ls -A "$out")" ] || fail "the folder was changed" ;;
    link | dangling) [ -L "$out" ] || fail "the link was replaced" ;;
    full | full_small) cmp -s "$out" "$work/good" || fail "the old store was changed" ;;
  esac
  no_leftovers "$(basename "$out")"
  [ "$failures" -eq 0 ] || exit 1
done || exit 1

# A good run replaces the old store and leaves nothing else, readable as any
# file made with this umask.
case=replace
rm -rf "$work/out" && mkdir "$work/out"
echo old >"$work/out/store"
(umask 022; exec "$mkstore" "$description" "$work/out/store") || fail "mkstore failed"
[ "$(head -c 3 "$work/out/store")" != old ] || fail "the old store is still there"
[ "$(stat -c %a "$work/out/store")" = 644 ] || fail "mode $(stat -c %a "$work/out/store"), expected 644"
no_leftovers store

[ "$failures" -eq 0 ]

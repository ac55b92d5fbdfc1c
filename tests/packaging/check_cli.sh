#!/bin/sh
# The command line of the game, run with no display at all: --help and
# --version answer without one; a bad argument or scale is refused with one line
# of usage and exit status 2 before any window is tried; good arguments reach
# the window, and without a display the game says so in one line and fails.
#
# usage: check_cli.sh TAMORIL VERSION
set -u

exe=$1 version=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/tamoril-cli.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL: tamoril $args: $*"
  failures=$((failures + 1))
}

# expected status | what the output must be | arguments (shell words)
cases='
0|help|--help
0|help|-h
0|version|--version
2|usage|--bogus
2|usage|-x
2|usage|--scale 0
2|usage|--scale 5
2|usage|--scale x
2|usage|--scale 22
2|usage|--scale -1
2|usage|--scale
2|usage|--scale=
2|usage|--scale=9
2|usage|--scale Auto
2|usage|--scale=auto2
2|usage|--mute --mute=yes
2|usage|--mute extra
2|usage|--lang
2|usage|--lang fr
2|usage|--lang EN
2|usage|--lang=
2|usage|--lang=jp
1|display|
1|display|--mute
1|display|--scale 4
1|display|--scale=1 --mute
1|display|--lang en
1|display|--lang=ja --mute
1|display|--scale auto
1|display|--scale=auto --mute
'

echo "$cases" | while IFS='|' read -r want kind args; do
  [ -n "$want" ] || continue
  eval "set -- $args"
  # No display of any kind. The time limit only stops a game that opened an
  # invisible window instead of failing.
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 "$exe" "$@" >"$work/out" 2>"$work/err"
  got=$?
  lines=$(wc -l <"$work/err")
  if [ "$got" = 124 ]; then
    fail "did not exit within 30 s"
  elif [ "$got" != "$want" ]; then
    fail "exit status $got, expected $want"
  fi
  case $kind in
    help)
      grep -q '^usage: tamoril ' "$work/out" || fail "no usage line in the help"
      grep -q -- '--scale N' "$work/out" && grep -q -- '--mute' "$work/out" && grep -q -- '--lang' "$work/out" ||
        fail "the help does not name --scale N, --mute and --lang"
      [ "$lines" = 0 ] || fail "writes to standard error"
      ;;
    version)
      [ "$(cat "$work/out")" = "tamoril $version" ] || fail "says '$(cat "$work/out")', expected 'tamoril $version'"
      [ "$lines" = 0 ] || fail "writes to standard error"
      ;;
    usage)
      [ "$lines" = 1 ] || fail "$lines lines on standard error, expected one"
      grep -q 'usage: tamoril ' "$work/err" || fail "the error line carries no usage"
      [ ! -s "$work/out" ] || fail "writes to standard output"
      ;;
    display)
      [ "$lines" = 1 ] || fail "$lines lines on standard error, expected one"
      grep -q 'display' "$work/err" || fail "the error line does not name the missing display"
      [ ! -s "$work/out" ] || fail "writes to standard output"
      ;;
  esac
  if [ "$failures" -ne 0 ]; then
    sed 's/^/  stderr: /' "$work/err"
    exit 1
  fi
done || exit 1

# Control bytes and bytes that are not UTF-8 in what the error line quotes
# reach the terminal as \xHH, never raw; a line end in an argument does not
# split the line.
esc=$(printf '\033') bel=$(printf '\007') nl='
'
for args in "--x${esc}[2J${bel}" "--lang|${esc}[31m" "--scale|${esc}[31m" "--lang|ja$(printf '\377')" \
  "--x${nl}${esc}" "--lang|ja${nl}${esc}" "--scale=1${nl}${esc}"; do
  old_ifs=$IFS IFS='|'
  # shellcheck disable=SC2086
  set -- $args
  IFS=$old_ifs
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$exe" "$@" >"$work/out" 2>"$work/err"
  got=$?
  [ "$got" = 2 ] || fail "exit status $got, expected 2"
  if LC_ALL=C grep -q "$(printf '[\001-\011\013-\037\177\200-\377]')" "$work/err"; then
    fail "raw control bytes or bytes that are not UTF-8 on standard error"
  fi
  grep -q '\\x1b\|\\xff' "$work/err" || fail "no \\xHH on standard error: $(cat -v "$work/err")"
  [ "$(wc -l <"$work/err")" = 1 ] || fail "not one line: $(cat -v "$work/err")"
done

# A long argument is quoted in part: the line stays a line.
long=$(head -c 100000 /dev/zero | tr '\0' x)
for args in "--$long" "--lang=$long" "--scale=$long"; do
  env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$exe" "$args" >"$work/out" 2>"$work/err"
  got=$? args=${args%%=*}=...
  [ "$got" = 2 ] || fail "exit status $got, expected 2"
  [ "$(wc -l <"$work/err")" = 1 ] && [ "$(wc -c <"$work/err")" -lt 400 ] ||
    fail "$(wc -l <"$work/err") lines, $(wc -c <"$work/err") bytes on standard error, expected one short line"
done

# The text asked for must arrive: --help or --version into a full disk or a
# closed standard output is a failure (one line on standard error, status 1).
if [ -w /dev/full ]; then
  args="--help >/dev/full"
  "$exe" --help >/dev/full 2>"$work/err"
  got=$?
  [ "$got" = 1 ] || fail "exit status $got, expected 1"
  [ "$(wc -l <"$work/err")" = 1 ] && grep -q 'cannot write to standard output' "$work/err" ||
    fail "not one line saying so: $(cat -v "$work/err")"
fi
args="--version >&-"
"$exe" --version >&- 2>"$work/err"
got=$?
[ "$got" = 1 ] || fail "exit status $got, expected 1"
grep -q 'cannot write to standard output' "$work/err" || fail "does not say so: $(cat -v "$work/err")"

# Standard error a pipe that nobody reads: the line that cannot be written is
# lost, and the program ends as it would have (here: no display, status 1),
# not killed by the broken pipe.
args="2>|closed pipe"
got=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER python3 -c '
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
print(subprocess.run([sys.argv[1], "--mute"], stderr=w, stdout=subprocess.DEVNULL).returncode)
' "$exe")
[ "$got" = 1 ] || fail "exit status $got, expected 1"

[ "$failures" -eq 0 ]

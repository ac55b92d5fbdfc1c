#!/bin/bash
# Figures for the window that fits the screen: the CPU share of a waiting
# round (the deal done, waiting for the exchange) in fullscreen, sharp at
# 1920 x 1080 and 3840 x 2160 and smooth at 1920 x 1080, each beside the
# windowed scale-1 figure measured right before it in the same run. Under
# Xvfb with openbox; CPU seconds (utime + stime, /proc/PID/stat) over wall
# seconds. Printed, never pass/fail (goals: sharp within 1.5 x windowed,
# smooth within 3 x).
#
# usage: bench/window_cpu.sh TAMORIL_BINARY [SECONDS]   (default 10)
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
bin=${1:?usage: bench/window_cpu.sh TAMORIL_BINARY [SECONDS]}
secs=${2:-10}
if [ "${3-}" != --inside ]; then
  for screen in 1920x1080 3840x2160; do
    xvfb-run -a -s "-noreset -screen 0 ${screen}x24" bash "$0" "$bin" "$secs" --inside "$screen"
  done
  exit 0
fi
screen=$4
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config
openbox >/dev/null 2>&1 &
wm=$!
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.1; done
layout=${TAMORIL_LAYOUT:-$(dirname "$bin")/../table_layout.json}
drive() { TAMORIL_LAYOUT=$layout /usr/bin/python3 "$root/tools/drive/game_window.py" --assets "$root/assets/generated" "$@"; }
cpu() {  # CPU seconds of process $1
  awk '{print ($14 + $15) / '"$(getconf CLK_TCK)"'}' "/proc/$1/stat"
}
share() {  # the CPU share of process $1 over $secs seconds
  local a b
  a=$(cpu "$1"); sleep "$secs"; b=$(cpu "$1")
  awk -v a="$a" -v b="$b" -v s="$secs" 'BEGIN {printf "%.4f", (b - a) / s}'
}
key() { xdotool windowactivate --sync "$wid" 2>/dev/null; xdotool key --clearmodifiers "$1"; }
measure() {  # LABEL OPTION...: windowed, then fullscreen in the same game
  local label=$1
  shift
  SDL_AUDIODRIVER=dummy "$bin" --lang ja --windowed "$@" 2>/dev/null &
  local pid=$!
  wid=$(drive --timeout 30 find)
  drive --window "$wid" press title
  drive --window "$wid" --pid "$pid" wait keep >/dev/null
  sleep 1
  local windowed full
  windowed=$(share "$pid")
  key F11
  sleep 2
  full=$(share "$pid")
  kill "$pid"; wait "$pid" 2>/dev/null
  awk -v l="$label" -v s="$screen" -v w="$windowed" -v f="$full" \
    'BEGIN {printf "%-28s %-10s windowed %.4f  fullscreen %.4f  ratio %s\n", l, s, w, f, (w > 0 ? sprintf("%.2f", f / w) : "-")}'
}
measure "waiting round, sharp" --sharp
[ "$screen" = 1920x1080 ] && measure "waiting round, smooth" --smooth
kill "$wm" 2>/dev/null
rm -rf "$work"

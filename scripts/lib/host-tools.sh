# Sourced by the scripts that build for another system (build-web.sh,
# build-windows.sh, bench/wine.sh): the tools that such a build runs on this
# machine, built one way into one tree, which they share.
#
#   host_tools   builds mkstore (the store of pictures and clips) and
#                table_layout.json (the table's facts, which the tests and
#                the page read) into $HOST_TREE, quietly; on failure it
#                prints the log's last lines and returns 1. Then
#                $HOST_TREE/tools/mkstore/mkstore and
#                $HOST_TREE/table_layout.json are there.
HOST_TREE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/host
host_tools() {
  local root log
  root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  . "$root/scripts/lib/jobs.sh"
  mkdir -p "$HOST_TREE"
  log=$HOST_TREE.log
  if ! { cmake -S "$root" -B "$HOST_TREE" -DCMAKE_BUILD_TYPE=Release -DTAMORIL_TESTS=OFF &&
         cmake --build "$HOST_TREE" -j"$TAMORIL_JOBS" --target mkstore table_layout; } >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "building mkstore and table_layout for this machine failed (the whole log: $log)" >&2
    return 1
  fi
}

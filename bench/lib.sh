# Sourced by the figures scripts (bench/run.sh, bench/wine.sh, bench/web.sh).
#
# built COMMAND...   runs a build step with its output appended to $log (set
#                    by the caller); on failure prints the log's last 40 lines
#                    and where the whole log is, and exits 1.
built() {
  if ! "$@" >>"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "bench: the build failed; the whole log is $log" >&2
    exit 1
  fi
}

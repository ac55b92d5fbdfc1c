# Sourced by every script that builds or runs tests: how many jobs a build
# and a test run use, set here once for all of them. TAMORIL_JOBS chooses;
# by default the machine's processors, at most 8 (on a shared machine the
# builds stay polite). Exported, so the scripts these call use the same.
#
#   . scripts/lib/jobs.sh; cmake --build TREE -j"$TAMORIL_JOBS"
if [ -z "${TAMORIL_JOBS-}" ]; then
  TAMORIL_JOBS=$(nproc 2>/dev/null || echo 2)
  [ "$TAMORIL_JOBS" -gt 8 ] && TAMORIL_JOBS=8
fi
export TAMORIL_JOBS

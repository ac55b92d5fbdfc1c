file(REMOVE_RECURSE
  "libtamoril_replay.a"
)

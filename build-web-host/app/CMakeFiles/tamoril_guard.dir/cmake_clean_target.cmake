file(REMOVE_RECURSE
  "libtamoril_guard.a"
)

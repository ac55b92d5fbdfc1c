file(REMOVE_RECURSE
  "libtamoril_entry.a"
)

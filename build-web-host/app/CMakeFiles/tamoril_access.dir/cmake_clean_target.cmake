file(REMOVE_RECURSE
  "libtamoril_access.a"
)

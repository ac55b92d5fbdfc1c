file(REMOVE_RECURSE
  "libtamoril_platform.a"
)

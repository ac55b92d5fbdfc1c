file(REMOVE_RECURSE
  "libtamoril_headless.a"
)

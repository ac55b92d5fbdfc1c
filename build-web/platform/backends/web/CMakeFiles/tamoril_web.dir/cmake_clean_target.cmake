file(REMOVE_RECURSE
  "libtamoril_web.a"
)

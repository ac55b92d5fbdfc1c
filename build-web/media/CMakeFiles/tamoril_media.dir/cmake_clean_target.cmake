file(REMOVE_RECURSE
  "libtamoril_media.a"
)

file(REMOVE_RECURSE
  "libtamoril_sdl.a"
)

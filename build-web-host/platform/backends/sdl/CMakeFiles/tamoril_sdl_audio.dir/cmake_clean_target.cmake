file(REMOVE_RECURSE
  "libtamoril_sdl_audio.a"
)

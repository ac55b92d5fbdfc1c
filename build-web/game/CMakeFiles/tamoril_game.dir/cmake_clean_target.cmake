file(REMOVE_RECURSE
  "libtamoril_game.a"
)

file(REMOVE_RECURSE
  "libtamoril_store.a"
)

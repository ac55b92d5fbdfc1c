# Empty dependencies file for tamoril_store.
# This may be replaced when dependencies are built.

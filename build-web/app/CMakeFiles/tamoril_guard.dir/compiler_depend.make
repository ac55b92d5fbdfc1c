# Empty compiler generated dependencies file for tamoril_guard.
# This may be replaced when dependencies are built.

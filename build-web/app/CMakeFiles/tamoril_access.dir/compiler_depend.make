# Empty compiler generated dependencies file for tamoril_access.
# This may be replaced when dependencies are built.

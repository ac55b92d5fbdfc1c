# Empty compiler generated dependencies file for tamoril_headless.
# This may be replaced when dependencies are built.

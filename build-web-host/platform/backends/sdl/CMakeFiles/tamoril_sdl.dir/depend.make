# Empty dependencies file for tamoril_sdl.
# This may be replaced when dependencies are built.

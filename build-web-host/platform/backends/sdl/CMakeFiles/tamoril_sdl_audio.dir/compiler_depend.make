# Empty compiler generated dependencies file for tamoril_sdl_audio.
# This may be replaced when dependencies are built.

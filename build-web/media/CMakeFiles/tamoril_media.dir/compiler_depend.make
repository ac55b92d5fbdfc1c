# Empty compiler generated dependencies file for tamoril_media.
# This may be replaced when dependencies are built.

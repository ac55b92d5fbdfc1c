# Empty compiler generated dependencies file for tamoril-replay.
# This may be replaced when dependencies are built.

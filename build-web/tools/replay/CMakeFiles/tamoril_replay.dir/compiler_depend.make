# Empty compiler generated dependencies file for tamoril_replay.
# This may be replaced when dependencies are built.

# Empty compiler generated dependencies file for tamoril_game.
# This may be replaced when dependencies are built.

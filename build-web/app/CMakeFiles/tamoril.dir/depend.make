# Empty dependencies file for tamoril.
# This may be replaced when dependencies are built.

# Empty dependencies file for tamoril_web.
# This may be replaced when dependencies are built.

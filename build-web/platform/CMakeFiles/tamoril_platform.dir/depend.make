# Empty dependencies file for tamoril_platform.
# This may be replaced when dependencies are built.

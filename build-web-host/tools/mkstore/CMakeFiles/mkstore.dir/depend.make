# Empty dependencies file for mkstore.
# This may be replaced when dependencies are built.

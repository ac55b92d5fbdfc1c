# Empty dependencies file for tamoril_entry.
# This may be replaced when dependencies are built.

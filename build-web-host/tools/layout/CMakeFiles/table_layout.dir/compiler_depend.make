# Empty custom commands generated dependencies file for table_layout.
# This may be replaced when dependencies are built.

# Empty compiler generated dependencies file for layout_json.
# This may be replaced when dependencies are built.

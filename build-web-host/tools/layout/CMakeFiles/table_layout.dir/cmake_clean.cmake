file(REMOVE_RECURSE
  "../../table_layout.json"
  "CMakeFiles/table_layout"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/table_layout.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

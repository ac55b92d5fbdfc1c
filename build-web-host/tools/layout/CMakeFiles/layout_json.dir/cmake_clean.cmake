file(REMOVE_RECURSE
  "CMakeFiles/layout_json.dir/layout_json.cpp.o"
  "CMakeFiles/layout_json.dir/layout_json.cpp.o.d"
  "layout_json"
  "layout_json.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/layout_json.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

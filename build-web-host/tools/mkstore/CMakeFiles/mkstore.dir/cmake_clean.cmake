file(REMOVE_RECURSE
  "CMakeFiles/mkstore.dir/mkstore.cpp.o"
  "CMakeFiles/mkstore.dir/mkstore.cpp.o.d"
  "mkstore"
  "mkstore.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/mkstore.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/tamoril_access.dir/access.cpp.o"
  "CMakeFiles/tamoril_access.dir/access.cpp.o.d"
  "CMakeFiles/tamoril_access.dir/keys.cpp.o"
  "CMakeFiles/tamoril_access.dir/keys.cpp.o.d"
  "CMakeFiles/tamoril_access.dir/narration.cpp.o"
  "CMakeFiles/tamoril_access.dir/narration.cpp.o.d"
  "libtamoril_access.a"
  "libtamoril_access.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tamoril_access.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/tamoril_guard.dir/guard.cpp.o"
  "CMakeFiles/tamoril_guard.dir/guard.cpp.o.d"
  "libtamoril_guard.a"
  "libtamoril_guard.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tamoril_guard.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

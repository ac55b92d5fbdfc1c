file(REMOVE_RECURSE
  "CMakeFiles/tamoril_entry.dir/entry.cpp.o"
  "CMakeFiles/tamoril_entry.dir/entry.cpp.o.d"
  "libtamoril_entry.a"
  "libtamoril_entry.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tamoril_entry.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

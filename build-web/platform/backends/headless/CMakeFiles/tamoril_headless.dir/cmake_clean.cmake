file(REMOVE_RECURSE
  "CMakeFiles/tamoril_headless.dir/headless_backend.cpp.o"
  "CMakeFiles/tamoril_headless.dir/headless_backend.cpp.o.d"
  "libtamoril_headless.a"
  "libtamoril_headless.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tamoril_headless.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

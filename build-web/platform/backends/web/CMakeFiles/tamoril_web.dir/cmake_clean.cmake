file(REMOVE_RECURSE
  "CMakeFiles/tamoril_web.dir/web_backend.cpp.o"
  "CMakeFiles/tamoril_web.dir/web_backend.cpp.o.d"
  "libtamoril_web.a"
  "libtamoril_web.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tamoril_web.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/tamoril_replay.dir/png_file.cpp.o"
  "CMakeFiles/tamoril_replay.dir/png_file.cpp.o.d"
  "CMakeFiles/tamoril_replay.dir/replay.cpp.o"
  "CMakeFiles/tamoril_replay.dir/replay.cpp.o.d"
  "libtamoril_replay.a"
  "libtamoril_replay.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tamoril_replay.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

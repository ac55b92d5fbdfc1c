file(REMOVE_RECURSE
  "CMakeFiles/tamoril_media.dir/BmpList.cpp.o"
  "CMakeFiles/tamoril_media.dir/BmpList.cpp.o.d"
  "CMakeFiles/tamoril_media.dir/Media.cpp.o"
  "CMakeFiles/tamoril_media.dir/Media.cpp.o.d"
  "CMakeFiles/tamoril_media.dir/WavePlay.cpp.o"
  "CMakeFiles/tamoril_media.dir/WavePlay.cpp.o.d"
  "libtamoril_media.a"
  "libtamoril_media.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tamoril_media.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

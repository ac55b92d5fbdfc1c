file(REMOVE_RECURSE
  "CMakeFiles/tamoril_sdl_audio.dir/sdl_audio.cpp.o"
  "CMakeFiles/tamoril_sdl_audio.dir/sdl_audio.cpp.o.d"
  "libtamoril_sdl_audio.a"
  "libtamoril_sdl_audio.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tamoril_sdl_audio.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

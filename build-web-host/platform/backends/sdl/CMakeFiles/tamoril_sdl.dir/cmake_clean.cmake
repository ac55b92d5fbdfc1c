file(REMOVE_RECURSE
  "CMakeFiles/tamoril_sdl.dir/sdl_backend.cpp.o"
  "CMakeFiles/tamoril_sdl.dir/sdl_backend.cpp.o.d"
  "CMakeFiles/tamoril_sdl.dir/sdl_icon.cpp.o"
  "CMakeFiles/tamoril_sdl.dir/sdl_icon.cpp.o.d"
  "CMakeFiles/tamoril_sdl.dir/sdl_posix.cpp.o"
  "CMakeFiles/tamoril_sdl.dir/sdl_posix.cpp.o.d"
  "CMakeFiles/tamoril_sdl.dir/sdl_x11.cpp.o"
  "CMakeFiles/tamoril_sdl.dir/sdl_x11.cpp.o.d"
  "libtamoril_sdl.a"
  "libtamoril_sdl.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tamoril_sdl.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/tamoril.dir/console_posix.cpp.o"
  "CMakeFiles/tamoril.dir/console_posix.cpp.o.d"
  "CMakeFiles/tamoril.dir/main.cpp.o"
  "CMakeFiles/tamoril.dir/main.cpp.o.d"
  "CMakeFiles/tamoril.dir/system_language_posix.cpp.o"
  "CMakeFiles/tamoril.dir/system_language_posix.cpp.o.d"
  "tamoril"
  "tamoril.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tamoril.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/tamoril-replay.dir/main.cpp.o"
  "CMakeFiles/tamoril-replay.dir/main.cpp.o.d"
  "tamoril-replay.js"
  "tamoril-replay.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tamoril-replay.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

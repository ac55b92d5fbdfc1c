file(REMOVE_RECURSE
  "CMakeFiles/tamoril.dir/web_main.cpp.o"
  "CMakeFiles/tamoril.dir/web_main.cpp.o.d"
  "tamoril.js"
  "tamoril.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tamoril.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

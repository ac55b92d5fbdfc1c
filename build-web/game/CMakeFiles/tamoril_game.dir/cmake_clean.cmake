file(REMOVE_RECURSE
  "CMakeFiles/tamoril_game.dir/Cards.cpp.o"
  "CMakeFiles/tamoril_game.dir/Cards.cpp.o.d"
  "CMakeFiles/tamoril_game.dir/DeckList.cpp.o"
  "CMakeFiles/tamoril_game.dir/DeckList.cpp.o.d"
  "CMakeFiles/tamoril_game.dir/Targets.cpp.o"
  "CMakeFiles/tamoril_game.dir/Targets.cpp.o.d"
  "CMakeFiles/tamoril_game.dir/Unit1.cpp.o"
  "CMakeFiles/tamoril_game.dir/Unit1.cpp.o.d"
  "libtamoril_game.a"
  "libtamoril_game.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tamoril_game.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

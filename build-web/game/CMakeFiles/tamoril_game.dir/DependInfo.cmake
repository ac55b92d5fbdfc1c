
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-house-scripts/game/Cards.cpp" "game/CMakeFiles/tamoril_game.dir/Cards.cpp.o" "gcc" "game/CMakeFiles/tamoril_game.dir/Cards.cpp.o.d"
  "/work/wt-house-scripts/game/DeckList.cpp" "game/CMakeFiles/tamoril_game.dir/DeckList.cpp.o" "gcc" "game/CMakeFiles/tamoril_game.dir/DeckList.cpp.o.d"
  "/work/wt-house-scripts/game/Targets.cpp" "game/CMakeFiles/tamoril_game.dir/Targets.cpp.o" "gcc" "game/CMakeFiles/tamoril_game.dir/Targets.cpp.o.d"
  "/work/wt-house-scripts/game/Unit1.cpp" "game/CMakeFiles/tamoril_game.dir/Unit1.cpp.o" "gcc" "game/CMakeFiles/tamoril_game.dir/Unit1.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-house-scripts/build-web/media/CMakeFiles/tamoril_media.dir/DependInfo.cmake"
  "/work/wt-house-scripts/build-web/platform/CMakeFiles/tamoril_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

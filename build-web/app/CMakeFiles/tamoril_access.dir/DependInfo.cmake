
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-house-scripts/app/access.cpp" "app/CMakeFiles/tamoril_access.dir/access.cpp.o" "gcc" "app/CMakeFiles/tamoril_access.dir/access.cpp.o.d"
  "/work/wt-house-scripts/app/keys.cpp" "app/CMakeFiles/tamoril_access.dir/keys.cpp.o" "gcc" "app/CMakeFiles/tamoril_access.dir/keys.cpp.o.d"
  "/work/wt-house-scripts/app/narration.cpp" "app/CMakeFiles/tamoril_access.dir/narration.cpp.o" "gcc" "app/CMakeFiles/tamoril_access.dir/narration.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-house-scripts/build-web/game/CMakeFiles/tamoril_game.dir/DependInfo.cmake"
  "/work/wt-house-scripts/build-web/media/CMakeFiles/tamoril_media.dir/DependInfo.cmake"
  "/work/wt-house-scripts/build-web/platform/CMakeFiles/tamoril_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

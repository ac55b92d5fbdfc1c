
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-house-scripts/tools/replay/png_file.cpp" "tools/replay/CMakeFiles/tamoril_replay.dir/png_file.cpp.o" "gcc" "tools/replay/CMakeFiles/tamoril_replay.dir/png_file.cpp.o.d"
  "/work/wt-house-scripts/tools/replay/replay.cpp" "tools/replay/CMakeFiles/tamoril_replay.dir/replay.cpp.o" "gcc" "tools/replay/CMakeFiles/tamoril_replay.dir/replay.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-house-scripts/build-web-host/game/CMakeFiles/tamoril_game.dir/DependInfo.cmake"
  "/work/wt-house-scripts/build-web-host/platform/backends/headless/CMakeFiles/tamoril_headless.dir/DependInfo.cmake"
  "/work/wt-house-scripts/build-web-host/assets/CMakeFiles/tamoril_store.dir/DependInfo.cmake"
  "/work/wt-house-scripts/build-web-host/app/CMakeFiles/tamoril_access.dir/DependInfo.cmake"
  "/work/wt-house-scripts/build-web-host/media/CMakeFiles/tamoril_media.dir/DependInfo.cmake"
  "/work/wt-house-scripts/build-web-host/platform/CMakeFiles/tamoril_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

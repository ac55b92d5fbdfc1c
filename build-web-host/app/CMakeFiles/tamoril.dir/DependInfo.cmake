
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-house-scripts/app/console_posix.cpp" "app/CMakeFiles/tamoril.dir/console_posix.cpp.o" "gcc" "app/CMakeFiles/tamoril.dir/console_posix.cpp.o.d"
  "/work/wt-house-scripts/app/main.cpp" "app/CMakeFiles/tamoril.dir/main.cpp.o" "gcc" "app/CMakeFiles/tamoril.dir/main.cpp.o.d"
  "/work/wt-house-scripts/app/system_language_posix.cpp" "app/CMakeFiles/tamoril.dir/system_language_posix.cpp.o" "gcc" "app/CMakeFiles/tamoril.dir/system_language_posix.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-house-scripts/build-web-host/app/CMakeFiles/tamoril_entry.dir/DependInfo.cmake"
  "/work/wt-house-scripts/build-web-host/platform/backends/sdl/CMakeFiles/tamoril_sdl.dir/DependInfo.cmake"
  "/work/wt-house-scripts/build-web-host/assets/CMakeFiles/tamoril_store.dir/DependInfo.cmake"
  "/work/wt-house-scripts/build-web-host/app/CMakeFiles/tamoril_guard.dir/DependInfo.cmake"
  "/work/wt-house-scripts/build-web-host/app/CMakeFiles/tamoril_access.dir/DependInfo.cmake"
  "/work/wt-house-scripts/build-web-host/game/CMakeFiles/tamoril_game.dir/DependInfo.cmake"
  "/work/wt-house-scripts/build-web-host/media/CMakeFiles/tamoril_media.dir/DependInfo.cmake"
  "/work/wt-house-scripts/build-web-host/platform/backends/sdl/CMakeFiles/tamoril_sdl_audio.dir/DependInfo.cmake"
  "/work/wt-house-scripts/build-web-host/platform/CMakeFiles/tamoril_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

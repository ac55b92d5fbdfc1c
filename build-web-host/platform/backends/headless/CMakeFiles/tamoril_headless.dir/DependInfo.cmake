
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-house-scripts/platform/backends/headless/headless_backend.cpp" "platform/backends/headless/CMakeFiles/tamoril_headless.dir/headless_backend.cpp.o" "gcc" "platform/backends/headless/CMakeFiles/tamoril_headless.dir/headless_backend.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/wt-house-scripts/build-web-host/platform/CMakeFiles/tamoril_platform.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")


# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-house-scripts/build-web/assets/embedded_english_pictures.cpp" "assets/CMakeFiles/tamoril_store.dir/embedded_english_pictures.cpp.o" "gcc" "assets/CMakeFiles/tamoril_store.dir/embedded_english_pictures.cpp.o.d"
  "/work/wt-house-scripts/build-web/assets/embedded_store.cpp" "assets/CMakeFiles/tamoril_store.dir/embedded_store.cpp.o" "gcc" "assets/CMakeFiles/tamoril_store.dir/embedded_store.cpp.o.d"
  "/work/wt-house-scripts/assets/store_data.cpp" "assets/CMakeFiles/tamoril_store.dir/store_data.cpp.o" "gcc" "assets/CMakeFiles/tamoril_store.dir/store_data.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

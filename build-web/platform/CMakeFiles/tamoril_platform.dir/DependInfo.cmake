
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/wt-house-scripts/platform/damage.cpp" "platform/CMakeFiles/tamoril_platform.dir/damage.cpp.o" "gcc" "platform/CMakeFiles/tamoril_platform.dir/damage.cpp.o.d"
  "/work/wt-house-scripts/platform/form_reader.cpp" "platform/CMakeFiles/tamoril_platform.dir/form_reader.cpp.o" "gcc" "platform/CMakeFiles/tamoril_platform.dir/form_reader.cpp.o.d"
  "/work/wt-house-scripts/platform/graphics.cpp" "platform/CMakeFiles/tamoril_platform.dir/graphics.cpp.o" "gcc" "platform/CMakeFiles/tamoril_platform.dir/graphics.cpp.o.d"
  "/work/wt-house-scripts/platform/icon.cpp" "platform/CMakeFiles/tamoril_platform.dir/icon.cpp.o" "gcc" "platform/CMakeFiles/tamoril_platform.dir/icon.cpp.o.d"
  "/work/wt-house-scripts/platform/jpeg.cpp" "platform/CMakeFiles/tamoril_platform.dir/jpeg.cpp.o" "gcc" "platform/CMakeFiles/tamoril_platform.dir/jpeg.cpp.o.d"
  "/work/wt-house-scripts/platform/language.cpp" "platform/CMakeFiles/tamoril_platform.dir/language.cpp.o" "gcc" "platform/CMakeFiles/tamoril_platform.dir/language.cpp.o.d"
  "/work/wt-house-scripts/platform/printable.cpp" "platform/CMakeFiles/tamoril_platform.dir/printable.cpp.o" "gcc" "platform/CMakeFiles/tamoril_platform.dir/printable.cpp.o.d"
  "/work/wt-house-scripts/platform/report.cpp" "platform/CMakeFiles/tamoril_platform.dir/report.cpp.o" "gcc" "platform/CMakeFiles/tamoril_platform.dir/report.cpp.o.d"
  "/work/wt-house-scripts/platform/shift_jis.cpp" "platform/CMakeFiles/tamoril_platform.dir/shift_jis.cpp.o" "gcc" "platform/CMakeFiles/tamoril_platform.dir/shift_jis.cpp.o.d"
  "/work/wt-house-scripts/platform/store.cpp" "platform/CMakeFiles/tamoril_platform.dir/store.cpp.o" "gcc" "platform/CMakeFiles/tamoril_platform.dir/store.cpp.o.d"
  "/work/wt-house-scripts/platform/system/shift_jis_iconv.cpp" "platform/CMakeFiles/tamoril_platform.dir/system/shift_jis_iconv.cpp.o" "gcc" "platform/CMakeFiles/tamoril_platform.dir/system/shift_jis_iconv.cpp.o.d"
  "/work/wt-house-scripts/platform/vcl.cpp" "platform/CMakeFiles/tamoril_platform.dir/vcl.cpp.o" "gcc" "platform/CMakeFiles/tamoril_platform.dir/vcl.cpp.o.d"
  "/work/wt-house-scripts/platform/wave_file.cpp" "platform/CMakeFiles/tamoril_platform.dir/wave_file.cpp.o" "gcc" "platform/CMakeFiles/tamoril_platform.dir/wave_file.cpp.o.d"
  "/work/wt-house-scripts/platform/window_place.cpp" "platform/CMakeFiles/tamoril_platform.dir/window_place.cpp.o" "gcc" "platform/CMakeFiles/tamoril_platform.dir/window_place.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

file(REMOVE_RECURSE
  "CMakeFiles/tamoril_platform.dir/damage.cpp.o"
  "CMakeFiles/tamoril_platform.dir/damage.cpp.o.d"
  "CMakeFiles/tamoril_platform.dir/form_reader.cpp.o"
  "CMakeFiles/tamoril_platform.dir/form_reader.cpp.o.d"
  "CMakeFiles/tamoril_platform.dir/graphics.cpp.o"
  "CMakeFiles/tamoril_platform.dir/graphics.cpp.o.d"
  "CMakeFiles/tamoril_platform.dir/icon.cpp.o"
  "CMakeFiles/tamoril_platform.dir/icon.cpp.o.d"
  "CMakeFiles/tamoril_platform.dir/jpeg.cpp.o"
  "CMakeFiles/tamoril_platform.dir/jpeg.cpp.o.d"
  "CMakeFiles/tamoril_platform.dir/language.cpp.o"
  "CMakeFiles/tamoril_platform.dir/language.cpp.o.d"
  "CMakeFiles/tamoril_platform.dir/printable.cpp.o"
  "CMakeFiles/tamoril_platform.dir/printable.cpp.o.d"
  "CMakeFiles/tamoril_platform.dir/report.cpp.o"
  "CMakeFiles/tamoril_platform.dir/report.cpp.o.d"
  "CMakeFiles/tamoril_platform.dir/shift_jis.cpp.o"
  "CMakeFiles/tamoril_platform.dir/shift_jis.cpp.o.d"
  "CMakeFiles/tamoril_platform.dir/store.cpp.o"
  "CMakeFiles/tamoril_platform.dir/store.cpp.o.d"
  "CMakeFiles/tamoril_platform.dir/system/shift_jis_iconv.cpp.o"
  "CMakeFiles/tamoril_platform.dir/system/shift_jis_iconv.cpp.o.d"
  "CMakeFiles/tamoril_platform.dir/vcl.cpp.o"
  "CMakeFiles/tamoril_platform.dir/vcl.cpp.o.d"
  "CMakeFiles/tamoril_platform.dir/wave_file.cpp.o"
  "CMakeFiles/tamoril_platform.dir/wave_file.cpp.o.d"
  "CMakeFiles/tamoril_platform.dir/window_place.cpp.o"
  "CMakeFiles/tamoril_platform.dir/window_place.cpp.o.d"
  "libtamoril_platform.a"
  "libtamoril_platform.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tamoril_platform.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

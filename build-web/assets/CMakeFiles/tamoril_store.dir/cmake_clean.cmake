file(REMOVE_RECURSE
  "CMakeFiles/tamoril_store.dir/embedded_english_pictures.cpp.o"
  "CMakeFiles/tamoril_store.dir/embedded_english_pictures.cpp.o.d"
  "CMakeFiles/tamoril_store.dir/embedded_store.cpp.o"
  "CMakeFiles/tamoril_store.dir/embedded_store.cpp.o.d"
  "CMakeFiles/tamoril_store.dir/store_data.cpp.o"
  "CMakeFiles/tamoril_store.dir/store_data.cpp.o.d"
  "Form1.en.store"
  "Form1.store"
  "libtamoril_store.a"
  "libtamoril_store.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tamoril_store.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

# The floors keep to their rooms: each includes only itself and the floors
# beneath it (platform core < media < game < app < tools; the backends only
# from the two entries and the tools), and the core, media and game include
# no system's header (SDL, POSIX, Win32, emscripten). The second test proves
# the check complete on small trees that cross a floor each.
add_test(NAME layers_each_floor_includes_only_floors_beneath
         COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/support/check_layers.cmake)
add_test(NAME layers_check_refuses_each_crossing
         COMMAND ${CMAKE_COMMAND} -DCHECK=${CMAKE_CURRENT_SOURCE_DIR}/support/check_layers.cmake
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/layers_refused
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/support/check_layers_refuses.cmake)

# The floors keep to their rooms: the game, the media components and the
# platform core include only the C++ standard library, libjpeg and the
# project's own core headers, never a system's (SDL, POSIX, Win32,
# emscripten) nor a backend's. What must differ per system lives in
# platform/system/, platform/backends/ and app/ (docs/architecture.md).
add_test(NAME layers_core_includes_no_system_header
         COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/support/check_layers.cmake)

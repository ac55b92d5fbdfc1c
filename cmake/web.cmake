# The browser (WebAssembly), with Debian's emscripten. Run cmake with
# EMSDK_PYTHON=/usr/bin/python3 and NODE_PATH=/usr/share/nodejs in the
# environment. Static SDL2 and libjpeg-turbo from scripts/deps/build-dep.sh:
# pass their prefixes as the list TAMORIL_DEPS_PREFIXES.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# Before emscripten's own sysroot, whose SDL2 package file asks for the port
# that downloads SDL (impossible here).
list(PREPEND CMAKE_FIND_ROOT_PATH ${TAMORIL_DEPS_PREFIXES})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAMORIL_DEPS_PREFIXES)
# emcc puts the sysroot's old SDL headers on the include path; the SDL2 from
# the prefixes must come first, as ordinary (not system) include directories.
set(CMAKE_NO_SYSTEM_FROM_IMPORTED ON)

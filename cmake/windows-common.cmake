# Shared part of the Windows toolchain files: mingw-w64 from Debian, with the
# -posix compilers (the -win32 ones have no std::thread or std::mutex).
# TAMORIL_WINDOWS_TRIPLE is set by the file that includes this one.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_C_COMPILER ${TAMORIL_WINDOWS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TAMORIL_WINDOWS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TAMORIL_WINDOWS_TRIPLE}-windres)
set(CMAKE_AR ${TAMORIL_WINDOWS_TRIPLE}-gcc-ar-posix CACHE FILEPATH "archiver")
set(CMAKE_RANLIB ${TAMORIL_WINDOWS_TRIPLE}-gcc-ranlib-posix CACHE FILEPATH "ranlib")

# Libraries come from the mingw-w64 sysroot and from the static builds that
# scripts/deps/build-dep.sh makes: pass their prefixes as the list
# TAMORIL_DEPS_PREFIXES.
set(CMAKE_FIND_ROOT_PATH /usr/${TAMORIL_WINDOWS_TRIPLE} ${TAMORIL_DEPS_PREFIXES})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAMORIL_DEPS_PREFIXES)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

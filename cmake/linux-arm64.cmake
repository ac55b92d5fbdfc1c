# 64-bit ARM Linux (aarch64), cross-built with Debian's cross compilers
# (crossbuild-essential-arm64); the arm64 libraries are installed beside this
# machine's (multiarch), and the static builds of scripts/deps/build-dep.sh
# are found through TAMORIL_DEPS_PREFIXES.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config of the arm64 libraries")
set(CMAKE_PREFIX_PATH ${TAMORIL_DEPS_PREFIXES})
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TAMORIL_DEPS_PREFIXES)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)

# 32-bit Windows (i686), cross-built with mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR x86)
set(TAMORIL_WINDOWS_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/windows-common.cmake)

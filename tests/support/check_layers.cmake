# cmake -DROOT=<source tree> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)
# Fails, naming each file and line, when a file of game/, media/ or the
# platform core (platform/ without backends/ and system/) includes anything
# but a standard C++ header (<name> with no dot or slash), libjpeg's header,
# or a project header outside the backends.
set(allowed_system_headers jpeglib.h jerror.h)
file(GLOB_RECURSE files RELATIVE ${ROOT}
     ${ROOT}/game/*.h ${ROOT}/game/*.cpp ${ROOT}/media/*.h ${ROOT}/media/*.cpp
     ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp)
list(FILTER files EXCLUDE REGEX "^platform/(backends|system)/")
if(NOT files)
  message(FATAL_ERROR "no files found under ${ROOT}")
endif()
set(faults)
foreach(f IN LISTS files)
  file(STRINGS ${ROOT}/${f} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "<([^>]+)>")
      set(h ${CMAKE_MATCH_1})
      if(h MATCHES "[./]" AND NOT h IN_LIST allowed_system_headers)
        list(APPEND faults "${f}: ${line}")
      endif()
    elseif(line MATCHES "\"([^\"]+)\"")
      if(CMAKE_MATCH_1 MATCHES "^platform/backends/|^app/")
        list(APPEND faults "${f}: ${line}")
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "system or backend headers in the core (they belong in a backend, platform/system/ or app/):\n  ${text}")
endif()
list(LENGTH files n)
message(STATUS "${n} files of the core include no system header")

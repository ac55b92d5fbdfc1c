# cmake -DROOT=<source tree> -P check_layers.cmake
cmake_minimum_required(VERSION 3.25)
# Fails, naming each file and line, when a file includes a header of a floor
# it may not use. From the bottom up:
#
#   core      platform/ without backends/     the core
#   system    platform/system/                the core (its per-system half)
#   backends  platform/backends/              the core, the backends
#   media     media/                          the core, media
#   game      game/                           the core, media, game
#   stores    assets/                         the stores
#   app       app/ but its two entries        the core, media, game, stores, app
#   entries   app/main.cpp, app/web_main.cpp  all of app's, and the backends
#   tools     tools/                          all of the entries'
#
# tests/, bench/ and fuzz/ stand beside the house and may use every floor.
# A quoted header names its floor by its first folder ("game/Cards.h"); one
# with no folder ("replay.h") is a neighbour in the including file's own
# folder. Besides, the core, media and game include no system's header: only
# the C++ standard library's (<name>, with no dot or slash) and libjpeg's;
# what must differ per system is in platform/system/, the backends and app/.

set(core_may core system)
set(system_may core system)
set(backends_may core system backends)
set(media_may ${core_may} media)
set(game_may ${media_may} game)
set(stores_may stores)
set(app_may ${game_may} stores app)
set(entries_may ${app_may} backends)
set(tools_may ${entries_may} tools)
set(no_system_headers core media game)
set(allowed_system_headers jpeglib.h jerror.h)

# The floor of a path of the tree (a file, or a quoted include), or "" when
# it lies on none.
function(floor_of path out)
  if(path MATCHES "^platform/backends/")
    set(f backends)
  elseif(path MATCHES "^platform/system/")
    set(f system)
  elseif(path MATCHES "^platform/")
    set(f core)
  elseif(path MATCHES "^media/")
    set(f media)
  elseif(path MATCHES "^game/")
    set(f game)
  elseif(path MATCHES "^assets/")
    set(f stores)
  elseif(path MATCHES "^app/(main|web_main)\\.cpp$")
    set(f entries)
  elseif(path MATCHES "^app/")
    set(f app)
  elseif(path MATCHES "^tools/")
    set(f tools)
  else()
    set(f "")
  endif()
  set(${out} "${f}" PARENT_SCOPE)
endfunction()

set(files)
foreach(dir platform media game assets app tools)
  file(GLOB_RECURSE found RELATIVE ${ROOT} ${ROOT}/${dir}/*.h ${ROOT}/${dir}/*.hpp
       ${ROOT}/${dir}/*.cpp ${ROOT}/${dir}/*.c ${ROOT}/${dir}/*.inc)
  list(APPEND files ${found})
endforeach()
if(NOT files)
  message(FATAL_ERROR "no files found under ${ROOT}")
endif()

set(faults)
foreach(f IN LISTS files)
  floor_of(${f} floor)
  file(STRINGS ${ROOT}/${f} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "<([^>]+)>")
      set(h ${CMAKE_MATCH_1})
      if(floor IN_LIST no_system_headers AND h MATCHES "[./]" AND NOT h IN_LIST allowed_system_headers)
        list(APPEND faults "${f}: ${line}  (a system's header on the ${floor} floor)")
      endif()
    elseif(line MATCHES "\"([^\"]+)\"")
      set(h ${CMAKE_MATCH_1})
      if(NOT h MATCHES "/")
        continue()  # a neighbour in the same folder
      endif()
      floor_of(${h} target)
      if(target STREQUAL "" OR h MATCHES "(^|/)\\.\\.(/|$)")
        list(APPEND faults "${f}: ${line}  (a path on no floor)")
      elseif(NOT target IN_LIST ${floor}_may)
        list(APPEND faults "${f}: ${line}  (the ${floor} floor may not use ${target})")
      endif()
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes across the floors (docs/architecture.md, \"The floors\"):\n  ${text}")
endif()
list(LENGTH files n)
message(STATUS "${n} files keep to their floors")

# cmake -DCHECK=<check_layers.cmake> -DWORK=<folder> -P check_layers_refuses.cmake
cmake_minimum_required(VERSION 3.25)
# Proves the floors check complete: a small tree whose every file keeps to its
# floor passes it, and each row below, one include added to one file of that
# tree, makes it fail naming that file.

# The clean tree: FILE|INCLUDE, one include each ("-" for none).
set(clean
  "platform/damage.cpp|\"platform/damage.h\""
  "platform/jpeg.cpp|<jpeglib.h>"
  "platform/shift_jis.cpp|\"platform/system/shift_jis_system.h\""
  "platform/system/shift_jis_windows.cpp|<windows.h>"
  "platform/backends/sdl/sdl_backend.cpp|<SDL.h>"
  "platform/backends/web/web_backend.cpp|\"platform/backends/sdl/sdl_audio.h\""
  "media/WavePlay.cpp|\"platform/vcl.h\""
  "game/Unit1.cpp|\"media/BmpList.h\""
  "game/Cards.cpp|<vector>"
  "assets/store_data.h|-"
  "app/entry.cpp|\"assets/store_data.h\""
  "app/access.cpp|\"game/Unit1.h\""
  "app/console_posix.cpp|<unistd.h>"
  "app/main.cpp|\"platform/backends/sdl/sdl_backend.h\""
  "tools/replay/replay.cpp|\"platform/backends/headless/headless_backend.h\""
  "tools/replay/main.cpp|\"replay.h\""
  "tools/mkstore/mkstore.cpp|\"app/entry.h\""
)

# FILE|INCLUDE added to the clean tree: each must be refused.
set(refused
  "platform/damage.cpp|\"game/GameState.h\""
  "platform/vcl.cpp|\"media/BmpList.h\""
  "platform/graphics.cpp|\"platform/backends/headless/headless_backend.h\""
  "platform/store.cpp|\"../game/Cards.h\""
  "platform/system/shift_jis_iconv.cpp|\"game/Cards.h\""
  "platform/backends/sdl/sdl_backend.cpp|\"game/Unit1.h\""
  "platform/backends/headless/headless_backend.cpp|\"app/entry.h\""
  "media/WavePlay.cpp|\"game/Unit1.h\""
  "media/BmpList.cpp|<SDL.h>"
  "game/Cards.cpp|\"app/entry.h\""
  "game/Unit1.cpp|\"platform/backends/sdl/sdl_backend.h\""
  "game/Unit1.cpp|\"assets/store_data.h\""
  "game/Targets.cpp|\"tools/replay/replay.h\""
  "game/Cards.h|<windows.h>"
  "assets/store_data.h|\"platform/store.h\""
  "app/entry.cpp|\"platform/backends/sdl/sdl_backend.h\""
  "app/access.cpp|\"tools/replay/replay.h\""
  "app/keys.cpp|\"tests/support/fixture.h\""
)

function(write_tree dir)
  file(REMOVE_RECURSE ${dir})
  foreach(row IN LISTS clean)
    string(REPLACE "|" ";" row "${row}")
    list(GET row 0 f)
    list(GET row 1 h)
    if(h STREQUAL "-")
      file(WRITE ${dir}/${f} "// no include\n")
    else()
      file(WRITE ${dir}/${f} "#include ${h}\n")
    endif()
  endforeach()
endfunction()

function(run_check dir out_status out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${dir} -P ${CHECK}
                  RESULT_VARIABLE status OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(${out_status} ${status} PARENT_SCOPE)
  set(${out_text} "${o}${e}" PARENT_SCOPE)
endfunction()

write_tree(${WORK}/clean)
run_check(${WORK}/clean status text)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the check refused a tree that keeps to its floors:\n${text}")
endif()

set(missed)
set(n 0)
foreach(row IN LISTS refused)
  math(EXPR n "${n} + 1")
  string(REPLACE "|" ";" cells "${row}")
  list(GET cells 0 f)
  list(GET cells 1 h)
  set(dir ${WORK}/case${n})
  write_tree(${dir})
  file(APPEND ${dir}/${f} "#include ${h}\n")
  run_check(${dir} status text)
  string(FIND "${text}" "${f}: #include ${h}" at)
  if(status EQUAL 0 OR at EQUAL -1)
    list(APPEND missed "${f}: #include ${h}")
  endif()
endforeach()
if(missed)
  list(JOIN missed "\n  " text)
  message(FATAL_ERROR "the check let these through (or did not name them):\n  ${text}")
endif()
message(STATUS "the check refuses every crossing of the floors tried")

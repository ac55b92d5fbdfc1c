# The scaled window (tests/test_sdl_scale.cpp) drives the SDL backend itself.
target_link_libraries(test_sdl_scale PRIVATE tamoril_sdl)
target_link_libraries(test_sdl_input PRIVATE tamoril_sdl)
# A whole game by controller, in the program's own SDL window and start-up.
target_link_libraries(test_pad_game PRIVATE tamoril_entry tamoril_sdl)

# The command line, run with no display: help, version, refused arguments and
# the one-line message when there is nowhere to show the window. (The Windows
# program's command line is tested under Wine, tests/windows/.)
if(CMAKE_CROSSCOMPILING)
  return()
endif()
add_test(NAME cli_arguments
         COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/packaging/check_cli.sh $<TARGET_FILE:tamoril> ${PROJECT_VERSION})

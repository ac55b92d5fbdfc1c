# The real program in a real X window (Xvfb), played as a person plays it: see
# tests/e2e/play_round.sh. Skipped (77) when xvfb, xdotool or ImageMagick is
# not installed.
get_filename_component(e2e_tests_dir ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
add_test(NAME e2e_play_round
         COMMAND bash ${e2e_tests_dir}/e2e/play_round.sh $<TARGET_FILE:tamoril>
                 ${PROJECT_SOURCE_DIR}/assets/generated ${CMAKE_CURRENT_BINARY_DIR}/e2e_play_round)
set_tests_properties(e2e_play_round PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 400 LABELS e2e)

# The real program in a real X window (Xvfb), played as a person plays it: see
# tests/e2e/play_round.sh. Skipped (77) when xvfb, xdotool or python3-pil is
# not installed. Both read the table's facts from the build's table_layout.json.
if(CMAKE_CROSSCOMPILING)  # a Linux test; the Windows build has its own
  return()
endif()
get_filename_component(e2e_tests_dir ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
add_test(NAME e2e_play_round
         COMMAND bash ${e2e_tests_dir}/e2e/play_round.sh $<TARGET_FILE:tamoril>
                 ${PROJECT_SOURCE_DIR}/assets/generated ${CMAKE_CURRENT_BINARY_DIR}/e2e_play_round)
set_tests_properties(e2e_play_round PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 400 LABELS "e2e;slow" RESOURCE_LOCK x_server
                     ENVIRONMENT TAMORIL_LAYOUT=${TAMORIL_LAYOUT_JSON})

# The window on a small screen: a scale that cannot fit refused, the window
# moved inside, auto scale, an instant close (its timing printed as a figure),
# a window destroyed from outside and an X server that goes away.
add_test(NAME e2e_fit_and_close
         COMMAND bash ${e2e_tests_dir}/e2e/fit_and_close.sh $<TARGET_FILE:tamoril>
                 ${CMAKE_CURRENT_BINARY_DIR}/e2e_fit_and_close)
set_tests_properties(e2e_fit_and_close PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS "e2e;slow" RESOURCE_LOCK x_server
                     ENVIRONMENT TAMORIL_LAYOUT=${TAMORIL_LAYOUT_JSON})

# A whole game by the keyboard alone, with the focus ring and the narration
# (tests/e2e/play_keys.sh).
add_test(NAME e2e_play_keys
         COMMAND bash ${e2e_tests_dir}/e2e/play_keys.sh $<TARGET_FILE:tamoril> ${CMAKE_CURRENT_BINARY_DIR}/e2e_play_keys)
set_tests_properties(e2e_play_keys PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 400 LABELS "e2e;slow" RESOURCE_LOCK x_server
                     ENVIRONMENT TAMORIL_LAYOUT=${TAMORIL_LAYOUT_JSON})

# The window on a large screen under a window manager (openbox): fullscreen,
# sharp and smooth scaling, resizing, the choices kept, damaged settings files
# (tests/e2e/window_fit.sh).
add_test(NAME e2e_window_fit
         COMMAND bash ${e2e_tests_dir}/e2e/window_fit.sh $<TARGET_FILE:tamoril>
                 ${PROJECT_SOURCE_DIR}/assets/generated ${CMAKE_CURRENT_BINARY_DIR}/e2e_window_fit)
set_tests_properties(e2e_window_fit PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 400 LABELS "e2e;slow" RESOURCE_LOCK x_server
                     ENVIRONMENT TAMORIL_LAYOUT=${TAMORIL_LAYOUT_JSON})

# The deck switched by its key in the real window (tests/e2e/deck_window.sh).
add_test(NAME e2e_deck_window
         COMMAND bash ${e2e_tests_dir}/e2e/deck_window.sh $<TARGET_FILE:tamoril>
                 ${PROJECT_SOURCE_DIR}/assets/generated ${CMAKE_CURRENT_BINARY_DIR}/e2e_deck_window)
set_tests_properties(e2e_deck_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS "e2e;slow" RESOURCE_LOCK x_server
                     ENVIRONMENT TAMORIL_LAYOUT=${TAMORIL_LAYOUT_JSON})

# Standard descriptors closed, and a narration that cannot be written or is
# not read (tests/e2e/narrate_lost.sh).
add_test(NAME e2e_narrate_lost
         COMMAND bash ${e2e_tests_dir}/e2e/narrate_lost.sh $<TARGET_FILE:tamoril>
                 ${CMAKE_CURRENT_BINARY_DIR}/e2e_narrate_lost)
set_tests_properties(e2e_narrate_lost PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 400 LABELS "e2e;slow" RESOURCE_LOCK x_server
                     ENVIRONMENT TAMORIL_LAYOUT=${TAMORIL_LAYOUT_JSON})

# The narration spoken through a private speech-dispatcher that records what
# it is asked to say: both editions, F8, F9 and T, the server killed and back,
# a server that never answers (tests/e2e/speech.sh).
add_test(NAME e2e_speech
         COMMAND bash ${e2e_tests_dir}/e2e/speech.sh $<TARGET_FILE:tamoril> ${CMAKE_CURRENT_BINARY_DIR}/e2e_speech)
set_tests_properties(e2e_speech PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 400 LABELS "e2e;slow" RESOURCE_LOCK x_server
                     ENVIRONMENT TAMORIL_LAYOUT=${TAMORIL_LAYOUT_JSON})

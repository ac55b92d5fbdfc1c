# The replay tests drive tamoril-replay's library in-process, and read its
# shots back with libpng, a decoder that is not ours.
if(TARGET test_replay)
  find_package(PNG REQUIRED)
  target_link_libraries(test_replay PRIVATE tamoril_replay PNG::PNG)
endif()

# The narration test plays golden cases through the replay's library.
target_link_libraries(test_narration PRIVATE tamoril_replay)

if(CMAKE_CROSSCOMPILING)  # the Windows replay is checked against the golden replays
  return()
endif()

# The program itself: two runs give the same bytes; a bad script gives status 2.
add_test(NAME replay_twice
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/replay_twice.sh $<TARGET_FILE:tamoril-replay>
                 ${CMAKE_CURRENT_BINARY_DIR}/replay_twice)

# The golden replays: every case in tests/golden gives the committed trace and
# shots, byte for byte.
find_program(TAMORIL_PYTHON3 python3 REQUIRED)
add_test(NAME golden
         COMMAND ${TAMORIL_PYTHON3} ${PROJECT_SOURCE_DIR}/tests/golden/check.py
                 --replay $<TARGET_FILE:tamoril-replay> --work ${CMAKE_CURRENT_BINARY_DIR}/golden)

# The same cases in English: the same traces (the game plays the same; only the
# pictures' words differ, so the shots are not compared).
add_test(NAME golden_english
         COMMAND ${TAMORIL_PYTHON3} ${PROJECT_SOURCE_DIR}/tests/golden/check.py
                 --replay $<TARGET_FILE:tamoril-replay> --work ${CMAKE_CURRENT_BINARY_DIR}/golden_english
                 --replay-arg=--lang --replay-arg=en --trace-only)

# A game played by keys alone gives the trace of the same game played by mouse
# presses at the targets' centres.
add_test(NAME golden_keys_twin
         COMMAND ${TAMORIL_PYTHON3} ${PROJECT_SOURCE_DIR}/tests/golden/twin.py
                 --replay $<TARGET_FILE:tamoril-replay> --work ${CMAKE_CURRENT_BINARY_DIR}/golden_twin keys_game)

# The replay tests drive tamoril-replay's library in-process.
if(TARGET test_replay)
  target_link_libraries(test_replay PRIVATE tamoril_replay)
endif()

# The program itself: two runs give the same bytes; a bad script gives status 2.
add_test(NAME replay_twice
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/e2e/replay_twice.sh $<TARGET_FILE:tamoril-replay>
                 ${CMAKE_CURRENT_BINARY_DIR}/replay_twice)

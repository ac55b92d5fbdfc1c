# The replay tests drive tamoril-replay's library in-process.
if(TARGET test_replay)
  target_link_libraries(test_replay PRIVATE tamoril_replay)
endif()

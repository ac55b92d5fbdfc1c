# Extras for the store, media and asset tests: where their data lies, the sound
# layer for the WAV tests, and a small store made by mkstore from a text
# description, the same way the build makes the game's store.
get_filename_component(tests_dir ${CMAKE_CURRENT_LIST_DIR} DIRECTORY)
set(mini_store ${CMAKE_CURRENT_BINARY_DIR}/mini.store)
add_custom_command(
  OUTPUT ${mini_store}
  COMMAND mkstore ${tests_dir}/data/mini_form.txt ${mini_store}
  DEPENDS mkstore ${tests_dir}/data/mini_form.txt ${tests_dir}/data/mini.bmp
          ${tests_dir}/data/mini.wav ${tests_dir}/data/tiny.jpg ${tests_dir}/data/mini.ico
  COMMENT "Making the small test store"
  VERBATIM)
foreach(t test_store test_store_damage)
  if(TARGET ${t})
    target_sources(${t} PRIVATE ${mini_store})
    target_compile_definitions(${t} PRIVATE TAMORIL_MINI_STORE="${mini_store}"
                                            TAMORIL_TEST_DATA="${tests_dir}/data")
  endif()
endforeach()
foreach(t test_wave test_catalogue test_store_damage)
  if(TARGET ${t})
    target_link_libraries(${t} PRIVATE tamoril_sdl)
  endif()
endforeach()

# mkstore names the file and line of what it cannot read, and makes no store.
add_test(NAME mkstore.BadValueNamesTheLine
         COMMAND mkstore ${tests_dir}/data/mkstore_bad_value.txt ${CMAKE_CURRENT_BINARY_DIR}/bad_value.store)
set_tests_properties(mkstore.BadValueNamesTheLine PROPERTIES PASS_REGULAR_EXPRESSION "mkstore_bad_value.txt:4: ")
add_test(NAME mkstore.MissingFileNamesTheLine
         COMMAND mkstore ${tests_dir}/data/mkstore_missing_file.txt ${CMAKE_CURRENT_BINARY_DIR}/missing.store)
set_tests_properties(mkstore.MissingFileNamesTheLine PROPERTIES
                     PASS_REGULAR_EXPRESSION "mkstore_missing_file.txt:4: cannot read .*no_such_clip.wav")
# A nesting deeper than a window's description ever has is refused at the
# object that goes too deep (line 18 of that file), before it can exhaust the stack.
add_test(NAME mkstore.TooDeepNestingNamesTheLine
         COMMAND mkstore ${tests_dir}/data/mkstore_too_deep.txt ${CMAKE_CURRENT_BINARY_DIR}/too_deep.store)
set_tests_properties(mkstore.TooDeepNestingNamesTheLine PROPERTIES
                     PASS_REGULAR_EXPRESSION "mkstore_too_deep.txt:18: objects nested more than 16 deep")

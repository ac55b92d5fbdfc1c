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
# Its replacement pictures, made the way the English store is made.
set(mini_en_store ${CMAKE_CURRENT_BINARY_DIR}/mini.en.store)
add_custom_command(
  OUTPUT ${mini_en_store}
  COMMAND mkstore ${tests_dir}/data/mini_form.en.txt ${mini_en_store} --replaces ${tests_dir}/data/mini_form.txt
  DEPENDS mkstore ${tests_dir}/data/mini_form.en.txt ${tests_dir}/data/mini_form.txt ${tests_dir}/data/mini_en.bmp
          ${tests_dir}/data/mini.bmp ${tests_dir}/data/mini.wav ${tests_dir}/data/tiny.jpg
  COMMENT "Making the small test store's replacement pictures"
  VERBATIM)
foreach(t test_store test_store_damage)
  if(TARGET ${t})
    target_sources(${t} PRIVATE ${mini_store} ${mini_en_store})
    target_compile_definitions(${t} PRIVATE TAMORIL_MINI_STORE="${mini_store}"
                                            TAMORIL_MINI_EN_STORE="${mini_en_store}"
                                            TAMORIL_TEST_DATA="${tests_dir}/data")
  endif()
endforeach()
foreach(t test_wave test_catalogue test_store_damage)
  if(TARGET ${t})
    target_link_libraries(${t} PRIVATE tamoril_sdl)
  endif()
endforeach()

if(CMAKE_CROSSCOMPILING)  # mkstore is the build machine's, tested there
  return()
endif()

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

# mkstore --replaces refuses replacement pictures that do not fit the base: each
# description names what is wrong, and no store is made.
foreach(case
    "frame_size|MiniForm.strip: shows 2 frames of 2 x 2, the base 2 frames of 3 x 2"
    "frame_count|MiniForm.strip: shows 1 frame of 6 x 2, the base 2 frames of 3 x 2"
    "unknown|MiniForm.stripe: the base has no component stripe"
    "class|MiniForm.strip: a TImage here, a TBitmapList in the base"
    "setting|MiniForm.Image1: property Visible differs from the base's"
    "window|MiniForm: property Caption: only components' pictures are replaced"
    "shared|MiniForm.strip: property Bitmap.Data is the base's own picture")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 message)
  string(REPLACE "." "\\." message "${message}")
  add_test(NAME mkstore.Replaces.${name}
           COMMAND ${CMAKE_COMMAND} -DMKSTORE=$<TARGET_FILE:mkstore>
                   -DDESCRIPTION=${tests_dir}/data/mkstore_replaces_${name}.txt
                   -DBASE=${tests_dir}/data/mini_form.txt
                   -DOUT=${CMAKE_CURRENT_BINARY_DIR}/replaces_${name}.store
                   -P ${CMAKE_CURRENT_LIST_DIR}/../support/mkstore_refuses.cmake)
  set_tests_properties(mkstore.Replaces.${name} PROPERTIES
                       PASS_REGULAR_EXPRESSION "mkstore_replaces_${name}\\.txt: ${message}"
                       FAIL_REGULAR_EXPRESSION "mkstore accepted|left .* behind")
endforeach()
add_test(NAME mkstore.OtherBmpLayoutRefused
         COMMAND mkstore ${tests_dir}/data/mkstore_other_layout.txt ${CMAKE_CURRENT_BINARY_DIR}/other_layout.store)
set_tests_properties(mkstore.OtherBmpLayoutRefused PROPERTIES
                     PASS_REGULAR_EXPRESSION "mkstore_other_layout.txt:5: mkstore_32bit.bmp: BMP layout not supported")

# mkstore refuses, with the file and line, whatever the game's reader would
# refuse (it reads what it wrote back through the same reader and window class,
# and decodes the pictures), and reads only regular files of at most 16 MB.
# Each case changes one thing in a good description.
# name | description | what is replaced | by what | line | message
foreach(case
    "empty_picture|mini|\"tiny.jpg\"|\"@WORK@/empty\"|29|property Picture\\.Data: block too short"
    "wav_picture|mini|\"tiny.jpg\"|\"@HERE@/mini.wav\"|29|property Picture\\.Data: "
    "long_class|mini|TJPEGImage|TJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImageTJPEGImage|29|picture class name longer than 255 bytes"
    "unknown_property|mini|ShowHint = False|Bogus = 5|30|property Bogus is unknown to class TImage"
    "wrong_kind|mini|Caption = 'Mini'|Caption = True|8|property Caption: "
    "wav_icon|mini|\"mini.ico\"|\"@HERE@/mini.wav\"|16|property Icon\\.Data: "
    "device|mini|\"mini.wav\"|\"/dev/zero\"|48|/dev/zero is not a regular file"
    "folder|mini|\"mini.wav\"|\"@HERE@\"|48|data is not a regular file"
    "large|mini|\"mini.wav\"|\"@WORK@/large\"|48|large is larger than 16777216 bytes"
    "no_shift_jis|mini|Caption = 'Mini'|Caption = '@ESC@c@BEL@x😀'|8|'\\\\x1bc\\\\x07x😀' has no Shift-JIS form"
    "game_handler|game|OnCreate = FormCreate|OnCreate = FormCreated|33|no event handler FormCreated in TForm1")
  string(REPLACE "|" ";" case "${case}")
  list(GET case 0 name)
  list(GET case 1 description)
  list(GET case 2 find)
  list(GET case 3 replace)
  list(GET case 4 line)
  list(GET case 5 message)
  if(description STREQUAL "game")
    set(description ${PROJECT_SOURCE_DIR}/assets/Form1.txt)
  else()
    set(description ${tests_dir}/data/mini_form.txt)
  endif()
  add_test(NAME mkstore.Refuses.${name}
           COMMAND ${CMAKE_COMMAND} -DMKSTORE=$<TARGET_FILE:mkstore> -DDESCRIPTION=${description}
                   -DFIND=${find} -DREPLACE=${replace} -DNAME=mkstore_${name}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/mkstore_refuses
                   -P ${CMAKE_CURRENT_LIST_DIR}/../support/mkstore_refuses_edit.cmake)
  set_tests_properties(mkstore.Refuses.${name} PROPERTIES
                       PASS_REGULAR_EXPRESSION "mkstore_${name}\\.txt:${line}: .*${message}"
                       FAIL_REGULAR_EXPRESSION "mkstore accepted|left .* behind|is not in" TIMEOUT 60)
endforeach()

# The store is written whole or not at all, never over what is not a store.
add_test(NAME mkstore.OutputWholeOrNotAtAll
         COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/../support/mkstore_output.sh $<TARGET_FILE:mkstore>
                 ${tests_dir}/data/mini_form.txt ${CMAKE_CURRENT_BINARY_DIR}/mkstore_output)

# A long description (400,000 properties, 4 MB of the 16 MB allowed) is read
# in a moment, and what is refused at its end still names its line. Counting
# the lines from the start for every property took 16 minutes here.
add_test(NAME mkstore.LongDescriptionNamesTheLastLine
         COMMAND sh -c "awk 'BEGIN { print \"object Big: TBig\"; for (i = 0; i < 400000; i++) print \"  Left = 1\";
                                     print \"  Bogus = 1\"; print \"end\" }' >\"$1/long.txt\" && \"$0\" \"$1/long.txt\" \"$1/long.store\""
                 $<TARGET_FILE:mkstore> ${CMAKE_CURRENT_BINARY_DIR})
set_tests_properties(mkstore.LongDescriptionNamesTheLastLine PROPERTIES
                     PASS_REGULAR_EXPRESSION "long\\.txt:400002: Big: property Bogus is unknown" TIMEOUT 120)

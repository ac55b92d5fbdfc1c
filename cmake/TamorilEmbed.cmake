# tamoril_embed(<library> NAME <name> FILE <file> RESOURCE <resource> LANGUAGE <language>)
#
# Builds the bytes of <file> (made by the build or not) into every program that
# links <library>, as read-only data that the C++ function
#   tamoril::EmbeddedBytes tamoril::embedded::<name>()   (assets/embedded.h)
# returns for the whole run. The program is made again when the file changes.
#
# ELF (Linux) and WebAssembly (the browser) take the bytes into a data
# section, through one assembler template (cmake/embed/embed_asm.cpp.in) whose
# two systems differ only in their section and word directives. Windows keeps
# them as the program's resource RCDATA <resource> in <language> (a
# LANG_* name of winnt.h), as players' resource tools expect, and finds them
# at run time (assets/embedded_windows.cpp).
include_guard(GLOBAL)
set(TAMORIL_EMBED_TEMPLATES ${CMAKE_CURRENT_LIST_DIR}/embed)

function(tamoril_embed library)
  cmake_parse_arguments(PARSE_ARGV 1 E "" "NAME;FILE;RESOURCE;LANGUAGE" "")
  if(NOT E_NAME OR NOT E_FILE OR NOT E_RESOURCE OR NOT E_LANGUAGE)
    message(FATAL_ERROR "tamoril_embed(${library}) needs NAME, FILE, RESOURCE and LANGUAGE")
  endif()
  get_filename_component(file ${E_FILE} ABSOLUTE)
  set(NAME ${E_NAME})
  set(FILE ${file})
  set(RESOURCE ${E_RESOURCE})
  set(LANGUAGE ${E_LANGUAGE})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded_${E_NAME})
  if(WIN32)
    configure_file(${TAMORIL_EMBED_TEMPLATES}/embed_windows.rc.in ${out}.rc @ONLY)
    configure_file(${TAMORIL_EMBED_TEMPLATES}/embed_windows.cpp.in ${out}.cpp @ONLY)
    # A resource in a static library would never be linked (nothing refers
    # to it), so its object goes into every program that links the library.
    set_source_files_properties(${out}.rc PROPERTIES OBJECT_DEPENDS ${file})
    # (The file as a source: a file made by the build is made first.)
    add_library(${library}_${E_NAME}_resource OBJECT ${out}.rc ${file})
    target_sources(${library} PRIVATE ${out}.cpp INTERFACE $<TARGET_OBJECTS:${library}_${E_NAME}_resource>)
    add_dependencies(${library} ${library}_${E_NAME}_resource)
  else()
    configure_file(${TAMORIL_EMBED_TEMPLATES}/embed_asm.cpp.in ${out}.cpp @ONLY)
    # .incbin reads the file without the compiler knowing: the dependency is
    # stated here.
    set_source_files_properties(${out}.cpp PROPERTIES OBJECT_DEPENDS ${file})
    # (The file as a source: a file made by the build is made first.)
    target_sources(${library} PRIVATE ${out}.cpp ${file})
  endif()
endfunction()

# Runs mkstore DESCRIPTION OUT --replaces BASE and fails unless mkstore fails
# without making OUT; prints mkstore's message for the test's expression.
file(REMOVE ${OUT})
execute_process(COMMAND ${MKSTORE} ${DESCRIPTION} ${OUT} --replaces ${BASE}
                RESULT_VARIABLE status ERROR_VARIABLE message)
message("${message}")
if(status EQUAL 0)
  message(FATAL_ERROR "mkstore accepted ${DESCRIPTION}")
endif()
if(EXISTS ${OUT})
  message(FATAL_ERROR "mkstore left ${OUT} behind")
endif()

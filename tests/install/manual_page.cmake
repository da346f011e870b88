# Fails when groff has anything at all to say about the manual page PAGE.
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE} RESULT_VARIABLE failed ERROR_VARIABLE warnings)
if(failed OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff -man -ww -z ${PAGE}:\n${warnings}")
endif()

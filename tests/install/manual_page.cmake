# Fails when groff -ww or mandoc -Tlint has anything at all to say about the
# manual page PAGE, when its footer does not name tickdate VERSION, or when
# the page, set at 80 columns, has a line that overflows or is stretched by
# wide gaps between words.
cmake_policy(VERSION 3.25)
file(STRINGS ${PAGE} title REGEX "^\\.TH ")
if(NOT title MATCHES "^\\.TH [A-Z0-9-]+ [13] [0-9]+-[0-9]+-[0-9]+ \"tickdate ${VERSION}\" ")
    message(FATAL_ERROR "${PAGE}: the footer does not name tickdate ${VERSION}: ${title}")
endif()
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE} RESULT_VARIABLE failed ERROR_VARIABLE warnings)
if(failed OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff -man -ww -z ${PAGE}:\n${warnings}")
endif()
execute_process(COMMAND ${MANDOC} -Tlint -Wall ${PAGE} RESULT_VARIABLE failed
    OUTPUT_VARIABLE lint ERROR_VARIABLE lint)
if(failed OR NOT lint STREQUAL "")
    message(FATAL_ERROR "mandoc -Tlint -Wall ${PAGE}:\n${lint}")
endif()

# man sets a page for an 80-column terminal 78 columns wide.
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou -rLL=78n ${PAGE}
    OUTPUT_VARIABLE text RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "groff could not set ${PAGE}")
endif()
# Line by line without a list: the page's brackets and semicolons would
# split or join list elements.
while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
        set(line "${text}")
        set(text "")
    else()
        string(SUBSTRING "${text}" 0 ${end} line)
        math(EXPR end "${end} + 1")
        string(SUBSTRING "${text}" ${end} -1 text)
    endif()
    string(LENGTH "${line}" length)
    if(length GREATER 80)
        message(FATAL_ERROR "at 80 columns ${PAGE} has a line too long:\n${line}")
    endif()
    # Header and footer lines, and the tag that starts a tagged paragraph,
    # are set apart by design. Elsewhere justification widens a gap to three
    # blanks after a full stop at most: a wider gap, or three blanks between
    # words, is a line stretched around a literal it cannot break.
    if(line MATCHES "TICKDATE(-RULE|-LINES)?\\(1\\)|LIBSQLITE3-TICKDATE\\(3\\)|tickdate [0-9.]+ +[0-9-]+")
        continue()
    endif()
    string(STRIP "${line}" words)
    if(words MATCHES "^[^ ]+  +(.*)$")
        set(words "${CMAKE_MATCH_1}")
    endif()
    if(words MATCHES "[^ ]    +[^ ]|[^ .:?!)]   +[^ ]")
        message(FATAL_ERROR "at 80 columns ${PAGE} has a stretched line:\n${line}")
    endif()
endwhile()

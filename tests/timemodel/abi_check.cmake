# Compares the ABI of the shared library LIBRARY (built with debug
# information) with the committed baseline BASELINE: abidw reads the
# library's types and functions as HEADERS_DIRS (a list) declare them, and
# abidiff --no-added-syms must find no change at all; added functions are
# allowed, and checked against the Debian symbols file instead. Written to
# WORK_DIR. With -DUPDATE=ON, writes the baseline instead, after a change
# of the ABI that comes with a new SONAME.
cmake_policy(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK_DIR})
set(headers)
foreach(dir IN LISTS HEADERS_DIRS)
    list(APPEND headers --headers-dir ${dir})
endforeach()
execute_process(
    COMMAND abidw ${headers} --drop-private-types --no-corpus-path --no-show-locs
            --no-comp-dir-path --drop-undefined-syms --out-file ${WORK_DIR}/current.abi ${LIBRARY}
    RESULT_VARIABLE failed ERROR_VARIABLE err)
if(failed)
    message(FATAL_ERROR "abidw ${LIBRARY} failed: ${err}")
endif()
# The compilation units' paths say where the tree was built, nothing about
# the ABI.
file(READ ${WORK_DIR}/current.abi abi)
string(REPLACE "${SOURCE_DIR}/" "" abi "${abi}")
file(WRITE ${WORK_DIR}/current.abi "${abi}")
if(UPDATE)
    file(COPY_FILE ${WORK_DIR}/current.abi ${BASELINE})
    message(STATUS "wrote ${BASELINE}")
    return()
endif()
execute_process(COMMAND abidiff --no-added-syms ${BASELINE} ${WORK_DIR}/current.abi
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "abidiff status ${status}: the ABI of ${LIBRARY} differs from ${BASELINE}:\n${out}${err}")
endif()
message(STATUS "the ABI of ${LIBRARY} is that of ${BASELINE}")

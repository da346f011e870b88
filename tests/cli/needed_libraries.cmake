# Fails unless the executable EXECUTABLE needs the C library and nothing
# else at run time: no C++ runtime, no libm, no libgcc_s.
execute_process(COMMAND readelf -d ${EXECUTABLE} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "readelf -d ${EXECUTABLE} failed")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]]*\\]" needed "${dynamic}")
string(REGEX REPLACE "[^;]*\\[([^]]*)\\]" "\\1" libraries "${needed}")
if(NOT libraries STREQUAL "libc.so.6")
    message(FATAL_ERROR "tickdate needs ${libraries}; only libc.so.6 expected")
endif()
message(STATUS "tickdate needs only ${libraries}")

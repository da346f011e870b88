# Fails unless the shared library LIBRARY is what C callers and other
# languages load: the SONAME SONAME, nothing needed at load time beyond the
# C library (no C++ runtime, no libgcc_s), and exactly the functions that
# HEADER marks TICKDATE_C_API exported, each in the version node VERSION.
# Instrumented builds need their sanitizer's runtimes, so with
# -DCHECK_NEEDED=OFF the needed libraries go unchecked.
cmake_policy(VERSION 3.25)

function(run variable)
    execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE out RESULT_VARIABLE failed ERROR_VARIABLE err)
    if(failed)
        message(FATAL_ERROR "${ARGN} failed: ${err}")
    endif()
    set(${variable} "${out}" PARENT_SCOPE)
endfunction()

run(dynamic readelf -d ${LIBRARY})
string(REGEX MATCH "\\(SONAME\\)[^\n]*\\[([^]]*)\\]" soname_line "${dynamic}")
if(NOT CMAKE_MATCH_1 STREQUAL SONAME)
    message(FATAL_ERROR "${LIBRARY} has the SONAME '${CMAKE_MATCH_1}', not ${SONAME}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]]*\\]" needed "${dynamic}")
string(REGEX REPLACE "[^;]*\\[([^]]*)\\]" "\\1" libraries "${needed}")
foreach(library IN LISTS libraries)
    if(CHECK_NEEDED AND NOT library STREQUAL "libc.so.6")
        message(FATAL_ERROR "${LIBRARY} needs ${library}; at most libc.so.6 expected")
    endif()
endforeach()

# The declarations: "TICKDATE_C_API <type> <name>(".
file(READ ${HEADER} header)
string(REGEX MATCHALL "TICKDATE_C_API [^(;]*[ *\n]tickdate_[a-z0-9_]+\\(" declared "${header}")
list(TRANSFORM declared REPLACE ".*[ *\n](tickdate_[a-z0-9_]+)\\($" "\\1")
list(SORT declared)

run(symbols nm -D --defined-only ${LIBRARY})
string(REGEX REPLACE "\n$" "" symbols "${symbols}")
string(REPLACE "\n" ";" symbols "${symbols}")
set(exported)
foreach(line IN LISTS symbols)
    if(line MATCHES "^[0-9a-f]+ A ${VERSION}$")
        continue()  # the version node itself
    endif()
    if(NOT line MATCHES "^[0-9a-f]+ T ([A-Za-z0-9_]+)@@${VERSION}$")
        message(FATAL_ERROR "${LIBRARY} exports '${line}', which is not a function of the C interface in ${VERSION}")
    endif()
    list(APPEND exported ${CMAKE_MATCH_1})
endforeach()
list(SORT exported)
if(NOT exported STREQUAL declared)
    message(FATAL_ERROR "${LIBRARY} exports\n  ${exported}\nbut the header declares\n  ${declared}")
endif()
list(LENGTH exported count)
message(STATUS "${LIBRARY}: SONAME ${SONAME}, needs '${libraries}', exports the ${count} functions of the C interface")

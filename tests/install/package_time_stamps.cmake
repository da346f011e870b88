# The packages' time stamps: without SOURCE_DATE_EPOCH they are the date of
# the newest entry of packaging/changelog, the same from a tree with its git
# history and without it; with a SOURCE_DATE_EPOCH that is no number of
# seconds, the package build fails and leaves no package behind.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})

function(pack directory)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${ARGN}
                            ${CPACK_COMMAND} --config ${BUILD_DIR}/CPackConfig.cmake -B ${directory}
                    RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(failed "${failed}" PARENT_SCOPE)
    set(output "${out}${err}" PARENT_SCOPE)
endfunction()

# The changelog's newest date, as Debian's own tool reads it.
execute_process(COMMAND dpkg-parsechangelog -l ${SOURCE_DIR}/packaging/changelog -S Timestamp
                OUTPUT_VARIABLE changelog_time OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE failed)
if(failed OR NOT changelog_time MATCHES "^[0-9]+$")
    message(FATAL_ERROR "dpkg-parsechangelog gave no time stamp: '${changelog_time}'")
endif()

# GIT_DIR pointing nowhere is a tree without its history.
pack(${WORK_DIR}/unset --unset=SOURCE_DATE_EPOCH GIT_DIR=${WORK_DIR}/no-git)
if(failed)
    message(FATAL_ERROR "cpack without SOURCE_DATE_EPOCH and without git failed:\n${output}")
endif()
pack(${WORK_DIR}/given SOURCE_DATE_EPOCH=${changelog_time})
if(failed)
    message(FATAL_ERROR "cpack with SOURCE_DATE_EPOCH=${changelog_time} failed:\n${output}")
endif()
file(GLOB debs RELATIVE ${WORK_DIR}/given ${WORK_DIR}/given/*.deb)
if(NOT debs)
    message(FATAL_ERROR "cpack made no package in ${WORK_DIR}/given")
endif()
foreach(deb IN LISTS debs)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
                            ${WORK_DIR}/unset/${deb} ${WORK_DIR}/given/${deb}
                    RESULT_VARIABLE differ)
    if(differ)
        message(FATAL_ERROR "${deb} without SOURCE_DATE_EPOCH differs from the one stamped with "
                            "the changelog's date, ${changelog_time}")
    endif()
endforeach()

pack(${WORK_DIR}/bad SOURCE_DATE_EPOCH=yesterday)
file(GLOB_RECURSE left ${WORK_DIR}/bad/*.deb)
if(NOT failed OR left)
    message(FATAL_ERROR "cpack with SOURCE_DATE_EPOCH=yesterday gave status '${failed}' and "
                        "left '${left}'")
endif()

# Configures, builds and runs the subproject consumer in WORK_DIR against the
# tickdate sources in SOURCE_DIR.
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(failed)
        message(FATAL_ERROR "${ARGN} failed:\n${out}\n${err}")
    endif()
    set(output "${out}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/tests/install/subproject -B ${WORK_DIR}/build -G Ninja
    -DTICKDATE_SOURCE_DIR=${SOURCE_DIR} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run(${WORK_DIR}/build/consumer)
if(NOT output STREQUAL "9/8/2001 21:46:40 1000000000\n9/9/2001 11:46:40 1000000000\nrepeated: 1067146200 then 1067149800\n")
    message(FATAL_ERROR "the subproject's consumer printed '${output}'")
endif()

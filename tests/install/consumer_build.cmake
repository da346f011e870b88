# Installs the build tree BUILD_DIR into a fresh prefix under WORK_DIR, then
# builds and runs the consumer project against it, once through
# find_package and once through pkg-config.
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(failed)
        message(FATAL_ERROR "${ARGN} failed:\n${out}\n${err}")
    endif()
    set(output "${out}" PARENT_SCOPE)
endfunction()

function(expect_reading text how)
    if(NOT text STREQUAL "9/8/2001 21:46:40 1000000000\n")
        message(FATAL_ERROR "the consumer built ${how} printed '${text}'")
    endif()
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(file bin/tickdate include/tickdate/timemodel.h share/man/man1/tickdate.1)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()

run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/consumer -G Ninja
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX_COMPILER})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/consumer)
run(${WORK_DIR}/consumer/consumer)
expect_reading("${output}" "with find_package")

file(GLOB pc_file ${prefix}/lib*/pkgconfig/tickdate.pc)
get_filename_component(pc_dir "${pc_file}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
run(pkg-config --cflags --libs tickdate)
string(STRIP "${output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(${CXX_COMPILER} ${CONSUMER_DIR}/main.cpp ${flags} -o ${WORK_DIR}/consumer-pc)
run(${WORK_DIR}/consumer-pc)
expect_reading("${output}" "with pkg-config")
run(${prefix}/bin/tickdate 1000000000)
if(NOT output STREQUAL "9/8/2001 21:46:40\n")
    message(FATAL_ERROR "the installed tickdate printed '${output}'")
endif()

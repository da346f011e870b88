# Builds and runs the consumer project against the tickdate installed under
# PREFIX with each compiler of CXX_COMPILERS, once through find_package and
# once through pkg-config, in scratch directories under WORK_DIR. With
# BUILD_DIR, first installs that build tree into PREFIX.
#
#   cmake -DPREFIX=... -DWORK_DIR=... -DCONSUMER_DIR=... "-DCXX_COMPILERS=g++;clang++"
#         [-DBUILD_DIR=...] -P consumer_build.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(failed)
        message(FATAL_ERROR "${ARGN} failed:\n${out}\n${err}")
    endif()
    set(output "${out}" PARENT_SCOPE)
endfunction()

function(expect_reading text how)
    if(NOT text STREQUAL "9/8/2001 21:46:40 1000000000 2.0.0\n")
        message(FATAL_ERROR "the consumer built ${how} printed '${text}'")
    endif()
endfunction()

if(BUILD_DIR)
    file(REMOVE_RECURSE ${PREFIX})
    run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
endif()
foreach(file bin/tickdate include/tickdate/timemodel.h include/tickdate/version.h
        share/man/man1/tickdate.1.gz share/doc/tickdate/copyright share/doc/libtickdate-dev/copyright)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
run(${PREFIX}/bin/tickdate 1000000000)
if(NOT output STREQUAL "9/8/2001 21:46:40\n")
    message(FATAL_ERROR "the installed tickdate printed '${output}'")
endif()

file(GLOB_RECURSE pc_file ${PREFIX}/lib/tickdate.pc)
list(LENGTH pc_file found)
if(NOT found EQUAL 1)
    message(FATAL_ERROR "expected one tickdate.pc under ${PREFIX}/lib, found: ${pc_file}")
endif()
get_filename_component(pc_dir "${pc_file}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
set(ENV{PKG_CONFIG_LIBDIR} ${pc_dir})
run(pkg-config --cflags --libs tickdate)
string(STRIP "${output}" flags)
separate_arguments(flags UNIX_COMMAND "${flags}")
run(pkg-config --define-variable=cxx_standard=c++2b --cflags --libs tickdate)
string(STRIP "${output}" newer_flags)
separate_arguments(newer_flags UNIX_COMMAND "${newer_flags}")
if(NOT "-std=c++2b" IN_LIST newer_flags)
    message(FATAL_ERROR "pkg-config did not take a newer standard: ${newer_flags}")
endif()

# 2.0 changed the interface: a project written for 1.x is refused, and told
# which version was found.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${WORK_DIR}/wants-1.0 -G Ninja
    -DCMAKE_PREFIX_PATH=${PREFIX} -DTICKDATE_WANTED=1.0
    RESULT_VARIABLE accepted OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT accepted OR NOT err MATCHES "version: 2\\.0\\.0")
    message(FATAL_ERROR "a consumer asking for tickdate 1.0 was not refused as it should be:\n${out}\n${err}")
endif()

foreach(compiler IN LISTS CXX_COMPILERS)
    get_filename_component(name ${compiler} NAME)
    set(build ${WORK_DIR}/${name})
    run(${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${build}/cmake -G Ninja
        -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_CXX_COMPILER=${compiler})
    run(${CMAKE_COMMAND} --build ${build}/cmake)
    run(${build}/cmake/consumer)
    expect_reading("${output}" "by ${name} with find_package")

    run(${compiler} ${CONSUMER_DIR}/main.cpp ${flags} -o ${build}/consumer-pc)
    run(${build}/consumer-pc)
    expect_reading("${output}" "by ${name} with pkg-config")
    run(${compiler} ${CONSUMER_DIR}/main.cpp ${newer_flags} -o ${build}/consumer-pc-newer)
    run(${build}/consumer-pc-newer)
    expect_reading("${output}" "by ${name} with pkg-config and C++23")
endforeach()
message(STATUS "consumers built by ${CXX_COMPILERS} against ${PREFIX}: all run")

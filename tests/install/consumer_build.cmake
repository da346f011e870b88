# Builds and runs the C++ consumer project with each compiler of
# CXX_COMPILERS and the C one with each of C_COMPILERS, against the tickdate
# installed under PREFIX, each once through find_package and once through
# pkg-config, in scratch directories under WORK_DIR. With BUILD_DIR, first
# installs that build tree into PREFIX. SANITIZER_FLAGS, when set, go to
# every compile and link, as an instrumented library needs.
#
#   cmake -DPREFIX=... -DWORK_DIR=... -DCONSUMER_DIR=.../tests/install
#         "-DCXX_COMPILERS=g++;clang++" "-DC_COMPILERS=cc;clang" [-DBUILD_DIR=...]
#         [-DSANITIZER_FLAGS=...] -P consumer_build.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE ${WORK_DIR})
separate_arguments(sanitizer_flags UNIX_COMMAND "${SANITIZER_FLAGS}")

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(failed)
        message(FATAL_ERROR "${ARGN} failed:\n${out}\n${err}")
    endif()
    set(output "${out}" PARENT_SCOPE)
endfunction()

# Both consumers print the same conversions, the C++ one from two threads.
function(expect_conversions text how)
    set(expected "9/8/2001 21:46:40 1000000000\n9/9/2001 11:46:40 1000000000\n")
    string(APPEND expected "repeated: 1067146200 then 1067149800\n")
    if(NOT text STREQUAL expected)
        message(FATAL_ERROR "the consumer built ${how} printed '${text}'")
    endif()
endfunction()

if(BUILD_DIR)
    file(REMOVE_RECURSE ${PREFIX})
    run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
endif()
foreach(file bin/tickdate bin/tickdate-rule bin/tickdate-lines include/tickdate/timemodel.h
        include/tickdate/timemodel_c.h include/tickdate/version.h share/man/man1/tickdate.1.gz
        share/man/man1/tickdate-rule.1.gz share/man/man1/tickdate-lines.1.gz
        share/doc/tickdate/copyright
        share/doc/libtickdate-dev/copyright)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
if(EXISTS ${PREFIX}/include/tickdate/timemodel_internal.h)
    message(FATAL_ERROR "the inner operations' header is installed")
endif()
# The installed headers declare no global that a user could change.
file(GLOB headers ${PREFIX}/include/tickdate/*.h)
foreach(header ${headers})
    file(STRINGS ${header} globals REGEX "^[ \t]*extern[ \t]+[^\" \t]")
    if(globals)
        message(FATAL_ERROR "${header} declares a global: ${globals}")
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

# pkg_config_flags(<variable> <arguments>...)
function(pkg_config_flags variable)
    run(pkg-config ${ARGN})
    string(STRIP "${output}" flags)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${variable} ${flags} PARENT_SCOPE)
endfunction()
pkg_config_flags(cxx_flags --cflags --libs tickdate)
pkg_config_flags(newer_cxx_flags --define-variable=cxx_standard=c++2b --cflags --libs tickdate)
if(NOT "-std=c++2b" IN_LIST newer_cxx_flags)
    message(FATAL_ERROR "pkg-config did not take a newer standard: ${newer_cxx_flags}")
endif()
pkg_config_flags(c_flags --cflags --libs tickdate-c)

# 2.0 changed the interface: a project written for 1.x is refused, and told
# which version was found.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CONSUMER_DIR}/consumer -B ${WORK_DIR}/wants-1.0 -G Ninja
    -DCMAKE_PREFIX_PATH=${PREFIX} -DTICKDATE_WANTED=1.0
    RESULT_VARIABLE accepted OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT accepted OR NOT err MATCHES "version: 2\\.0\\.0")
    message(FATAL_ERROR "a consumer asking for tickdate 1.0 was not refused as it should be:\n${out}\n${err}")
endif()

# consumer(<language> <compiler> <project> <source> <pkg-config flags> [compile flags...])
function(consumer language compiler project source pc_flags)
    get_filename_component(name ${compiler} NAME)
    set(build ${WORK_DIR}/${project}-${name})
    run(${CMAKE_COMMAND} -S ${CONSUMER_DIR}/${project} -B ${build}/cmake -G Ninja
        -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_${language}_COMPILER=${compiler}
        "-DCMAKE_${language}_FLAGS=${SANITIZER_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${SANITIZER_FLAGS}")
    run(${CMAKE_COMMAND} --build ${build}/cmake)
    run(${build}/cmake/${project})
    expect_conversions("${output}" "by ${name} with find_package")
    run(${compiler} ${ARGN} ${sanitizer_flags} ${CONSUMER_DIR}/${project}/${source} ${pc_flags}
        -o ${build}/pkg-config)
    run(${build}/pkg-config)
    expect_conversions("${output}" "by ${name} with pkg-config")
endfunction()

foreach(compiler IN LISTS CXX_COMPILERS)
    consumer(CXX ${compiler} consumer main.cpp "${cxx_flags}")
    consumer(CXX ${compiler} consumer main.cpp "${newer_cxx_flags}")
endforeach()
# The C header is plain C99.
foreach(compiler IN LISTS C_COMPILERS)
    consumer(C ${compiler} c_consumer main.c "${c_flags}" -std=c99 -Wall -Wextra -pedantic-errors -Werror)
endforeach()
message(STATUS "consumers built by ${CXX_COMPILERS} ${C_COMPILERS} against ${PREFIX}: all run")

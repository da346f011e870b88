# Installs the build tree BUILD_DIR into a fresh prefix under WORK_DIR, then
# builds and runs the C++ consumer project and the C one against it, each
# once through find_package and once through pkg-config. SANITIZER_FLAGS,
# when set, go to every compile and link, as the installed library needs.
set(prefix ${WORK_DIR}/prefix)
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

# consumer_with_cmake(<project dir> <executable> <language> <compiler>)
function(consumer_with_cmake dir name language compiler)
    run(${CMAKE_COMMAND} -S ${dir} -B ${WORK_DIR}/${name} -G Ninja -DCMAKE_PREFIX_PATH=${prefix}
        -DCMAKE_${language}_COMPILER=${compiler} "-DCMAKE_${language}_FLAGS=${SANITIZER_FLAGS}"
        "-DCMAKE_EXE_LINKER_FLAGS=${SANITIZER_FLAGS}")
    run(${CMAKE_COMMAND} --build ${WORK_DIR}/${name})
    run(${WORK_DIR}/${name}/${name})
    expect_conversions("${output}" "${name} with find_package")
endfunction()

# consumer_with_pkg_config(<source> <executable> <package> <compiler> [flags...])
function(consumer_with_pkg_config source name package compiler)
    run(pkg-config --cflags --libs ${package})
    string(STRIP "${output}" flags)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    run(${compiler} ${ARGN} ${sanitizer_flags} ${source} ${flags} -o ${WORK_DIR}/${name}-pc)
    run(${WORK_DIR}/${name}-pc)
    expect_conversions("${output}" "${name} with pkg-config")
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(file bin/tickdate bin/tickdate-rule include/tickdate/timemodel.h
        include/tickdate/timemodel_c.h share/man/man1/tickdate.1 share/man/man1/tickdate-rule.1)
    if(NOT EXISTS ${prefix}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
if(EXISTS ${prefix}/include/tickdate/timemodel_internal.h)
    message(FATAL_ERROR "the inner operations' header is installed")
endif()
# The installed headers declare no global that a user could change.
file(GLOB headers ${prefix}/include/tickdate/*.h)
foreach(header ${headers})
    file(STRINGS ${header} globals REGEX "^[ \t]*extern[ \t]+[^\" \t]")
    if(globals)
        message(FATAL_ERROR "${header} declares a global: ${globals}")
    endif()
endforeach()

file(GLOB pc_file ${prefix}/lib*/pkgconfig/tickdate.pc)
get_filename_component(pc_dir "${pc_file}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})

consumer_with_cmake(${CONSUMER_DIR}/consumer consumer CXX ${CXX_COMPILER})
consumer_with_pkg_config(${CONSUMER_DIR}/consumer/main.cpp consumer tickdate ${CXX_COMPILER})
consumer_with_cmake(${CONSUMER_DIR}/c_consumer c_consumer C ${C_COMPILER})
# The C header is plain C99.
consumer_with_pkg_config(${CONSUMER_DIR}/c_consumer/main.c c_consumer tickdate-c ${C_COMPILER}
    -std=c99 -Wall -Wextra -pedantic-errors -Werror)

run(${prefix}/bin/tickdate 1000000000)
if(NOT output STREQUAL "9/8/2001 21:46:40\n")
    message(FATAL_ERROR "the installed tickdate printed '${output}'")
endif()

# Builds and runs the C++ consumer project with each compiler of
# CXX_COMPILERS and the C one with each of C_COMPILERS, against the tickdate
# installed under PREFIX, each once through find_package and once through
# pkg-config, in scratch directories under WORK_DIR; the C one links the
# shared library, and through find_package the static archive as well.
# With each C compiler too, a C program that loads the shared library with
# dlopen; and, unless instrumented, a Python ctypes program that finds it
# by its name. The programs find the shared library through
# LD_LIBRARY_PATH, as a prefix install needs. Uninstrumented, a fully
# static C program through `pkg-config --static` as well. With BUILD_DIR,
# first installs that build tree into PREFIX. SYSROOT names the root that
# PREFIX was unpacked into (packages unpacked for /usr), whose pkg-config
# files name the prefix as installed. SANITIZER_FLAGS, when set, go to
# every compile and link, as an instrumented library needs.
#
#   cmake -DPREFIX=... -DWORK_DIR=... -DCONSUMER_DIR=.../tests/install
#         "-DCXX_COMPILERS=g++;clang++" "-DC_COMPILERS=cc;clang" [-DBUILD_DIR=...]
#         [-DSYSROOT=...] [-DSANITIZER_FLAGS=...] -P consumer_build.cmake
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

# Both consumers print the same conversions, the C++ one from two threads;
# the C ones then a batch.
function(expect_conversions text how)
    set(expected "9/8/2001 21:46:40 1000000000\n9/9/2001 11:46:40 1000000000\n")
    string(APPEND expected "repeated: 1067146200 then 1067149800\n")
    if(how MATCHES "^C ")
        string(APPEND expected "batch: 2 converted: 999985600/2 none 1067130000/0\n")
    endif()
    if(NOT text STREQUAL expected)
        message(FATAL_ERROR "the consumer built ${how} printed '${text}'")
    endif()
endfunction()

if(BUILD_DIR)
    file(REMOVE_RECURSE ${PREFIX})
    run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX})
endif()
file(GLOB_RECURSE shared_library ${PREFIX}/lib/libtickdate.so.2)
list(LENGTH shared_library found)
if(NOT found EQUAL 1)
    message(FATAL_ERROR "expected one libtickdate.so.2 under ${PREFIX}/lib, found: ${shared_library}")
endif()
get_filename_component(library_dir "${shared_library}" DIRECTORY)
foreach(file libtickdate.so libtickdate_timemodel.a pkgconfig/tickdate.pc pkgconfig/tickdate-c.pc)
    if(NOT EXISTS ${library_dir}/${file})
        message(FATAL_ERROR "not installed beside libtickdate.so.2: ${file}")
    endif()
endforeach()
set(ENV{LD_LIBRARY_PATH} ${library_dir})
foreach(file bin/tickdate bin/tickdate-rule bin/tickdate-lines include/tickdate/timemodel.h
        include/tickdate/timemodel_c.h include/tickdate/version.h share/man/man1/tickdate.1.gz
        share/man/man1/tickdate-rule.1.gz share/man/man1/tickdate-lines.1.gz
        share/doc/tickdate/copyright
        share/doc/libtickdate-dev/copyright)
    if(NOT EXISTS ${PREFIX}/${file})
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
# None of the inner operations' headers is installed.
set(internal_dir ${CONSUMER_DIR}/../../timemodel/internal/tickdate)
file(GLOB internal_headers RELATIVE ${internal_dir} ${internal_dir}/*.h)
if(NOT internal_headers)
    message(FATAL_ERROR "no inner headers found in ${internal_dir}")
endif()
foreach(header ${internal_headers})
    if(EXISTS ${PREFIX}/include/tickdate/${header})
        message(FATAL_ERROR "an inner operations' header is installed: ${header}")
    endif()
endforeach()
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
unset(ENV{PKG_CONFIG_SYSROOT_DIR})
if(SYSROOT)
    string(LENGTH "${SYSROOT}" sysroot_length)
    string(SUBSTRING "${PREFIX}" ${sysroot_length} -1 installed_prefix)
else()
    set(installed_prefix ${PREFIX})
endif()

# pkg_config_flags(<variable> <arguments>...)
function(pkg_config_flags variable)
    run(pkg-config ${ARGN})
    string(STRIP "${output}" flags)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${variable} ${flags} PARENT_SCOPE)
endfunction()
# Plain paths of the prefix as installed, and no language standard: the
# consumer picks its own, C++20 or newer.
run(pkg-config --variable=includedir tickdate)
if(NOT output STREQUAL "${installed_prefix}/include\n")
    message(FATAL_ERROR "tickdate.pc's includedir is '${output}', not ${installed_prefix}/include")
endif()
run(pkg-config --variable=libdir tickdate-c)
string(STRIP "${output}" pc_library_dir)
if(SYSROOT AND NOT pc_library_dir MATCHES "^/usr/lib/[^/]+-linux-[^/]+$")
    message(FATAL_ERROR "tickdate-c.pc's libdir is '${pc_library_dir}', not the multiarch folder")
endif()
if(SYSROOT)
    set(ENV{PKG_CONFIG_SYSROOT_DIR} ${SYSROOT})
endif()
pkg_config_flags(cxx_flags --cflags --libs tickdate)
if(cxx_flags MATCHES "-std=")
    message(FATAL_ERROR "tickdate.pc sets the language standard: ${cxx_flags}")
endif()
pkg_config_flags(c_flags --cflags --libs tickdate-c)
pkg_config_flags(c_compile_flags --cflags tickdate-c)
pkg_config_flags(c_static_flags --static --cflags --libs tickdate-c)

# 2.0 changed the interface: a project written for 1.x is refused, and told
# which version was found.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${CONSUMER_DIR}/consumer -B ${WORK_DIR}/wants-1.0 -G Ninja
    -DCMAKE_PREFIX_PATH=${PREFIX} -DTICKDATE_WANTED=1.0
    RESULT_VARIABLE accepted OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT accepted OR NOT err MATCHES "version: 2\\.1\\.0")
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
    expect_conversions("${output}" "${language} by ${name} with find_package")
    if(language STREQUAL "C")
        run(${build}/cmake/${project}_static)
        expect_conversions("${output}" "C by ${name} with find_package, the static archive")
        run(readelf -d ${build}/cmake/${project})
        if(NOT output MATCHES "\\(NEEDED\\)[^\n]*\\[libtickdate\\.so\\.2\\]")
            message(FATAL_ERROR "the C consumer built by ${name} does not load libtickdate.so.2")
        endif()
    endif()
    run(${compiler} ${ARGN} ${sanitizer_flags} ${CONSUMER_DIR}/${project}/${source} ${pc_flags}
        -o ${build}/pkg-config)
    run(${build}/pkg-config)
    expect_conversions("${output}" "${language} by ${name} with pkg-config")
endfunction()

foreach(compiler IN LISTS CXX_COMPILERS)
    consumer(CXX ${compiler} consumer main.cpp "${cxx_flags}" -std=c++20)
    consumer(CXX ${compiler} consumer main.cpp "${cxx_flags}" -std=c++2b)
endforeach()
# The C header is plain C99.
foreach(compiler IN LISTS C_COMPILERS)
    consumer(C ${compiler} c_consumer main.c "${c_flags}" -std=c99 -Wall -Wextra -pedantic-errors -Werror)
    get_filename_component(name ${compiler} NAME)
    run(${compiler} -std=c99 -Wall -Wextra -pedantic-errors -Werror ${sanitizer_flags}
        ${CONSUMER_DIR}/dlopen_consumer/main.c ${c_compile_flags} -ldl -o ${WORK_DIR}/dlopen-${name})
    run(${WORK_DIR}/dlopen-${name})
    expect_conversions("${output}" "C by ${name}, loading the library with dlopen")
    # The sanitizers' run-time libraries do not link into a static program.
    if(NOT SANITIZER_FLAGS)
        run(${compiler} -static -std=c99 -Wall -Wextra -pedantic-errors -Werror
            ${CONSUMER_DIR}/c_consumer/main.c ${c_static_flags} -o ${WORK_DIR}/static-${name})
        run(${WORK_DIR}/static-${name})
        expect_conversions("${output}" "C by ${name} with pkg-config --static")
        run(readelf -d ${WORK_DIR}/static-${name})
        if(output MATCHES "\\(NEEDED\\)")
            message(FATAL_ERROR "the static C consumer built by ${name} loads a library:\n${output}")
        endif()
    endif()
endforeach()
# A Python interpreter cannot load an instrumented library.
if(NOT SANITIZER_FLAGS)
    run(/usr/bin/python3 ${CONSUMER_DIR}/ctypes_consumer.py)
    message(STATUS "${output}")
endif()
message(STATUS "consumers built by ${CXX_COMPILERS} ${C_COMPILERS} against ${PREFIX}: all run")

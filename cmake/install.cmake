# What gets installed, in three components: "runtime" (the commands and
# their manual pages), "library" (the shared library under its SONAME,
# where the host has one) and "development" (the static library, the
# shared library's link, the headers, the CMake package and the pkg-config
# files). Each component carries its own copyright file and changelog, as
# a Debian package of its own must.
include(CMakePackageConfigHelpers)

# The commands of the runtime component; each has its manual page in
# man/<command>.1.
set(TICKDATE_COMMANDS tickdate tickdate-rule tickdate-lines)

set(TICKDATE_RUNTIME_PACKAGE tickdate)
# The runtime package of a shared library is named after its SONAME.
set(TICKDATE_LIBRARY_PACKAGE libtickdate${PROJECT_VERSION_MAJOR})
set(TICKDATE_DEVELOPMENT_PACKAGE libtickdate-dev)
set(TICKDATE_MAINTAINER "The tickdate developers <developers@tickdate.org>")

# Compressed with -n, so that the archive holds no name and no time stamp.
find_program(GZIP gzip REQUIRED)
function(tickdate_gzip source target)
    add_custom_command(OUTPUT ${target}
        COMMAND ${GZIP} -9nc ${source} > ${target}
        DEPENDS ${source} VERBATIM)
endfunction()

# Each page's footer names the version of the build it comes with.
set(manual_pages)
foreach(command IN LISTS TICKDATE_COMMANDS)
    install(TARGETS ${command} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
    configure_file(${PROJECT_SOURCE_DIR}/man/${command}.1 ${PROJECT_BINARY_DIR}/man/${command}.1 @ONLY)
    tickdate_gzip(${PROJECT_BINARY_DIR}/man/${command}.1 ${PROJECT_BINARY_DIR}/man/${command}.1.gz)
    list(APPEND manual_pages ${PROJECT_BINARY_DIR}/man/${command}.1.gz)
endforeach()
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT runtime)

# A stripped install (cpack's, or cmake --install --strip) also drops the
# compiler's identification notes, as a Debian package build does: the
# command's and the library archive's, whose symbol tables stay.
set(strip_notes --remove-section=.comment --remove-section=.note)
foreach(command IN LISTS TICKDATE_COMMANDS)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" ${strip_notes}
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${command}>\")
    endif()" COMPONENT runtime)
endforeach()
if(TICKDATE_SHARED_LIBRARY)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" ${strip_notes}
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:tickdate_c>\")
    endif()" COMPONENT library)
endif()
set(installed_archive "\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:tickdate_timemodel>")
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug --enable-deterministic-archives ${strip_notes}
        \"${installed_archive}\")
endif()" COMPONENT development)
# Every install of the archive, stripped or not, leaves out the link-time
# optimisation bytecode of the fat objects (see timemodel/CMakeLists.txt):
# it would tie the archive to one compiler version.
install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --enable-deterministic-archives --wildcard
    --remove-section=.gnu.lto_* --remove-section=.gnu.debuglto_* \"${installed_archive}\"
    RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR \"could not take the optimisation bytecode out of ${installed_archive}\")
endif()" COMPONENT development)

# The licence in the machine-readable copyright format: its text after the
# copyright line, each line indented, empty lines as " .".
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE licence_lines)
set(licence_text)
set(in_terms OFF)
foreach(line IN LISTS licence_lines)
    if(in_terms)
        if(line STREQUAL "")
            string(APPEND licence_text " .\n")
        else()
            string(APPEND licence_text " ${line}\n")
        endif()
    elseif(line MATCHES "^All rights reserved")
        set(in_terms ON)
    endif()
endforeach()
string(REGEX REPLACE "^ \\.\n(.*)\n$" "\\1" licence_text "${licence_text}")
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${PROJECT_BINARY_DIR}/doc/copyright @ONLY)
tickdate_gzip(${PROJECT_SOURCE_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/doc/changelog.gz)
add_custom_target(tickdate_compressed_docs ALL
    DEPENDS ${manual_pages} ${PROJECT_BINARY_DIR}/doc/changelog.gz)

set(TICKDATE_COMPONENTS runtime development)
if(TICKDATE_SHARED_LIBRARY)
    list(INSERT TICKDATE_COMPONENTS 1 library)
endif()
foreach(component IN LISTS TICKDATE_COMPONENTS)
    string(TOUPPER ${component} upper)
    install(FILES ${PROJECT_BINARY_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${TICKDATE_${upper}_PACKAGE}
        COMPONENT ${component})
endforeach()

# The Python package, pure Python over the shared library, for Debian's
# /usr/bin/python3: component "python", which only its own package installs
# (a plain install under another prefix would put it where no interpreter
# looks).
if(TICKDATE_SHARED_LIBRARY)
    set(TICKDATE_PYTHON_PACKAGE python3-tickdate)
    set(python_modules __init__.py _batches.py _coerce.py _fields.py _foreign.py _library.py _policies.py
        _readings.py _types.py _values.py _zone.py pandas.py py.typed)
    list(TRANSFORM python_modules PREPEND ${PROJECT_SOURCE_DIR}/python/tickdate/)
    install(FILES ${python_modules}
        DESTINATION lib/python3/dist-packages/tickdate COMPONENT python EXCLUDE_FROM_ALL)
    install(FILES ${PROJECT_BINARY_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${TICKDATE_PYTHON_PACKAGE}
        COMPONENT python EXCLUDE_FROM_ALL)
    list(APPEND TICKDATE_COMPONENTS python)
endif()

# The SQLite module, component "sqlite": in the library folder, where
# SQLite's load_extension() finds it by its name alone (".load
# libsqlite3-tickdate"), with its manual page in section 3.
if(TICKDATE_SQLITE_MODULE)
    set(TICKDATE_SQLITE_PACKAGE libsqlite3-mod-tickdate)
    install(TARGETS tickdate_sqlite LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT sqlite
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    install(CODE "if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" ${strip_notes}
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/$<TARGET_FILE_NAME:tickdate_sqlite>\")
    endif()" COMPONENT sqlite)
    set(page libsqlite3-tickdate.3)
    configure_file(${PROJECT_SOURCE_DIR}/man/${page} ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
    tickdate_gzip(${PROJECT_BINARY_DIR}/man/${page} ${PROJECT_BINARY_DIR}/man/${page}.gz)
    add_custom_target(tickdate_sqlite_manual_page ALL DEPENDS ${PROJECT_BINARY_DIR}/man/${page}.gz)
    install(FILES ${PROJECT_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man3
        COMPONENT sqlite)
    install(FILES ${PROJECT_BINARY_DIR}/doc/copyright ${PROJECT_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${TICKDATE_SQLITE_PACKAGE} COMPONENT sqlite)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/${TICKDATE_SQLITE_PACKAGE}/lintian-overrides
        RENAME ${TICKDATE_SQLITE_PACKAGE}
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides COMPONENT sqlite)
    list(APPEND TICKDATE_COMPONENTS sqlite)
endif()

# A statically linked command carries the C library inside it, so its
# release carries that library's licence as well.
if(TICKDATE_STATIC)
    install(FILES /usr/share/doc/libc6/copyright RENAME glibc-copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${TICKDATE_RUNTIME_PACKAGE} COMPONENT runtime)
    install(FILES /usr/share/common-licenses/LGPL-2.1 RENAME glibc-LGPL-2.1
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${TICKDATE_RUNTIME_PACKAGE} COMPONENT runtime)
endif()

set(TICKDATE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tickdate)
install(EXPORT tickdateTargets NAMESPACE tickdate:: DESTINATION ${TICKDATE_CMAKE_DIR}
    COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/tickdateConfig.cmake.in
    ${PROJECT_BINARY_DIR}/tickdateConfig.cmake INSTALL_DESTINATION ${TICKDATE_CMAKE_DIR})
# 2.0 changed the library's interface: a project that asks for 1.x is told
# that 2.0.0 does not fit.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tickdateConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/tickdateConfig.cmake ${PROJECT_BINARY_DIR}/tickdateConfigVersion.cmake
    DESTINATION ${TICKDATE_CMAKE_DIR} COMPONENT development)

# The pkg-config files name the prefix the tree is installed under, as
# plain paths (/usr/include and the multiarch folder in the packages), so
# they are written at install time: `cmake --install --prefix` then gives
# its own prefix. A tree unpacked elsewhere is read with
# PKG_CONFIG_SYSROOT_DIR, as any unpacked root is.
# tickdate.pc gives the static archive with the C++ API; tickdate-c.pc,
# for C programs, the shared library with the C interface alone, where the
# host has one, and its static archive under `pkg-config --static`.
foreach(kind LIBDIR INCLUDEDIR)
    if(IS_ABSOLUTE "${CMAKE_INSTALL_${kind}}")
        set(TICKDATE_PC_${kind} "${CMAKE_INSTALL_${kind}}")
    else()
        set(TICKDATE_PC_${kind} "\${prefix}/${CMAKE_INSTALL_${kind}}")
    endif()
endforeach()
set(pc_names tickdate)
if(TICKDATE_SHARED_LIBRARY)
    list(APPEND pc_names tickdate-c)
endif()
foreach(pc_name IN LISTS pc_names)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc_name}.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${pc_name}.pc.body @ONLY)
    install(CODE "file(READ \"${PROJECT_BINARY_DIR}/pkgconfig/${pc_name}.pc.body\" body)
        set(pc_file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/pkgconfig/${pc_name}.pc\")
        message(STATUS \"Installing: \${pc_file}\")
        file(WRITE \"\${pc_file}\" \"prefix=\${CMAKE_INSTALL_PREFIX}\\n\${body}\")
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${pc_file}\")" COMPONENT development)
endforeach()
# The static counterpart of libtickdate.so, for `pkg-config --static`
# and `cc -static`: the archive that holds the C interface too.
if(TICKDATE_SHARED_LIBRARY)
    install(CODE "file(CREATE_LINK $<TARGET_FILE_NAME:tickdate_timemodel>
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/libtickdate.a\" SYMBOLIC)
        list(APPEND CMAKE_INSTALL_MANIFEST_FILES
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LIBDIR}/libtickdate.a\")" COMPONENT development)
endif()

include(${CMAKE_CURRENT_LIST_DIR}/packaging.cmake)

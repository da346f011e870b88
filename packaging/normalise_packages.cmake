# Run by cpack after it has made its packages. Two things in CPack's own
# output depend on the file system the build ran on, not only on the
# commit: an archive lists each directory in the order the file system
# returns its entries, and a Debian package's Installed-Size counts the
# directories' own sizes on disk. This script rewrites each package from its
# own contents with neither: entries sorted by name, owned by root, the
# usual permissions, every time stamp clamped to SOURCE_DATE_EPOCH, and the
# Installed-Size counted the way dpkg-gencontrol counts it.
#
# The packages named in CPACK_TICKDATE_MULTI_ARCH_SAME (CPack has no field
# for it) are marked "Multi-Arch: same", so that the library and its
# development files of several architectures install side by side.
#
# A package that ships an ldconfig triggers file (the shared library's)
# keeps it with its shlibs and symbols files, and loses the postinst and
# postrm that CPack adds to any package with a shared library, which do
# nothing but call ldconfig: the trigger does that.
cmake_policy(VERSION 3.25)

# A failure removes every package of the run before it stops it, so that no
# package is left behind that was not rewritten.
function(fail message)
    file(REMOVE ${CPACK_PACKAGE_FILES})
    message(FATAL_ERROR "${message}; the packages were removed")
endfunction()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed ERROR_VARIABLE err)
    if(failed)
        fail("${ARGN}: ${err}")
    endif()
endfunction()

set(epoch $ENV{SOURCE_DATE_EPOCH})
if(NOT epoch MATCHES "^[0-9]+$")
    fail("SOURCE_DATE_EPOCH is not a number of seconds: '${epoch}'")
endif()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
    get_filename_component(name ${package} NAME)
    set(scratch ${CPACK_TOPLEVEL_DIRECTORY}/normalise/${name})
    file(REMOVE_RECURSE ${scratch})
    file(MAKE_DIRECTORY ${scratch})

    if(name MATCHES "\\.deb$")
        run(dpkg-deb --raw-extract ${package} ${scratch}/tree)
        # One KiB for each directory and link, and each file's size in KiB,
        # rounded up.
        file(GLOB_RECURSE entries LIST_DIRECTORIES true ${scratch}/tree/*)
        set(kib 0)
        foreach(entry IN LISTS entries)
            if(entry MATCHES "/tree/DEBIAN(/|$)")
                continue()
            endif()
            if(IS_SYMLINK ${entry} OR IS_DIRECTORY ${entry})
                math(EXPR kib "${kib} + 1")
            else()
                file(SIZE ${entry} bytes)
                math(EXPR kib "${kib} + (${bytes} + 1023) / 1024")
            endif()
        endforeach()
        if(EXISTS ${scratch}/tree/DEBIAN/triggers)
            file(READ ${scratch}/tree/DEBIAN/triggers triggers)
            if(triggers MATCHES "(^|\n)activate-noawait ldconfig\n")
                foreach(script postinst postrm)
                    set(path ${scratch}/tree/DEBIAN/${script})
                    if(EXISTS ${path})
                        file(READ ${path} text)
                        if(NOT text MATCHES "^#!/bin/sh\n\nset -e\n\nif \\[ \"\\$1\" = \"[a-z]+\" \\]; then\n\tldconfig\nfi\n$")
                            message(FATAL_ERROR "${name}: the ${script} does more than call ldconfig:\n${text}")
                        endif()
                        file(REMOVE ${path})
                    endif()
                endforeach()
            endif()
        endif()
        file(READ ${scratch}/tree/DEBIAN/control control)
        string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
        if(NOT control MATCHES "(^|\n)Package: ([^\n]+)\n")
            fail("${name}: the control file names no package")
        endif()
        if(CMAKE_MATCH_2 IN_LIST CPACK_TICKDATE_MULTI_ARCH_SAME)
            string(REGEX REPLACE "(^|\n)(Architecture: [^\n]+\n)" "\\1\\2Multi-Arch: same\n" control "${control}")
        endif()
        file(WRITE ${scratch}/tree/DEBIAN/control "${control}")
        run(dpkg-deb --root-owner-group -Zgzip -z9 --build ${scratch}/tree ${package})
    elseif(name MATCHES "\\.tar\\.gz$")
        file(MAKE_DIRECTORY ${scratch}/tree)
        run(tar -xzf ${package} -C ${scratch}/tree)
        file(GLOB top RELATIVE ${scratch}/tree ${scratch}/tree/*)
        execute_process(
            COMMAND tar --sort=name --format=gnu --owner=0 --group=0 --numeric-owner
                    --mode=u+rwX,go=rX --mtime=@${epoch} --clamp-mtime -C ${scratch}/tree -cf - ${top}
            COMMAND gzip -9n
            OUTPUT_FILE ${package}.normalised RESULT_VARIABLE failed)
        if(failed)
            fail("repacking ${name} failed")
        endif()
        file(RENAME ${package}.normalised ${package})
    endif()
    file(REMOVE_RECURSE ${scratch})
endforeach()

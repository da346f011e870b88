# CPack: from a dynamically linked build, the Debian packages tickdate
# (component runtime), libtickdate2 (component library), libtickdate-dev
# (component development), python3-tickdate (component python) and
# libsqlite3-mod-tickdate (component sqlite); from a
# statically linked build (TICKDATE_STATIC), the portable tarball of the
# command alone. Both come out byte for byte the same from the same commit
# (see packaging/cpack_project_config.cmake and
# packaging/normalise_packages.cmake).
set(CPACK_PACKAGE_NAME tickdate)
set(CPACK_PACKAGE_VENDOR "the tickdate developers")
set(CPACK_PACKAGE_CONTACT "${TICKDATE_MAINTAINER}")
# Each Debian package's description begins with its own synopsis line; an
# empty common summary keeps CPack from putting another line before it.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGE_HOMEPAGE_URL "${PROJECT_HOMEPAGE_URL}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_INSTALL_DIRECTORY tickdate)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_project_config.cmake)
set(CPACK_TICKDATE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/normalise_packages.cmake)

if(TICKDATE_STATIC)
    set(CPACK_GENERATOR TGZ)
    set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};runtime;/")
    set(CPACK_PACKAGE_FILE_NAME tickdate-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_COMPONENTS_ALL ${TICKDATE_COMPONENTS})
endif()

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${TICKDATE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${TICKDATE_RUNTIME_PACKAGE})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "convert Unix time values to local dates and back
tickdate converts each argument between a Unix time value (seconds since
1970-01-01 UTC) and a local calendar date and time, exact to the second.
Local time follows one zone rule per run, described in full by the TZ
variable in the command's own syntax, so the same arguments give the same
output on every host; the host's zone database is never read.
tickdate-lines converts the values and dates of files and pipes line by
line, as tickdate converts its arguments.")

# The shared library's package ships its own shlibs, symbols and ldconfig
# triggers files, as a Debian library package does; CPack's generated
# shlibs would come with maintainer scripts that call ldconfig instead.
set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME ${TICKDATE_LIBRARY_PACKAGE})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_SHLIBDEPS ON)
set(library_control_dir ${PROJECT_SOURCE_DIR}/packaging/${TICKDATE_LIBRARY_PACKAGE})
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_EXTRA
    ${library_control_dir}/shlibs ${library_control_dir}/symbols ${library_control_dir}/triggers)
set(CPACK_DEBIAN_LIBRARY_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_TICKDATE_MULTI_ARCH_SAME ${TICKDATE_LIBRARY_PACKAGE} ${TICKDATE_DEVELOPMENT_PACKAGE})
set(CPACK_DEBIAN_LIBRARY_DESCRIPTION "time model of tickdate: shared library for C and other languages
The C interface of the library behind the tickdate command: one
self-described zone rule, its yearly daylight-saving window, and exact
conversions between Unix time values and local calendar fields, one at a
time or a whole array per call, without the host's time-zone database.
Programs in C and other languages' foreign-function interfaces load it as
libtickdate.so.2; it needs nothing but the C library.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${TICKDATE_DEVELOPMENT_PACKAGE})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# Up to 1.0.0 one tickdate package held the library and headers too.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_BREAKS "tickdate (<< 2.0.0)")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_REPLACES "tickdate (<< 2.0.0)")
if(TICKDATE_SHARED_LIBRARY)
    set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "${TICKDATE_LIBRARY_PACKAGE} (= ${PROJECT_VERSION})")
endif()
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "time model of tickdate: development files
The C++20 library behind the tickdate command: one self-described zone
rule, its yearly daylight-saving window, and exact conversions between Unix
time values and local calendar fields, without the host's time-zone
database. This package holds the static library with the C++ and the C
interface, the link to the shared library, the headers, the CMake package
(tickdate::timemodel, the static library; tickdate::c, the shared one) and
the pkg-config files (tickdate and tickdate-c).")

set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME ${TICKDATE_PYTHON_PACKAGE})
set(CPACK_DEBIAN_PYTHON_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
# The batch calls came with 2.1.0; the package is built with its library.
set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
    "python3:any, python3-numpy, ${TICKDATE_LIBRARY_PACKAGE} (>= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-pandas")
# The modules are byte-compiled on install and the compiled files removed
# on removal, by py3compile and py3clean of python3 (python3-minimal), so
# that they belong to no package and a purge leaves none behind.
set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/${TICKDATE_PYTHON_PACKAGE}/postinst
    ${PROJECT_SOURCE_DIR}/packaging/${TICKDATE_PYTHON_PACKAGE}/prerm)
set(CPACK_DEBIAN_PYTHON_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_PYTHON_DESCRIPTION "time model of tickdate for Python, numpy and pandas
Conversions between Unix time values and local calendar fields under one
self-described tickdate zone rule, for single values, numpy arrays of any
shape and pandas columns: calendar fields, naive local datetime64 readings,
and readings back to time values with the repeated hour's hint. Pure Python
over the batch calls of libtickdate.so.2, which it loads with ctypes; a
zone pickles as its rule, so a distributed engine can ship it.")

set(CPACK_DEBIAN_SQLITE_PACKAGE_NAME ${TICKDATE_SQLITE_PACKAGE})
set(CPACK_DEBIAN_SQLITE_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_SQLITE_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_SQLITE_PACKAGE_ENHANCES "sqlite3, libsqlite3-0")
list(APPEND CPACK_TICKDATE_MULTI_ARCH_SAME ${TICKDATE_SQLITE_PACKAGE})
# In the library folder the module has a SONAME, and ldconfig runs on its
# trigger, as for a library.
set(CPACK_DEBIAN_SQLITE_PACKAGE_CONTROL_EXTRA
    ${PROJECT_SOURCE_DIR}/packaging/${TICKDATE_SQLITE_PACKAGE}/triggers)
set(CPACK_DEBIAN_SQLITE_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_SQLITE_DESCRIPTION "SQLite module of tickdate: local dates under one zone rule
SQL functions that convert between Unix time values and local calendar
dates and times, exact to the second, under one self-described tickdate
zone rule given in the call or set for the connection, without the host's
time-zone settings: tickdate_local, tickdate_iso (ISO 8601 with the offset
in force), tickdate_fields, tickdate_value (tickdate's dates and ISO 8601,
with a policy for skipped and repeated readings), tickdate_rule_check and
tickdate_set_rule. The sqlite3 shell loads it with .load
libsqlite3-tickdate; it holds the time model and needs no other package
of tickdate.")

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_PACKAGE_FILE_NAME tickdate-${PROJECT_VERSION})
# Build trees, wherever they are, and version-control state stay out of
# the source archive.
set(CPACK_SOURCE_IGNORE_FILES
    "^${PROJECT_SOURCE_DIR}/build/"
    "^${PROJECT_BINARY_DIR}/"
    "/CMakeCache\\\\.txt$"
    "/\\\\.git/"
    "/\\\\.git$"
    "/\\\\.cache/")
include(CPack)

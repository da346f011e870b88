# CPack: from a dynamically linked build, the Debian packages tickdate
# (component runtime) and libtickdate-dev (component development); from a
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
    set(CPACK_COMPONENTS_ALL runtime development)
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

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME ${TICKDATE_DEVELOPMENT_PACKAGE})
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# Up to 1.0.0 one tickdate package held the library and headers too.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_BREAKS "tickdate (<< 2.0.0)")
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_REPLACES "tickdate (<< 2.0.0)")
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION "time model of tickdate: static library and headers
The C++20 library behind the tickdate command: one self-described zone
rule, its yearly daylight-saving window, and exact conversions between Unix
time values and local calendar fields, without the host's time-zone
database. This package holds the static library, its headers, the CMake
package tickdate::timemodel and the pkg-config file.")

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

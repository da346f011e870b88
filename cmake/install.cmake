# The CMake package (tickdate::timemodel), the pkg-config file, the manual
# page, and CPack's Debian package and tarball.
include(CMakePackageConfigHelpers)

set(TICKDATE_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/tickdate)
install(EXPORT tickdateTargets NAMESPACE tickdate:: DESTINATION ${TICKDATE_CMAKE_DIR}
    COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/tickdateConfig.cmake.in
    ${PROJECT_BINARY_DIR}/tickdateConfig.cmake INSTALL_DESTINATION ${TICKDATE_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tickdateConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/tickdateConfig.cmake ${PROJECT_BINARY_DIR}/tickdateConfigVersion.cmake
    DESTINATION ${TICKDATE_CMAKE_DIR} COMPONENT development)

# The pkg-config file finds the prefix relative to itself, so that the tree
# works wherever it is installed or unpacked.
file(RELATIVE_PATH TICKDATE_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
# tickdate-c.pc is for C programs: no C++ flags, and the library needs no
# C++ runtime.
foreach(pc_name tickdate tickdate-c)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${pc_name}.pc.in ${PROJECT_BINARY_DIR}/${pc_name}.pc @ONLY)
    install(FILES ${PROJECT_BINARY_DIR}/${pc_name}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
        COMPONENT development)
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/man/tickdate.1 ${PROJECT_SOURCE_DIR}/man/tickdate-rule.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT runtime)

set(CPACK_PACKAGE_NAME tickdate)
set(CPACK_PACKAGE_VENDOR "the tickdate developers")
set(CPACK_PACKAGE_CONTACT "the tickdate developers <tickdate@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tickdate)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_PACKAGE_FILE_NAME tickdate-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Converts between Unix time values and local dates
 tickdate converts each argument between a Unix time value and a local
 calendar date and time under one zone rule described by TZ, identically on
 every host. The package also holds the time-model library, its headers, and
 its CMake and pkg-config files.")
include(CPack)

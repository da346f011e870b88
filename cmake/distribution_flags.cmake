# The flags a Debian package build applies (dpkg-buildflags with
# hardening=+all), on top of the build type's own optimisation, and object
# files that do not depend on where the tree was checked out or built.
include(CheckPIESupported)

check_pie_supported(LANGUAGES CXX)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Fortify needs optimisation; every build type but Debug has it.
add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security
    "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=" "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=")
add_link_options(LINKER:-z,relro LINKER:-z,now)


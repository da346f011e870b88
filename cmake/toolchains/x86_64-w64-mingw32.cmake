# x86-64 Windows, from Debian's g++-mingw-w64-x86-64, run with wine.
#
# The POSIX-thread compilers, since the default ones have no std::thread. The
# executables are linked statically, so they need none of the compiler's
# DLLs at run time.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# CTest starts each test executable through wine, in a prefix of the build
# tree's own.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH _tickdate_cmake_dir)
cmake_path(GET _tickdate_cmake_dir PARENT_PATH _tickdate_source_dir)
set(CMAKE_CROSSCOMPILING_EMULATOR
    env WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix ${_tickdate_source_dir}/tools/wine-run)

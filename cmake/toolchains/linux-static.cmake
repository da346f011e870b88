# Shared by the Linux cross toolchains: a statically linked executable runs
# under qemu-user with no target C library installed, and nothing of the
# build host's own libraries or packages is picked up for the target.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_C_COMPILER ${TICKDATE_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${TICKDATE_TARGET_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${TICKDATE_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# No binfmt_misc registration is assumed: CTest starts each test executable
# through qemu explicitly.
set(CMAKE_CROSSCOMPILING_EMULATOR ${TICKDATE_TARGET_EMULATOR})

# aarch64 Linux, from Debian's g++-aarch64-linux-gnu, run with qemu-aarch64.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(TICKDATE_TARGET_TRIPLE aarch64-linux-gnu)
set(TICKDATE_TARGET_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/linux-static.cmake)

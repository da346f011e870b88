# i686 Linux, from Debian's g++-i686-linux-gnu, run with qemu-i386.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(TICKDATE_TARGET_TRIPLE i686-linux-gnu)
set(TICKDATE_TARGET_EMULATOR qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/linux-static.cmake)

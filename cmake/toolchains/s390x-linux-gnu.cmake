# s390x Linux, from Debian's g++-s390x-linux-gnu, run with qemu-s390x.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(TICKDATE_TARGET_TRIPLE s390x-linux-gnu)
set(TICKDATE_TARGET_EMULATOR qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/linux-static.cmake)

# The port for aarch64 handhelds (PortMaster's DEVICE_ARCH aarch64): the preset handheld-aarch64's toolchain.
set(WATCHPOST_PLATFORM handheld-aarch64)
# Debian's name for the architecture: the root's folder in the cache and the compilers' recipe.
set(WATCHPOST_HANDHELD_ARCH arm64)
# Its programs run in tests under qemu-user, with the root as their only libraries.
set(WATCHPOST_HANDHELD_EMULATOR qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/../handheld.cmake)

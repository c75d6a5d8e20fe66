# The port for armhf handhelds (PortMaster's DEVICE_ARCH armhf): the preset handheld-armhf's toolchain.
set(WATCHPOST_PLATFORM handheld-armhf)
# Debian's name for the architecture: the root's folder in the cache and the compilers' recipe.
set(WATCHPOST_HANDHELD_ARCH armhf)
# Its programs run in tests under qemu-user, with the root as their only libraries.
set(WATCHPOST_HANDHELD_EMULATOR qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/../handheld.cmake)

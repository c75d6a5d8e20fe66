# The port for x86_64 handhelds (PortMaster's DEVICE_ARCH x86_64): the preset handheld-x86_64's toolchain.
set(WATCHPOST_PLATFORM handheld-x86_64)
# Debian's name for the architecture: the root's folder in the cache and the compilers' recipe.
set(WATCHPOST_HANDHELD_ARCH amd64)
include(${CMAKE_CURRENT_LIST_DIR}/../handheld.cmake)

# The arm64 platform's toolchain file: AArch64, hardware floating point.
set(WATCHPOST_PLATFORM arm64)
set(WATCHPOST_CROSS_TRIPLET aarch64-linux-gnu)
set(WATCHPOST_CROSS_PROCESSOR aarch64)
set(WATCHPOST_CROSS_QEMU qemu-aarch64)
set(WATCHPOST_PACKAGE_ARCH arm64)
include(${CMAKE_CURRENT_LIST_DIR}/../cross.cmake)

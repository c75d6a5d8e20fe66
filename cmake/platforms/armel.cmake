# The armel platform's toolchain file: 32-bit ARM, soft-float EABI (every float operation in
# software, as on the handheld), the project's own code for the handheld's ARMv4T.
# Debian's armel libraries are built for ARMv5TE soft-float, which links fine.
set(WATCHPOST_PLATFORM armel)
set(WATCHPOST_CROSS_TRIPLET arm-linux-gnueabi)
set(WATCHPOST_CROSS_PROCESSOR arm)
set(WATCHPOST_CROSS_QEMU qemu-arm)
set(CMAKE_CXX_FLAGS_INIT "-march=armv4t -mfloat-abi=soft")
set(WATCHPOST_PACKAGE_ARCH armel)
include(${CMAKE_CURRENT_LIST_DIR}/../cross.cmake)

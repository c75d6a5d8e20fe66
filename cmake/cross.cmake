# Shared part of the ARM toolchain files: Debian's cross compiler, a sysroot of
# Debian's own packages for the target, and qemu-user to run what it builds.
#
# Set before including: WATCHPOST_CROSS_TRIPLET, WATCHPOST_CROSS_PROCESSOR, WATCHPOST_CROSS_QEMU.
# Configure with -DWATCHPOST_SYSROOT=DIR (scripts/cross-test.sh makes one).

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${WATCHPOST_CROSS_PROCESSOR})
set(CMAKE_CXX_COMPILER ${WATCHPOST_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${WATCHPOST_CROSS_TRIPLET})

# try_compile projects read this file again and need the same sysroot.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WATCHPOST_SYSROOT)
if(NOT WATCHPOST_SYSROOT)
  message(FATAL_ERROR "Set WATCHPOST_SYSROOT to the unpacked ${WATCHPOST_CROSS_TRIPLET} packages (scripts/cross-test.sh makes it)")
endif()

# Libraries, headers and CMake packages come from the sysroot only; programs
# (the emulator among them) from the host. The C library and libstdc++ to
# link against are the cross compiler's own.
set(CMAKE_FIND_ROOT_PATH ${WATCHPOST_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The linker must find the libraries SDL pulls in (SDL2 and its closure) in
# the sysroot too; Debian keeps the SDL 1.2 library in a folder of its own.
set(_libdirs
  ${WATCHPOST_SYSROOT}/lib/${WATCHPOST_CROSS_TRIPLET}
  ${WATCHPOST_SYSROOT}/usr/lib/${WATCHPOST_CROSS_TRIPLET}
  ${WATCHPOST_SYSROOT}/usr/lib/${WATCHPOST_CROSS_TRIPLET}/sdl12-compat)
set(_rpath_link "")
foreach(dir ${_libdirs})
  string(APPEND _rpath_link " -Wl,-rpath-link,${dir}")
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_rpath_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_rpath_link}")

# Every program the build runs (the data generator, the map check, the tests)
# runs under qemu-user with the sysroot as its root for libraries.
find_program(WATCHPOST_QEMU ${WATCHPOST_CROSS_QEMU} REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${WATCHPOST_QEMU} -L ${WATCHPOST_SYSROOT})

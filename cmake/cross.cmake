# Shared part of the ARM platform files (cmake/platforms/armel.cmake, arm64.cmake): Debian's
# cross compiler, a sysroot of Debian's own packages for the target, and qemu-user to run what
# it builds.
#
# Set before including: WATCHPOST_PLATFORM, WATCHPOST_CROSS_TRIPLET, WATCHPOST_CROSS_PROCESSOR,
# WATCHPOST_CROSS_QEMU, WATCHPOST_PACKAGE_ARCH. The sysroot is the per-machine one that
# `bash scripts/provision.sh PLATFORM` makes (scripts/cross-sysroot.sh), found here by itself.

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${WATCHPOST_CROSS_PROCESSOR})
set(CMAKE_LIBRARY_ARCHITECTURE ${WATCHPOST_CROSS_TRIPLET})

# What provisioning makes, checked here so that a machine without it stops at configure with
# the one command that makes it, not at a compiler or linker error much later. (A message
# starting with a space is printed as it is, on one line, where CMake would wrap it.)
set(_provision "run: bash scripts/provision.sh ${WATCHPOST_PLATFORM}")
include(${CMAKE_CURRENT_LIST_DIR}/MachineCache.cmake)
set(WATCHPOST_SYSROOT ${WATCHPOST_MACHINE_CACHE}/sysroot/${WATCHPOST_PACKAGE_ARCH})
# scripts/cross-sysroot.sh writes the list of packages last: without it the sysroot is unfinished.
if(NOT EXISTS ${WATCHPOST_SYSROOT}/.packages)
  message(FATAL_ERROR " No ${WATCHPOST_PLATFORM} sysroot in ${WATCHPOST_SYSROOT}: ${_provision}")
endif()
find_program(WATCHPOST_CROSS_CXX ${WATCHPOST_CROSS_TRIPLET}-g++)
if(NOT WATCHPOST_CROSS_CXX)
  message(FATAL_ERROR " No ${WATCHPOST_CROSS_TRIPLET}-g++: ${_provision}")
endif()
set(CMAKE_CXX_COMPILER ${WATCHPOST_CROSS_CXX})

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
# runs under qemu-user with the sysroot as its root for libraries
# (cmake/builds/cross.cmake adds what lets those programs start others).
find_program(WATCHPOST_QEMU ${WATCHPOST_CROSS_QEMU})
if(NOT WATCHPOST_QEMU)
  message(FATAL_ERROR " No ${WATCHPOST_CROSS_QEMU}: ${_provision}")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${WATCHPOST_QEMU} -L ${WATCHPOST_SYSROOT})

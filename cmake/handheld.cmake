# The handhelds' shared toolchain (included by cmake/platforms/handheld-*.cmake): Debian 12's
# compiler against a root of Debian 11's C library and SDL2, so the programs load on old firmwares.
#
# The platform file sets WATCHPOST_HANDHELD_ARCH (arm64, armhf or amd64: Debian's names, the
# root's folder) and, for a CPU other than this machine's, WATCHPOST_HANDHELD_EMULATOR (qemu-user).
# The root is the per-machine cache's ${XDG_CACHE_HOME:-~/.cache}/watchpost/handheld-root/ARCH,
# made by scripts/provision.sh (scripts/handheld-root.sh).

set(WATCHPOST_HANDHELD ON)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WATCHPOST_HANDHELD_ARCH WATCHPOST_HANDHELD_EMULATOR
  WATCHPOST_PLATFORM)
include(${CMAKE_CURRENT_LIST_DIR}/MachineCache.cmake)
set(WATCHPOST_HANDHELD_ROOT ${WATCHPOST_MACHINE_CACHE}/handheld-root/${WATCHPOST_HANDHELD_ARCH})
# A root is whole once its STAMP is written (scripts/handheld-root.sh writes it last).
if(NOT EXISTS ${WATCHPOST_HANDHELD_ROOT}/STAMP OR NOT EXISTS ${WATCHPOST_HANDHELD_ROOT}/usr/include/SDL2/SDL.h)
  message(FATAL_ERROR "No Debian 11 root in ${WATCHPOST_HANDHELD_ROOT}: run: bash scripts/provision.sh ${WATCHPOST_PLATFORM}")
endif()
if(WATCHPOST_HANDHELD_ARCH STREQUAL "arm64")
  set(triplet aarch64-linux-gnu)
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(loader lib/ld-linux-aarch64.so.1)
elseif(WATCHPOST_HANDHELD_ARCH STREQUAL "armhf")
  set(triplet arm-linux-gnueabihf)
  set(CMAKE_SYSTEM_PROCESSOR armv7l)
  set(loader lib/ld-linux-armhf.so.3)
elseif(WATCHPOST_HANDHELD_ARCH STREQUAL "amd64")
  set(triplet x86_64-linux-gnu)
  set(CMAKE_SYSTEM_PROCESSOR x86_64)
  set(loader lib64/ld-linux-x86-64.so.2)
else()
  message(FATAL_ERROR "WATCHPOST_HANDHELD_ARCH is arm64, armhf or amd64 (cmake/platforms/handheld-*.cmake)")
endif()
find_program(WATCHPOST_HANDHELD_CXX ${triplet}-g++)
if(NOT WATCHPOST_HANDHELD_CXX)
  message(FATAL_ERROR "No ${triplet}-g++: run: bash scripts/provision.sh ${WATCHPOST_PLATFORM}")
endif()
# The tests run the programs on the root's libraries alone, as on a firmware of that age:
# under qemu-user with the root as its prefix, or, on this machine's own CPU, by the root's
# own loader with the root's library folders (this machine's C library never comes in).
if(WATCHPOST_HANDHELD_EMULATOR)
  find_program(WATCHPOST_HANDHELD_QEMU ${WATCHPOST_HANDHELD_EMULATOR})
  if(NOT WATCHPOST_HANDHELD_QEMU)
    message(FATAL_ERROR "No ${WATCHPOST_HANDHELD_EMULATOR}: run: bash scripts/provision.sh ${WATCHPOST_PLATFORM}")
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WATCHPOST_HANDHELD_QEMU} -L ${WATCHPOST_HANDHELD_ROOT})
else()
  # libpulse finds its private library by an absolute RUNPATH, which here would be this machine's.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WATCHPOST_HANDHELD_ROOT}/${loader} --library-path
    ${WATCHPOST_HANDHELD_ROOT}/lib/${triplet}:${WATCHPOST_HANDHELD_ROOT}/usr/lib/${triplet}:${WATCHPOST_HANDHELD_ROOT}/usr/lib/${triplet}/pulseaudio)
endif()
set(WATCHPOST_HANDHELD_TRIPLET ${triplet})

# Always a cross build, the x86-64 one too: nothing of the build machine's
# own libraries or headers may slip in.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER ${WATCHPOST_HANDHELD_CXX})
set(CMAKE_LIBRARY_ARCHITECTURE ${triplet})
set(CMAKE_SYSROOT ${WATCHPOST_HANDHELD_ROOT})
set(CMAKE_FIND_ROOT_PATH ${WATCHPOST_HANDHELD_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The include order, spelled out: the compiler's own C++ and builtin headers
# (the first of its list, up to its own include folder), then the old root's
# C library. The compiler's list would otherwise put Debian 12's C headers
# (glibc 2.36's, which declare functions 2.31 lacks) in front.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -xc++ -E -v /dev/null
  OUTPUT_QUIET ERROR_VARIABLE compiler_talk)
string(REGEX MATCH "#include <...> search starts here:\n(.*)End of search list" _ "${compiler_talk}")
string(REPLACE "\n" ";" compiler_dirs "${CMAKE_MATCH_1}")
set(include_flags "-nostdinc")
foreach(dir ${compiler_dirs})
  string(STRIP "${dir}" dir)
  if(dir STREQUAL "")
    continue()
  endif()
  get_filename_component(dir "${dir}" REALPATH)
  string(APPEND include_flags " -isystem ${dir}")
  if(dir MATCHES "/gcc(-cross)?/${triplet}/[0-9]+/include$")
    break()
  endif()
endforeach()
string(APPEND include_flags " -isystem ${WATCHPOST_HANDHELD_ROOT}/usr/include/${triplet}"
  " -isystem ${WATCHPOST_HANDHELD_ROOT}/usr/include")
set(CMAKE_CXX_FLAGS_INIT "${include_flags}")

# Start files and libraries from the old root first (-B, -L): the cross
# compiler's own folders hold Debian 12's C library too. libstdc++ is linked
# in: the firmwares' are older than the compiler's. libgcc_s stays shared
# (every firmware has one): its static twin finds unwinding tables through
# _dl_find_object, glibc 2.35's.
set(libdirs ${WATCHPOST_HANDHELD_ROOT}/usr/lib/${triplet} ${WATCHPOST_HANDHELD_ROOT}/lib/${triplet})
set(link_flags "-B${WATCHPOST_HANDHELD_ROOT}/usr/lib/${triplet}/ -static-libstdc++")
foreach(dir ${libdirs})
  string(APPEND link_flags " -L${dir} -Wl,-rpath-link,${dir}")
endforeach()
set(CMAKE_EXE_LINKER_FLAGS_INIT "${link_flags}")

# The Windows x64 platform (preset `windows`): Debian's mingw-w64 (g++-mingw-w64-x86-64, its posix
# thread variant) makes static programs that need no DLL but the system's; they run under wine.
#
# SDL2 for mingw-w64 comes from the per-machine cache, made by `bash scripts/provision.sh windows`:
# ${XDG_CACHE_HOME:-~/.cache}/watchpost/sdl2-mingw/VERSION/, whole when its STAMP is there (the
# stamp is written last, so a build cut short has none).

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(WATCHPOST_PLATFORM windows)
set(WATCHPOST_PACKAGE_ARCH windows-x64)

if(NOT WATCHPOST_SDL2)
  include(${CMAKE_CURRENT_LIST_DIR}/../MachineCache.cmake)
  watchpost_cached_sdl2(WATCHPOST_SDL2 sdl2-mingw windows lib/cmake/SDL2/SDL2Config.cmake)
endif()
# try_compile's projects read this file again: they get the same folder without searching.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WATCHPOST_SDL2)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${WATCHPOST_SDL2})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread linked in: a player unpacks the zip and runs it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# Debian's 64-bit loader itself: /usr/bin/wine is a script that looks for a 32-bit wine first.
find_program(WATCHPOST_WINE NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
if(NOT WATCHPOST_WINE)
  find_program(WATCHPOST_WINE NAMES wine64 wine)
endif()
if(NOT WATCHPOST_WINE)
  message(FATAL_ERROR "wine is not installed: run: bash scripts/provision.sh windows")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${WATCHPOST_WINE})

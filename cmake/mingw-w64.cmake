# Cross build for Windows x64 with Debian's mingw-w64 (g++-mingw-w64-x86-64, its posix
# thread variant): static programs that need no DLL but the system's.
#
# Configure with -DWATCHPOST_SDL2=DIR, SDL2 built for mingw (scripts/windows.sh makes it).
# Programs the build runs (none but the tests') run under wine.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(WATCHPOST_PACKAGE_ARCH windows-x64)

list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES WATCHPOST_SDL2)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${WATCHPOST_SDL2})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread linked in: a player unpacks the zip and runs it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(WATCHPOST_WINE NAMES wine wine64)
if(WATCHPOST_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WATCHPOST_WINE})
endif()

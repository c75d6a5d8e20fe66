# The web platform's toolchain (preset `web`): Debian's Emscripten, SDL2 for the web and the page test's node modules from the per-machine cache, node as the emulator.
#
# Everything provisioned comes from ${XDG_CACHE_HOME:-~/.cache}/watchpost/, made by
# `bash scripts/provision.sh web` (scripts/web-provision.sh); nothing of it lives in the clone.
set(WATCHPOST_PLATFORM web)

# Debian's emscripten runs its JavaScript optimiser with the system's node modules
# (acorn and friends under /usr/share/nodejs), which node finds only through NODE_PATH.
# Set here for configure (the compiler checks link too) and put in front of every compile
# and link, so a build started any way at all (a preset, cmake --build, ninja) has it.
set(WATCHPOST_NODE_PATH /usr/share/nodejs)
set(ENV{NODE_PATH} ${WATCHPOST_NODE_PATH})
set(CMAKE_C_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${WATCHPOST_NODE_PATH})
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${WATCHPOST_NODE_PATH})
set(CMAKE_C_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${WATCHPOST_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${WATCHPOST_NODE_PATH})

set(emscripten_toolchain /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${emscripten_toolchain})
  message(FATAL_ERROR "Emscripten is not installed (${emscripten_toolchain}): run: bash scripts/provision.sh web")
endif()

# The programs run under node: the suites, the runner, and the page test's own scripts.
find_program(WATCHPOST_NODE NAMES node nodejs)
if(NOT WATCHPOST_NODE)
  message(FATAL_ERROR "node is missing: run: bash scripts/provision.sh web")
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR ${WATCHPOST_NODE})
include(${emscripten_toolchain})

# SDL2 built for Emscripten from Debian's source package, from the per-machine cache.
include(${CMAKE_CURRENT_LIST_DIR}/../MachineCache.cmake)
watchpost_cached_sdl2(WATCHPOST_SDL2 sdl2-web web include/SDL2/SDL.h)

# playwright-core for the page test (web/e2e.mjs), as web/package-lock.json pins it, in a
# folder named by the lock file's hash: a new lock is a new folder.
file(SHA256 ${CMAKE_CURRENT_LIST_DIR}/../../web/package-lock.json web_lock_hash)
string(SUBSTRING ${web_lock_hash} 0 16 web_lock_hash)
set(WATCHPOST_WEB_NODE_MODULES ${WATCHPOST_MACHINE_CACHE}/web-node/${web_lock_hash}/node_modules)
if(NOT EXISTS ${WATCHPOST_WEB_NODE_MODULES}/playwright-core/package.json)
  message(FATAL_ERROR "playwright-core is not in ${WATCHPOST_MACHINE_CACHE}/web-node: run: bash scripts/provision.sh web")
endif()
find_program(WATCHPOST_CHROMIUM NAMES chromium)
if(NOT WATCHPOST_CHROMIUM)
  message(FATAL_ERROR "Chromium is missing: run: bash scripts/provision.sh web")
endif()

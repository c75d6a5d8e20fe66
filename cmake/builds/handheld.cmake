# The handhelds' build (cmake/platforms/handheld-*.cmake): the port's game and its journal runner.

# Both on Debian 11's C library, which lacks what Debian 12's libstdc++ calls: an object of each
# program, so the linker has it before it reaches libstdc++.
target_sources(watchpost PRIVATE src/compat/libc/old_glibc.cpp)
target_sources(watchpost-replay PRIVATE src/compat/libc/old_glibc.cpp)

# The data is the native generator's (build-host-data/), the same byte for byte on every CPU;
# the port carries it and the journal tests read it.
include(cmake/HostTools.cmake)
add_dependencies(watchpost host_tools)

# PortMaster's name for the architecture ($DEVICE_ARCH in the launch script): the program's
# name in the port, watchpost.aarch64, watchpost.armhf or watchpost.x86_64.
string(REGEX REPLACE "^handheld-" "" WATCHPOST_DEVICE_ARCH ${WATCHPOST_PLATFORM})

# The port's screenshot, the game's own frame (docs/screenshots/, made by the end-to-end test)
# at 2x with every pixel a 2x2 square: a 640x480 screen's view of it. No dates in the file.
find_program(WATCHPOST_CONVERT convert)
if(NOT WATCHPOST_CONVERT)
  message(FATAL_ERROR "No convert (imagemagick): run: bash scripts/provision.sh ${WATCHPOST_PLATFORM}")
endif()
set(WATCHPOST_PORT_SCREENSHOT ${CMAKE_BINARY_DIR}/port/screenshot.png)
add_custom_command(OUTPUT ${WATCHPOST_PORT_SCREENSHOT}
  COMMAND ${WATCHPOST_CONVERT} ${CMAKE_SOURCE_DIR}/docs/screenshots/play-zoom1.png -filter point -resize 200%
    -strip -define png:exclude-chunks=date,time ${WATCHPOST_PORT_SCREENSHOT}
  DEPENDS ${CMAKE_SOURCE_DIR}/docs/screenshots/play-zoom1.png
  COMMENT "The port's screenshot")
add_custom_target(port_screenshot ALL DEPENDS ${WATCHPOST_PORT_SCREENSHOT})

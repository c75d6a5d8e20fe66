# The host's own data generator and journal runner, for the builds whose programs cannot make
# the data themselves (the web, Windows, the handhelds) or must match it (armel, arm64).
#
# One host build serves them all: build-host-data/ (the `data` preset's folder and settings),
# configured and brought up to date as a step of this build, never a second copy of the
# generator's run. After include(cmake/HostTools.cmake):
#   host_tools              the target to depend on
#   WATCHPOST_HOST_DATA     the folder holding the generated data/
#   WATCHPOST_HOST_RUNNER   the native watchpost-replay, the reference for run hashes and frames
# The platform builds run one after another (scripts/test.sh): two at once would share it.
include(ExternalProject)
set(WATCHPOST_HOST_BUILD ${CMAKE_SOURCE_DIR}/build-host-data CACHE PATH
  "The host build that makes the data and the native runner for this build")
set(WATCHPOST_HOST_DATA ${WATCHPOST_HOST_BUILD})
set(WATCHPOST_HOST_RUNNER ${WATCHPOST_HOST_BUILD}/watchpost-replay)
include(${CMAKE_CURRENT_LIST_DIR}/DataFiles.cmake)
set(host_data_files ${WATCHPOST_GAME_DATA_FILES} ${WATCHPOST_ICON_FILES})
list(TRANSFORM host_data_files PREPEND ${WATCHPOST_HOST_DATA}/data/)
ExternalProject_Add(host_tools
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${WATCHPOST_HOST_BUILD}
  # The `data` preset's settings, so either way of making the folder gives the same one.
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWATCHPOST_TESTS=OFF -DWATCHPOST_BENCH=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target gamedata watchpost-replay
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${host_data_files} ${WATCHPOST_HOST_RUNNER}
  USES_TERMINAL_BUILD ON)

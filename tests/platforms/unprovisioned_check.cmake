# A machine that was never provisioned for PLATFORM: configuring it must stop at once with the one line naming the command that provisions it.
#
#   cmake -DPLATFORM=armel -DSOURCE=dir -DWORK=dir -P unprovisioned_check.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/cache)
# An empty per-machine cache: no sysroot in it.
execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_CACHE_HOME=${WORK}/cache
  ${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build
  -DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/platforms/${PLATFORM}.cmake
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(REMOVE_RECURSE ${WORK})
if(status EQUAL 0)
  message(FATAL_ERROR "configuring ${PLATFORM} without its sysroot succeeded:\n${out}")
endif()
if(NOT err MATCHES "No ${PLATFORM} sysroot in [^\n]*/sysroot/[^\n]*: run: bash scripts/provision.sh ${PLATFORM}\n")
  message(FATAL_ERROR "configuring ${PLATFORM} without its sysroot did not name the provisioning command:\n${err}")
endif()

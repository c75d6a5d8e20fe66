# The port as distributed: watchpost.zip (`cpack --preset handheld`) holds the three handheld
# builds' install rules in one folder. The same three installs into a folder of the test's own,
# then the layout check for each architecture: every program there, port.json and the README
# naming all three. Run by the x86_64 build, the last of the three workflows.
#
#   cmake -DSOURCE=dir -DWORK=dir -P tests/handheld/check_port_all.cmake
cmake_minimum_required(VERSION 3.20)
set(arches aarch64 armhf x86_64)
foreach(arch ${arches})
  if(NOT EXISTS ${SOURCE}/build-handheld-${arch}/cmake_install.cmake)
    message(FATAL_ERROR "skipped: build-handheld-${arch} is not built (cmake --workflow --preset handheld-${arch})")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
foreach(arch ${arches})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${SOURCE}/build-handheld-${arch} --prefix ${WORK}
    RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "installing build-handheld-${arch} failed (${status})")
  endif()
endforeach()
foreach(arch ${arches})
  execute_process(COMMAND ${CMAKE_COMMAND} -DPORT=${WORK} -DARCH=${arch} -P ${CMAKE_CURRENT_LIST_DIR}/check_port.cmake
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the port with all three architectures fails its layout check for ${arch}")
  endif()
endforeach()
message("the distributed port: Watchpost.sh and watchpost/ with the programs for ${arches}")

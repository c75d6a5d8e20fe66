# The ARM builds' own tests (armel, arm64), beside the unit and process suites they run under qemu-user.

# The data this build's generator made under the emulator must be the host's, byte for byte:
# every float result of the generator, libm's included, is the same on each target. The host's
# comes from the one host build (build-host-data/), a step of this build's.
include(${CMAKE_SOURCE_DIR}/cmake/HostTools.cmake)
add_test(NAME data_matches_reference COMMAND diff -r ${WATCHPOST_HOST_DATA}/data ${CMAKE_BINARY_DIR}/data)
set_tests_properties(data_matches_reference PROPERTIES LABELS process)

# A machine never provisioned for this platform stops at configure with the command that provisions it.
add_test(NAME platform_unprovisioned COMMAND ${CMAKE_COMMAND} -DPLATFORM=${WATCHPOST_PLATFORM} -DSOURCE=${CMAKE_SOURCE_DIR}
  -DWORK=${CMAKE_BINARY_DIR}/unprovisioned -P ${CMAKE_SOURCE_DIR}/tests/platforms/unprovisioned_check.cmake)
set_tests_properties(platform_unprovisioned PROPERTIES LABELS unit)

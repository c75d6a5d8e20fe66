# The handheld builds' tests (labels: the platform's, handheld-aarch64, -armhf or -x86_64): what the
# programs ask of a firmware, every journal on the root's libraries, the launch script, the port.
#
# The presets build no GoogleTest suites here (the host and the ARM builds run those); every test
# below is a run of the port's own programs or a check of its files, and carries the label itself
# (this family's build ends before CMakeLists.txt labels the others').
enable_testing()
set(platform ${WATCHPOST_PLATFORM})

# 1. No glibc symbol version above 2.25 (the oldest firmwares') and no library but SDL2, the C
#    library's and libgcc_s, for the game and its journal runner.
foreach(program watchpost watchpost-replay)
  add_test(NAME ${platform}.elf.${program} COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}>
    -DCEILING=2.25 -P ${CMAKE_SOURCE_DIR}/tests/handheld/check_elf.cmake)
  set_tests_properties(${platform}.elf.${program} PROPERTIES LABELS "${platform};unit")
endforeach()

# 2. Every committed journal replays to its golden lines and run hash, the runner on the root's
#    libraries alone (CMAKE_CROSSCOMPILING_EMULATOR: qemu-user -L root, or the root's loader).
watchpost_add_journal_tests(LABELS ${platform} process RUNNER watchpost-replay DATA ${WATCHPOST_HOST_DATA}
  PREFIX ${platform})

# 3. The port as installed into a folder of the build's own, for the checks that follow.
set(port_test ${CMAKE_BINARY_DIR}/port-test)
add_test(NAME ${platform}.port.clean COMMAND ${CMAKE_COMMAND} -E rm -rf ${port_test})
add_test(NAME ${platform}.port.install COMMAND ${CMAKE_COMMAND} --install ${CMAKE_BINARY_DIR}
  --prefix ${port_test}/port)
set_tests_properties(${platform}.port.clean PROPERTIES LABELS ${platform} FIXTURES_SETUP handheld_port_clean)
set_tests_properties(${platform}.port.install PROPERTIES LABELS ${platform}
  FIXTURES_SETUP handheld_port FIXTURES_REQUIRED handheld_port_clean)

# Only Watchpost.sh and watchpost/ at the top; what gameinfo.xml and port.json name is there.
add_test(NAME ${platform}.port.layout COMMAND ${CMAKE_COMMAND} -DPORT=${port_test}/port -DARCH=${WATCHPOST_DEVICE_ARCH}
  -P ${CMAKE_SOURCE_DIR}/tests/handheld/check_port.cmake)
set_tests_properties(${platform}.port.layout PROPERTIES LABELS "${platform};unit" FIXTURES_REQUIRED handheld_port)

# 4. The launch script with the program it ships. On x86-64: against a stand-in PortMaster, once on
#    this machine's SDL2 and once on the root's SDL2 2.0.14. On aarch64: under qemu-user through
#    binfmt_misc in a user namespace, in Xvfb, no sound device (exit 77: no user namespaces here).
if(WATCHPOST_DEVICE_ARCH STREQUAL "x86_64")
  foreach(sdl2 this_machine debian11)
    set(test ${platform}.launch.sdl2_${sdl2})
    set(root_arg "")
    if(sdl2 STREQUAL "debian11")
      set(root_arg ${WATCHPOST_HANDHELD_ROOT})
    endif()
    add_test(NAME ${test} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/handheld/launch_x86_64.sh ${port_test}/port
      ${port_test}/launch-${sdl2} ${root_arg})
    set_tests_properties(${test} PROPERTIES LABELS "${platform};e2e" TIMEOUT 300 FIXTURES_REQUIRED handheld_port)
  endforeach()
elseif(WATCHPOST_DEVICE_ARCH STREQUAL "aarch64")
  set(test ${platform}.launch.emulated)
  add_test(NAME ${test} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/handheld/launch_emulated.sh ${port_test}/port
    ${WATCHPOST_HANDHELD_ROOT} ${port_test} ${WATCHPOST_HANDHELD_QEMU})
  set_tests_properties(${test} PROPERTIES LABELS "${platform};e2e" TIMEOUT 900 SKIP_RETURN_CODE 77
    FIXTURES_REQUIRED handheld_port)
endif()

# 5. The port as distributed, all three architectures in one folder as watchpost.zip holds them,
#    from the x86_64 build (the last of the three workflows; skipped while the others are unbuilt).
if(WATCHPOST_DEVICE_ARCH STREQUAL "x86_64")
  add_test(NAME handheld.port.all_architectures COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}
    -DWORK=${port_test}/all -P ${CMAKE_SOURCE_DIR}/tests/handheld/check_port_all.cmake)
  set_tests_properties(handheld.port.all_architectures PROPERTIES LABELS "${platform};unit"
    SKIP_REGULAR_EXPRESSION "skipped: ")
endif()

# Any test above that does not name the platform gets its label (this family returns early).
watchpost_label_platform_tests()

# The ARM builds' own part (armel, arm64; cmake/platforms/): what lets a program under qemu-user start another.
#
# The emulator alone cannot start a program that one of those programs execs
# (the menu program, the game from a test, a death test), so a small preloaded
# library puts the emulator in front of such an exec. The installed programs
# the package checks start (tests/platforms/linux-package.cmake) run without it,
# behind the platform file's plain emulator, as on a player's machine.
set(WATCHPOST_PLAIN_EMULATOR ${CMAKE_CROSSCOMPILING_EMULATOR})
add_library(watchpost_emulated_exec SHARED tools/emulator/emulated_exec.cpp)
set_target_properties(watchpost_emulated_exec PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
target_compile_definitions(watchpost_emulated_exec PRIVATE
  WATCHPOST_QEMU="${WATCHPOST_QEMU}" WATCHPOST_SYSROOT="${WATCHPOST_SYSROOT}")
# qemu-user also crashes the child GoogleTest makes with clone() for a death
# test; made with fork() it runs the test binary again all the same.
set(CMAKE_CROSSCOMPILING_EMULATOR ${WATCHPOST_QEMU} -L ${WATCHPOST_SYSROOT}
  -E LD_PRELOAD=${CMAKE_BINARY_DIR}/libwatchpost_emulated_exec.so -E GTEST_DEATH_TEST_USE_FORK=1)
set(EMULATED_EXEC watchpost_emulated_exec)

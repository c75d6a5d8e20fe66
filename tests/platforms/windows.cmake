# The Windows build's tests, its programs under wine (CMAKE_CROSSCOMPILING_EMULATOR, Debian's
# wine64) in throwaway prefixes, against the native runner and data (cmake/HostTools.cmake):
# what the programs link and are (the game windowed, the runner a console program), their
# options, the game's manifest and icon, its output on a prompt's console, in a file and on a
# pipe, every committed journal, Windows path spellings, a random player, the game's own
# replay, the folder players get, the installer, the real window under Xvfb, and the desktop
# (full screen, the pause) under a window manager at two screen sizes.
#
# Fixtures: windows_wine (a prefix without a display, for the headless tests), windows_x (an
# X server) and windows_window_wine (a prefix made on that X server: wine's desktop process,
# started with a prefix's server, serves every window, so the window test has one of its own),
# windows_installed (the folder the zip holds, installed and checked).
enable_testing()
set(windows_tests ${CMAKE_SOURCE_DIR}/tests/platforms/windows)
set(windows_work ${CMAKE_BINARY_DIR}/windows-tests)
set(wine ${CMAKE_CROSSCOMPILING_EMULATOR})
set(native_runner ${WATCHPOST_HOST_RUNNER})
set(native_game ${WATCHPOST_HOST_BUILD}/watchpost)

# The native game, for the options' answers: the host build makes only the data and the
# runner unless asked.
add_custom_target(host_game ALL COMMAND ${CMAKE_COMMAND} --build ${WATCHPOST_HOST_BUILD} --target watchpost
  BYPRODUCTS ${native_game} USES_TERMINAL COMMENT "Building the native game (build-host-data)")
add_dependencies(host_game host_tools)

# Quiet wine, no desktop integration, no Mono or Gecko prompts. The semicolon is wine's
# separator, kept from CTest's list. The headless prefix has no display whatever the shell has.
set(wine_quiet WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=\\;winemenubuilder.exe=d")
set(headless_prefix ${windows_work}/wine-prefix)
set(window_prefix ${windows_work}/wine-window-prefix)
set(x_state ${windows_work}/xvfb)
function(windows_wine_test test prefix)
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "WINEPREFIX=${prefix};${wine_quiet}")
  if(prefix STREQUAL headless_prefix OR prefix STREQUAL "${headless_prefix}")
    set_tests_properties(${test} PROPERTIES ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
  endif()
endfunction()

add_test(NAME windows.wine_prefix COMMAND bash ${windows_tests}/wine_prefix.sh make ${wine} ${headless_prefix})
add_test(NAME windows.wine_prefix_removed COMMAND bash ${windows_tests}/wine_prefix.sh remove ${wine} ${headless_prefix})
set_tests_properties(windows.wine_prefix PROPERTIES FIXTURES_SETUP windows_wine TIMEOUT 300)
set_tests_properties(windows.wine_prefix_removed PROPERTIES FIXTURES_CLEANUP windows_wine)
add_test(NAME windows.xvfb COMMAND bash ${windows_tests}/xvfb.sh start ${x_state})
add_test(NAME windows.xvfb_stopped COMMAND bash ${windows_tests}/xvfb.sh stop ${x_state})
set_tests_properties(windows.xvfb PROPERTIES FIXTURES_SETUP windows_x)
set_tests_properties(windows.xvfb_stopped PROPERTIES FIXTURES_CLEANUP windows_x)
add_test(NAME windows.wine_window_prefix COMMAND bash ${windows_tests}/wine_prefix.sh make ${wine} ${window_prefix} ${x_state})
add_test(NAME windows.wine_window_prefix_removed COMMAND bash ${windows_tests}/wine_prefix.sh remove ${wine} ${window_prefix})
set_tests_properties(windows.wine_window_prefix PROPERTIES FIXTURES_SETUP windows_window_wine
  FIXTURES_REQUIRED windows_x TIMEOUT 300)
set_tests_properties(windows.wine_window_prefix_removed PROPERTIES FIXTURES_CLEANUP windows_window_wine
  FIXTURES_REQUIRED windows_x)
foreach(test windows.wine_prefix windows.wine_prefix_removed)
  windows_wine_test(${test} ${headless_prefix})
endforeach()
foreach(test windows.wine_window_prefix windows.wine_window_prefix_removed)
  windows_wine_test(${test} ${window_prefix})
endforeach()

# Two Windows programs of the tests' own: a command prompt's stand-in, and a reader of a
# program's resources as Windows reads them.
add_executable(windows_console_parent tests/platforms/windows/console_parent.cpp)
add_executable(windows_resource_report tests/platforms/windows/resource_report.cpp)

# What each program links and is, and its answers to options, as the native program's.
foreach(program watchpost watchpost-replay)
  set(subsystem console)
  if(program STREQUAL watchpost)
    set(subsystem gui)
  endif()
  foreach(check rand dlls ${subsystem})
    add_test(NAME windows.${program}.links_${check} COMMAND bash ${windows_tests}/linked.sh ${check}
      ${CMAKE_NM} ${CMAKE_OBJDUMP} $<TARGET_FILE:${program}>)
    set_tests_properties(windows.${program}.links_${check} PROPERTIES LABELS unit)
  endforeach()
  set(native ${native_runner})
  if(program STREQUAL watchpost)
    set(native ${native_game})
  endif()
  foreach(case "help:0:--help" "version:0:--version" "bad_option:2:--no-such-option")
    string(REPLACE ":" ";" case ${case})
    list(GET case 0 name)
    list(GET case 1 status)
    list(GET case 2 option)
    set(test windows.${program}.option_${name})
    add_test(NAME ${test} COMMAND bash ${windows_tests}/options.sh ${wine} $<TARGET_FILE:${program}> ${native}
      ${status} ${option})
    set_tests_properties(${test} PROPERTIES LABELS process FIXTURES_REQUIRED windows_wine TIMEOUT 120)
    windows_wine_test(${test} ${headless_prefix})
  endforeach()
endforeach()

# The game's manifest (DPI awareness) and icon, as Windows reads them.
add_test(NAME windows.watchpost.resources COMMAND bash ${windows_tests}/resources.sh ${wine}
  $<TARGET_FILE:windows_resource_report> $<TARGET_FILE:watchpost> ${WATCHPOST_ICON_SIZES})
set_tests_properties(windows.watchpost.resources PROPERTIES LABELS process FIXTURES_REQUIRED windows_wine TIMEOUT 120)
windows_wine_test(windows.watchpost.resources ${headless_prefix})

# Every committed journal replays to its golden lines and run hash under wine.
watchpost_add_journal_tests(LABELS windows process RUNNER watchpost-replay DATA ${WATCHPOST_HOST_DATA}
  FIXTURES windows_wine)
get_property(windows_all_tests DIRECTORY PROPERTY TESTS)
list(FILTER windows_all_tests INCLUDE REGEX "^windows\\.journal\\.")
foreach(test ${windows_all_tests})
  windows_wine_test(${test} ${headless_prefix})
endforeach()

# A path on the command line may be relative or carry a drive letter, with backslashes or slashes.
foreach(spelling relative drive-backslashes drive-slashes)
  set(test windows.journal_path.${spelling})
  add_test(NAME ${test} COMMAND bash ${windows_tests}/journal_path.sh ${wine} $<TARGET_FILE:watchpost-replay>
    ${WATCHPOST_HOST_DATA} ${CMAKE_SOURCE_DIR} ${windows_work}/path-${spelling} ${spelling})
  set_tests_properties(${test} PROPERTIES LABELS process FIXTURES_REQUIRED windows_wine TIMEOUT 600)
  windows_wine_test(${test} ${headless_prefix})
endforeach()

# Ten minutes of the random player, every agent's draw from glibc's rand.
add_test(NAME windows.random_player COMMAND bash ${windows_tests}/random_player.sh ${wine}
  $<TARGET_FILE:watchpost-replay> ${native_runner} ${WATCHPOST_HOST_DATA} 10)
set_tests_properties(windows.random_player PROPERTIES LABELS process FIXTURES_REQUIRED windows_wine TIMEOUT 900)
windows_wine_test(windows.random_player ${headless_prefix})

# The folder players get, installed as CPack installs it; the game tests below run that copy.
# strip writes the time into a PE header unless SOURCE_DATE_EPOCH gives one: the folder and
# the installer's files are stripped at two moments, and are compared byte for byte.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(windows_date $ENV{SOURCE_DATE_EPOCH})
else()
  string(TIMESTAMP windows_date "%s" UTC)
endif()
add_test(NAME windows.installed_folder COMMAND bash ${windows_tests}/install_tree.sh ${CMAKE_COMMAND}
  ${CMAKE_BINARY_DIR} ${windows_work}/installed ${wine} ${CMAKE_NM} ${CMAKE_OBJDUMP} ${WATCHPOST_HOST_DATA}
  ${PROJECT_VERSION})
set_tests_properties(windows.installed_folder PROPERTIES LABELS process FIXTURES_SETUP windows_installed
  FIXTURES_REQUIRED windows_wine TIMEOUT 300)
windows_wine_test(windows.installed_folder ${headless_prefix})
set_property(TEST windows.installed_folder APPEND PROPERTY ENVIRONMENT SOURCE_DATE_EPOCH=${windows_date})

# The installer, made by CPack in the test's own folder, installed and removed silently.
add_test(NAME windows.installer COMMAND bash ${windows_tests}/installer.sh ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}
  ${windows_work}/installer ${wine} ${windows_work}/installed ${PROJECT_VERSION} $<TARGET_FILE:windows_resource_report>)
set_tests_properties(windows.installer PROPERTIES LABELS process FIXTURES_REQUIRED "windows_wine;windows_installed"
  TIMEOUT 300)
windows_wine_test(windows.installer ${headless_prefix})
set_property(TEST windows.installer APPEND PROPERTY ENVIRONMENT SOURCE_DATE_EPOCH=${windows_date})

# The game replays a journal in real time (two minutes) on SDL's dummy video driver.
add_test(NAME windows.game_replay COMMAND bash ${windows_tests}/game_replay.sh ${wine}
  ${windows_work}/installed/watchpost.exe ${native_runner} ${WATCHPOST_HOST_DATA}
  ${CMAKE_SOURCE_DIR}/tests/journals/catch.wpj ${windows_work}/game-replay)
set_tests_properties(windows.game_replay PROPERTIES LABELS process FIXTURES_REQUIRED "windows_wine;windows_installed"
  TIMEOUT 600)
windows_wine_test(windows.game_replay ${headless_prefix})

# The windowed game's output on the console it was started from, in a file, on a pipe.
foreach(case version complaint serial to_file split pipe)
  set(test windows.console.${case})
  add_test(NAME ${test} COMMAND bash ${windows_tests}/console.sh ${wine} $<TARGET_FILE:windows_console_parent>
    ${windows_work}/installed/watchpost.exe ${PROJECT_VERSION} ${windows_work}/console-${case} ${case})
  set_tests_properties(${test} PROPERTIES LABELS process FIXTURES_REQUIRED "windows_wine;windows_installed" TIMEOUT 180)
  windows_wine_test(${test} ${headless_prefix})
endforeach()

# The real window under Xvfb: the title screen, keys, and the three ways out. Alone: wine's
# process of the game sometimes dies by a signal as it leaves after a window close (docs/TESTING.md,
# open; window.sh says so and tries that case once more).
add_test(NAME windows.window COMMAND bash ${windows_tests}/window.sh ${wine} ${windows_work}/installed/watchpost.exe
  ${native_runner} ${WATCHPOST_HOST_DATA} ${windows_work}/window ${x_state})
set_tests_properties(windows.window PROPERTIES LABELS e2e TIMEOUT 900 RUN_SERIAL TRUE
  FIXTURES_REQUIRED "windows_x;windows_window_wine;windows_installed")
windows_wine_test(windows.window ${window_prefix})

# On a desktop of a player's size under a window manager: the default window, Alt+Enter and
# F11 full screen by the largest whole factor, a 5 s pause the game's clock never sees. Each
# screen its own X server and prefix; alone, as the window test is.
foreach(screen 1920x1080:4 1366x768:3)
  string(REGEX MATCH "^([0-9]+)x([0-9]+):([0-9]+)$" screen ${screen})
  set(test windows.desktop.${CMAKE_MATCH_1}x${CMAKE_MATCH_2})
  add_test(NAME ${test} COMMAND bash ${windows_tests}/desktop.sh ${wine} ${windows_work}/installed/watchpost.exe
    ${native_runner} ${WATCHPOST_HOST_DATA} ${windows_work}/desktop-${CMAKE_MATCH_1} ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}
    ${CMAKE_MATCH_3})
  set_tests_properties(${test} PROPERTIES LABELS e2e TIMEOUT 600 RUN_SERIAL TRUE FIXTURES_REQUIRED windows_installed
    ENVIRONMENT "${wine_quiet}")
endforeach()

# CMakeLists.txt's platform label step comes after the Windows branch has returned: every
# test of this build gets its label here.
watchpost_label_platform_tests()

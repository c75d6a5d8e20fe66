# The web platform's tests (label web): the suites and the runner in WebAssembly under node, and the page in headless Chromium.
#
# The web build returns before the end of CMakeLists.txt, where every other build's tests get
# their platform's label, so each test here names ${WATCHPOST_PLATFORM} itself.
enable_testing()

# The suites of the code this build compiles with WebAssembly's SIMD (the city view's rows,
# the frame CRC's fold), compiled to WebAssembly themselves and checked against the same
# rules as natively; GoogleTest from Debian's source package. One CTest test for the whole
# program: each start under node compiles all of it again.
if(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's source (/usr/src/googletest) is missing: run: bash scripts/provision.sh web")
endif()
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
add_executable(watchpost-web-tests tests/view/city_view_test.cpp tests/record/crc32_test.cpp
  tests/support/test_support.cpp tests/web/web_support.cpp)
target_include_directories(watchpost-web-tests PRIVATE tests/support fixtures tools/datagen)
# Nothing of these suites starts a program of the build.
target_compile_definitions(watchpost-web-tests PRIVATE WATCHPOST_BUILD_DIR="${CMAKE_BINARY_DIR}"
  WATCHPOST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" WATCHPOST_TEST_VERSION="${PROJECT_VERSION}"
  WATCHPOST_GAME_BINARY="" WATCHPOST_NOMENU_BINARY="" WATCHPOST_MENU_STUB="")
target_link_libraries(watchpost-web-tests PRIVATE watchpost_core gtest gtest_main)
target_link_options(watchpost-web-tests PRIVATE -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1)
set_target_properties(watchpost-web-tests PROPERTIES SUFFIX .js)
add_test(NAME web.suites COMMAND watchpost-web-tests)
set_tests_properties(web.suites PROPERTIES LABELS "unit;${WATCHPOST_PLATFORM}" TIMEOUT 600)

# Every committed journal replayed by the runner in WebAssembly under node, on node's real
# file system and the host build's data: the golden lines and run hash, every frame's CRC.
watchpost_add_journal_tests(LABELS ${WATCHPOST_PLATFORM} process RUNNER watchpost-replay DATA ${WATCHPOST_HOST_DATA})

# The built site as the build left it: its service worker the one its files give (every file
# listed, the build named by their hash), so the page's offline copy is this site. The set-up
# of the tests that serve it.
add_test(NAME web.site
  COMMAND ${WATCHPOST_NODE} ${CMAKE_SOURCE_DIR}/web/stamp-site.mjs --check ${WATCHPOST_WEB_SITE} ${PROJECT_VERSION})
set_tests_properties(web.site PROPERTIES LABELS "process;${WATCHPOST_PLATFORM}" TIMEOUT 120
  FIXTURES_SETUP web_site)

# The page test's set-up: the title screen as the native runner shows it (its frame CRCs
# of a committed journal, the second being the title after the logo alone).
set(web_e2e ${CMAKE_BINARY_DIR}/e2e)
add_test(NAME web.native_title
  COMMAND ${WATCHPOST_HOST_RUNNER} ${CMAKE_SOURCE_DIR}/tests/journals/catch.wpj --data ${WATCHPOST_HOST_DATA}
    --lines ${CMAKE_BINARY_DIR}/native-title.lines --frame-crcs ${CMAKE_BINARY_DIR}/native-frames.crc)
set_tests_properties(web.native_title PROPERTIES LABELS "process;${WATCHPOST_PLATFORM}" TIMEOUT 300
  FIXTURES_SETUP web_native_title)

# The built site in headless Chromium (web/e2e.mjs): desktop, phones and a tablet, the sound
# through the AudioWorklet as the shot clip's values, the pause when hidden, full screen by
# whole factors, F12's download, the settings kept, the app offline and rebuilt. It leaves the
# touch game's journal and lines in e2e/, which the next test replays natively; so it is that
# test's set-up.
add_test(NAME web.page
  COMMAND ${WATCHPOST_NODE} ${CMAKE_SOURCE_DIR}/web/e2e.mjs ${WATCHPOST_WEB_SITE} ${CMAKE_BINARY_DIR}/native-frames.crc ${web_e2e}
    ${WATCHPOST_HOST_DATA}/data/twang.wav)
set_tests_properties(web.page PROPERTIES LABELS "e2e;${WATCHPOST_PLATFORM}" TIMEOUT 900
  FIXTURES_REQUIRED "web_site;web_native_title" FIXTURES_SETUP web_touch_game
  ENVIRONMENT "NODE_PATH=${WATCHPOST_WEB_NODE_MODULES};WATCHPOST_CHROMIUM=${WATCHPOST_CHROMIUM}")

# The game played by touch in the page, replayed by the native runner: the touches are the
# handheld's buttons in the journal, and the lines must be the page's.
add_test(NAME web.touch_native
  COMMAND ${CMAKE_COMMAND} -DRUNNER=${WATCHPOST_HOST_RUNNER} -DDATA=${WATCHPOST_HOST_DATA} -DGAME=${web_e2e}
    -P ${CMAKE_SOURCE_DIR}/tests/web/touch_native.cmake)
set_tests_properties(web.touch_native PROPERTIES LABELS "e2e;${WATCHPOST_PLATFORM}" TIMEOUT 300
  FIXTURES_REQUIRED web_touch_game)

# The documented way to play it, `cmake --build --preset web --target serve`, on a port the
# system picks: the page and the WebAssembly with their types, nothing outside the site.
# (The server's own malformed-request cases, web_serve, run in the host build: they need
# no build of the site.)
add_test(NAME web.serve
  COMMAND ${WATCHPOST_NODE} ${CMAKE_SOURCE_DIR}/web/serve_check.mjs --
    ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target serve)
set_tests_properties(web.serve PROPERTIES LABELS "e2e;${WATCHPOST_PLATFORM}" TIMEOUT 300
  FIXTURES_REQUIRED web_site)

# `cmake --build --preset web --target screenshots` after the tests: the page test's pictures
# into docs/screenshots/ (web-page.png, and web-touch-DEVICE.png for the phones and the tablet).
add_custom_target(screenshots
  COMMAND ${CMAKE_COMMAND} -E copy ${web_e2e}/play.png ${CMAKE_SOURCE_DIR}/docs/screenshots/web-page.png
  COMMAND ${CMAKE_COMMAND} -E copy ${web_e2e}/touch-phone-portrait.png ${CMAKE_SOURCE_DIR}/docs/screenshots/web-touch-phone-portrait.png
  COMMAND ${CMAKE_COMMAND} -E copy ${web_e2e}/touch-phone-landscape.png ${CMAKE_SOURCE_DIR}/docs/screenshots/web-touch-phone-landscape.png
  COMMAND ${CMAKE_COMMAND} -E copy ${web_e2e}/touch-tablet.png ${CMAKE_SOURCE_DIR}/docs/screenshots/web-touch-tablet.png
  COMMENT "The page test's pictures into docs/screenshots/ (run the tests first)")

# Any test above that does not name the platform gets its label (this family returns early).
watchpost_label_platform_tests()

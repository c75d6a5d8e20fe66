# The installed package's checks (WATCHPOST_PACKAGE_TESTS): the builds that CPack packages from
# packaging/linux/package.cmake (linux-release, linux-portable, armel, arm64) install themselves
# into a folder of the build as a player unpacks or installs them, and check what they find
# there, the programs started from it (under the platform's emulator when crossed).
#
# The workflow's test step comes before its package step, so the checks read `cmake --install`'s
# result (stripped, as CPack strips it); the .deb's own checks make the .deb with CPack first.
set(package_check ${CMAKE_SOURCE_DIR}/tests/platforms/package_check.cmake)
set(package_root ${CMAKE_BINARY_DIR}/package-test/root)
if(WATCHPOST_INSTALL_LAYOUT STREQUAL "portable")
  # The folder the tarball unpacks to, the game, its tools and data/ side by side.
  set(package_folder ${package_root}/${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CPACK_SYSTEM_NAME})
  set(package_bin ${package_folder})
  set(package_data ${package_folder})
else()
  set(package_folder ${package_root}${CMAKE_INSTALL_PREFIX})
  set(package_bin ${package_folder}/${CMAKE_INSTALL_BINDIR})
  set(package_data ${package_folder}/${CMAKE_INSTALL_DATADIR}/watchpost)
endif()
# Installed programs run behind the platform's own emulator (qemu-user with the sysroot), without
# the build's helper for execs: that is how a player's machine would start them.
set(package_emulator "")
if(CMAKE_CROSSCOMPILING)
  set(package_emulator ${WATCHPOST_PLAIN_EMULATOR})
endif()
list(JOIN package_emulator "|" package_emulator_words)
list(JOIN WATCHPOST_INSTALLED_PROGRAMS "|" package_programs)
set(package_data_names ${data_files})
list(TRANSFORM package_data_names REPLACE "^.*/" "")
list(JOIN package_data_names "|" package_data_names)
set(package_args -DLAYOUT=${WATCHPOST_INSTALL_LAYOUT} -DBUILD=${CMAKE_BINARY_DIR} -DROOT=${package_root}
  -DFOLDER=${package_folder} -DBIN=${package_bin} -DDATA=${package_data} -DARCH=${WATCHPOST_PACKAGE_ARCH}
  -DVERSION=${PROJECT_VERSION} "-DEMULATOR=${package_emulator_words}" "-DPROGRAMS=${package_programs}"
  "-DDATA_FILES=${package_data_names}" -DCPACK=${CMAKE_CPACK_COMMAND} -DOUT=${CMAKE_BINARY_DIR}/package-test/deb)

# The install, shared by the checks of what it holds, and removed after them.
add_test(NAME package.install COMMAND ${CMAKE_COMMAND} -DMODE=install ${package_args} -P ${package_check})
add_test(NAME package.remove COMMAND ${CMAKE_COMMAND} -E rm -rf ${package_root})
set_tests_properties(package.install PROPERTIES FIXTURES_SETUP package_installed LABELS process)
set_tests_properties(package.remove PROPERTIES FIXTURES_CLEANUP package_installed LABELS process)

add_test(NAME package.layout COMMAND ${CMAKE_COMMAND} -DMODE=layout ${package_args} -P ${package_check})
add_test(NAME package.version COMMAND ${CMAKE_COMMAND} -DMODE=version -DPROGRAM=${package_bin}/watchpost
  ${package_args} -P ${package_check})
set_tests_properties(package.layout package.version PROPERTIES FIXTURES_REQUIRED package_installed LABELS process)

# The AppStream record as installed, as software centres and distributions check it.
find_program(WATCHPOST_APPSTREAMCLI appstreamcli)
if(WATCHPOST_INSTALL_LAYOUT STREQUAL "portable")
  set(package_metainfo ${package_folder}/${WATCHPOST_METAINFO})
else()
  set(package_metainfo ${package_folder}/${CMAKE_INSTALL_DATADIR}/metainfo/${WATCHPOST_METAINFO})
endif()
if(WATCHPOST_APPSTREAMCLI)
  add_test(NAME package.metainfo COMMAND ${WATCHPOST_APPSTREAMCLI} validate --no-net --pedantic ${package_metainfo})
else()
  add_test(NAME package.metainfo COMMAND bash -c "echo 'appstreamcli is missing (scripts/provision.sh installs it)' && exit 1")
endif()
set_tests_properties(package.metainfo PROPERTIES FIXTURES_REQUIRED package_installed LABELS unit)

# Every committed journal replayed by the installed runner on the installed data to its golden
# lines and run hash.
watchpost_add_journal_tests(LABELS process RUNNER ${package_bin}/watchpost-replay DATA ${package_data}
  EMULATOR ${package_emulator} PREFIX package FIXTURES package_installed)

# The Debian package (the system layout's): made by CPack as the package step makes it, free of
# lintian errors, and, where the build may change the machine (WATCHPOST_SYSTEM_TESTS, as root),
# installed with apt-get, played and removed by tests/package/deb_install.sh.
if(NOT WATCHPOST_INSTALL_LAYOUT STREQUAL "portable")
  add_test(NAME package.deb COMMAND ${CMAKE_COMMAND} -DMODE=deb ${package_args} -P ${package_check})
  add_test(NAME package.deb_remove COMMAND ${CMAKE_COMMAND} -E rm -rf ${CMAKE_BINARY_DIR}/package-test/deb)
  set_tests_properties(package.deb PROPERTIES FIXTURES_SETUP package_deb LABELS process)
  set_tests_properties(package.deb_remove PROPERTIES FIXTURES_CLEANUP package_deb LABELS process)
  add_test(NAME package.lintian COMMAND ${CMAKE_COMMAND} -DMODE=lintian ${package_args} -P ${package_check})
  set_tests_properties(package.lintian PROPERTIES FIXTURES_REQUIRED package_deb LABELS process TIMEOUT 600)
  set(deb_install bash ${CMAKE_SOURCE_DIR}/tests/package/deb_install.sh ${CMAKE_BINARY_DIR}/package-test/deb)
  if(NOT WATCHPOST_SYSTEM_TESTS)
    set(deb_install bash -c "echo 'package.deb_install: skipped: it changes this machine, configure with -DWATCHPOST_SYSTEM_TESTS=ON to run it' && exit 77")
  endif()
  add_test(NAME package.deb_install COMMAND ${deb_install})
  # It installs and removes a system package: alone, so nothing else sees the machine halfway.
  set_tests_properties(package.deb_install PROPERTIES FIXTURES_REQUIRED package_deb LABELS system
    SKIP_RETURN_CODE 77 RUN_SERIAL TRUE TIMEOUT 1200 ENVIRONMENT WATCHPOST_SYSTEM_TESTS=$<BOOL:${WATCHPOST_SYSTEM_TESTS}>)
endif()

# The Linux family's install rules and packages (CPack): the .deb (linux-release), the one-folder
# tarball (linux-portable) and the ARM tarballs (armel, arm64), each its preset's package step.
#
# Two layouts. "system" (the default) follows the usual prefix layout:
# bin/, share/watchpost/data/, share/applications/, share/icons/hicolor/,
# share/man/man6/; the installed game finds share/watchpost/data beside its
# own bin/ folder from any folder (WATCHPOST_DATA_DIR may still name one).
# Debian's package puts the programs in /usr/games (CMAKE_INSTALL_BINDIR=games),
# where Debian keeps its games. "portable" puts the programs and data/ side by side in one folder that is
# started from itself, as the handheld starts its programs.
include(GNUInstallDirs)

set(WATCHPOST_INSTALL_LAYOUT "system" CACHE STRING "Install layout: system or portable")
set_property(CACHE WATCHPOST_INSTALL_LAYOUT PROPERTY STRINGS system portable)

set(WATCHPOST_INSTALLED_PROGRAMS watchpost watchpost-replay watchpost-mapcheck watchpost-datagen watchpost-contactsheet)
set(generated_data ${CMAKE_BINARY_DIR}/data)
include(${CMAKE_SOURCE_DIR}/cmake/DataFiles.cmake)
set(data_files ${WATCHPOST_GAME_DATA_FILES} icon.bmp)
list(TRANSFORM data_files PREPEND ${generated_data}/)

# What software centres read about the game (AppStream), named by its id; the
# release is this version, dated as the changelog's entry.
set(WATCHPOST_METAINFO org.example.watchpost.metainfo.xml)
set(VERSION ${PROJECT_VERSION})
set(RELEASE_DATE 2026-12-16)
configure_file(${CMAKE_CURRENT_LIST_DIR}/watchpost.metainfo.xml ${CMAKE_BINARY_DIR}/${WATCHPOST_METAINFO} @ONLY)

if(WATCHPOST_INSTALL_LAYOUT STREQUAL "portable")
  install(TARGETS ${WATCHPOST_INSTALLED_PROGRAMS} RUNTIME DESTINATION .)
  install(FILES ${data_files} DESTINATION data)
  install(FILES README.md LICENSE DESTINATION .)
  install(FILES ${CMAKE_BINARY_DIR}/${WATCHPOST_METAINFO} DESTINATION .)
else()
  install(TARGETS ${WATCHPOST_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${data_files} DESTINATION ${CMAKE_INSTALL_DATADIR}/watchpost/data)
  set(GAME_PROGRAM ${CMAKE_INSTALL_FULL_BINDIR}/watchpost)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/watchpost.desktop ${CMAKE_BINARY_DIR}/watchpost.desktop @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/watchpost.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${CMAKE_BINARY_DIR}/${WATCHPOST_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  foreach(size ${WATCHPOST_ICON_SIZES})
    install(FILES ${generated_data}/icon-${size}.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME watchpost.png)
  endforeach()

  # The manual page and the package's changelog, compressed as Debian wants them.
  if(WATCHPOST_DATA_DIR STREQUAL "")
    # Found beside the installed game's own bin/ folder.
    set(DATADIR ${CMAKE_INSTALL_FULL_DATADIR}/watchpost)
  else()
    set(DATADIR ${WATCHPOST_DATA_DIR})
  endif()
  configure_file(docs/watchpost.6 ${CMAKE_BINARY_DIR}/man/watchpost.6 @ONLY)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_BINARY_DIR}/man/changelog @ONLY)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/watchpost.6.gz ${CMAKE_BINARY_DIR}/man/changelog.gz
    COMMAND gzip -9nkf watchpost.6 changelog
    DEPENDS ${CMAKE_BINARY_DIR}/man/watchpost.6 ${CMAKE_BINARY_DIR}/man/changelog
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/man)
  add_custom_target(manpage ALL DEPENDS ${CMAKE_BINARY_DIR}/man/watchpost.6.gz)
  install(FILES ${CMAKE_BINARY_DIR}/man/watchpost.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${CMAKE_BINARY_DIR}/man/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_PACKAGE_NAME watchpost)
set(CPACK_PACKAGE_VENDOR "The Watchpost developers")
set(CPACK_PACKAGE_CONTACT "The Watchpost developers <watchpost@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down action game: guard VIPs crossing a city through a swaying scope")
set(CPACK_PACKAGE_DESCRIPTION "You watch a city from above through a camera that pans, zooms and sways.\nVIPs cross the city, threats hunt them, pedestrians wander: shoot the\nthreats under the crosshair and keep the VIPs alive.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
if(NOT CPACK_SYSTEM_NAME)
  set(CPACK_SYSTEM_NAME ${CMAKE_SYSTEM_NAME}-${WATCHPOST_PACKAGE_ARCH})
endif()
include(CPack)

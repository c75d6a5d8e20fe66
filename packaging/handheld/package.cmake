# The handhelds' port as PortMaster's packaging guide lays it out, by install rules and CPack's ZIP.
#
# The zip holds Watchpost.sh (the launch script, in the ports folder itself) and watchpost/, the
# game's folder: watchpost.ARCH, data/, watchpost.gptk (the pad's keys), licenses/, and the port's
# own port.json, README.md, gameinfo.xml and screenshot.png, so nothing generic lies loose in the
# shared ports folder. Each handheld build packages its own architecture
# (watchpost-handheld-ARCH.zip); the port as distributed, watchpost.zip with all three, is CPack
# run on the three build folders' rules at once (the package preset `handheld`, after the three
# workflows): `cpack --preset handheld`.

set(port packaging/handheld)
install(PROGRAMS ${port}/Watchpost.sh DESTINATION .)
install(PROGRAMS $<TARGET_FILE:watchpost> DESTINATION watchpost RENAME watchpost.${WATCHPOST_DEVICE_ARCH})
install(DIRECTORY ${WATCHPOST_HOST_DATA}/data DESTINATION watchpost PATTERN .generated EXCLUDE)
install(FILES ${port}/watchpost.gptk ${port}/gameinfo.xml ${WATCHPOST_PORT_SCREENSHOT} DESTINATION watchpost)
install(FILES packaging/linux/copyright DESTINATION watchpost/licenses RENAME LICENSE.watchpost)
install(FILES ${WATCHPOST_HANDHELD_ROOT}/usr/share/doc/libsdl2-2.0-0/copyright
  DESTINATION watchpost/licenses RENAME LICENSE.SDL2)
# port.json and README.md name the architectures the folder holds, so they are written once its
# programs are in place (with the three builds' rules in one package, by the last of them).
install(CODE "set(WATCHPOST_PORT_SOURCE \"${CMAKE_SOURCE_DIR}/${port}\")
  set(WATCHPOST_VERSION \"${PROJECT_VERSION}\")
  include(\"${CMAKE_SOURCE_DIR}/${port}/port_files.cmake\")")

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME watchpost)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME watchpost-${WATCHPOST_PLATFORM})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX "")
# The zip written again in name order with fixed times, so the same sources give the same zip.
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/${port}/sorted_zip.cmake)
include(CPack)

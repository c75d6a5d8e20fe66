# What a Windows player gets (CPack): watchpost-VERSION-windows-x64.zip, one folder with the
# two programs (stripped), data\ beside them (the game looks for it beside itself), README.txt
# and licences\ in CRLF; and watchpost-VERSION-windows-x64-setup.exe, the NSIS installer of
# the same files (per user, no administrator, a Start-menu entry, an uninstaller).
#
# The data is the native generator's (cmake/HostTools.cmake), as every other build's.
include(cmake/HostTools.cmake)
add_dependencies(watchpost host_tools)

set(windows_package ${CMAKE_BINARY_DIR}/package)

# The icon of the program, the installer and the uninstaller, made from the window's icon
# (packaging/windows/icon_file.pl; perl is part of every Debian), and the game's resources:
# that icon, the manifest, the version (packaging/windows/watchpost.rc.in).
set(WATCHPOST_WINDOWS_ICON ${windows_package}/watchpost.ico)
set(WATCHPOST_WINDOWS_MANIFEST ${CMAKE_SOURCE_DIR}/packaging/windows/watchpost.manifest)
add_custom_command(OUTPUT ${WATCHPOST_WINDOWS_ICON}
  COMMAND perl ${CMAKE_SOURCE_DIR}/packaging/windows/icon_file.pl ${WATCHPOST_HOST_DATA}/data/icon.bmp
    ${WATCHPOST_WINDOWS_ICON} ${WATCHPOST_ICON_SIZES}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/windows/icon_file.pl ${WATCHPOST_HOST_DATA}/data/icon.bmp host_tools
  COMMENT "Making the Windows icon")
string(REPLACE "." "," WATCHPOST_VERSION_COMMAS "${PROJECT_VERSION}.0")
set(CPACK_PACKAGE_VENDOR "The Watchpost developers")
configure_file(packaging/windows/watchpost.rc.in ${windows_package}/watchpost.rc @ONLY)
target_sources(watchpost PRIVATE ${windows_package}/watchpost.rc)
set_source_files_properties(${windows_package}/watchpost.rc PROPERTIES
  OBJECT_DEPENDS "${WATCHPOST_WINDOWS_ICON};${WATCHPOST_WINDOWS_MANIFEST}")
# For the installer's template: its own icon and the uninstaller's.
set(CPACK_WATCHPOST_ICON ${WATCHPOST_WINDOWS_ICON})

set(windows_host_data logoscreen.bmp font4x6.bmp citee2.bmp charseq.bmp aimap.bmp camera_in.wav camera_out.wav
  twang.wav icon.bmp)
list(TRANSFORM windows_host_data PREPEND ${WATCHPOST_HOST_DATA}/data/)

# A text file for Notepad: every line ends in CR LF, whatever the original's ends. Written only
# when it changes, so the file's time (and the zip's) stays from one configure to the next.
function(watchpost_crlf_copy from to)
  file(READ ${from} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${to}.new "${text}")
  file(COPY_FILE ${to}.new ${to} ONLY_IF_DIFFERENT)
  file(REMOVE ${to}.new)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${from})
endfunction()

set(VERSION ${PROJECT_VERSION})
configure_file(packaging/windows/README.txt ${windows_package}/README.txt.lf @ONLY)
watchpost_crlf_copy(${windows_package}/README.txt.lf ${windows_package}/README.txt)
# The licences of what is linked in: SDL2's zlib licence, the mingw-w64 runtime's notices
# (winpthreads among them) and GCC's runtime library exception, as Debian ships them.
set(windows_licences
  "${WATCHPOST_SDL2}/share/licenses/SDL2/LICENSE.txt:SDL2.txt"
  "/usr/share/doc/mingw-w64-x86-64-dev/copyright:mingw-w64-runtime.txt"
  "/usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright:gcc-runtime.txt"
  "${CMAKE_SOURCE_DIR}/packaging/linux/copyright:watchpost.txt")
set(windows_licence_files "")
foreach(licence ${windows_licences})
  string(REGEX MATCH "^(.*):([^:]*)$" licence "${licence}")
  if(NOT EXISTS ${CMAKE_MATCH_1})
    message(FATAL_ERROR "${CMAKE_MATCH_1} is missing: run: bash scripts/provision.sh windows")
  endif()
  watchpost_crlf_copy(${CMAKE_MATCH_1} ${windows_package}/licences/${CMAKE_MATCH_2})
  list(APPEND windows_licence_files ${windows_package}/licences/${CMAKE_MATCH_2})
endforeach()

install(TARGETS watchpost watchpost-replay RUNTIME DESTINATION .)
install(FILES ${windows_host_data} DESTINATION data)
install(FILES ${windows_package}/README.txt DESTINATION .)
install(FILES ${windows_licence_files} DESTINATION licences)
# Every file of the folder dated SOURCE_DATE_EPOCH when it is set (CPack's archives take the
# files' own times), so two builds of one commit give the same zip.
install(CODE [[
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    file(GLOB_RECURSE installed LIST_DIRECTORIES true "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/*")
    execute_process(COMMAND touch -h -d @$ENV{SOURCE_DATE_EPOCH} ${installed} "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}"
      RESULT_VARIABLE touched)
    if(NOT touched EQUAL 0)
      message(FATAL_ERROR "could not date the installed files")
    endif()
  endif()
]])

set(CPACK_PACKAGE_NAME watchpost)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down action game: guard VIPs crossing a city through a swaying scope")
set(CPACK_PACKAGE_FILE_NAME watchpost-${PROJECT_VERSION}-${WATCHPOST_PACKAGE_ARCH})
set(CPACK_PACKAGE_INSTALL_DIRECTORY Watchpost)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_STRIP_FILES ON)
# The zip unpacks to one folder named as the zip (the archive generators' own way).
# The installer is ours (packaging/windows/NSIS.template.in, found first on this path): CPack's
# stock template asks for an administrator and installs for all users, and Windows players
# install into their own %LOCALAPPDATA% without one.
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/packaging/windows)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/packaging/windows/cpack_options.cmake)
include(CPack)

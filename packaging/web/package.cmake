# The web's package: the site (build-web/site/) installed as it is served, and CPack's ZIP of it, watchpost-VERSION-web.zip.
#
# Unpacked, its folder is the site: any static web server serves it (application/wasm for the
# .wasm), as `cmake --build --preset web --target serve` does.
install(DIRECTORY ${WATCHPOST_WEB_SITE}/ DESTINATION .)

# Every file and folder of the site installed gets one time, SOURCE_DATE_EPOCH's or else the
# last commit's (none outside a git checkout), taken when installing, so a new commit needs no
# new configure: CPack's archives keep the files' own times, and each build makes the site anew.
# The zip is still not the same byte for byte: CMake 3.25's archive writer also stores each
# file's access and change times, which nothing can set.
install(CODE "
  set(epoch \"\$ENV{SOURCE_DATE_EPOCH}\")
  if(NOT epoch)
    execute_process(COMMAND git -C \"${CMAKE_SOURCE_DIR}\" log -1 --format=%ct
      OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(epoch MATCHES \"^[0-9]+\$\")
    # What this install put there, and the site's own folders (not the prefix itself).
    set(installed \${CMAKE_INSTALL_MANIFEST_FILES})
    get_filename_component(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\" ABSOLUTE)
    foreach(file \${CMAKE_INSTALL_MANIFEST_FILES})
      get_filename_component(folder \"\${file}\" DIRECTORY)
      get_filename_component(folder \"\${folder}\" ABSOLUTE)
      if(NOT folder STREQUAL root)
        list(APPEND installed \"\${folder}\")
      endif()
    endforeach()
    list(REMOVE_DUPLICATES installed)
    execute_process(COMMAND touch -h -d @\${epoch} \${installed} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR \"could not set the site's file times\")
    endif()
  endif()")

set(CPACK_PACKAGE_NAME watchpost)
set(CPACK_PACKAGE_VENDOR "The Watchpost developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down action game: guard VIPs crossing a city through a swaying scope (the web page)")
set(CPACK_PACKAGE_FILE_NAME watchpost-${PROJECT_VERSION}-web)
set(CPACK_GENERATOR ZIP)
include(CPack)

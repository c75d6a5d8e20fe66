# The web's package: the site (build-web/site/) installed as it is served, and CPack's ZIP of it, watchpost-VERSION-web.zip.
#
# Unpacked, its folder is the site: any static web server serves it (application/wasm for the
# .wasm), as `cmake --build --preset web --target serve` does.
install(DIRECTORY ${WATCHPOST_WEB_SITE}/ DESTINATION .)

# Every file and folder installed gets one time, the last commit's (SOURCE_DATE_EPOCH wins
# when set): CPack's archives keep the files' own, and the site is made anew by each build.
# (The zip is still not the same byte for byte: CMake 3.25's writer also stores each file's
# access and change times, which no one can set.)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(web_epoch $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git -C ${CMAKE_SOURCE_DIR} log -1 --format=%ct
    OUTPUT_VARIABLE web_epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(web_epoch MATCHES "^[0-9]+$")
  install(CODE "
    file(GLOB_RECURSE installed LIST_DIRECTORIES true \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/*\")
    execute_process(COMMAND touch -h -d @${web_epoch} \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\" \${installed}
      RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR \"could not set the site's file times\")
    endif()")
endif()

set(CPACK_PACKAGE_NAME watchpost)
set(CPACK_PACKAGE_VENDOR "The Watchpost developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "top-down action game: guard VIPs crossing a city through a swaying scope (the web page)")
set(CPACK_PACKAGE_FILE_NAME watchpost-${PROJECT_VERSION}-web)
set(CPACK_GENERATOR ZIP)
include(CPack)

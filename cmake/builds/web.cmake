# The web build: the game for browsers (watchpost.js, .wasm, .data), the runner for node, and the site they make in build-web/site/.
#
# The data files are the native generator's, made by the one host build (cmake/HostTools.cmake),
# so the page's data is the desktop build's byte for byte.
include(cmake/HostTools.cmake)

# glibc's rand() in place of the C library's: linked as an object, so it wins.
target_sources(watchpost PRIVATE src/compat/libc/rand.cpp)
target_sources(watchpost-replay PRIVATE src/compat/libc/rand.cpp)
# The city view draws the rows at 100x and 200x with WebAssembly's SIMD,
# and the frame CRC's fold XORs 16-byte words, one SIMD instruction each;
# in the game for browsers too: every browser since 2023 has it (Chrome
# and Edge 91, Firefox 89, Safari 16.4). The rest of the build keeps
# without, which compiled everywhere made the runner slower
# (docs/PERFORMANCE.md). Bulk memory makes their copies one memory.copy
# each instead of a call into JavaScript.
set_source_files_properties(src/view/city_view.cpp src/record/crc32.cpp PROPERTIES
  COMPILE_OPTIONS "-msimd128;-mbulk-memory")
# Two of Emscripten's JavaScript helpers that SDL2's own audio calls (linked,
# though the page plays through its worklet) and a link does not bring in by
# itself; listed in a file, as make would mangle their dollar signs.
set(web_links -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/js_functions.json)

# The page preloads the data files the game reads, not the icons (a window's icon
# there; the page has its own, below): copied from the host build into web-data/data/.
set(WATCHPOST_WEB_DATA ${CMAKE_BINARY_DIR}/web-data)
include(${CMAKE_SOURCE_DIR}/cmake/DataFiles.cmake)
list(TRANSFORM WATCHPOST_GAME_DATA_FILES PREPEND ${WATCHPOST_HOST_DATA}/data/ OUTPUT_VARIABLE web_data_sources)
set(web_data_stamp ${WATCHPOST_WEB_DATA}/.copied)
add_custom_command(OUTPUT ${web_data_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${WATCHPOST_WEB_DATA}/data
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WATCHPOST_WEB_DATA}/data
  COMMAND ${CMAKE_COMMAND} -E copy ${web_data_sources} ${WATCHPOST_WEB_DATA}/data/
  COMMAND ${CMAKE_COMMAND} -E touch ${web_data_stamp}
  DEPENDS ${web_data_sources} host_tools
  COMMENT "The page's data files, from the host build")
add_custom_target(web_data DEPENDS ${web_data_stamp})
add_dependencies(watchpost web_data)

# The game for browsers: watchpost.js, .wasm and .data (the data files, at /data).
# Asyncify lets the game's own loops wait (SDL_Delay, each update of the screen)
# by handing control back to the browser. The page reads a recorded game's
# journal back from the file system (FS).
target_link_options(watchpost PRIVATE ${web_links} -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createWatchpost
  -sASYNCIFY=1 -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_IMPORTS=['watchpost_wait_for_display']"
  -sINVOKE_RUN=0 "-sEXPORTED_RUNTIME_METHODS=['callMain','FS']"
  --preload-file ${WATCHPOST_WEB_DATA}/data@/data)
# A new data file links the game again, which packs the .data anew.
set_target_properties(watchpost PROPERTIES LINK_DEPENDS ${web_data_stamp})
# The runner on node's real file system, in one file: this Emscripten would
# fetch() a separate .wasm, which node's fetch cannot do from a path.
# web/replay_pre.js keeps V8's baseline compiler out of the runner.
target_link_options(watchpost-replay PRIVATE ${web_links} -sENVIRONMENT=node -sNODERAWFS=1 -sSINGLE_FILE=1
  --pre-js ${CMAKE_SOURCE_DIR}/web/replay_pre.js)
set_target_properties(watchpost-replay PROPERTIES LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/replay_pre.js)
set_target_properties(watchpost watchpost-replay PROPERTIES SUFFIX .js)

# The site, as it is served: the game, the page's own files, its icons and, last, the
# offline copy's service worker, named by the game's version and a hash of every other
# file of the site (web/stamp-site.mjs). Made whole again on any change, so no file of
# an earlier build stays behind. The icons come from the generator's same run as icon.bmp
# (declared by the host build), so that file stands for them.
set(WATCHPOST_WEB_SITE ${CMAKE_BINARY_DIR}/site)
# sound.js is the page's AudioWorklet, loaded by the game's sound (src/compat/sdl12/audio.cpp).
set(web_page_files index.html page.js page.css sound.js manifest.webmanifest)
list(TRANSFORM web_page_files PREPEND ${CMAKE_SOURCE_DIR}/web/ OUTPUT_VARIABLE web_page_sources)
set(web_icon_sizes 16 32 48 64 128 256)
set(web_icons ${web_icon_sizes})
list(TRANSFORM web_icons REPLACE "(.+)" "${WATCHPOST_HOST_DATA}/data/icon-\\1.png")
add_custom_command(OUTPUT ${WATCHPOST_WEB_SITE}/sw.js
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${WATCHPOST_WEB_SITE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WATCHPOST_WEB_SITE}/icons
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE_DIR:watchpost>/watchpost.js $<TARGET_FILE_DIR:watchpost>/watchpost.wasm
    $<TARGET_FILE_DIR:watchpost>/watchpost.data ${web_page_sources} ${WATCHPOST_WEB_SITE}/
  COMMAND ${CMAKE_COMMAND} -E copy ${WATCHPOST_HOST_DATA}/data/icon-32.png ${WATCHPOST_WEB_SITE}/favicon.png
  COMMAND ${CMAKE_COMMAND} -E copy ${web_icons} ${WATCHPOST_WEB_SITE}/icons/
  COMMAND ${WATCHPOST_NODE} ${CMAKE_SOURCE_DIR}/web/stamp-site.mjs ${WATCHPOST_WEB_SITE} ${PROJECT_VERSION}
  DEPENDS watchpost ${web_page_sources} ${CMAKE_SOURCE_DIR}/web/sw.js ${CMAKE_SOURCE_DIR}/web/stamp-site.mjs
    ${WATCHPOST_HOST_DATA}/data/icon.bmp host_tools
  COMMENT "Assembling the site in ${WATCHPOST_WEB_SITE}")
add_custom_target(site ALL DEPENDS ${WATCHPOST_WEB_SITE}/sw.js)

# `cmake --build --preset web --target serve`: the site on http://localhost:PORT/
# (WATCHPOST_WEB_PORT, default 8016) until interrupted.
add_custom_target(serve
  COMMAND ${WATCHPOST_NODE} ${CMAKE_SOURCE_DIR}/web/serve.mjs ${WATCHPOST_WEB_SITE}
  DEPENDS site USES_TERMINAL VERBATIM
  COMMENT "Serving ${WATCHPOST_WEB_SITE}")

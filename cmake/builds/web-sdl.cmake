# The web build's settings and its SDL 1.2 layer on SDL2 for Emscripten (WATCHPOST_SDL2, found by cmake/platforms/web.cmake).

# A browser has no menu program to hand over to: the exit handler's exec
# fails and the page says the game has ended. The data is at /data.
set(WATCHPOST_MENU_PATH "")
set(WATCHPOST_MENU_DIR "")
set(WATCHPOST_DATA_DIR "")

# SDL 1.2's interface on SDL2, in the place of the system's SDL 1.2.
add_library(watchpost_sdl12 STATIC ${WATCHPOST_SDL12_SOURCES})
target_include_directories(watchpost_sdl12 PUBLIC src/compat/sdl12/include ${WATCHPOST_SDL2}/include)
target_link_libraries(watchpost_sdl12 PUBLIC ${WATCHPOST_SDL2}/lib/libSDL2.a)
set(WATCHPOST_SDL watchpost_sdl12)

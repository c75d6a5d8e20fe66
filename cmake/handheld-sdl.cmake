# The handhelds (cmake/handheld.cmake): the game on the project's own SDL 1.2 layer
# (src/compat/sdl12/) over the device's SDL2, linked against Debian 11's SDL2 2.0.14.

find_path(WATCHPOST_SDL2_INCLUDE SDL2/SDL.h REQUIRED)
find_library(WATCHPOST_SDL2_LIBRARY NAMES SDL2-2.0 SDL2 REQUIRED)
add_library(watchpost_sdl2 SHARED IMPORTED)
set_target_properties(watchpost_sdl2 PROPERTIES IMPORTED_LOCATION ${WATCHPOST_SDL2_LIBRARY}
  INTERFACE_INCLUDE_DIRECTORIES ${WATCHPOST_SDL2_INCLUDE})

add_library(watchpost_sdl12 STATIC ${WATCHPOST_SDL12_SOURCES})
target_include_directories(watchpost_sdl12 PUBLIC src/compat/sdl12/include)
# WATCHPOST_HANDHELD: the layer shows the 320x240 full screen by whole factors itself, so the
# desktop's own presentation (src/desktop/presentation.cpp) stands aside.
target_compile_definitions(watchpost_sdl12 PUBLIC SDL_MAIN_HANDLED WATCHPOST_HANDHELD)
target_link_libraries(watchpost_sdl12 PUBLIC watchpost_sdl2)
set(WATCHPOST_SDL watchpost_sdl12)

# The firmwares keep the player's menu: the game ends with the status it gave exit().
set(WATCHPOST_MENU_PATH "")
set(WATCHPOST_MENU_DIR "")

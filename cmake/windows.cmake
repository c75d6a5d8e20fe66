# Windows (mingw-w64, cmake/mingw-w64.cmake): the game is built against the project's own
# SDL 1.2 layer (src/compat/sdl12/) over SDL2 built for mingw, as the web build is.
# scripts/windows.sh configures it with -DWATCHPOST_SDL2=DIR.

set(WATCHPOST_SDL2 "" CACHE PATH "SDL2 built and installed for mingw-w64 (scripts/windows.sh)")
if(NOT EXISTS ${WATCHPOST_SDL2}/lib/libSDL2.a)
  message(FATAL_ERROR "Set WATCHPOST_SDL2 to SDL2 built for mingw-w64 (scripts/windows.sh makes it)")
endif()
find_package(SDL2 REQUIRED CONFIG PATHS ${WATCHPOST_SDL2} NO_DEFAULT_PATH)

add_library(watchpost_sdl12 STATIC ${WATCHPOST_SDL12_SOURCES})
target_include_directories(watchpost_sdl12 PUBLIC src/compat/sdl12/include)
# The game's own main() is the entry point: no SDL2main renaming it.
target_compile_definitions(watchpost_sdl12 PUBLIC SDL_MAIN_HANDLED)
target_link_libraries(watchpost_sdl12 PUBLIC SDL2::SDL2-static)
set(WATCHPOST_SDL watchpost_sdl12)

# No menu program to hand over to: as in a browser, the game ends with the
# status it gave exit().
set(WATCHPOST_MENU_PATH "")
set(WATCHPOST_MENU_DIR "")

# The programs print through mingw-w64's own C99 printf (libstdc++ asks for
# it), which knows %zu and %llu; GCC still checks the game's printf-like
# functions against msvcrt's older one and would warn at every %zu.
add_compile_options(-Wno-format)

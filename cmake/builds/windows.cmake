# Windows (mingw-w64, cmake/platforms/windows.cmake): the game is built against the project's own
# SDL 1.2 layer (src/compat/sdl12/) over SDL2 built for mingw, as the web build is.
# The platform file found SDL2 in the per-machine cache (WATCHPOST_SDL2).

if(NOT EXISTS ${WATCHPOST_SDL2}/lib/libSDL2.a)
  message(FATAL_ERROR "SDL2 for mingw-w64 is missing (configure with --preset windows): run: bash scripts/provision.sh windows")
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

# Called once the two programs exist: glibc's rand() in place of msvcrt's (RAND_MAX 32767
# there), as an object of each program, so the linker takes it before the C library's.
# The game is a windowed program (-mwindows: no console window opens beside it when started
# from Explorer; src/desktop/parent_console.cpp brings its output to a console it was started
# from), with its resources: the icon Explorer shows, the manifest that makes it aware of each
# monitor's DPI, its version (packaging/windows/resources.cmake). The runner stays a console
# program: it is only ever started from one.
function(watchpost_windows_programs)
  target_sources(watchpost PRIVATE src/compat/libc/rand.cpp)
  target_sources(watchpost-replay PRIVATE src/compat/libc/rand.cpp)
  set_target_properties(watchpost PROPERTIES WIN32_EXECUTABLE ON)
endfunction()

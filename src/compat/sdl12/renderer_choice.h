// The renderer a desktop or handheld window gets: with the display's vsync when asked and offered, else without.
#pragma once

#include <SDL2/SDL_render.h>

#include <cstdio>

// The paced game asks for the display's vsync; a renderer that cannot give it
// (a firmware whose SDL2 has only the software renderer, which before SDL
// 2.0.18 never offers vsync) is taken without: the pace alone then spaces the
// frames. One line says so; the game is the same. `create` is
// SDL_CreateRenderer; the layer's host test hands it one with no vsync to
// give, as Debian 12's SDL2 offers vsync on every renderer it has.
using RendererMaker = SDL_Renderer *(SDLCALL *)(SDL_Window *, int, Uint32);
inline SDL_Renderer *rendererFor(SDL_Window *window, bool vsync, RendererMaker create = SDL_CreateRenderer) {
    SDL_Renderer *made = create(window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (made == nullptr && vsync) {
        fprintf(stderr, "watchpost: no vsync here (%s): paced without it\n", SDL_GetError());
        made = create(window, -1, 0);
    }
    return made;
}

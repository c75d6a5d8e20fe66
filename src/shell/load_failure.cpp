// Stopping the start-up when a data file is missing or unusable.
#include "shell/load_failure.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void failLoading(const char *path, const char *format, ...) {
    char problem[512];
    va_list args;
    va_start(args, format);
    vsnprintf(problem, sizeof problem, format, args);
    va_end(args);
    fprintf(stderr, "Unable to load %s: %s\n", path, problem);
    exit(1);
}

SDL_Surface *loadPictureOrFail(const char *path) {
    SDL_RWops *stream = SDL_RWFromFile(path, "rb");
    if (stream == nullptr) failLoading(path, "%s", SDL_GetError());
    SDL_Surface *picture = SDL_LoadBMP_RW(stream, 1);
    if (picture == nullptr) failLoading(path, "%s", SDL_GetError());
    return picture;
}

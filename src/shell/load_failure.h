// The one way loading stops: a line naming the file and the problem, status 1.
#pragma once

#include <SDL.h>

// Prints "Unable to load <path>: <problem>" on standard error and exits with
// status 1 (the exit handler runs).
[[noreturn]] void failLoading(const char *path, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

// Loads a BMP with SDL_RWFromFile/SDL_LoadBMP_RW; stops loading when the file
// is missing or SDL cannot decode it.
SDL_Surface *loadPictureOrFail(const char *path);

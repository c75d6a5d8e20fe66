// One data file read, checked and decoded, or the start-up stopped with one line.
#pragma once

#include <SDL.h>

#include "loading/asset_decode.h"

// Reads, checks and decodes one picture for its role; stops loading with one
// line when the file is missing or unusable.
SDL_Surface *loadPictureOrFail(const char *path, PictureRole role);

// Loads one clip as the mixer plays it, or stops loading.
void loadClipOrFail(const char *path, SoundClip *clip);

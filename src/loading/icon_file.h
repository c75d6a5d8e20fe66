// The desktop window's icon: read and checked like a data file, decoded only when it fits an icon.
#pragma once

#include <SDL.h>

#include <cstddef>

#include "loading/load_failure.h"

// A window icon is 16 to 64 pixels on a side on every desktop; 256 leaves
// room for a large one and keeps a lying header from costing anything.
const int MaxIconSide = 256;
// 256x256 pixels of 32 bits and the largest headers fit well within this.
const size_t MaxIconBytes = size_t{1} << 20;

// The icon in `path`, decoded, or null. Null with problem->text empty when
// there is no such file (the game goes without, silently); with the problem
// set when the file is there but is not an icon the game takes. Nothing is
// decoded before the file and its header have passed their checks.
SDL_Surface *loadIcon(const char *path, LoadProblem *problem);

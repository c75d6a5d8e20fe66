// Reading a data file whole into memory, refusing what is not a plain file of bounded size.
#pragma once

#include <SDL.h>

#include <cstddef>

#include "loading/load_failure.h"

// No data file of the game comes near this; a file past it is refused
// before anything is allocated for it.
const size_t MaxDataFileBytes = size_t{96} << 20;

// A file's bytes: malloc'd (null for an empty file), owned by the caller.
struct FileBytes {
    Uint8 *bytes;
    size_t size;
};

// Reads `path` whole. Returns 0, or -1 with the problem set and nothing to free.
int readDataFile(const char *path, FileBytes *file, LoadProblem *problem);
void freeFileBytes(FileBytes *file);

// The eight data files the game reads, relative to its working directory.
#include "loading/data_paths.h"

const char *const gameDataFiles[8] = {logoPath, fontPath, cityPath, spritePath, aiMapPath, zoomInPath, zoomOutPath, shotPath};

// Checking a BMP file's headers against its real size before SDL decodes it.
#pragma once

#include <SDL.h>

#include <cstddef>

#include "loading/load_failure.h"

// Far beyond any of the game's pictures (the largest is 800x1088), and small
// enough that no header can make the decoder allocate more than 64 MB.
const int MaxPictureSide = 8192;
const int MaxPicturePixels = 1 << 24;

// What the headers say, for the messages about a picture's role.
struct BmpInfo {
    int width;
    int height;       // negative for rows stored top-down
    int bitsPerPixel; // 1, 4, 8, 16, 24 or 32
    int compression;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
};

// 0 when the headers describe a picture SDL can decode from these bytes
// without reading past them; -1 with the problem set otherwise.
int checkBmpHeader(const Uint8 *bytes, size_t size, BmpInfo *info, LoadProblem *problem);

// Our own PNG writer: 8-bit RGB, the image data in zlib's stored blocks, no library.
#pragma once

#include <string>

// The bytes of a PNG file holding `width` x `height` pixels of `rgb` (three
// bytes a pixel, red first, rows top to bottom with no gap): the signature,
// IHDR (8-bit truecolour, no interlace), one IDAT and IEND, each chunk with
// its CRC. The image data is not compressed: a screenshot is a quarter of a
// megabyte either way, and stored blocks need no deflate of our own to trust.
std::string pngFileBytes(const unsigned char *rgb, int width, int height);

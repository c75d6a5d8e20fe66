// The data generator's parts: each writes one or more files into the data directory.
#pragma once

#include <string>
#include <vector>

#include "bmp_write.h"

constexpr double Pi = 3.14159265358979323846;
// Shorter values of pi some pictures were drawn with; the full value would
// move their pixels, and the data must stay the same byte for byte.
constexpr double LandmarkPi = 3.14159265358979; // the landmarks' angles round the plaza
constexpr double DomeRibPi = 3.14159265;        // the ribs of the domes

bool writeFont(const std::string &dataDir);
bool writeCity(const std::string &dataDir);
bool writeAiMap(const std::string &dataDir);
bool writeSprites(const std::string &dataDir);
bool writeLogo(const std::string &dataDir);
bool writeSounds(const std::string &dataDir);
// The desktop icon: icon.bmp for the window, icon-N.png for desktop menus.
bool writeIcons(const std::string &dataDir);

// Whether the font's glyph for code has ink at (column, row) of its cell.
bool glyphInk(int code, int column, int row);

// The finished city picture, 800x600, top-down rows (every colour exact in RGB565).
const std::vector<Rgb> &cityPicture();

// The sprite sheet, 32x1088, top-down rows, and the direction each walking
// frame shows as a screen vector (x right, y down).
const std::vector<Rgb> &spriteSheet();
void frameDirection(int frame, double &x, double &y);

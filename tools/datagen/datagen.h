// The data generator's parts: each writes one or more files into the data directory.
#pragma once

#include <string>

bool writeFont(const std::string &dataDir);

// Whether the font's glyph for code has ink at (column, row) of its cell.
bool glyphInk(int code, int column, int row);

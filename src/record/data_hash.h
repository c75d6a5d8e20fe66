// The hash of the data files that ties a journal to the data it was made with.
#pragma once

#include <cstdint>

// A 64-bit FNV-1a hash of the eight data files under data/ (a missing file
// hashes as a marker), so a journal is never replayed over other data.
uint64_t dataFilesHash();

// The hash of the data files that ties a journal to the data it was made with.
#pragma once

#include <cstdint>

// A 64-bit FNV-1a hash of the eight data files under data/ (a missing file
// hashes as a marker), so a journal is never replayed over other data. A
// data file that is not a plain file or is larger than the loader takes
// stops the program as the loader would (one line, status 1): hashing it
// could block or never end.
uint64_t dataFilesHash();

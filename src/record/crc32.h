// CRC-32 as zlib computes it, fast enough for the headless runner to take one of every frame.
#pragma once

#include <cstddef>
#include <cstdint>

// The CRC-32 of `size` bytes (zlib's: the reflected polynomial 0xEDB88320,
// the register starting at all ones and given out inverted), continued from
// `crc`, the CRC of whatever came before them (0 for nothing): the CRC of
// a then b is crc32Update(crc32Update(0, a, |a|), b, |b|). Any length, any
// alignment; the same value on every platform.
uint32_t crc32Update(uint32_t crc, const unsigned char *data, size_t size);

// The same with the lanes a platform can choose (4 or 6; crc32Update takes
// the one that is fastest where it runs), so the tests can check each.
uint32_t crc32UpdateLanes(int lanes, uint32_t crc, const unsigned char *data, size_t size);

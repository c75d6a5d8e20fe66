// Whether a row of pixels is the same as last time, keeping it if not.
#pragma once

#include <cstddef>

// Whether the `size` bytes at `row` are those at `kept`; if not, they are
// copied there. The node runner links a faster one of its own
// (src/record/web/row_compare_simd.cpp), the same in every answer.
bool sameRowOrKeep(unsigned char *kept, const unsigned char *row, size_t size);

// Float-to-int conversion that truncates toward zero and saturates at the 32-bit limits.
#pragma once

#include <cstdint>

// A plain cast is undefined outside the int32 range; the game wants the
// nearest limit there instead, and 0 for NaN.
inline int32_t truncSat(double v) {
    if (v != v) return 0;
    if (v >= 2147483648.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

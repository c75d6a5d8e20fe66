// Float-to-int conversion that truncates toward zero and saturates at the 32-bit limits.
#pragma once

#include <cstdint>
#include <cstring>

// A plain cast is undefined outside the int32 range; the game wants the
// nearest limit there instead, and 0 for NaN.
inline int32_t truncSat(double v) {
    if (v != v) return 0;
    if (v >= 2147483648.0) return INT32_MAX;
    if (v <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// The same for a float, worked out on its bits: without an FPU every float
// comparison and conversion is a library call, and this runs for every agent
// drawn. Widening a float to double is exact and both limits are floats, so
// the result is the double version's for every float.
inline int32_t truncSat(float v) {
    uint32_t bits;
    memcpy(&bits, &v, sizeof bits);
    const uint32_t magnitude = bits & 0x7fffffffu;
    const bool negative = (bits >> 31) != 0;
    if (magnitude > 0x7f800000u) return 0;                                 // NaN
    if (magnitude >= 0x4f000000u) return negative ? INT32_MIN : INT32_MAX; // 2^31 and beyond
    const int exponent = static_cast<int>(magnitude >> 23) - 127;
    if (exponent < 0) return 0; // below 1, zeros and subnormals too
    const uint32_t mantissa = (magnitude & 0x7fffffu) | 0x800000u;
    const uint32_t whole = exponent >= 23 ? mantissa << (exponent - 23) : mantissa >> (23 - exponent);
    return negative ? static_cast<int32_t>(0u - whole) : static_cast<int32_t>(whole);
}

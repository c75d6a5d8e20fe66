// truncSat: truncation toward zero, the 32-bit limits beyond them, 0 for NaN; floats and doubles alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "floor/saturate.h"

namespace {

float fromBits(uint32_t bits) {
    float v;
    memcpy(&v, &bits, sizeof v);
    return v;
}

struct TruncCase {
    uint32_t bits;
    int32_t expected;
};

// Each edge of the bit-level float version: signs, the exponents where the
// shift changes direction, the last floats below the limits, and what lies
// beyond them.
const TruncCase truncCases[] = {
    {0x00000000u, 0},          // +0
    {0x80000000u, 0},          // -0
    {0x00000001u, 0},          // smallest subnormal
    {0x3f7fffffu, 0},          // just below 1
    {0xbf7fffffu, 0},          // just above -1
    {0x3f800000u, 1},          // 1
    {0xbf800000u, -1},         // -1
    {0x3fc00000u, 1},          // 1.5
    {0xbfc00000u, -1},         // -1.5
    {0x4b000000u, 8388608},    // 2^23: no fraction bits left
    {0x4afffffeu, 8388607},    // 8388607.0
    {0x4affffffu, 8388607},    // 8388607.5
    {0x4b800001u, 16777218},   // first float past 2^24
    {0x4effffffu, 2147483520}, // largest float below 2^31
    {0xceffffffu, -2147483520},
    {0x4f000000u, INT32_MAX},  // 2^31
    {0xcf000000u, INT32_MIN},  // -2^31, the limit itself
    {0xcf000001u, INT32_MIN},
    {0x7f7fffffu, INT32_MAX},  // largest finite
    {0x7f800000u, INT32_MAX},  // +inf
    {0xff800000u, INT32_MIN},  // -inf
    {0x7fc00000u, 0},          // NaN
    {0xffc00000u, 0},          // negative NaN
    {0x7f800001u, 0},          // signalling NaN, smallest payload
};

TEST(TruncSat, FloatEdgesTruncateSaturateAndZeroNaN) {
    for (const TruncCase &c : truncCases) {
        EXPECT_EQ(truncSat(fromBits(c.bits)), c.expected) << std::hex << "bits 0x" << c.bits;
        EXPECT_EQ(truncSat(static_cast<double>(fromBits(c.bits))), c.expected) << std::hex << "bits 0x" << c.bits;
    }
}

// The float version works on the bits for speed; it must agree with the
// double version everywhere. A stride prime to 2^32 reaches every exponent
// with scattered mantissas, both signs included.
TEST(TruncSat, FloatVersionAgreesWithTheDoubleVersion) {
    int disagreements = 0;
    uint32_t bits = 0;
    for (int i = 0; i < 1 << 20; i++, bits += 4099u) {
        const float v = fromBits(bits);
        if (truncSat(v) != truncSat(static_cast<double>(v)) && ++disagreements <= 5)
            ADD_FAILURE() << std::hex << "bits 0x" << bits << std::dec << ": " << truncSat(v) << " against "
                          << truncSat(static_cast<double>(v));
    }
    EXPECT_EQ(disagreements, 0);
}

} // namespace

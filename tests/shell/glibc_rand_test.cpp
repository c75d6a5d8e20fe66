// The web build's rand() (src/compat/libc/glibc_rand.h) against the C library's own on the desktop.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../../src/compat/libc/glibc_rand.h"

namespace {

// Seeds the game may take from the clock, and the edges: 0 (glibc's 1),
// negative as a signed word, and the modulus itself.
class GlibcRandTest : public testing::TestWithParam<unsigned> {};

TEST_P(GlibcRandTest, DrawsWhatTheDesktopDraws) {
    unsigned seed = GetParam();
    GlibcRand own;
    glibcSrand(&own, seed);
    srand(seed);
    for (int i = 0; i < 200000; i++) {
        int expected = rand();
        ASSERT_EQ(glibcRand(&own), expected) << "seed " << seed << ", draw " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, GlibcRandTest,
                         testing::Values(0u, 1u, 2u, 1234u, 3083u, 127773u, 2147483647u, 2147483648u, 4294967295u));

} // namespace

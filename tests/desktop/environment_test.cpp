// Environment variables as the game reads and sets them: an empty one counts as unset.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "desktop/environment.h"

namespace {

struct VariableCase {
    const char *before; // null: unset
    int overwrite;
    const char *after;  // what the game's setting leaves
};

// --scale and --pace set sdl12-compat's variables unless the player did: a
// launcher's empty VAR= is no choice of the player's, and must not keep
// the sharp pixels or the vsync from being asked for.
TEST(Environment, AnEmptyVariableCountsAsUnset) {
    const VariableCase cases[] = {
        {nullptr, 0, "nearest"}, {"", 0, "nearest"}, {"linear", 0, "linear"}, {"linear", 1, "nearest"}, {"", 1, "nearest"},
    };
    const char *name = "WATCHPOST_ENVIRONMENT_TEST";
    for (const VariableCase &c : cases) {
        std::string label = std::string(c.before ? c.before : "(unset)") + " overwrite " + std::to_string(c.overwrite);
        if (c.before) {
            setenv(name, c.before, 1);
        } else {
            unsetenv(name);
        }
        EXPECT_EQ(environmentValue(name) == nullptr, c.before == nullptr || c.before[0] == '\0') << label;
        setEnvironment(name, "nearest", c.overwrite);
        ASSERT_NE(environmentValue(name), nullptr) << label;
        EXPECT_STREQ(environmentValue(name), c.after) << label;
    }
    unsetenv(name);
}

} // namespace

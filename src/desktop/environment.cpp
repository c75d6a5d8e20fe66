// Reading and setting environment variables for SDL, on POSIX systems and Windows alike; an empty one counts as unset.
#include "desktop/environment.h"

#include <cstdlib>

const char *environmentValue(const char *name) {
    const char *value = getenv(name);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

void setEnvironment(const char *name, const char *value, int overwrite) {
    // A variable set empty (VAR= in a launcher) is one nobody set: it is
    // replaced, or the game's choice would quietly give way to nothing.
    if (!overwrite && environmentValue(name) != nullptr) return;
#ifdef _WIN32
    _putenv_s(name, value);
#else
    setenv(name, value, 1);
#endif
}

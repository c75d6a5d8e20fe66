// Setting an environment variable for SDL to read, on POSIX systems and Windows alike.
#include "desktop/environment.h"

#include <cstdlib>

void setEnvironment(const char *name, const char *value, int overwrite) {
#ifdef _WIN32
    if (!overwrite && getenv(name) != nullptr) return;
    _putenv_s(name, value);
#else
    setenv(name, value, overwrite);
#endif
}

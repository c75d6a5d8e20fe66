// Setting an environment variable for SDL to read, on POSIX systems and Windows alike.
#pragma once

// As POSIX setenv: `value` under `name`, replacing one already set only when
// `overwrite` is not 0. Windows' C library has no setenv; there the variable
// is set for the process, where SDL reads it too.
void setEnvironment(const char *name, const char *value, int overwrite);

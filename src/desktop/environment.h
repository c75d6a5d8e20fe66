// Reading and setting environment variables for SDL, on POSIX systems and Windows alike; an empty one counts as unset.
#pragma once

// The variable's value, or null when it is unset or empty: `WATCHPOST_PAD_MAP=`
// in a launcher or a shell means "not given", as it does to SDL.
const char *environmentValue(const char *name);

// As POSIX setenv: `value` under `name`, replacing one already set only when
// `overwrite` is not 0 or the one set is empty. Windows' C library has no
// setenv; there the variable is set for the process, where SDL reads it too.
void setEnvironment(const char *name, const char *value, int overwrite);

// Stopping the start-up when a data file is missing or unusable.
#include "loading/load_failure.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "floor/process_exit.h"

void setProblem(LoadProblem *problem, const char *format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(problem->text, sizeof problem->text, format, args);
    va_end(args);
    // The message stays one line whatever a decoder's report holds.
    for (char *c = problem->text; *c != '\0'; c++)
        if (*c == '\n' || *c == '\r') *c = ' ';
}

void failLoading(const char *path, const char *format, ...) {
    char problem[512];
    va_list args;
    va_start(args, format);
    vsnprintf(problem, sizeof problem, format, args);
    va_end(args);
    fprintf(stderr, "Unable to load %s: %s\n", path, problem);
    exitProcess(1);
}

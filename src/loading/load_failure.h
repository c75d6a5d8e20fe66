// The one way loading stops: a line naming the file and the problem, status 1.
#pragma once

#include <SDL.h>

// What is wrong with a data file, one line long, filled by the checks that
// read it; loading prints it after the file's name.
struct LoadProblem {
    char text[512];
};

void setProblem(LoadProblem *problem, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Prints "Unable to load <path>: <problem>" on standard error and exits with
// status 1 (the exit handler runs).
[[noreturn]] void failLoading(const char *path, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

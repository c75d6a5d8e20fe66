// Output files whose every write is checked: the first failure is said once, and the file is abandoned.
#pragma once

#include <cstddef>
#include <cstdio>

// A file being written. After its first failed write, flush or close it is
// closed and left as it is: nothing more goes into it, and every later call
// returns false without a word.
struct CheckedOutput {
    FILE *file = nullptr;
    char path[512] = {};
    bool ownsFile = true;      // false for standard output, which is flushed but never closed
    bool failed = false;
};

// Creates `path` (fopen `mode`). False, with one line on standard error
// ("PROGRAM: cannot create PATH: reason"), when it cannot be created.
bool openChecked(CheckedOutput *out, const char *path, const char *mode);

// Wraps a stream already open, named `name` in messages. With `owns` it is
// closed when abandoned; standard output is only flushed.
void adoptChecked(CheckedOutput *out, FILE *file, const char *name, bool owns);

bool writeChecked(CheckedOutput *out, const void *bytes, size_t size);
bool putChecked(CheckedOutput *out, int byte);
bool printChecked(CheckedOutput *out, const char *format, ...) __attribute__((format(printf, 2, 3)));
bool flushChecked(CheckedOutput *out);

// Flushes and closes; true only when every write to the file succeeded.
bool closeChecked(CheckedOutput *out);

// The program named at the start of every line; each program sets its own.
extern const char *checkedOutputProgram;

// How many files have failed so far, in the whole process.
extern int checkedOutputFailures;

// Called once after the line of a file's first failure, when set. The tools
// set it to end the process; the live game leaves it unset and plays on.
extern void (*checkedOutputFailed)(const CheckedOutput &out);

// Reading a file whole into memory, or opening it as a stream, refusing what is not a plain file of bounded size.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdio>

#include "loading/load_failure.h"

// No data file of the game comes near this; a file past it is refused
// before anything is allocated for it.
const size_t MaxDataFileBytes = size_t{96} << 20;

// A file's bytes: malloc'd (null for an empty file), owned by the caller.
struct FileBytes {
    Uint8 *bytes;
    size_t size;
};

// What a kind of file may be: at most `maxBytes`, and what the refusal
// calls it ("a data file may hold at most ...").
struct FileKind {
    size_t maxBytes;
    const char *name;
};

constexpr FileKind DataFileKind = {MaxDataFileBytes, "a data file"};

// Opens `path` without waiting (a named pipe would wait for a writer) and
// looks at what was opened: a plain file of at most `kind.maxBytes` gives
// its descriptor and size. Anything else (a pipe, a device, a directory, a
// file too large) is closed again with the problem set; when open itself
// failed, `openError` (if given) gets its errno, else 0.
int openPlainFile(const char *path, const FileKind &kind, int *fd, size_t *size, LoadProblem *problem, int *openError = nullptr);

// Reads `path` whole. Returns 0, or -1 with the problem set and nothing to free.
int readBoundedFile(const char *path, const FileKind &kind, FileBytes *file, LoadProblem *problem, int *openError = nullptr);
int readDataFile(const char *path, FileBytes *file, LoadProblem *problem);
void freeFileBytes(FileBytes *file);

// The file opened and checked as openPlainFile does, then as a binary stream
// for reading; `size` (if given) gets its size when opened. Null with the
// problem set otherwise.
FILE *openBoundedStream(const char *path, const FileKind &kind, size_t *size, LoadProblem *problem, int *openError = nullptr);

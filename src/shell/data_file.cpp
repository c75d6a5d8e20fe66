// Reading a data file whole into memory, refusing what is not a plain file of bounded size.
#include "shell/data_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int readDataFile(const char *path, FileBytes *file, LoadProblem *problem) {
    file->bytes = nullptr;
    file->size = 0;
    // Checked before opening: opening a named pipe waits for a writer, and
    // a device such as /dev/zero never ends.
    struct stat info;
    if (stat(path, &info) != 0) {
        setProblem(problem, "cannot open it: %s", strerror(errno));
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        setProblem(problem, "it is not a plain file");
        return -1;
    }
    FILE *stream = fopen(path, "rb");
    if (stream == nullptr) {
        setProblem(problem, "cannot open it: %s", strerror(errno));
        return -1;
    }
    // The size is taken from the open file, which is the one read below.
    if (fstat(fileno(stream), &info) != 0 || !S_ISREG(info.st_mode)) {
        fclose(stream);
        setProblem(problem, "it is not a plain file");
        return -1;
    }
    if (static_cast<unsigned long long>(info.st_size) > MaxDataFileBytes) {
        fclose(stream);
        setProblem(problem, "it holds %lld bytes; a data file may hold at most %zu", static_cast<long long>(info.st_size),
                   MaxDataFileBytes);
        return -1;
    }
    size_t size = static_cast<size_t>(info.st_size);
    Uint8 *bytes = nullptr;
    if (size > 0) {
        bytes = static_cast<Uint8 *>(malloc(size));
        if (bytes == nullptr) {
            fclose(stream);
            setProblem(problem, "out of memory reading its %zu bytes", size);
            return -1;
        }
        size_t got = fread(bytes, 1, size, stream);
        if (got != size) {
            bool failed = ferror(stream) != 0;
            free(bytes);
            fclose(stream);
            if (failed) {
                setProblem(problem, "cannot read it: %s", strerror(errno));
            } else {
                setProblem(problem, "it shrank from %zu to %zu bytes while being read", size, got);
            }
            return -1;
        }
    }
    fclose(stream);
    file->bytes = bytes;
    file->size = size;
    return 0;
}

void freeFileBytes(FileBytes *file) {
    free(file->bytes);
    file->bytes = nullptr;
    file->size = 0;
}

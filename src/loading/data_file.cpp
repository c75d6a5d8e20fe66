// Reading a file whole into memory, or opening it as a stream, refusing what is not a plain file of bounded size.
#include "loading/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Windows' C library has neither flag: a named pipe or a device cannot be
// opened there as a file by name anyway. Its files open in text mode
// unless told otherwise, which would end a picture at its first 0x1A byte.
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_BINARY
#define O_BINARY 0
#endif
// The name Windows' C library always declares.
#ifdef _WIN32
#define fdopen _fdopen
#endif

int openPlainFile(const char *path, const FileKind &kind, int *fd, size_t *size, LoadProblem *problem, int *openError) {
    *fd = -1;
    *size = 0;
    if (openError != nullptr) *openError = 0;
    // Opened without waiting, then looked at: a named pipe would otherwise
    // wait for a writer, and a device such as /dev/zero never ends. A plain
    // file reads the same with the flag as without it.
    int opened = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_BINARY);
    if (opened < 0) {
        int error = errno;
        if (openError != nullptr) *openError = error;
        setProblem(problem, "cannot open it: %s", strerror(error));
        return -1;
    }
    struct stat info;
    if (fstat(opened, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(opened);
        setProblem(problem, "it is not a plain file");
        return -1;
    }
    if (static_cast<unsigned long long>(info.st_size) > kind.maxBytes) {
        close(opened);
        setProblem(problem, "it holds %lld bytes; %s may hold at most %zu", static_cast<long long>(info.st_size), kind.name,
                   kind.maxBytes);
        return -1;
    }
    *fd = opened;
    *size = static_cast<size_t>(info.st_size);
    return 0;
}

int readBoundedFile(const char *path, const FileKind &kind, FileBytes *file, LoadProblem *problem, int *openError) {
    file->bytes = nullptr;
    file->size = 0;
    int fd;
    size_t size;
    if (openPlainFile(path, kind, &fd, &size, problem, openError) != 0) return -1;
    Uint8 *bytes = nullptr;
    if (size > 0) {
        bytes = static_cast<Uint8 *>(malloc(size));
        if (bytes == nullptr) {
            close(fd);
            setProblem(problem, "out of memory reading its %zu bytes", size);
            return -1;
        }
        // Never more than the size looked at: a file that grows meanwhile
        // is read as it was.
        size_t got = 0;
        while (got < size) {
            ssize_t n = read(fd, bytes + got, size - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                int error = errno;
                free(bytes);
                close(fd);
                setProblem(problem, "cannot read it: %s", strerror(error));
                return -1;
            }
            if (n == 0) {
                free(bytes);
                close(fd);
                setProblem(problem, "it shrank from %zu to %zu bytes while being read", size, got);
                return -1;
            }
            got += static_cast<size_t>(n);
        }
    }
    close(fd);
    file->bytes = bytes;
    file->size = size;
    return 0;
}

int readDataFile(const char *path, FileBytes *file, LoadProblem *problem) {
    return readBoundedFile(path, DataFileKind, file, problem);
}

void freeFileBytes(FileBytes *file) {
    free(file->bytes);
    file->bytes = nullptr;
    file->size = 0;
}

FILE *openBoundedStream(const char *path, const FileKind &kind, size_t *size, LoadProblem *problem, int *openError) {
    int fd;
    size_t opened;
    if (openPlainFile(path, kind, &fd, &opened, problem, openError) != 0) return nullptr;
    FILE *stream = fdopen(fd, "rb");
    if (stream == nullptr) {
        int error = errno;
        close(fd);
        setProblem(problem, "cannot read it: %s", strerror(error));
        return nullptr;
    }
    if (size != nullptr) *size = opened;
    return stream;
}

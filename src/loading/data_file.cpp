// Reading a data file whole into memory, refusing what is not a plain file of bounded size.
#include "loading/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

// Windows' C library has neither flag: a named pipe or a device cannot be
// opened there as a data file by name anyway. Its files open in text mode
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

int readDataFile(const char *path, FileBytes *file, LoadProblem *problem) {
    file->bytes = nullptr;
    file->size = 0;
    // Opened without waiting, then looked at: a named pipe would otherwise
    // wait for a writer, and a device such as /dev/zero never ends.
    int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_BINARY);
    if (fd < 0) {
        setProblem(problem, "cannot open it: %s", strerror(errno));
        return -1;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        setProblem(problem, "it is not a plain file");
        return -1;
    }
    if (static_cast<unsigned long long>(info.st_size) > MaxDataFileBytes) {
        close(fd);
        setProblem(problem, "it holds %lld bytes; a data file may hold at most %zu", static_cast<long long>(info.st_size),
                   MaxDataFileBytes);
        return -1;
    }
    size_t size = static_cast<size_t>(info.st_size);
    Uint8 *bytes = nullptr;
    if (size > 0) {
        bytes = static_cast<Uint8 *>(malloc(size));
        if (bytes == nullptr) {
            close(fd);
            setProblem(problem, "out of memory reading its %zu bytes", size);
            return -1;
        }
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

void freeFileBytes(FileBytes *file) {
    free(file->bytes);
    file->bytes = nullptr;
    file->size = 0;
}

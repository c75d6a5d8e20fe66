// The hash of the data files that ties a journal to the data it was made with.
#include "record/data_hash.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "loading/data_file.h"
#include "loading/data_paths.h"
#include "loading/load_failure.h"

namespace {

// Folds each listed path, then that file's size and a separate hash of its contents, into one
// running value, so the order of the list counts too.
struct Fnv64 {
    uint64_t value = 0xcbf29ce484222325ull;
    void add(const void *data, size_t size) {
        const unsigned char *bytes = static_cast<const unsigned char *>(data);
        for (size_t i = 0; i < size; i++) {
            value ^= bytes[i];
            value *= 0x100000001b3ull;
        }
    }
    void addU64(uint64_t v) {
        unsigned char bytes[8];
        // Low byte first on every machine, so the hash doesn't depend on byte order: 0x0102 goes
        // in as 02, 01, then six zeros.
        for (int i = 0; i < 8; i++) bytes[i] = static_cast<unsigned char>(v >> (8 * i));
        add(bytes, 8);
    }
};

} // namespace

uint64_t dataFilesHash() {
    Fnv64 hash;
    for (const char *path : gameDataFiles) {
        hash.add(path, strlen(path) + 1);
        // Opened and looked at as the loader does. A pipe or a device would
        // block the hash or never end, and the loader refuses it (and a file
        // too large) anyway: the refusal comes here, before a journal is
        // created or trusted, in the loader's own words.
        LoadProblem problem;
        int fd;
        size_t size;
        int openError;
        if (openPlainFile(path, DataFileKind, &fd, &size, &problem, &openError) != 0) {
            if (openError != 0) {
                // A missing or unreadable file hashes as a marker; the
                // loader names it later, if the game gets that far.
                hash.addU64(~0ull);
                continue;
            }
            failLoading(path, "%s", problem.text);
        }
        // Never past the size looked at: the bytes the loader will read.
        unsigned char buffer[65536];
        uint64_t got = 0;
        Fnv64 contents;
        while (got < size) {
            size_t want = size - got < sizeof buffer ? static_cast<size_t>(size - got) : sizeof buffer;
            ssize_t n = read(fd, buffer, want);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            contents.add(buffer, static_cast<size_t>(n));
            got += static_cast<uint64_t>(n);
        }
        close(fd);
        hash.addU64(got);
        hash.addU64(contents.value);
    }
    return hash.value;
}

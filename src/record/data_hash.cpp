// The hash of the data files that ties a journal to the data it was made with.
#include "record/data_hash.h"

#include <cstdio>
#include <cstring>

#include "loading/data_paths.h"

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
        // The closing zero byte marks where the path ends.
        hash.add(path, strlen(path) + 1);
        FILE *file = fopen(path, "rb");
        if (file == nullptr) {
            // Takes the size's place; an empty file adds size 0 and the starting hash value
            // instead.
            hash.addU64(~0ull);
            continue;
        }
        unsigned char buffer[65536];
        size_t got;
        uint64_t size = 0;
        // Kept apart because the size, known only after the last read, goes in first.
        Fnv64 contents;
        while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) {
            contents.add(buffer, got);
            size += got;
        }
        fclose(file);
        hash.addU64(size);
        hash.addU64(contents.value);
    }
    return hash.value;
}

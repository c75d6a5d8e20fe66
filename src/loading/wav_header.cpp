// Checking a WAV file's chunks against its real size before SDL decodes it.
#include "loading/wav_header.h"

#include <cstdint>
#include <cstring>

namespace {

uint32_t read32(const Uint8 *p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// A chunk's four-letter name, printable whatever the file holds.
void chunkName(const Uint8 *p, char name[5]) {
    for (int i = 0; i < 4; i++) name[i] = p[i] >= 32 && p[i] < 127 ? static_cast<char>(p[i]) : '?';
    name[4] = '\0';
}

} // namespace

int checkWavHeader(const Uint8 *bytes, size_t size, LoadProblem *problem) {
    if (size == 0) {
        setProblem(problem, "the file is empty");
        return -1;
    }
    if (size < 12 || memcmp(bytes, "RIFF", 4) != 0 || memcmp(bytes + 8, "WAVE", 4) != 0) {
        setProblem(problem, "it is not a WAV sound (RIFF WAVE)");
        return -1;
    }
    uint64_t end = static_cast<uint64_t>(read32(bytes + 4)) + 8;
    if (end > size) {
        setProblem(problem, "its RIFF header claims %llu bytes, but the file holds %zu", static_cast<unsigned long long>(end), size);
        return -1;
    }
    bool format = false;
    bool data = false;
    uint64_t at = 12;
    // A few stray bytes after the last chunk are ignored, as SDL does.
    while (at + 8 <= end) {
        char name[5];
        chunkName(bytes + at, name);
        uint64_t length = read32(bytes + at + 4);
        if (at + 8 + length > end) {
            setProblem(problem, "its '%s' chunk at byte %llu claims %llu bytes, past the end of the sound at byte %llu", name,
                       static_cast<unsigned long long>(at), static_cast<unsigned long long>(length),
                       static_cast<unsigned long long>(end));
            return -1;
        }
        if (memcmp(bytes + at, "fmt ", 4) == 0) {
            if (length < 16) {
                setProblem(problem, "its 'fmt ' chunk holds %llu bytes; it must hold at least 16", static_cast<unsigned long long>(length));
                return -1;
            }
            format = true;
        } else if (memcmp(bytes + at, "data", 4) == 0) {
            data = true;
        }
        // Chunks start on even bytes; an odd one is followed by a pad byte.
        at += 8 + length + (length & 1);
    }
    if (!format) {
        setProblem(problem, "it has no 'fmt ' chunk");
        return -1;
    }
    if (!data) {
        setProblem(problem, "it has no 'data' chunk");
        return -1;
    }
    return 0;
}

// What a watched run reports: a line per game second, frame CRCs, and a summary.
#include "record/run_report.h"

#include <SDL.h>

#include <cstring>

#include "floor/game_state.h"
#include "record/checked_output.h"
#include "record/crc32.h"
#include "record/screen_pixels.h"

namespace {

struct Report {
    bool active = false;
    bool hasLines = false;
    bool hasCrcs = false;
    CheckedOutput lines;
    CheckedOutput crcs;
    char linesHeld[64] = "";  // the last line known to be on disk, as "game G time T ms"; empty for none
    uint64_t crcsHeld = 0;           // frames whose CRC is known to be on disk
    uint64_t crcsWritten = 0;
    bool hashFrames = false;
    void (*next)(int) = nullptr;
    RunFigures figures = {};
    bool newGamePending = true; // the next frame of play starts a game
    uint64_t finishedGamesMs = 0;
    uint32_t currentGameMs = 0;
    int32_t lastSecond = 0;
};

Report report;

void fnvAdd(uint64_t *hash, const void *data, size_t size) {
    const unsigned char *bytes = static_cast<const unsigned char *>(data);
    for (size_t i = 0; i < size; i++) {
        *hash ^= bytes[i];
        *hash *= 0x100000001b3ull;
    }
}

const uint64_t fnvStart = 0xcbf29ce484222325ull;

// A report line goes into the run hash and, if wanted, out.
void emitLine(const char *line) {
    size_t length = strlen(line);
    fnvAdd(&report.figures.runHash, line, length);
    // Watchers read the lines as the game goes, once a second at most.
    if (report.hasLines && writeChecked(&report.lines, line, length) && flushChecked(&report.lines)) {
        snprintf(report.linesHeld, sizeof report.linesHeld, "game %d time %u ms", report.figures.games,
                 static_cast<uint32_t>(game.simClock) - game.gameStartTicks);
    }
}

// The CRCs are flushed now and then, so a failure can say how many of them
// the file holds.
const uint64_t crcFlushEvery = 64;

void observePresent(int playFrame) {
    if (report.hasCrcs || report.hashFrames) {
        uint32_t crc = screenCrc32();
        if (report.hasCrcs && printChecked(&report.crcs, "%08x\n", crc)) {
            report.crcsWritten++;
            if (report.crcsWritten % crcFlushEvery == 0 && flushChecked(&report.crcs)) report.crcsHeld = report.crcsWritten;
        }
        if (report.hashFrames) {
            unsigned char bytes[4] = {static_cast<unsigned char>(crc), static_cast<unsigned char>(crc >> 8),
                                      static_cast<unsigned char>(crc >> 16), static_cast<unsigned char>(crc >> 24)};
            fnvAdd(&report.figures.runHash, bytes, 4);
        }
    }
    if (!playFrame) {
        // The verdict closes a game with a line of its own: the catch or the
        // shot that ended it shows in the score, which no later second sees.
        if (!report.newGamePending) {
            char line[128];
            snprintf(line, sizeof line, "game %d over time %u score %d\n", report.figures.games,
                     static_cast<uint32_t>(game.simClock) - game.gameStartTicks, game.score);
            emitLine(line);
        }
        // The title and the verdict come before a game's first frame.
        report.newGamePending = true;
    } else {
        if (report.newGamePending) {
            report.newGamePending = false;
            report.figures.games++;
            report.finishedGamesMs += report.currentGameMs;
            report.currentGameMs = 0;
            report.lastSecond = 0;
        }
        report.figures.frames++;
        uint32_t gameMs = static_cast<uint32_t>(game.simClock) - game.gameStartTicks;
        report.currentGameMs = gameMs;
        report.figures.gameTimeMs = report.finishedGamesMs + gameMs;

        int inUse = 0;
        const Agent *const end = game.agents + game.agentCapacity;
        for (const Agent *agent = game.agents; agent < end; agent++) inUse += agent->kind != Free;
        if (inUse > report.figures.peakAgents) report.figures.peakAgents = inUse;

        int32_t second = static_cast<int32_t>(gameMs / 1000);
        if (second > report.lastSecond) {
            report.lastSecond = second;
            char line[256];
            formatSecondLine(line, sizeof line - 1, report.figures.games);
            strcat(line, "\n");
            emitLine(line);
        }
    }
    if (report.next != nullptr) report.next(playFrame);
}

} // namespace

void startRunReport(FILE *lines, const char *linesName, FILE *crcs, const char *crcsName, bool hashFrames) {
    report = Report{};
    report.active = true;
    report.hasLines = lines != nullptr;
    report.hasCrcs = crcs != nullptr;
    if (lines != nullptr) adoptChecked(&report.lines, lines, linesName, lines != stdout);
    if (crcs != nullptr) adoptChecked(&report.crcs, crcs, crcsName, true);
    report.hashFrames = hashFrames;
    report.figures.runHash = fnvStart;
    report.next = game.presentObserver;
    game.presentObserver = observePresent;
}

RunFigures runFigures() { return report.figures; }

void finishRunReport() {
    if (!report.active) return;
    report.active = false;
    if (report.hasLines && closeChecked(&report.lines)) report.hasLines = false;
    if (report.hasCrcs && closeChecked(&report.crcs)) report.hasCrcs = false;
    // What failed is said again as the process leaves, with how far it goes.
    if (report.hasLines) {
        if (report.linesHeld[0] == '\0') {
            fprintf(stderr, "%s: %s is incomplete: it holds no whole line\n", checkedOutputProgram, report.lines.path);
        } else {
            fprintf(stderr, "%s: %s is incomplete: it goes up to %s, no further\n", checkedOutputProgram, report.lines.path,
                    report.linesHeld);
        }
    }
    if (report.hasCrcs) {
        fprintf(stderr, "%s: %s is incomplete: it holds the CRCs of the first %llu frames, no further\n", checkedOutputProgram,
                report.crcs.path, static_cast<unsigned long long>(report.crcsHeld));
    }
}

uint64_t agentTableHash() {
    uint64_t hash = fnvStart;
    for (int i = 0; i < game.agentCapacity; i++) {
        uint32_t words[17];
        static_assert(sizeof words == sizeof(Agent), "an agent is seventeen 32-bit words");
        memcpy(words, &game.agents[i], sizeof words);
        for (uint32_t w : words) {
            unsigned char bytes[4] = {static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
                                      static_cast<unsigned char>(w >> 16), static_cast<unsigned char>(w >> 24)};
            fnvAdd(&hash, bytes, 4);
        }
    }
    return hash;
}

uint32_t screenCrc32() {
    SDL_Surface *screen = game.screen;
    if (SDL_LockSurface(screen) < 0) return 0;
    const SDL_PixelFormat *format = screen->format;
    const bool native565 = storedAsRgb565(format);
    const Uint8 *pixels = static_cast<const Uint8 *>(screen->pixels);
    const size_t rowBytes = 320 * 2;
    uint32_t crc = 0;
    if (native565 && SDL_BYTEORDER == SDL_LIL_ENDIAN) {
        // The screen's own bytes are the RGB565 values, little-endian: the
        // CRC reads them in place, all at once where no padding lies between
        // the rows (a run that long is folded: record/crc32.cpp).
        if (static_cast<size_t>(screen->pitch) == rowBytes) {
            crc = crc32Update(0, pixels, 240 * rowBytes);
        } else {
            for (int y = 0; y < 240; y++) crc = crc32Update(crc, pixels + y * screen->pitch, rowBytes);
        }
        SDL_UnlockSurface(screen);
        return crc;
    }
    unsigned char row[rowBytes];
    for (int y = 0; y < 240; y++) {
        const Uint8 *line = pixels + y * screen->pitch;
        for (int x = 0; x < 320; x++) {
            Uint16 value = pixelAsRgb565(format, line, x);
            row[2 * x] = static_cast<unsigned char>(value & 0xFF);
            row[2 * x + 1] = static_cast<unsigned char>(value >> 8);
        }
        crc = crc32Update(crc, row, sizeof row);
    }
    SDL_UnlockSurface(screen);
    return crc;
}

void formatSecondLine(char *line, int size, int gameNumber) {
    int counts[5] = {};
    for (int i = 0; i < game.agentCapacity; i++) {
        int kind = game.agents[i].kind;
        if (kind >= Threat && kind <= MissMarker) counts[kind]++;
    }
    uint32_t gameMs = static_cast<uint32_t>(game.simClock) - game.gameStartTicks;
    snprintf(line, static_cast<size_t>(size),
             "game %d time %u sim %u score %d threats %d vips %d pedestrians %d markers %d agents %016llx", gameNumber,
             gameMs, static_cast<uint32_t>(game.simClock), game.score, counts[Threat], counts[Vip], counts[Pedestrian],
             counts[HitMarker] + counts[MissMarker], static_cast<unsigned long long>(agentTableHash()));
}

// What a watched run reports: a line per game second, frame CRCs, and a summary.
#pragma once

#include <cstdint>
#include <cstdio>

// The figures of a run so far.
struct RunFigures {
    int games;              // games that reached their first frame
    uint64_t gameTimeMs;    // game time summed over those games
    uint64_t frames;        // frames of play presented
    int peakAgents;         // most agent slots in use at the end of a frame
    uint64_t runHash;       // every per-second line and frame CRC, in order
};

// Starts watching every present of the whole screen. Per game second of play
// one line goes to `lines`, and one more when a verdict ends the game; the CRC of every presented screen goes to `crcs`.
// Either may be null; each is written through the checked writer, and a
// file whose write fails is said once and abandoned while the game plays on.
// With `hashFrames` every screen's CRC also enters the
// run hash (the headless runner's proof that two runs showed the same).
// Any present observer already installed is still told, after the report.
// The names are the files' paths, as messages give them.
void startRunReport(FILE *lines, const char *linesName, FILE *crcs, const char *crcsName, bool hashFrames);

RunFigures runFigures();

// Called by the exit handler: flushes and closes the report's files (never
// standard output) and says of each that failed how far it goes.
void finishRunReport();

// 64-bit FNV-1a over every field of every agent slot, in slot order, each as
// a little-endian 32-bit word (floats by their bit patterns).
uint64_t agentTableHash();

// CRC-32 (the zlib polynomial) of the 320x240 screen as RGB565 values,
// little-endian, rows top to bottom, no padding.
uint32_t screenCrc32();

// One line for a per-game-second report, without its line break.
void formatSecondLine(char *line, int size, int gameNumber);

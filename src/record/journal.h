// The journal: every input a game takes, recorded as it is consumed and played back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

// Who made a journal; the game needs none of it to replay, it only tells.
struct JournalOrigin {
    uint8_t kind;     // JournalLive or JournalRandomPlayer
    uint64_t seed;    // the random player's seed, 0 for live play
    uint16_t frameMs; // the random player's virtual frame time, 0 for live play
};

enum JournalOriginKind : uint8_t {
    JournalLive = 0,
    JournalRandomPlayer = 1,
};

// The format this game writes and reads.
const uint16_t journalFormatVersion = 1;

// What a journal may make the game do, against its length. The frame driver
// catches up every 10 ms tick the clock moved, and a run record of a few
// bytes hands out up to 2^32 - 1 inputs, so a small journal could cost hours
// of work; a replay bounds both by the bytes it has read. After the first
// reading, the clock's travel (every step's move, either way, added up) may
// reach at most journalTravelAllowanceMs + journalTravelPerByteMs per byte
// read, and the readings and polls the runs repeat at most
// journalRepeatAllowance + journalRepeatsPerByte per byte read. The
// allowances are an hour asleep or idle on the title screen (which polls
// every 10 ms); a recorded game's clock travels about 2.5 ms a byte and its
// runs repeat under one input a byte (docs/JOURNAL.md has the figures). Past
// either is damage, and the recorder stops a live game's journal before it
// gets there.
const uint64_t journalTravelAllowanceMs = 3600u * 1000u;
const uint64_t journalTravelPerByteMs = 200;
const uint64_t journalRepeatAllowance = 360000;
const uint64_t journalRepeatsPerByte = 20;

// Far beyond a day of play (a two-minute game is about 50 KB); a larger file
// is refused before a byte of it is read.
const size_t maxJournalBytes = size_t{256} << 20;

// Writes a header for this game and its data, as a recording begins, to
// `file`; the journal's records follow it.
bool writeJournalHeader(FILE *file, const JournalOrigin &origin); // false when it was not all written

// Starts writing every input to `path`: the sources in `game` are wrapped,
// so whatever they are (SDL, a test's, the random player's) is recorded.
// False with one line in `error` when the file cannot be created.
bool startRecording(const char *path, const JournalOrigin &origin, char *error, int errorSize);

// Opens `path` and checks its header against this game and its data; the
// game's sources then read the journal. With `paced` every clock reading
// waits until its recorded moment has come (a replay to watch); without it
// nothing waits. False with one line in `error` when the journal cannot be
// used. Problems found later, while the game plays it, end the process with
// one line on standard error and status 1.
bool startReplay(const char *path, bool paced, char *error, int errorSize);

// Called by the exit handler: a recording gets its end mark and is flushed
// and closed; a replay that the game left before its end is a mismatch
// (one line, status 1). Nothing when no journal is open.
void finishJournal();

// Closes a journal being replayed without judging where the game left it:
// for a run that ends early for a reason of its own.
void abandonReplay();

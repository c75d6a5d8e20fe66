// The journal: every input a game takes, recorded as it is consumed and played back.
//
// The game's only inputs are clock readings and the events it polls; the
// random generator is seeded from the clock. A journal holds them in the
// order the game took them, so playing it back makes the same game, frame
// for frame. The format is described in docs/JOURNAL.md.
#include "record/journal.h"

#include "build_config.h"

#include <SDL.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "floor/game_state.h"
#include "floor/process_exit.h"
#include "loading/data_file.h"
#include "record/checked_output.h"
#include "record/data_hash.h"

namespace {

const char journalMagic[8] = {'W', 'P', 'J', 'O', 'U', 'R', 'N', 'L'};

// Record tags. Runs of the same clock value and of empty polls are counted,
// not repeated: a frame reads the clock once per threat on the screen.
const int tagTick = 'T';       // varint: the new value minus the last one, mod 2^32
const int tagSameTick = 'R';   // varint n >= 1: the last value read n more times
const int tagNoEvent = 'N';    // varint n >= 1: n polls found the queue empty
const int tagEvent = 'E';      // an event: its type, then its fields as varints
const int tagEnd = 'Z';        // the game left; nothing follows

// Flush at least once a second of recorded time, so a journal is complete
// up to the last second even if the process is killed outright.
const uint32_t flushEveryMs = 1000;

const FileKind JournalFileKind = {maxJournalBytes, "a journal"};

// How far a clock step moves, either way: the game takes the difference of
// two readings as signed, so a step past 2^31 is a move back.
uint64_t clockMove(uint32_t step) {
    int32_t move = static_cast<int32_t>(step);
    return move < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(move)) : static_cast<uint64_t>(move);
}

// The most a journal may make the game do by the time `bytes` of it are read
// (journal.h): the clock's travel, and the inputs its runs repeat.
uint64_t travelBudget(uint64_t bytes) { return journalTravelAllowanceMs + journalTravelPerByteMs * bytes; }
uint64_t repeatBudget(uint64_t bytes) { return journalRepeatAllowance + journalRepeatsPerByte * bytes; }

// ---- Writing ----

struct Recorder {
    CheckedOutput out;
    bool recording = false;
    uint32_t heldUpToMs = 0; // the clock reading of the last record known to be on disk
    Uint32 (*innerTicks)() = nullptr;
    int (*innerEvents)(SDL_Event *) = nullptr;
    bool haveTick = false;
    uint32_t lastTick = 0;
    int runTag = 0;     // tagSameTick or tagNoEvent while a run is being counted
    uint32_t runCount = 0;
    uint32_t lastFlushTick = 0;
    // What the journal makes a replay do so far, and the bytes it has been
    // handed (the header included): the replay counts the same against the
    // bytes it has read, which are never fewer at the same input.
    uint64_t bytesWritten = 0;
    uint64_t travel = 0;
    uint64_t repeats = 0;
    bool stopped = false; // closed, complete up to where a replay would refuse it
};

Recorder recorder;

void putByte(int byte) {
    recorder.bytesWritten++;
    putChecked(&recorder.out, byte);
}

void putVarint(uint32_t value) {
    while (value >= 0x80) {
        putByte(static_cast<int>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    putByte(static_cast<int>(value));
}

uint32_t zigzag(int32_t value) {
    return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
}

void endRun() {
    if (recorder.runTag != 0) {
        putByte(recorder.runTag);
        putVarint(recorder.runCount);
    }
    recorder.runTag = 0;
    recorder.runCount = 0;
}

void countInRun(int tag) {
    if (recorder.runTag != tag || recorder.runCount == UINT32_MAX) endRun();
    recorder.runTag = tag;
    recorder.runCount++;
    recorder.repeats++;
}

// The journal ends here, whole up to the last input recorded, which a replay
// takes; the game plays on unrecorded. `why` says what the next input would
// have cost.
void stopJournal(const char *why) {
    endRun();
    if (closeChecked(&recorder.out)) {
        recorder.heldUpToMs = recorder.lastTick;
        recorder.stopped = true;
        fprintf(stderr, "%s: journal %s stops here: %s, more than a replay takes; nothing more goes into it\n", checkedOutputProgram,
                recorder.out.path, why);
    }
}

// False, with the journal stopped, when one more repeated input would take
// the runs past what a replay allows for the bytes written so far.
bool roomForRepeat() {
    if (recorder.repeats + 1 <= repeatBudget(recorder.bytesWritten)) return true;
    char why[160];
    snprintf(why, sizeof why, "its runs of unchanged clock readings and empty polls reach %llu inputs",
             static_cast<unsigned long long>(recorder.repeats + 1));
    stopJournal(why);
    return false;
}

void putEvent(const SDL_Event &e) {
    putByte(tagEvent);
    putVarint(e.type);
    switch (e.type) {
    case SDL_ACTIVEEVENT:
        putVarint(e.active.gain);
        putVarint(e.active.state);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        putVarint(e.key.which);
        putVarint(e.key.state);
        putVarint(e.key.keysym.scancode);
        putVarint(static_cast<uint32_t>(e.key.keysym.sym));
        putVarint(static_cast<uint32_t>(e.key.keysym.mod));
        putVarint(e.key.keysym.unicode);
        break;
    case SDL_MOUSEMOTION:
        putVarint(e.motion.which);
        putVarint(e.motion.state);
        putVarint(e.motion.x);
        putVarint(e.motion.y);
        putVarint(zigzag(e.motion.xrel));
        putVarint(zigzag(e.motion.yrel));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        putVarint(e.button.which);
        putVarint(e.button.button);
        putVarint(e.button.state);
        putVarint(e.button.x);
        putVarint(e.button.y);
        break;
    case SDL_JOYAXISMOTION:
        putVarint(e.jaxis.which);
        putVarint(e.jaxis.axis);
        putVarint(zigzag(e.jaxis.value));
        break;
    case SDL_JOYBALLMOTION:
        putVarint(e.jball.which);
        putVarint(e.jball.ball);
        putVarint(zigzag(e.jball.xrel));
        putVarint(zigzag(e.jball.yrel));
        break;
    case SDL_JOYHATMOTION:
        putVarint(e.jhat.which);
        putVarint(e.jhat.hat);
        putVarint(e.jhat.value);
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        putVarint(e.jbutton.which);
        putVarint(e.jbutton.button);
        putVarint(e.jbutton.state);
        break;
    case SDL_VIDEORESIZE:
        putVarint(zigzag(e.resize.w));
        putVarint(zigzag(e.resize.h));
        break;
    default:
        if (e.type >= SDL_USEREVENT && e.type < SDL_NUMEVENTS) putVarint(zigzag(e.user.code));
        break; // quit, expose and window-manager events carry nothing the game reads
    }
}

// Once the file has failed the game plays on unrecorded: the player's game
// matters more than its journal.
Uint32 recordTicks() {
    uint32_t now = recorder.innerTicks();
    if (recorder.out.failed || recorder.stopped) return now;
    if (recorder.haveTick && now != recorder.lastTick) {
        uint64_t travel = recorder.travel + clockMove(now - recorder.lastTick);
        if (travel > travelBudget(recorder.bytesWritten)) {
            // A process stopped for hours, or a machine whose clock counts
            // its sleep: the game plays on as it would, but a journal holding
            // the step would be refused, so it ends before it, whole up to
            // there. The bytes written so far are fewer than a replay will
            // have read at this step, so the recorder is the stricter side.
            char why[160];
            long long move = static_cast<int32_t>(now - recorder.lastTick);
            snprintf(why, sizeof why, "the clock moved %lld ms at once", move);
            stopJournal(why);
            return now;
        }
        recorder.travel = travel;
    }
    if (recorder.haveTick && now == recorder.lastTick) {
        if (!roomForRepeat()) return now;
        countInRun(tagSameTick);
    } else {
        endRun();
        putByte(tagTick);
        putVarint(now - recorder.lastTick);
        recorder.lastTick = now;
        recorder.haveTick = true;
    }
    if (now - recorder.lastFlushTick >= flushEveryMs) {
        endRun();
        if (flushChecked(&recorder.out)) recorder.heldUpToMs = recorder.lastTick;
        recorder.lastFlushTick = now;
    }
    return now;
}

int recordEvents(SDL_Event *event) {
    if (recorder.innerEvents(event) == 0) {
        if (recorder.out.failed || recorder.stopped) return 0;
        // A title screen left idle polls every 10 ms and writes nothing but
        // a growing run: the budget of repeats is what ends such a journal.
        if (roomForRepeat()) countInRun(tagNoEvent);
        return 0;
    }
    if (recorder.out.failed || recorder.stopped) return 1;
    endRun();
    putEvent(*event);
    // Events are rare next to clock readings, and the last one before a kill
    // signal is the one that matters most: keep them on disk.
    if (flushChecked(&recorder.out)) recorder.heldUpToMs = recorder.lastTick;
    return 1;
}

// ---- Reading ----

enum InputKind { ClockReading, EventPoll };

struct Player {
    FILE *file = nullptr;
    char path[512] = {};
    bool paced = false;
    // The window's own queue, as the game's sources stood before the replay
    // took them: SDL's, or a host's wrapper that turns a quit signal into
    // SDL_QUIT, so a signal stops a watched replay as a closed window does.
    int (*windowEvents)(SDL_Event *) = SDL_PollEvent;
    long offset = 0;        // bytes read so far
    long size = 0;          // the file's size when it was opened: nothing past it is read
    uint64_t inputs = 0;    // inputs handed to the game so far
    uint32_t lastTick = 0;
    bool haveTick = false;
    int runTag = 0;
    uint32_t runLeft = 0;
    uint64_t travel = 0;  // the clock's moves after the first reading, added up
    uint64_t repeats = 0; // the inputs every run record so far hands out
    // Pacing: the first recorded reading is matched to this wall-clock moment.
    bool paceStarted = false;
    uint32_t paceRecorded = 0;
    uint32_t paceWall = 0;
};

Player player;

const char *kindName(InputKind kind) { return kind == ClockReading ? "a clock reading" : "an event poll"; }

// A journal the game cannot follow: one line, and the process ends.
[[noreturn]] void replayFails(const char *format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    fprintf(stderr, "watchpost: journal %s: %s\n", player.path, text);
    fclose(player.file);
    player.file = nullptr;
    exitProcess(1);
}

int getByte() {
    if (player.offset >= player.size) return EOF;
    int byte = getc(player.file);
    if (byte != EOF) player.offset++;
    return byte;
}

[[noreturn]] void cutShort(InputKind wanted) {
    replayFails("it ends early, cut short at byte %ld: the game asked for %s after input %llu", player.offset,
                kindName(wanted), static_cast<unsigned long long>(player.inputs));
}

uint32_t getVarint(InputKind wanted) {
    uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        int byte = getByte();
        if (byte == EOF) cutShort(wanted);
        if (shift == 28 && (byte & 0x70) != 0) replayFails("it is damaged at byte %ld: a number is too large", player.offset);
        value |= static_cast<uint32_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return value;
    }
    replayFails("it is damaged at byte %ld: a number is too long", player.offset);
}

// A field no larger than `max`.
uint32_t getField(uint32_t max) {
    uint32_t value = getVarint(EventPoll);
    if (value > max) replayFails("it is damaged at byte %ld: an event field is out of range", player.offset);
    return value;
}

int32_t getSignedField(int32_t min, int32_t max) {
    uint32_t raw = getVarint(EventPoll);
    int32_t value = static_cast<int32_t>((raw >> 1) ^ (0u - (raw & 1u)));
    if (value < min || value > max) replayFails("it is damaged at byte %ld: an event field is out of range", player.offset);
    return value;
}

void getEvent(SDL_Event *e) {
    memset(e, 0, sizeof *e);
    uint32_t type = getField(255);
    e->type = static_cast<Uint8>(type);
    switch (type) {
    case SDL_ACTIVEEVENT:
        e->active.gain = static_cast<Uint8>(getField(255));
        e->active.state = static_cast<Uint8>(getField(255));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        e->key.which = static_cast<Uint8>(getField(255));
        e->key.state = static_cast<Uint8>(getField(255));
        e->key.keysym.scancode = static_cast<Uint8>(getField(255));
        // No SDL names a key past SDLK_LAST or a modifier past 16 bits, and
        // the key and modifier types cannot hold such values.
        e->key.keysym.sym = static_cast<SDLKey>(getField(SDLK_LAST));
        e->key.keysym.mod = static_cast<SDLMod>(getField(0xFFFF));
        e->key.keysym.unicode = static_cast<Uint16>(getField(65535));
        break;
    case SDL_MOUSEMOTION:
        e->motion.which = static_cast<Uint8>(getField(255));
        e->motion.state = static_cast<Uint8>(getField(255));
        e->motion.x = static_cast<Uint16>(getField(65535));
        e->motion.y = static_cast<Uint16>(getField(65535));
        e->motion.xrel = static_cast<Sint16>(getSignedField(-32768, 32767));
        e->motion.yrel = static_cast<Sint16>(getSignedField(-32768, 32767));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        e->button.which = static_cast<Uint8>(getField(255));
        e->button.button = static_cast<Uint8>(getField(255));
        e->button.state = static_cast<Uint8>(getField(255));
        e->button.x = static_cast<Uint16>(getField(65535));
        e->button.y = static_cast<Uint16>(getField(65535));
        break;
    case SDL_JOYAXISMOTION:
        e->jaxis.which = static_cast<Uint8>(getField(255));
        e->jaxis.axis = static_cast<Uint8>(getField(255));
        e->jaxis.value = static_cast<Sint16>(getSignedField(-32768, 32767));
        break;
    case SDL_JOYBALLMOTION:
        e->jball.which = static_cast<Uint8>(getField(255));
        e->jball.ball = static_cast<Uint8>(getField(255));
        e->jball.xrel = static_cast<Sint16>(getSignedField(-32768, 32767));
        e->jball.yrel = static_cast<Sint16>(getSignedField(-32768, 32767));
        break;
    case SDL_JOYHATMOTION:
        e->jhat.which = static_cast<Uint8>(getField(255));
        e->jhat.hat = static_cast<Uint8>(getField(255));
        e->jhat.value = static_cast<Uint8>(getField(255));
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        e->jbutton.which = static_cast<Uint8>(getField(255));
        e->jbutton.button = static_cast<Uint8>(getField(255));
        e->jbutton.state = static_cast<Uint8>(getField(255));
        break;
    case SDL_VIDEORESIZE:
        e->resize.w = getSignedField(INT32_MIN, INT32_MAX);
        e->resize.h = getSignedField(INT32_MIN, INT32_MAX);
        break;
    case SDL_QUIT:
    case SDL_VIDEOEXPOSE:
    case SDL_SYSWMEVENT:
        break;
    default:
        if (type >= SDL_USEREVENT && type < SDL_NUMEVENTS) {
            e->user.code = getSignedField(INT32_MIN, INT32_MAX);
            break;
        }
        replayFails("it is damaged at byte %ld: %u is not an event type", player.offset, type);
    }
}

// Waits until a recorded clock reading's moment has come on the wall clock.
void pace(uint32_t recorded) {
    if (!player.paceStarted) {
        player.paceStarted = true;
        player.paceRecorded = recorded;
        player.paceWall = SDL_GetTicks();
        return;
    }
    int32_t ahead = static_cast<int32_t>((recorded - player.paceRecorded) - (SDL_GetTicks() - player.paceWall));
    if (ahead > 0) SDL_Delay(static_cast<Uint32>(ahead));
}

// Reads the next input, which must be of kind `wanted`. For a clock reading
// the value is returned; for a poll, 1 and the event or 0.
uint32_t nextInput(InputKind wanted, SDL_Event *event) {
    player.inputs++;
    if (player.runLeft > 0) {
        InputKind held = player.runTag == tagSameTick ? ClockReading : EventPoll;
        if (held != wanted) {
            replayFails("it does not match the game: the game asked for %s at input %llu, the journal holds %s", kindName(wanted),
                        static_cast<unsigned long long>(player.inputs), kindName(held));
        }
        player.runLeft--;
        return wanted == ClockReading ? player.lastTick : 0;
    }
    long at = player.offset;
    int tag = getByte();
    if (tag == EOF) cutShort(wanted);
    InputKind held;
    switch (tag) {
    case tagTick:
    case tagSameTick:
        held = ClockReading;
        break;
    case tagNoEvent:
    case tagEvent:
        held = EventPoll;
        break;
    case tagEnd:
        replayFails("it ends at byte %ld where the game left, but this game asked for %s", at, kindName(wanted));
    default:
        replayFails("it is damaged at byte %ld: unknown record 0x%02x", at, tag);
    }
    if (held != wanted) {
        replayFails("it does not match the game: the game asked for %s at input %llu, the journal holds %s at byte %ld",
                    kindName(wanted), static_cast<unsigned long long>(player.inputs), kindName(held), at);
    }
    switch (tag) {
    case tagTick: {
        uint32_t step = getVarint(wanted);
        // The frame driver catches up every 10 ms tick the clock moved, so a
        // few bytes whose clock leaps, or many steps of an hour each, would
        // cost hours of work; the clock may travel only as far as the bytes
        // read so far allow, and the recorder stops before it would travel
        // further (recordTicks).
        if (player.haveTick) {
            player.travel += clockMove(step);
            unsigned long long allowed = travelBudget(static_cast<uint64_t>(player.offset));
            if (player.travel > allowed) {
                replayFails("it is damaged at byte %ld: the clock has moved %llu ms in all by here, more than the %llu ms its first %ld bytes allow",
                            at, static_cast<unsigned long long>(player.travel), allowed, player.offset);
            }
        }
        player.lastTick += step;
        player.haveTick = true;
        return player.lastTick;
    }
    case tagSameTick:
    case tagNoEvent: {
        uint32_t count = getVarint(wanted);
        if (count == 0 || (tag == tagSameTick && !player.haveTick)) {
            replayFails("it is damaged at byte %ld: an empty or unfounded run", at);
        }
        // A run of a few bytes could repeat billions of inputs: the runs may
        // hand out only as many as the bytes read so far allow.
        player.repeats += count;
        unsigned long long allowed = repeatBudget(static_cast<uint64_t>(player.offset));
        if (player.repeats > allowed) {
            replayFails("it is damaged at byte %ld: its runs repeat %llu inputs in all by here, more than the %llu its first %ld bytes allow",
                        at, static_cast<unsigned long long>(player.repeats), allowed, player.offset);
        }
        player.runTag = tag;
        player.runLeft = count - 1;
        return tag == tagSameTick ? player.lastTick : 0;
    }
    default:
        getEvent(event);
        return 1;
    }
}

Uint32 replayTicks() {
    uint32_t value = nextInput(ClockReading, nullptr);
    if (player.paced) pace(value);
    return value;
}

int replayEvents(SDL_Event *event) {
    if (player.paced) {
        // The window's own queue is drained so it stays responsive; closing
        // it stops the replay the way a quit stops the game.
        SDL_Event own;
        while (player.windowEvents(&own)) {
            if (own.type == SDL_QUIT) {
                fclose(player.file);
                player.file = nullptr;
                exitProcess(0);
            }
        }
    }
    return static_cast<int>(nextInput(EventPoll, event));
}

void replayPause(Uint32 ms) {
    if (player.paced) SDL_Delay(ms);
}

bool readExact(FILE *file, void *buffer, size_t size) { return fread(buffer, 1, size, file) == size; }

uint64_t readU64(const unsigned char *bytes) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; i--) v = (v << 8) | bytes[i];
    return v;
}

void setError(char *error, int errorSize, const char *format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(error, static_cast<size_t>(errorSize), format, args);
    va_end(args);
}

// FNV-1a, 64 bits.
} // namespace

namespace {

const size_t journalHeaderMax = 8 + 2 + 1 + 255 + 8 + 1 + 8 + 2;

size_t journalHeader(unsigned char *bytes, const JournalOrigin &origin) {
    size_t at = 0;
    auto add = [&](uint64_t value, int size) {
        for (int i = 0; i < size; i++) bytes[at++] = static_cast<unsigned char>(value >> (8 * i));
    };
    memcpy(bytes, journalMagic, sizeof journalMagic);
    at = sizeof journalMagic;
    add(journalFormatVersion, 2);
    const char *version = WATCHPOST_VERSION;
    size_t versionLength = strlen(version) > 255 ? 255 : strlen(version);
    add(versionLength, 1);
    memcpy(bytes + at, version, versionLength);
    at += versionLength;
    add(dataFilesHash(), 8);
    add(origin.kind, 1);
    add(origin.seed, 8);
    add(origin.frameMs, 2);
    return at;
}

} // namespace

bool writeJournalHeader(FILE *file, const JournalOrigin &origin) {
    unsigned char bytes[journalHeaderMax];
    const size_t size = journalHeader(bytes, origin);
    return fwrite(bytes, 1, size, file) == size;
}

bool startRecording(const char *path, const JournalOrigin &origin, char *error, int errorSize) {
    // The header first: hashing the data may refuse a data file, and then
    // no journal is left behind.
    unsigned char header[journalHeaderMax];
    size_t headerSize = journalHeader(header, origin);
    FILE *file = fopen(path, "wb");
    if (file == nullptr) {
        setError(error, errorSize, "cannot create journal %s: %s", path, strerror(errno));
        return false;
    }
    recorder = Recorder{};
    adoptChecked(&recorder.out, file, path, true);
    recorder.recording = true;
    writeChecked(&recorder.out, header, headerSize);
    recorder.bytesWritten = headerSize;
    flushChecked(&recorder.out);

    recorder.innerTicks = game.tickSource;
    recorder.innerEvents = game.eventSource;
    game.tickSource = recordTicks;
    game.eventSource = recordEvents;
    return true;
}

bool startReplay(const char *path, bool paced, char *error, int errorSize) {
    // Opened and looked at first: a pipe would wait for a writer, a device
    // would never end, and a journal far larger than any game's is damage.
    LoadProblem problem;
    size_t size = 0;
    int openError = 0;
    FILE *file = openBoundedStream(path, JournalFileKind, &size, &problem, &openError);
    if (file == nullptr) {
        if (openError != 0) {
            setError(error, errorSize, "cannot open journal %s: %s", path, strerror(openError));
        } else {
            setError(error, errorSize, "cannot read journal %s: %s", path, problem.text);
        }
        return false;
    }
    unsigned char magic[8];
    unsigned char versionBytes[2];
    if (!readExact(file, magic, sizeof magic) || memcmp(magic, journalMagic, sizeof magic) != 0) {
        fclose(file);
        setError(error, errorSize, "%s is not a Watchpost journal", path);
        return false;
    }
    if (!readExact(file, versionBytes, 2)) {
        fclose(file);
        setError(error, errorSize, "journal %s is cut short in its header", path);
        return false;
    }
    unsigned format = versionBytes[0] | (versionBytes[1] << 8);
    if (format != journalFormatVersion) {
        fclose(file);
        setError(error, errorSize, "journal %s is in format %u; this game reads format %u", path, format,
                 static_cast<unsigned>(journalFormatVersion));
        return false;
    }
    int versionLength = getc(file);
    char gameVersion[256] = {};
    unsigned char hashBytes[8];
    unsigned char originBytes[1 + 8 + 2];
    if (versionLength == EOF || !readExact(file, gameVersion, static_cast<size_t>(versionLength)) ||
        !readExact(file, hashBytes, sizeof hashBytes) || !readExact(file, originBytes, sizeof originBytes)) {
        fclose(file);
        setError(error, errorSize, "journal %s is cut short in its header", path);
        return false;
    }
    uint64_t recordedHash = readU64(hashBytes);
    uint64_t ownHash = dataFilesHash();
    if (recordedHash != ownHash) {
        fclose(file);
        setError(error, errorSize, "journal %s was recorded with other data files (data hash %016llx, these are %016llx)", path,
                 static_cast<unsigned long long>(recordedHash), static_cast<unsigned long long>(ownHash));
        return false;
    }

    player = Player{};
    player.file = file;
    snprintf(player.path, sizeof player.path, "%s", path);
    player.paced = paced;
    player.windowEvents = game.eventSource;
    player.offset = ftell(file);
    player.size = static_cast<long>(size);
    game.tickSource = replayTicks;
    game.eventSource = replayEvents;
    game.pauseSource = replayPause;
    return true;
}

void finishJournal() {
    if (recorder.recording) {
        recorder.recording = false;
        if (!recorder.out.failed && !recorder.stopped) {
            endRun();
            putByte(tagEnd);
            closeChecked(&recorder.out);
        }
        // Said again as the game leaves, where a player looks: what the
        // journal holds still replays, up to where it stops.
        if (recorder.out.failed || recorder.stopped) {
            fprintf(stderr, "%s: journal %s is incomplete: it holds the first %u.%03u s of the session, no further\n",
                    checkedOutputProgram, recorder.out.path, recorder.heldUpToMs / 1000, recorder.heldUpToMs % 1000);
        }
    }
    if (player.file != nullptr) {
        int next = player.runLeft > 0 ? player.runTag : getByte();
        if (next == EOF) {
            fprintf(stderr, "watchpost: journal %s: it ends early, cut short at byte %ld before its end mark\n", player.path,
                    player.offset);
            fclose(player.file);
            player.file = nullptr;
            exitProcessAtOnce(1);
        }
        if (next != tagEnd) {
            // The game left while the journal still held its inputs.
            fprintf(stderr, "watchpost: journal %s: it does not match the game: the game left after input %llu, before the journal's end\n",
                    player.path, static_cast<unsigned long long>(player.inputs));
            fclose(player.file);
            player.file = nullptr;
            exitProcessAtOnce(1);
        }
        fclose(player.file);
        player.file = nullptr;
    }
}

void abandonReplay() {
    if (player.file != nullptr) fclose(player.file);
    player.file = nullptr;
}

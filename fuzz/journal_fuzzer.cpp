// Fuzz target: bytes made into a journal and replayed by the whole game, start-up to exit.
//
// Input: byte 0 bit 0 set puts a header for this game and its data in front
// of the remaining bytes, so the fuzzer spends its time on the records;
// clear, the remaining bytes are the whole file, header included. The
// journal is then opened as `watchpost-replay` opens it: refused with one
// line, or played by the real game until it leaves, the journal fails it,
// or the run's budget is spent.
//
// The budget keeps one input from running for minutes: the journal's reader
// lets the clock travel an hour and 200 ms a byte read (further is damage,
// which the seed fuzz/seeds/journal_fuzzer/records-clock-leap reaches), and
// the game catches up every 10 ms tick of it, as it would after a real clock
// jump. The run stops (a clean end for
// the fuzzer) at the first clock reading more than MaxStepMs ahead of the
// one before, or more than MaxSpanMs either side of the first, or after
// MaxInputs inputs.
#include <SDL.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "fuzz_setup.h"
#include "shell/entry.h"
#include "shell/exit_menu.h"
#include "floor/game_state.h"
#include "record/journal.h"
#include "sim/nav_graph.h"

namespace {

const uint64_t MaxInputs = 400;
const int32_t MaxStepMs = 1000;
const int32_t MaxSpanMs = 1500;

int journalFd = -1;
int startFolder = -1;
int buildFolder = -1;
char journalPath[64];
unsigned char header[512];
size_t headerSize = 0;

Uint32 (*replayTicks)(void) = nullptr;
int (*replayEvents)(SDL_Event *) = nullptr;
uint64_t inputs = 0;
bool haveFirst = false;
uint32_t firstTick = 0;
uint32_t lastTick = 0;

void spend() {
    if (++inputs > MaxInputs) leaveCaughtRun(0);
}

Uint32 budgetTicks() {
    spend();
    uint32_t value = replayTicks();
    if (!haveFirst) {
        haveFirst = true;
        firstTick = lastTick = value;
    }
    int32_t step = static_cast<int32_t>(value - lastTick);
    int32_t span = static_cast<int32_t>(value - firstTick);
    if (step > MaxStepMs || span > MaxSpanMs || span < -MaxSpanMs) leaveCaughtRun(0);
    lastTick = value;
    return value;
}

int budgetEvents(SDL_Event *event) {
    spend();
    return replayEvents(event);
}

void play() { runGame(); }

void freeClip(SoundClip *clip) {
    free(clip->samples);
    *clip = SoundClip{};
}

// What the end of the process would do, so that the next input starts as a
// fresh process would.
void tidyUp() {
    // The exit handler finishes the journal first, which may fail it with
    // _exit; the second call then frees what the first could not reach.
    for (int attempt = 0; attempt < 2; attempt++)
        if (runCatchingExit(exitToMenu) < 0) break;
    freeNavGraph();
    delete[] game.agents;
    delete game.audioSpec;
    freeClip(&game.zoomInClip);
    freeClip(&game.zoomOutClip);
    freeClip(&game.shotClip);
    // SDL itself stays up: starting it again costs more than a whole run
    // (the game's own SDL_Init then finds it running).
    // Built afresh in place: the volume is atomic and cannot be assigned.
    game.~GameState();
    new (&game) GameState();
}

} // namespace

// A run left through exit() (from the title or verdict screen, as the game
// leaves) drops what those screens held, as the real process does when it
// ends; leaks are the other targets' and the soak's to find.
extern "C" int __lsan_is_turned_off() { return 1; }

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The game reads data/ from the folder it runs in, the fuzz build's own;
    // libFuzzer's own paths are the starting folder's, so each run goes
    // there and back.
    startFolder = open(".", O_RDONLY | O_DIRECTORY);
    buildFolder = open(WATCHPOST_FUZZ_DATA "/..", O_RDONLY | O_DIRECTORY);
    if (startFolder < 0 || buildFolder < 0) {
        perror("journal fuzzer: the fuzz build's folder");
        exit(2);
    }
    menuProgramPath = nullptr; // no menu program to hand over to
    journalFd = memfd_create("journal", 0);
    if (journalFd < 0) {
        perror("journal fuzzer: memfd_create");
        exit(2);
    }
    snprintf(journalPath, sizeof journalPath, "/proc/self/fd/%d", journalFd);
    if (fchdir(buildFolder) != 0) abort();
    FILE *memory = fmemopen(header, sizeof header, "wb");
    writeJournalHeader(memory, JournalOrigin{JournalLive, 0, 0});
    headerSize = static_cast<size_t>(ftell(memory));
    fclose(memory);
    if (fchdir(startFolder) != 0) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    if (ftruncate(journalFd, 0) != 0 || lseek(journalFd, 0, SEEK_SET) != 0) abort();
    bool withHeader = (data[0] & 1) != 0;
    if (withHeader && write(journalFd, header, headerSize) != static_cast<ssize_t>(headerSize)) abort();
    if (write(journalFd, data + 1, size - 1) != static_cast<ssize_t>(size - 1)) abort();

    if (fchdir(buildFolder) != 0) abort();
    char error[512] = {};
    if (!startReplay(journalPath, false, error, sizeof error)) {
        // A refusal is one line that says something.
        if (error[0] == '\0' || strchr(error, '\n') != nullptr) abort();
        if (fchdir(startFolder) != 0) abort();
        return 0;
    }
    replayTicks = game.tickSource;
    replayEvents = game.eventSource;
    game.tickSource = budgetTicks;
    game.eventSource = budgetEvents;
    inputs = 0;
    haveFirst = false;
    runCatchingExit(play);
    tidyUp();
    if (fchdir(startFolder) != 0) abort();
    return 0;
}

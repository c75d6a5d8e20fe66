// The journal in process: what is recorded comes back exactly, and every way a journal can be wrong is refused.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "record/journal.h"
#include "test_support.h"

namespace {

// One input as the game takes it: a clock reading, or a poll that found an
// event or nothing.
struct Input {
    bool clock;
    uint32_t ticks;
    bool hasEvent;
    SDL_Event event;
};

std::vector<Input> script;
size_t scriptAt = 0;

Uint32 scriptTicks() {
    EXPECT_TRUE(scriptAt < script.size() && script[scriptAt].clock) << "input " << scriptAt;
    return scriptAt < script.size() ? script[scriptAt++].ticks : 0;
}

int scriptEvents(SDL_Event *event) {
    EXPECT_TRUE(scriptAt < script.size() && !script[scriptAt].clock) << "input " << scriptAt;
    if (scriptAt >= script.size()) return 0;
    const Input &in = script[scriptAt++];
    if (in.hasEvent) *event = in.event;
    return in.hasEvent ? 1 : 0;
}

Input clockAt(uint32_t ticks) { return {true, ticks, false, {}}; }
Input nothing() { return {false, 0, false, {}}; }
Input event(const SDL_Event &e) { return {false, 0, true, e}; }

// Every field the journal keeps, as text, so a difference names itself.
std::string describe(const SDL_Event &e) {
    char text[256];
    switch (e.type) {
    case SDL_ACTIVEEVENT:
        snprintf(text, sizeof text, "active %d %d", e.active.gain, e.active.state);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        snprintf(text, sizeof text, "key %d %d %d %d %d %d %d", e.type, e.key.which, e.key.state, e.key.keysym.scancode,
                 static_cast<int>(e.key.keysym.sym), static_cast<int>(e.key.keysym.mod), e.key.keysym.unicode);
        break;
    case SDL_MOUSEMOTION:
        snprintf(text, sizeof text, "motion %d %d %d %d %d %d", e.motion.which, e.motion.state, e.motion.x, e.motion.y,
                 e.motion.xrel, e.motion.yrel);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        snprintf(text, sizeof text, "mouse %d %d %d %d %d %d", e.type, e.button.which, e.button.button, e.button.state,
                 e.button.x, e.button.y);
        break;
    case SDL_JOYAXISMOTION:
        snprintf(text, sizeof text, "axis %d %d %d", e.jaxis.which, e.jaxis.axis, e.jaxis.value);
        break;
    case SDL_JOYBALLMOTION:
        snprintf(text, sizeof text, "ball %d %d %d %d", e.jball.which, e.jball.ball, e.jball.xrel, e.jball.yrel);
        break;
    case SDL_JOYHATMOTION:
        snprintf(text, sizeof text, "hat %d %d %d", e.jhat.which, e.jhat.hat, e.jhat.value);
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        snprintf(text, sizeof text, "button %d %d %d %d", e.type, e.jbutton.which, e.jbutton.button, e.jbutton.state);
        break;
    case SDL_VIDEORESIZE:
        snprintf(text, sizeof text, "resize %d %d", e.resize.w, e.resize.h);
        break;
    default:
        if (e.type >= SDL_USEREVENT) {
            snprintf(text, sizeof text, "user %d %d", e.type, e.user.code);
        } else {
            snprintf(text, sizeof text, "type %d", e.type);
        }
    }
    return text;
}

// Every kind of event SDL 1.2 has, with fields at their limits.
std::vector<Input> everyKindOfInput() {
    std::vector<Input> in;
    SDL_Event e;
    in.push_back(clockAt(0));
    in.push_back(clockAt(0)); // the same value again: a counted run
    in.push_back(clockAt(0));
    in.push_back(nothing());
    in.push_back(nothing());
    in.push_back(clockAt(7));
    in.push_back(clockAt(0xFFFFFFF0u)); // the clock wraps around 2^32
    in.push_back(clockAt(3));
    e = SDL_Event{};
    e.type = SDL_KEYDOWN;
    e.key.which = 255;
    e.key.state = SDL_PRESSED;
    e.key.keysym.scancode = 200;
    e.key.keysym.sym = SDLK_ESCAPE;
    e.key.keysym.mod = static_cast<SDLMod>(KMOD_LSHIFT | KMOD_RCTRL);
    e.key.keysym.unicode = 0xFFFF;
    in.push_back(event(e));
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    e.key.keysym.sym = SDLK_LAST;
    in.push_back(event(e));
    e = SDL_Event{};
    e.type = SDL_ACTIVEEVENT;
    e.active.gain = 1;
    e.active.state = SDL_APPINPUTFOCUS | SDL_APPACTIVE;
    in.push_back(event(e));
    e = SDL_Event{};
    e.type = SDL_MOUSEMOTION;
    e.motion.state = 3;
    e.motion.x = 65535;
    e.motion.y = 0;
    e.motion.xrel = -32768;
    e.motion.yrel = 32767;
    in.push_back(event(e));
    e = SDL_Event{};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_WHEELDOWN;
    e.button.x = 319;
    e.button.y = 239;
    in.push_back(event(e));
    e = SDL_Event{};
    e.type = SDL_JOYAXISMOTION;
    e.jaxis.which = 1;
    e.jaxis.axis = 5;
    e.jaxis.value = -32768;
    in.push_back(event(e));
    e = SDL_Event{};
    e.type = SDL_JOYBALLMOTION;
    e.jball.xrel = -1;
    e.jball.yrel = 1;
    in.push_back(event(e));
    e = SDL_Event{};
    e.type = SDL_JOYHATMOTION;
    e.jhat.value = SDL_HAT_LEFTDOWN;
    in.push_back(event(e));
    e = SDL_Event{};
    e.type = SDL_JOYBUTTONDOWN;
    e.jbutton.button = 17;
    e.jbutton.state = SDL_PRESSED;
    in.push_back(event(e));
    e = SDL_Event{};
    e.type = SDL_VIDEORESIZE;
    e.resize.w = -1;
    e.resize.h = 2147483647;
    in.push_back(event(e));
    e = SDL_Event{};
    e.type = SDL_VIDEOEXPOSE;
    in.push_back(event(e));
    e = SDL_Event{};
    e.type = SDL_USEREVENT + 3;
    e.user.code = -2147483647 - 1;
    in.push_back(event(e));
    in.push_back(clockAt(3));
    e = SDL_Event{};
    e.type = SDL_QUIT;
    in.push_back(event(e));
    in.push_back(nothing());
    return in;
}

class Journal : public testing::Test {
protected:
    void SetUp() override {
        resetGameState();
        ASSERT_EQ(chdir(buildDir().c_str()), 0); // the data hash reads data/ here
        path = buildDir() + "/journal-test-" + std::to_string(getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name() + ".wpj";
    }
    void TearDown() override {
        remove(path.c_str());
        resetGameState();
    }

    // Records `inputs` as the game would take them.
    void record(const std::vector<Input> &inputs) {
        script = inputs;
        scriptAt = 0;
        game.tickSource = scriptTicks;
        game.eventSource = scriptEvents;
        char error[512] = {};
        ASSERT_TRUE(startRecording(path.c_str(), {JournalRandomPlayer, 42, 16}, error, sizeof error)) << error;
        SDL_Event e;
        for (const Input &in : inputs) {
            if (in.clock) {
                ticksNow();
            } else {
                pollInput(&e);
            }
        }
        finishJournal();
        resetGameState();
    }

    std::string refusal() {
        char error[512] = {};
        EXPECT_FALSE(startReplay(path.c_str(), false, error, sizeof error));
        return error;
    }

    std::string path;
};

TEST_F(Journal, GivesBackEveryInputInTheOrderRecorded) {
    std::vector<Input> inputs = everyKindOfInput();
    record(inputs);
    char error[512] = {};
    ASSERT_TRUE(startReplay(path.c_str(), false, error, sizeof error)) << error;
    for (size_t i = 0; i < inputs.size(); i++) {
        if (inputs[i].clock) {
            EXPECT_EQ(ticksNow(), inputs[i].ticks) << "input " << i;
        } else {
            SDL_Event e;
            int got = pollInput(&e);
            ASSERT_EQ(got, inputs[i].hasEvent ? 1 : 0) << "input " << i;
            if (got) {
                EXPECT_EQ(describe(e), describe(inputs[i].event)) << "input " << i;
            }
        }
    }
    // Every input was taken: leaving now is what the recorded game did.
    finishJournal();
}

TEST_F(Journal, ReplayWaitsForNothing) {
    record({clockAt(0), clockAt(600000), nothing()});
    char error[512] = {};
    ASSERT_TRUE(startReplay(path.c_str(), false, error, sizeof error)) << error;
    uint32_t before = SDL_GetTicks();
    ticksNow();
    ticksNow(); // ten minutes later, as recorded
    pauseFor(60000);
    SDL_Event e;
    EXPECT_EQ(pollInput(&e), 0);
    EXPECT_LT(SDL_GetTicks() - before, 5000u);
    finishJournal();
}

TEST_F(Journal, HeaderProblemsAreRefusedWithOneLine) {
    record(everyKindOfInput());
    const std::string good = readFile(path);
    const size_t versionAt = 8;
    const size_t hashAt = versionAt + 2 + 1 + static_cast<unsigned char>(good[versionAt + 2]);
    struct Case {
        const char *what;
        std::string bytes;
        const char *says;
    };
    std::string otherMagic = good;
    otherMagic[0] = 'X';
    std::string otherFormat = good;
    otherFormat[versionAt] = static_cast<char>(journalFormatVersion + 1);
    std::string otherData = good;
    otherData[hashAt] = static_cast<char>(otherData[hashAt] ^ 1);
    const Case cases[] = {
        {"empty", "", "is not a Watchpost journal"},
        {"not a journal", "RIFF....WAVEfmt ", "is not a Watchpost journal"},
        {"other magic", otherMagic, "is not a Watchpost journal"},
        {"other format", otherFormat, "is in format 2; this game reads format 1"},
        {"cut in the version", good.substr(0, 9), "is cut short in its header"},
        {"cut in the game version", good.substr(0, versionAt + 4), "is cut short in its header"},
        {"cut in the data hash", good.substr(0, hashAt + 3), "is cut short in its header"},
        {"cut in the origin", good.substr(0, hashAt + 8 + 5), "is cut short in its header"},
        {"other data files", otherData, "was recorded with other data files"},
    };
    for (const Case &c : cases) {
        FILE *f = fopen(path.c_str(), "wb");
        fwrite(c.bytes.data(), 1, c.bytes.size(), f);
        fclose(f);
        std::string said = refusal();
        EXPECT_NE(said.find(c.says), std::string::npos) << c.what << ": " << said;
        EXPECT_NE(said.find(path), std::string::npos) << c.what << ": the line names the journal";
        EXPECT_EQ(said.find('\n'), std::string::npos) << c.what;
    }
    remove(path.c_str());
    EXPECT_NE(refusal().find("cannot open journal"), std::string::npos);
}

using JournalDeathTest = Journal;

TEST_F(JournalDeathTest, AnotherKindOfInputThanRecordedEndsTheReplay) {
    record({clockAt(5), nothing(), clockAt(9)});
    char error[512] = {};
    ASSERT_TRUE(startReplay(path.c_str(), false, error, sizeof error)) << error;
    EXPECT_EXIT(
        {
            ticksNow();
            ticksNow(); // the game asks the clock where it polled
        },
        testing::ExitedWithCode(1), "does not match the game: the game asked for a clock reading at input 2, the journal holds an event poll");
}

TEST_F(JournalDeathTest, AJournalCutShortEndsTheReplay) {
    std::vector<Input> inputs = everyKindOfInput();
    record(inputs);
    std::string good = readFile(path);
    // Everything but the end mark and the last record's bytes.
    truncate(path.c_str(), static_cast<off_t>(good.size() - 3));
    char error[512] = {};
    ASSERT_TRUE(startReplay(path.c_str(), false, error, sizeof error)) << error;
    EXPECT_EXIT(
        {
            SDL_Event e;
            for (const Input &in : inputs) in.clock ? static_cast<void>(ticksNow()) : static_cast<void>(pollInput(&e));
        },
        testing::ExitedWithCode(1), "ends early, cut short at byte");
}

TEST_F(JournalDeathTest, LeavingBeforeTheJournalsEndIsAMismatch) {
    record({clockAt(5), nothing(), clockAt(9)});
    char error[512] = {};
    ASSERT_TRUE(startReplay(path.c_str(), false, error, sizeof error)) << error;
    ticksNow();
    EXPECT_EXIT(finishJournal(), testing::ExitedWithCode(1), "the game left after input 1, before the journal's end");
}

TEST_F(JournalDeathTest, AJournalWithoutItsEndMarkIsCutShort) {
    // All the inputs are there, but a journal only ends where its game left.
    record({clockAt(5), nothing(), clockAt(9)});
    truncate(path.c_str(), static_cast<off_t>(readFile(path).size() - 1));
    char error[512] = {};
    ASSERT_TRUE(startReplay(path.c_str(), false, error, sizeof error)) << error;
    ticksNow();
    SDL_Event e;
    pollInput(&e);
    ticksNow();
    EXPECT_EXIT(finishJournal(), testing::ExitedWithCode(1), "ends early, cut short at byte [0-9]+ before its end mark");
}

TEST_F(JournalDeathTest, ADamagedRecordEndsTheReplay) {
    record({clockAt(5), nothing(), clockAt(9)});
    std::string bytes = readFile(path);
    // The first record follows the header; its tag becomes nonsense.
    size_t recordsAt = 8 + 2 + 1 + static_cast<unsigned char>(bytes[10]) + 8 + 1 + 8 + 2;
    bytes[recordsAt] = '?';
    FILE *f = fopen(path.c_str(), "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    char error[512] = {};
    ASSERT_TRUE(startReplay(path.c_str(), false, error, sizeof error)) << error;
    EXPECT_EXIT(ticksNow(), testing::ExitedWithCode(1), "is damaged at byte [0-9]+: unknown record 0x3f");
}

TEST_F(JournalDeathTest, AKeyOrModifierNoSdlNamesIsDamage) {
    // The records of one key press after the header: its type, then which,
    // state, scancode, key, modifiers and character as varints.
    struct Case {
        const char *what;
        std::string fields;
        bool refused;
    };
    const Case cases[] = {
        {"SDLK_LAST", std::string("\x00\x01\x00\xc3\x02\x00\x00", 7), false},
        {"one past SDLK_LAST", std::string("\x00\x01\x00\xc4\x02\x00\x00", 7), true},
        {"a key a fuzzer made", std::string("\x00\x01\x00\x91\x0a\x00\x00", 7), true},
        {"16 bits of modifiers", std::string("\x00\x01\x00\x61\xff\xff\x03\x00", 8), false},
        {"17 bits of modifiers", std::string("\x00\x01\x00\x61\x80\x80\x04\x00", 8), true},
    };
    for (const Case &c : cases) {
        FILE *f = fopen(path.c_str(), "wb");
        writeJournalHeader(f, JournalOrigin{JournalLive, 0, 0});
        const std::string records = std::string("E\x02", 2) + c.fields + "Z";
        fwrite(records.data(), 1, records.size(), f);
        fclose(f);
        char error[512] = {};
        SDL_Event e;
        if (c.refused) {
            EXPECT_EXIT(
                {
                    startReplay(path.c_str(), false, error, sizeof error);
                    pollInput(&e);
                },
                testing::ExitedWithCode(1), "is damaged at byte [0-9]+: an event field is out of range")
                << c.what;
        } else {
            ASSERT_TRUE(startReplay(path.c_str(), false, error, sizeof error)) << error;
            EXPECT_EQ(pollInput(&e), 1) << c.what;
            EXPECT_EQ(e.type, SDL_KEYDOWN) << c.what;
            finishJournal();
        }
    }
}

// The bytes of a header for this game and its data: every journal's first.
std::string journalHeaderBytes() {
    FILE *f = tmpfile();
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(writeJournalHeader(f, {JournalLive, 0, 0}));
    std::string bytes(static_cast<size_t>(ftell(f)), '\0');
    rewind(f);
    EXPECT_EQ(fread(bytes.data(), 1, bytes.size(), f), bytes.size());
    fclose(f);
    return bytes;
}

void appendVarint(std::string &bytes, uint32_t value) {
    for (; value >= 0x80; value >>= 7) bytes += static_cast<char>((value & 0x7F) | 0x80);
    bytes += static_cast<char>(value);
}

void writeFile(const std::string &path, const std::string &bytes) {
    FILE *f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    EXPECT_EQ(fclose(f), 0);
}

size_t varintLength(uint32_t value) {
    std::string bytes;
    appendVarint(bytes, value);
    return bytes.size();
}

uint64_t travelAllowed(uint64_t bytes) { return journalTravelAllowanceMs + journalTravelPerByteMs * bytes; }
uint64_t repeatsAllowed(uint64_t bytes) { return journalRepeatAllowance + journalRepeatsPerByte * bytes; }

// The frame driver catches up every 10 ms tick the clock moved, and a run of
// a few bytes could repeat billions of inputs: the clock's travel and the
// runs' repeats may reach exactly what the bytes read so far allow, and one
// more is damage, refused where it is read. Each kind at the budget's edge,
// in a journal of a few bytes (the allowance) and one padded with a thousand
// empty polls (so much more a byte); the first reading is far from 0 and
// counts for nothing.
TEST_F(JournalDeathTest, TheClockTravelsAndTheRunsRepeatAsFarAsTheBytesReadAllowAndNoFurther) {
    enum Kind { Forward, Backward, SameTick, NoEvent };
    const char *names[] = {"a step forward", "a step back", "a same-tick run", "a run of empty polls"};
    const uint32_t first = 0x80000005u;
    const std::string header = journalHeaderBytes();
    for (Kind kind : {Forward, Backward, SameTick, NoEvent}) {
        for (int pad : {0, 1000}) {
            for (uint32_t past : {0u, 1u}) {
                SCOPED_TRACE(std::string(names[kind]) + ", " + std::to_string(pad) + " polls before, " + (past ? "one past" : "at the edge"));
                std::string bytes = header + "T";
                appendVarint(bytes, first);
                for (int i = 0; i < pad; i++) bytes += std::string("N\x01", 2);
                const long at = static_cast<long>(bytes.size());
                uint32_t value = 0;
                if (kind == Forward || kind == Backward) {
                    uint64_t move = 0;
                    for (size_t length = 1; length <= 5 && move == 0; length++) {
                        uint64_t allowed = travelAllowed(bytes.size() + 1 + length);
                        uint32_t step = static_cast<uint32_t>(kind == Forward ? allowed : 0 - allowed);
                        if (varintLength(step) == length) move = allowed;
                    }
                    ASSERT_NE(move, 0u);
                    move += past;
                    value = kind == Forward ? static_cast<uint32_t>(move) : static_cast<uint32_t>(0 - move);
                    bytes += "T";
                } else {
                    for (size_t length = 1; length <= 5 && value == 0; length++) {
                        uint64_t count = repeatsAllowed(bytes.size() + 1 + length) - static_cast<uint64_t>(pad);
                        if (varintLength(static_cast<uint32_t>(count)) == length) value = static_cast<uint32_t>(count);
                    }
                    ASSERT_NE(value, 0u);
                    value += past;
                    bytes += kind == SameTick ? "R" : "N";
                }
                appendVarint(bytes, value);
                const long read = static_cast<long>(bytes.size());
                ASSERT_EQ(varintLength(value), varintLength(value - past)) << "the edge and one past it are as long";
                bytes += "Z";
                writeFile(path, bytes);

                char error[512] = {};
                ASSERT_TRUE(startReplay(path.c_str(), false, error, sizeof error)) << error;
                EXPECT_EQ(ticksNow(), first);
                SDL_Event e;
                for (int i = 0; i < pad; i++) EXPECT_EQ(pollInput(&e), 0);
                std::string says;
                if (kind == Forward || kind == Backward) {
                    uint64_t travel = kind == Forward ? value : 0u - value;
                    says = "it is damaged at byte " + std::to_string(at) + ": the clock has moved " + std::to_string(travel) +
                           " ms in all by here, more than the " + std::to_string(travelAllowed(static_cast<uint64_t>(read))) +
                           " ms its first " + std::to_string(read) + " bytes allow";
                } else {
                    says = "it is damaged at byte " + std::to_string(at) + ": its runs repeat " + std::to_string(pad + uint64_t{value}) +
                           " inputs in all by here, more than the " + std::to_string(repeatsAllowed(static_cast<uint64_t>(read))) +
                           " its first " + std::to_string(read) + " bytes allow";
                }
                if (past) {
                    if (kind == NoEvent) {
                        EXPECT_EXIT(pollInput(&e), testing::ExitedWithCode(1), says);
                    } else {
                        EXPECT_EXIT(ticksNow(), testing::ExitedWithCode(1), says);
                    }
                    abandonReplay();
                    continue;
                }
                if (kind == Forward || kind == Backward) {
                    EXPECT_EQ(ticksNow(), first + value);
                } else {
                    for (uint32_t i = 0; i < value; i++) {
                        if (kind == SameTick) {
                            ASSERT_EQ(ticksNow(), first) << "repeat " << i;
                        } else {
                            ASSERT_EQ(pollInput(&e), 0) << "repeat " << i;
                        }
                    }
                }
                finishJournal(); // every input taken: the end mark is next
            }
        }
    }
}

// A live game whose process was stopped for hours, or whose title screen was
// left polling for more than an hour, plays on; its journal ends before the
// input that would take it past what a replay allows for the bytes written so
// far, whole up to there, and says so once. A journal that reaches exactly
// that edge replays whole: the bytes a replay has read at the same input are
// always more than the recorder had written.
TEST_F(JournalDeathTest, TheRecorderStopsBeforeTheBudgetAReplayWouldRefuseAndWhatItRecordsReplays) {
    // As the recorder sees it at the step or the run: the header and "T 5"
    // written (a run not yet written counts for nothing).
    const uint64_t written = journalHeaderBytes().size() + 2;
    const uint64_t travel = travelAllowed(written);
    const uint64_t repeats = repeatsAllowed(written);
    struct Row {
        const char *what;
        std::vector<Input> inputs;
        size_t keeps;      // the inputs the journal holds when it stops; all of them when it does not
        std::string stops; // what the recorder says when it stops, or empty
    };
    auto steps = [](uint64_t move, bool back) {
        uint32_t to = 5u + static_cast<uint32_t>(back ? 0 - move : move);
        return std::vector<Input>{clockAt(5), nothing(), clockAt(to), nothing(), clockAt(to + 1)};
    };
    auto run = [](Input repeated, uint64_t count) {
        std::vector<Input> inputs = {clockAt(5)};
        inputs.insert(inputs.end(), count, repeated);
        SDL_Event quit = {};
        quit.type = SDL_QUIT;
        inputs.push_back(event(quit)); // not a repeat
        return inputs;
    };
    std::vector<Row> rows = {
        {"a step forward to the edge", steps(travel, false), 5, ""},
        {"a step back to the edge", steps(travel, true), 5, ""},
        {"a step forward one past it", steps(travel + 1, false), 2,
         "the clock moved " + std::to_string(travel + 1) + " ms at once"},
        {"a step back one past it", steps(travel + 1, true), 2,
         "the clock moved -" + std::to_string(travel + 1) + " ms at once"},
        {"same-tick readings to the edge", run(clockAt(5), repeats), 0, ""},
        {"empty polls to the edge", run(nothing(), repeats), 0, ""},
        {"same-tick readings one past it", run(clockAt(5), repeats + 1), 1 + repeats,
         "its runs of unchanged clock readings and empty polls reach " + std::to_string(repeats + 1) + " inputs"},
        {"empty polls one past it", run(nothing(), repeats + 1), 1 + repeats,
         "its runs of unchanged clock readings and empty polls reach " + std::to_string(repeats + 1) + " inputs"},
    };
    for (Row &row : rows) {
        SCOPED_TRACE(row.what);
        if (row.keeps == 0) row.keeps = row.inputs.size();
        testing::internal::CaptureStderr();
        record(row.inputs);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(scriptAt, row.inputs.size()) << "the game took every input";
        if (row.stops.empty()) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(said, "watchpost: journal " + path + " stops here: " + row.stops +
                                ", more than a replay takes; nothing more goes into it\n"
                                "watchpost: journal " + path + " is incomplete: it holds the first 0.005 s of the session, no further\n");
        }
        char error[512] = {};
        ASSERT_TRUE(startReplay(path.c_str(), false, error, sizeof error)) << error;
        SDL_Event e;
        for (size_t i = 0; i < row.keeps; i++) {
            const Input &in = row.inputs[i];
            if (in.clock) {
                ASSERT_EQ(ticksNow(), in.ticks) << "input " << i;
            } else {
                ASSERT_EQ(pollInput(&e), in.hasEvent ? 1 : 0) << "input " << i;
            }
        }
        if (row.stops.empty()) {
            finishJournal();
        } else {
            const Input &next = row.inputs[row.keeps];
            EXPECT_EXIT(next.clock ? static_cast<void>(ticksNow()) : static_cast<void>(pollInput(&e)), testing::ExitedWithCode(1),
                        "it ends early, cut short at byte");
            abandonReplay();
        }
    }
}

} // namespace

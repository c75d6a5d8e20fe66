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

// A journal of a header for this data and two clock readings, the second
// `step` ms (mod 2^32) after the first, then the end mark. Returns the
// byte where the second reading's record starts.
long writeTwoReadings(const std::string &path, uint32_t step) {
    FILE *f = fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    EXPECT_TRUE(writeJournalHeader(f, {JournalLive, 0, 0}));
    long second = ftell(f) + 2;
    fputc('T', f);
    fputc(5, f);
    fputc('T', f);
    for (; step >= 0x80; step >>= 7) fputc(static_cast<int>((step & 0x7F) | 0x80), f);
    fputc(static_cast<int>(step), f);
    fputc('Z', f);
    EXPECT_EQ(fclose(f), 0);
    return second;
}

// The frame driver catches up every 10 ms tick the clock moved: a move past
// an hour either way is damage, refused where it is read.
TEST_F(JournalDeathTest, AClockThatMovesMoreThanAnHourAtOnceIsDamage) {
    struct Step {
        uint32_t step;
        const char *says; // null: replayed
    };
    const Step steps[] = {
        {maxClockStepMs, nullptr},
        {0u - maxClockStepMs, nullptr},
        {maxClockStepMs + 1, "the clock moves 3600001 ms in one step; a game's clock moves at most 3600000"},
        {0u - maxClockStepMs - 1, "the clock moves -3600001 ms in one step; a game's clock moves at most 3600000"},
        {0x7FFFFFFFu, "the clock moves 2147483647 ms in one step"},
        {0x80000000u, "the clock moves -2147483648 ms in one step"},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.step);
        long at = writeTwoReadings(path, s.step);
        char error[512] = {};
        ASSERT_TRUE(startReplay(path.c_str(), false, error, sizeof error)) << error;
        EXPECT_EQ(ticksNow(), 5u); // the first reading may be anything
        if (s.says == nullptr) {
            EXPECT_EQ(ticksNow(), 5u + s.step);
            finishJournal();
        } else {
            std::string says = "it is damaged at byte " + std::to_string(at) + ": " + s.says;
            EXPECT_EXIT(ticksNow(), testing::ExitedWithCode(1), says);
            abandonReplay();
        }
    }
}

// A live game whose process was stopped for hours plays on; its journal
// ends before the leap, whole up to there, and says so once.
TEST_F(Journal, TheRecorderStopsBeforeALeapTheReplayWouldRefuse) {
    testing::internal::CaptureStderr();
    record({clockAt(5), nothing(), clockAt(5 + maxClockStepMs + 1), nothing(), clockAt(6 + maxClockStepMs + 1)});
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(scriptAt, 5u) << "the game took every input";
    EXPECT_EQ(said, "watchpost: journal " + path +
                        " stops here: the clock moved 3600001 ms at once, more than a replay takes; nothing more goes into it\n"
                        "watchpost: journal " + path + " is incomplete: it holds the first 0.005 s of the session, no further\n");
    char error[512] = {};
    ASSERT_TRUE(startReplay(path.c_str(), false, error, sizeof error)) << error;
    EXPECT_EQ(ticksNow(), 5u);
    SDL_Event e;
    EXPECT_EQ(pollInput(&e), 0);
    EXPECT_EXIT(ticksNow(), testing::ExitedWithCode(1), "it ends early, cut short at byte");
    abandonReplay();
}

} // namespace

// The real game on a machine without a sound device or a display, and with the desktop's variables set empty.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "floor/mixer.h"
#include "shell/host_devices.h"
#include "shell_support.h"
#include "test_support.h"

namespace {

// The frames SDL's dummy driver saved in `dir` (SDL_VIDEO_DUMMY_SAVE_FRAMES):
// a frame saved is a screen the game drew past its start-up.
int savedFrames(const std::string &dir) {
    // std::filesystem rather than readdir(): a 32-bit program under qemu on a
    // 64-bit host reads no entry through plain readdir (EOVERFLOW).
    int count = 0;
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(dir, ignored)) {
        if (entry.path().filename().string().rfind("SDL_window", 0) == 0) count++;
    }
    return count;
}

// The game in a folder of good data, its frames saved, asked to quit (SIGTERM)
// once it has shown its title (however long that takes: under emulation
// the title comes seconds later).
ProcessResult runGameSeen(const std::string &dir, std::vector<std::string> env, const std::vector<std::string> &args = {}) {
    env.push_back("SDL_VIDEO_DUMMY_SAVE_FRAMES=1");
    env.push_back("WATCHPOST_MENU_LOG=" + dir + "/menu.log");
    std::vector<std::string> argv = {gameBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    RunPlan plan;
    plan.signal = SIGTERM;
    plan.signalWhen = [dir] { return savedFrames(dir) > 0; };
    return runProcessWith(argv, env, dir, 120000, plan);
}

struct SoundCase {
    const char *name;
    std::vector<std::string> env;
    const char *line; // what standard error holds, or "" for nothing
};

class NoSoundDevice : public testing::TestWithParam<SoundCase> {};

// Without a sound device the game plays silently, says so once, and quits
// as it would with one; a device lost in play (the disk driver's file full
// at its first write: SDL takes that as the device removed) changes nothing.
TEST_P(NoSoundDevice, PlaysSilentlyAndQuitsCleanly) {
    const SoundCase &c = GetParam();
    std::string dir = makeOwnedDir();
    writeGoodData(dir);
    ProcessResult r = runGameSeen(dir, c.env);
    EXPECT_FALSE(r.timedOut) << "the game must never wait on the audio thread";
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "If you can read this then your Serial Cable is working!\n");
    if (c.line[0] == '\0') {
        EXPECT_EQ(r.err, "");
    } else {
        EXPECT_EQ(r.err.rfind(c.line, 0), 0u) << r.err;
        EXPECT_NE(r.err.find("): playing without sound\n"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line only: " << r.err;
    }
    EXPECT_GT(savedFrames(dir), 0) << "the title was never drawn";
    removeOwnedDirs();
}

INSTANTIATE_TEST_SUITE_P(
    Startup, NoSoundDevice,
    testing::Values(SoundCase{"NoSuchDriver", {"SDL_AUDIODRIVER=nonesuch"},
                              "watchpost: no sound device (Audio target 'nonesuch' not available)"},
                    SoundCase{"DeviceLostInPlay", {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=/dev/full"}, ""}),
    [](const testing::TestParamInfo<SoundCase> &info) { return std::string(info.param.name); });

// No display and no headless driver named: one line naming the cause and
// status 1 at once, instead of a game running for ever on SDL's offscreen
// driver where nobody sees it. An empty SDL_VIDEODRIVER names none.
TEST(Startup, NoDisplayStopsWithOneLine) {
    for (const char *driver : {"SDL_VIDEODRIVER", "SDL_VIDEODRIVER="}) {
        std::string dir = makeOwnedDir();
        writeGoodData(dir);
        // The game without a menu program to hand over to, whose status shows.
        ProcessResult r = runProcess({WATCHPOST_NOMENU_BINARY}, {driver, "DISPLAY", "WAYLAND_DISPLAY"}, dir);
        EXPECT_FALSE(r.timedOut) << driver;
        EXPECT_EQ(r.status, 1) << driver << ": " << r.err;
        EXPECT_EQ(r.err.rfind("watchpost: no display: DISPLAY is not set, WAYLAND_DISPLAY is not set", 0), 0u) << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line only: " << r.err;
        removeOwnedDirs();
    }
}

// A launcher's WATCHPOST_PAD_MAP= (empty) is no pad map named: --desktop
// starts with the common layout, as with the variable unset.
TEST(Startup, EmptyPadMapVariableCountsAsUnset) {
    std::string dir = makeOwnedDir();
    writeGoodData(dir);
    ProcessResult r = runGameSeen(dir, {"WATCHPOST_PAD_MAP=", "XDG_CONFIG_HOME=" + dir + "/config"}, {"--desktop"});
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_GT(savedFrames(dir), 0) << "the title was never drawn";
    removeOwnedDirs();
}

} // namespace

namespace {

// In this process: with no device opened, every audio call the game makes
// returns at once and changes nothing but the request bits nobody reads.
TEST(NoSoundDeviceCalls, AreHarmless) {
    const char *was = getenv("SDL_AUDIODRIVER");
    std::string before = was != nullptr ? was : "";
    setenv("SDL_AUDIODRIVER", "nonesuch", 1);
    SDL_AudioSpec spec{};
    spec.freq = 44100;
    spec.format = AUDIO_S16LSB;
    spec.channels = 2;
    spec.samples = 256;
    spec.callback = audioCallback;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(openSoundDevice(&spec));
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "watchpost: no sound device (Audio target 'nonesuch' not available): playing without sound\n");
    SDL_PauseAudio(0);
    requestSound(Shot);
    requestSound(ZoomIn);
    SDL_LockAudio();
    SDL_UnlockAudio();
    SDL_PauseAudio(1);
    SDL_CloseAudio();
    EXPECT_EQ(game.soundRequests, (1u << Shot) | (1u << ZoomIn));
    game.soundRequests = 0;
    if (was != nullptr) {
        setenv("SDL_AUDIODRIVER", before.c_str(), 1);
    } else {
        unsetenv("SDL_AUDIODRIVER");
    }
}

} // namespace

// The mixer on SDL's real audio thread while the main thread asks for sounds
// and turns the volume as fast as it can. Built on its own with
// ThreadSanitizer (scripts/audio-thread-test.sh): any report fails the run.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "floor/game_state.h"
#include "floor/mixer.h"
#include "play/controls.h"

namespace {

std::atomic<long> callbacks{0};
std::atomic<long> loudest{0};

// The game's own callback, counted; also notes the loudest value heard, so
// that the test can tell the clips really played.
void countingCallback(void *userdata, Uint8 *stream, int len) {
    audioCallback(userdata, stream, len);
    const Sint16 *values = reinterpret_cast<const Sint16 *>(stream);
    long peak = 0;
    for (int i = 0; i < len / 2; i++) peak = values[i] > peak ? values[i] : peak;
    if (peak > loudest.load(std::memory_order_relaxed)) loudest.store(peak, std::memory_order_relaxed);
    callbacks.fetch_add(1, std::memory_order_relaxed);
}

std::vector<int16_t> tone(int values, int16_t level) {
    std::vector<int16_t> clip(static_cast<size_t>(values));
    for (int i = 0; i < values; i++) clip[static_cast<size_t>(i)] = static_cast<int16_t>(i % 64 < 32 ? level : -level);
    return clip;
}

TEST(AudioThread, RequestsAndVolumeChangesRaceTheCallbackCleanly) {
    // The disk driver with no delay calls back as fast as it can, so the two
    // threads meet far more often than with a sound card.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO | SDL_INIT_TIMER), 0) << SDL_GetError();

    // Clips are in place before sound starts, as loading does.
    std::vector<int16_t> zoomIn = tone(3000, 12000);
    std::vector<int16_t> zoomOut = tone(5000, 9000);
    std::vector<int16_t> shot = tone(7000, 15000);
    game.zoomInClip = {zoomIn.data(), static_cast<int>(zoomIn.size())};
    game.zoomOutClip = {zoomOut.data(), static_cast<int>(zoomOut.size())};
    game.shotClip = {shot.data(), static_cast<int>(shot.size())};

    // The device as the game opens it.
    SDL_AudioSpec spec{};
    spec.freq = 44100;
    spec.format = AUDIO_S16LSB;
    spec.channels = 2;
    spec.samples = 256;
    spec.callback = countingCallback;
    ASSERT_EQ(SDL_OpenAudio(&spec, nullptr), 0) << SDL_GetError();
    SDL_PauseAudio(0);

    // The main thread's side, through the controls where it can: zoom keys
    // (which request the zoom sounds), the volume buttons, and shots' sound.
    long requests = 0;
    long volumeChanges = 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    for (long round = 0; std::chrono::steady_clock::now() < end; round++) {
        int zoomKey = round % 8 < 4 ? SDLK_a : SDLK_s;
        handleControl(zoomKey, 1);
        handleControl(zoomKey, 0);
        handleControl(round % 16 < 8 ? 16 : 17, 1); // volume up, then down
        handleControl(round % 16 < 8 ? 16 : 17, 0);
        requestSound(Shot);
        requests += 2;
        volumeChanges++;
    }
    long heardCallbacks = callbacks.load();
    SDL_CloseAudio();
    SDL_Quit();

    printf("audio thread: %ld callbacks mixed while the main thread made %ld sound requests and %ld volume presses\n",
           heardCallbacks, requests, volumeChanges);
    EXPECT_GT(heardCallbacks, 100);
    EXPECT_GT(requests, 1000);
    // The loudest clip value 15000 reaches the output at divisor 2, 4 or 8.
    EXPECT_GE(loudest.load(), 15000 / 8);
}

} // namespace

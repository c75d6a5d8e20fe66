// The SDL 1.2 layer's sound calls on a desktop or handheld (not a browser): SDL2's one 1.2-style device.
#include <gtest/gtest.h>

#include <SDL.h>

namespace {

void silence(void *, Uint8 *stream, int length) { SDL_memset(stream, 0, static_cast<size_t>(length)); }

// The game's request: 16-bit stereo at 44100 Hz.
SDL_AudioSpec gameRequest() {
    SDL_AudioSpec spec;
    SDL_zero(spec);
    spec.freq = 44100;
    spec.format = AUDIO_S16SYS;
    spec.channels = 2;
    spec.samples = 1024;
    spec.callback = silence;
    return spec;
}

// Outside a browser the layer hands the request to SDL2's device. This
// headless test names SDL2's dummy sound driver itself (no player's machine
// is asked to): the calls' own behaviour is what is checked. A closed device
// must really be closed: 1.2 has one device, and a second open while one is
// still open is refused.
TEST(Sdl12Audio, OpenPauseCloseAndOpenAgain) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    EXPECT_NE(SDL12_InBrowser(), 0); // a native build has its real device
    for (int round = 0; round < 2; round++) {
        SDL_AudioSpec desired = gameRequest();
        SDL_AudioSpec obtained;
        SDL_zero(obtained);
        ASSERT_EQ(SDL_OpenAudio(&desired, &obtained), 0) << "round " << round << ": " << SDL_GetError();
        EXPECT_EQ(obtained.freq, 44100);
        EXPECT_EQ(obtained.channels, 2);
        EXPECT_EQ(obtained.format, AUDIO_S16SYS);
        SDL_PauseAudio(0);
        SDL_PauseAudio(1);
        SDL_CloseAudio();
    }
    SDL_CloseAudio(); // a second close is harmless
    SDL_PauseAudio(0); // and so is a pause with nothing open
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

} // namespace

// Fuzz target: bytes taken as one of the data files, read as loading reads
// it: headers checked, decoded by SDL, checked for its role and converted.
//
// Input: byte 0 picks the role (mod 6: logo, font, city, sprite sheet, AI
// map, sound clip), the rest is the file.
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "floor/mixer.h"
#include "fuzz_setup.h"
#include "loading/asset_decode.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    openFuzzScreen();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 1) return 0;
    int role = data[0] % 6;
    const Uint8 *bytes = data + 1;
    size_t length = size - 1;
    LoadProblem problem;
    if (role < 5) {
        SDL_Surface *picture = decodePicture(static_cast<PictureRole>(role), bytes, length, &problem);
        SDL_FreeSurface(picture);
        return 0;
    }
    SoundClip clip = {nullptr, 0};
    if (decodeClip(bytes, length, &clip, &problem) != 0) return 0;
    // A clip that loads plays: one buffer through the mixer reads its start.
    game.shotClip = clip;
    requestSound(Shot);
    Sint16 buffer[512];
    audioCallback(nullptr, reinterpret_cast<Uint8 *>(buffer), sizeof buffer);
    game.shotChannel = {nullptr, 0, 0};
    game.shotClip = {nullptr, 0};
    free(clip.samples);
    return 0;
}

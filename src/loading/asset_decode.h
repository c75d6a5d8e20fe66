// A data file's bytes made into what the game keeps: checked, decoded and converted.
#pragma once

#include <SDL.h>

#include <cstddef>

#include "floor/game_state.h"
#include "loading/load_failure.h"

// A clip may last at most this long once converted to 16-bit stereo at
// 44100 Hz (about 10.6 MB); the game's own clips last under a second.
const int MaxClipSeconds = 60;

// What the game does with a picture, which decides what is asked of it.
enum PictureRole : int32_t {
    LogoPicture = 0,   // any picture SDL reads
    FontPicture = 1,   // palettised, at least 4 wide and 91 cells of 6 rows
    CityPicture = 2,   // 800x600, converted to the screen's format
    SpritePicture = 3, // at least 32x1088, converted to the screen's format
    AiMapPicture = 4,  // 8-bit 800x600 and a map the game can use
};

// The picture for its role (see PictureRole), or null with the problem set.
// City and sprite pictures come back in the screen's format, which needs
// game.screen. Nothing here stops the program or touches the game's state.
SDL_Surface *decodePicture(PictureRole role, const Uint8 *bytes, size_t size, LoadProblem *problem);

// Fills `clip` with the sound as the mixer plays it (16-bit stereo at
// 44100 Hz, converted when the file holds another format), its samples
// malloc'd. Returns 0, or -1 with the problem set and the clip untouched.
// A clip of no samples is kept empty: requesting it plays nothing.
int decodeClip(const Uint8 *bytes, size_t size, SoundClip *clip, LoadProblem *problem);

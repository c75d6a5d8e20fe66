// The one way loading stops: a line naming the file and the problem, status 1.
#pragma once

#include <SDL.h>

// What is wrong with a data file, one line long, filled by the checks that
// read it; loading prints it after the file's name.
struct LoadProblem {
    char text[512];
};

void setProblem(LoadProblem *problem, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Prints "Unable to load <path>: <problem>" on standard error and exits with
// status 1 (the exit handler runs).
[[noreturn]] void failLoading(const char *path, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

// What the game does with a picture, which decides what is asked of it.
enum PictureRole : int32_t {
    LogoPicture = 0,   // any picture SDL reads
    FontPicture = 1,   // palettised, at least 4 wide and 91 cells of 6 rows
    CityPicture = 2,   // 800x600, converted to the screen's format
    SpritePicture = 3, // at least 32x1088, converted to the screen's format
    AiMapPicture = 4,  // 8-bit 800x600 and a map the game can use
};

// Reads, checks and decodes one picture for its role; stops loading with one
// line when the file is missing or unusable.
SDL_Surface *loadPictureOrFail(const char *path, PictureRole role);

// A small hand-built world for the play tests: screen, fonts, city picture, AI map, graph, agents.
#pragma once

#include <SDL.h>

#include <gtest/gtest.h>

#include "floor/game_state.h"

// Waypoints at the corners of the square (100..300, 100..300), all seeing
// one another; one threat spawn, two VIP points 200 apart and one pedestrian
// spawn, each beside a corner. The AI map is open ground everywhere.
void buildSquareWorld();

// An 800x600 city picture in the screen's format, one colour throughout.
SDL_Surface *makeCityPicture(Uint16 colour);

// Drops whatever is still queued.
void drainEvents();

// Fresh state, dummy screen, fonts, a grey city picture, the square world and
// `capacity` free agent slots; frees the surfaces again afterwards.
class PlayWorldTest : public testing::Test {
protected:
    static constexpr Uint16 cityColour = 0x4208;
    virtual int capacity() const { return 64; }
    // What a fixture adds to the fresh world.
    virtual void arrange() {}
    // Starts again from a fresh world, keeping the screen and the fonts.
    void resetWorld();
    void SetUp() override;
    void TearDown() override;

private:
    void freeWorldSurfaces();
};

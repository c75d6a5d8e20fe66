// The "Paused" sign: in the middle of the picture, the same over any part of the city, nothing drawn outside its box.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/pause_sign.h"

namespace {

SDL_Surface *picture(int w, int h) { return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0); }

Uint16 &at(SDL_Surface *s, int x, int y) { return reinterpret_cast<Uint16 *>(static_cast<Uint8 *>(s->pixels) + y * s->pitch)[x]; }

// What the city can put under the sign: the darkest street, the palest
// roof, the crosshair's green, and every value at once.
std::vector<std::pair<std::string, std::function<Uint16(int, int)>>> backgrounds() {
    return {
        {"black", [](int, int) { return Uint16{0x0000}; }},
        {"white", [](int, int) { return Uint16{0xFFFF}; }},
        {"green", [](int, int) { return Uint16{0xFF00}; }},
        {"noise", [](int x, int y) { return static_cast<Uint16>((x * 7919u + y * 104729u) * 2654435761u >> 16); }},
    };
}

struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
};

int luminance(Uint16 v) { return 2 * ((v >> 11) << 1) + 5 * ((v >> 5) & 0x3F) + ((v & 0x1F) << 1); }

TEST(PausedSign, TheSameSmallSignInTheMiddleOverAnyPicture) {
    // The box the sign takes over the first background; the others must
    // match it pixel for pixel inside, and keep every pixel outside.
    Box box;
    std::vector<Uint16> sign;
    for (const auto &[name, colour] : backgrounds()) {
        SDL_Surface *p = picture(320, 240);
        for (int y = 0; y < 240; y++)
            for (int x = 0; x < 320; x++) at(p, x, y) = colour(x, y);
        drawPausedSign(p);
        if (sign.empty()) {
            // Over black, everything the sign drew but black itself shows:
            // its frame is what tells where it is.
            SDL_Surface *white = picture(320, 240);
            SDL_FillRect(white, nullptr, 0xFFFF);
            drawPausedSign(white);
            for (int y = 0; y < 240; y++)
                for (int x = 0; x < 320; x++)
                    if (at(white, x, y) != 0xFFFF || at(p, x, y) != 0x0000) {
                        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
                        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
                    }
            SDL_FreeSurface(white);
            ASSERT_GE(box.right, 0) << "nothing drawn";
            for (int y = box.top; y <= box.bottom; y++)
                for (int x = box.left; x <= box.right; x++) sign.push_back(at(p, x, y));
        }
        int outside = 0, inside = 0;
        for (int y = 0; y < 240; y++) {
            for (int x = 0; x < 320; x++) {
                bool in = x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
                if (!in && at(p, x, y) != colour(x, y)) outside++;
                if (in && at(p, x, y) != sign[(y - box.top) * (box.right - box.left + 1) + (x - box.left)]) inside++;
            }
        }
        EXPECT_EQ(outside, 0) << name << ": pixels changed outside the sign";
        EXPECT_EQ(inside, 0) << name << ": the sign shows something of the picture under it";
        SDL_FreeSurface(p);
    }
    const int w = box.right - box.left + 1, h = box.bottom - box.top + 1;
    // Small, and centred to the pixel (the odd one to the left and above).
    EXPECT_LE(w, 120);
    EXPECT_LE(h, 40);
    EXPECT_LE(std::abs(box.left - (319 - box.right)), 1);
    EXPECT_LE(std::abs(box.top - (239 - box.bottom)), 1);
    // Light letters on a dark field, six of them: "Paused". A letter is a
    // run of columns with light in them, within the dark field's rows.
    Uint16 field = sign[(h / 2) * w + 3];
    int letters = 0;
    bool inLetter = false;
    for (int x = 3; x < w - 3; x++) {
        bool light = false;
        for (int y = 3; y < h - 3; y++) {
            Uint16 v = sign[y * w + x];
            if (v != field) {
                light = true;
                EXPECT_GE(luminance(v) - luminance(field), 300) << "a letter too close to the field's colour";
            }
        }
        if (light && !inLetter) letters++;
        inLetter = light;
    }
    EXPECT_EQ(letters, 6);
    EXPECT_LE(luminance(field), 100) << "the field is not dark";
}

// A picture of another size gets the sign in its middle, clipped, with no
// write past its pixels (the sanitizers watch that).
TEST(PausedSign, ClippedToASmallerPicture) {
    SDL_Surface *p = picture(40, 20);
    SDL_FillRect(p, nullptr, 0x1234);
    drawPausedSign(p);
    int changed = 0;
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 40; x++) changed += at(p, x, y) != 0x1234;
    EXPECT_GT(changed, 0);
    SDL_FreeSurface(p);
}

} // namespace

// The generated pictures and sounds: formats the game relies on, colours that
// survive the conversion to RGB565, the sprite frames' directions, the sounds'
// shape, and the same bytes from every run of the generator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "data_support.h"
#include "view/agent_draw.h"

namespace {

struct PictureCase {
    const char *file;
    int width, height, bits;
};

// The pictures the game converts to the screen's format: every colour must
// already be one that RGB565 holds exactly (red and blue in steps of 8, green
// in steps of 4), so the sprite sheet's green keeps its exact opacity.
const PictureCase convertedPictures[] = {
    {"citee2.bmp", 800, 600, 24},
    {"charseq.bmp", 32, 34 * 32, 24},
    {"logoscreen.bmp", 320, 240, 24},
};

TEST(GeneratedPictures, HaveTheirSizesAndExactRgb565Colours) {
    for (const PictureCase &c : convertedPictures) {
        SDL_Surface *s = loadData(c.file);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, c.width) << c.file;
        EXPECT_EQ(s->h, c.height) << c.file;
        EXPECT_EQ(s->format->BitsPerPixel, c.bits) << c.file;
        int inexact = 0;
        for (int y = 0; y < s->h; y++)
            for (int x = 0; x < s->w; x++) {
                Bytes p = pixel24(s, x, y);
                if (p.r % 8 || p.g % 4 || p.b % 8) inexact++;
            }
        EXPECT_EQ(inexact, 0) << c.file << " has colours RGB565 cannot hold";
        SDL_FreeSurface(s);
    }
}

TEST(GeneratedPictures, AiMapIsAnEightBitMapOfTheCitysSize) {
    SDL_Surface *s = loadData("aimap.bmp");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 800);
    EXPECT_EQ(s->h, 600);
    EXPECT_EQ(s->format->BitsPerPixel, 8);
    ASSERT_NE(s->format->palette, nullptr);
    SDL_FreeSurface(s);
}

// The top-left corner carries the black-on-white "Loading.." bar and then the
// white start prompt with its black shadow: it must be neither dark nor light.
TEST(GeneratedPictures, TitleCornerSuitsBothBlackAndWhiteText) {
    SDL_Surface *s = loadData("logoscreen.bmp");
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 10; y++)
        for (int x = 0; x < 130; x++) {
            Bytes p = pixel24(s, x, y);
            int luma = (p.r * 299 + p.g * 587 + p.b * 114) / 1000;
            ASSERT_GT(luma, 70) << x << "," << y;
            ASSERT_LT(luma, 180) << x << "," << y;
        }
    SDL_FreeSurface(s);
}

// Each walker shows its face toward where it walks: the centre of the skin
// near the middle of the cell (the hands are farther out), seen from the
// cell's centre, must point in a direction that the game's rule maps to that
// very frame, give or take one frame.
TEST(GeneratedPictures, WalkingFramesFaceTheDirectionTheGameShowsThemFor) {
    SDL_Surface *s = loadData("charseq.bmp");
    ASSERT_NE(s, nullptr);
    for (int frame = 0; frame < 32; frame++) {
        double sx = 0, sy = 0, n = 0;
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++) {
                Bytes p = pixel24(s, x, frame * 32 + y);
                int r5 = p.r / 8, b5 = p.b / 8, alpha = p.g / 4;
                double dx = x + 0.5 - 16, dy = y + 0.5 - 16;
                if (alpha < 32 || r5 < 12 || r5 < b5 + 4 || dx * dx + dy * dy > 6.5 * 6.5) continue;
                sx += dx;
                sy += dy;
                n++;
            }
        ASSERT_GT(n, 4) << "frame " << frame << " shows no face";
        int shown = directionFrame(static_cast<float>(sx), static_cast<float>(sy));
        int off = std::abs(shown - frame);
        EXPECT_LE(std::min(off, 32 - off), 1) << "frame " << frame << " faces the way of frame " << shown;
    }
    SDL_FreeSurface(s);
}

// Frame 32 is a puff of dust, frame 33 a red splat; both centred in their cells.
TEST(GeneratedPictures, MarkerFramesAreCentredAndTheHitIsRed) {
    SDL_Surface *s = loadData("charseq.bmp");
    ASSERT_NE(s, nullptr);
    for (int frame : {32, 33}) {
        double cx = 0, cy = 0, weight = 0, red = 0, blue = 0;
        for (int y = 0; y < 32; y++)
            for (int x = 0; x < 32; x++) {
                Bytes p = pixel24(s, x, frame * 32 + y);
                double a = p.g / 4;
                cx += (x + 0.5) * a;
                cy += (y + 0.5) * a;
                weight += a;
                red += p.r * a;
                blue += p.b * a;
            }
        ASSERT_GT(weight, 0) << "frame " << frame << " is empty";
        EXPECT_NEAR(cx / weight, 16, 2.5) << "frame " << frame;
        EXPECT_NEAR(cy / weight, 16, 2.5) << "frame " << frame;
        if (frame == 33) {
            EXPECT_GT(red, 4 * blue);
        }
    }
    SDL_FreeSurface(s);
}

struct Clip {
    std::vector<int16_t> left, right;
    SDL_AudioSpec spec = {};
};

Clip loadClip(const char *name) {
    Clip clip;
    Uint8 *buffer = nullptr;
    Uint32 bytes = 0;
    EXPECT_NE(SDL_LoadWAV(dataPath(name).c_str(), &clip.spec, &buffer, &bytes), nullptr) << name << ": " << SDL_GetError();
    if (buffer == nullptr) return clip;
    const int16_t *values = reinterpret_cast<const int16_t *>(buffer);
    for (Uint32 i = 0; i + 1 < bytes / 2; i += 2) {
        clip.left.push_back(values[i]);
        clip.right.push_back(values[i + 1]);
    }
    SDL_FreeWAV(buffer);
    return clip;
}

// The strongest period between 150 and 900 Hz of a stretch of the left channel.
double pitch(const Clip &clip, double from, double to) {
    size_t a = static_cast<size_t>(from * 44100), b = static_cast<size_t>(to * 44100);
    double best = -2;
    int bestLag = 0;
    for (int lag = 44100 / 900; lag <= 44100 / 150; lag++) {
        double sum = 0, e1 = 0, e2 = 0;
        for (size_t i = a; i + lag < b; i++) {
            sum += static_cast<double>(clip.left[i]) * clip.left[i + lag];
            e1 += static_cast<double>(clip.left[i]) * clip.left[i];
            e2 += static_cast<double>(clip.left[i + lag]) * clip.left[i + lag];
        }
        double c = sum / std::sqrt(e1 * e2 + 1);
        if (c > best) {
            best = c;
            bestLag = lag;
        }
    }
    return 44100.0 / bestLag;
}

// The mixer plays the bytes as they are: 16-bit signed stereo at 44100 Hz.
// Each clip is short, audible, and never touches full scale.
TEST(GeneratedSounds, AreShortUnclippedStereoAt44100) {
    for (const char *name : {"camera_in.wav", "camera_out.wav", "twang.wav"}) {
        Clip clip = loadClip(name);
        EXPECT_EQ(clip.spec.freq, 44100) << name;
        EXPECT_EQ(clip.spec.format, AUDIO_S16LSB) << name;
        EXPECT_EQ(clip.spec.channels, 2) << name;
        ASSERT_FALSE(clip.left.empty()) << name;
        EXPECT_LT(clip.left.size(), 44100u * 9 / 10) << name << " is not well under a second";
        int peak = 0;
        for (size_t i = 0; i < clip.left.size(); i++)
            peak = std::max({peak, std::abs(static_cast<int>(clip.left[i])), std::abs(static_cast<int>(clip.right[i]))});
        EXPECT_LT(peak, 32000) << name;
        EXPECT_GT(peak, 12000) << name;
    }
}

TEST(GeneratedSounds, ZoomingInFallsInPitchAndZoomingOutRises) {
    Clip in = loadClip("camera_in.wav");
    Clip out = loadClip("camera_out.wav");
    ASSERT_GT(in.left.size(), 44100u / 3);
    ASSERT_GT(out.left.size(), 44100u / 3);
    EXPECT_GT(pitch(in, 0.03, 0.09), 1.25 * pitch(in, 0.26, 0.32));
    EXPECT_LT(1.25 * pitch(out, 0.03, 0.09), pitch(out, 0.26, 0.32));
}

std::vector<char> fileBytes(const std::string &path) {
    std::vector<char> bytes;
    FILE *f = fopen(path.c_str(), "rb");
    if (f == nullptr) return bytes;
    char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) bytes.insert(bytes.end(), chunk, chunk + n);
    fclose(f);
    return bytes;
}

// Two runs of the generator, and the build's own run, give the same bytes.
TEST(GeneratedData, IsTheSameOnEveryRun) {
    const char *files[] = {"font4x6.bmp", "citee2.bmp", "aimap.bmp", "charseq.bmp",
                           "logoscreen.bmp", "camera_in.wav", "camera_out.wav", "twang.wav",
                           "icon.bmp", "icon-16.png", "icon-48.png", "icon-256.png"};
    std::string dirs[2];
    for (int run = 0; run < 2; run++) {
        char pattern[] = "/tmp/watchpost-data-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dirs[run] = pattern;
        ProcessResult r = runProcess({buildDir() + "/watchpost-datagen", dirs[run]}, {}, buildDir(), 400000);
        ASSERT_EQ(r.status, 0) << r.err;
    }
    for (const char *file : files) {
        std::vector<char> first = fileBytes(dirs[0] + "/" + file);
        EXPECT_FALSE(first.empty()) << file;
        EXPECT_TRUE(first == fileBytes(dirs[1] + "/" + file)) << file << " differs between runs";
        EXPECT_TRUE(first == fileBytes(dataPath(file))) << file << " differs from the build's";
    }
    for (const std::string &dir : dirs) {
        for (const char *file : files) remove((dir + "/" + file).c_str());
        remove(dir.c_str());
    }
}

} // namespace

// The window's icon: decoded only when the file and its header fit an icon; otherwise refused at no cost, or silently absent.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "loading/icon_file.h"
#include "test_support.h"

namespace {

void put32(std::string &bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; i++) bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

// A 24-bit BMP of `width` x `height` grey pixels (rows top-down for a
// negative height), its rows padded to words.
std::string greyBmp(int width, int height) {
    size_t row = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    std::string bytes(54 + row * static_cast<size_t>(height < 0 ? -height : height), '\x80');
    bytes.replace(0, 54, std::string(54, '\0'));
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(bytes, 2, static_cast<uint32_t>(bytes.size()));
    put32(bytes, 10, 54);
    put32(bytes, 14, 40);
    put32(bytes, 18, static_cast<uint32_t>(width));
    put32(bytes, 22, static_cast<uint32_t>(height));
    bytes[26] = 1;  // planes
    bytes[28] = 24; // bits per pixel
    return bytes;
}

class Icon : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/watchpost-icon-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/icon.bmp";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    void write(const std::string &bytes) {
        FILE *file = fopen(path.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        ASSERT_EQ(fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
        ASSERT_EQ(fclose(file), 0);
    }
    // The problem loading the icon gives; fails when it was decoded.
    std::string refusal() {
        LoadProblem problem;
        SDL_Surface *icon = loadIcon(path.c_str(), &problem);
        EXPECT_EQ(icon, nullptr);
        if (icon != nullptr) SDL_FreeSurface(icon);
        return problem.text;
    }
    std::string dir;
    std::string path;
};

TEST_F(Icon, TheGeneratedIconLoads) {
    LoadProblem problem;
    SDL_Surface *icon = loadIcon((buildDir() + "/data/icon.bmp").c_str(), &problem);
    ASSERT_NE(icon, nullptr) << problem.text;
    EXPECT_EQ(icon->w, 32);
    EXPECT_EQ(icon->h, 32);
    EXPECT_STREQ(problem.text, "");
    SDL_FreeSurface(icon);
}

TEST_F(Icon, AnIconOfTheLargestSizeLoads) {
    write(greyBmp(MaxIconSide, MaxIconSide));
    LoadProblem problem;
    SDL_Surface *icon = loadIcon(path.c_str(), &problem);
    ASSERT_NE(icon, nullptr) << problem.text;
    EXPECT_EQ(icon->w, MaxIconSide);
    SDL_FreeSurface(icon);
}

TEST_F(Icon, NoFileIsNoProblem) { EXPECT_EQ(refusal(), ""); }

// 4 KB on the disk whose header claims 20000x20000 pixels: SDL would
// allocate 1.2 GB for them; the header check refuses it first.
TEST_F(Icon, AHugeHeaderOnASmallFileIsRefusedBeforeDecoding) {
    std::string bytes = greyBmp(4, 4);
    put32(bytes, 18, 20000);
    put32(bytes, 22, 20000);
    bytes.resize(4096);
    write(bytes);
    EXPECT_EQ(refusal(), "it is 20000x20000 pixels; a picture may be at most 8192 on a side and 16777216 pixels in all");
}

TEST_F(Icon, APictureLargerThanAnIconIsRefused) {
    write(greyBmp(MaxIconSide + 1, 8));
    EXPECT_EQ(refusal(), "it is 257x8 pixels; an icon may be at most 256 on a side");
    write(greyBmp(8, -(MaxIconSide + 1)));
    EXPECT_EQ(refusal(), "it is 8x257 pixels; an icon may be at most 256 on a side");
}

TEST_F(Icon, APipeIsRefusedUnread) {
    ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    EXPECT_EQ(refusal(), "it is not a plain file");
}

TEST_F(Icon, WhatIsNotAPictureIsRefused) {
    write("not a picture");
    EXPECT_EQ(refusal(), "it is not a BMP picture");
}

} // namespace

// The mixer through its real callback, with fake clips and plain buffers.
#include <gtest/gtest.h>

#include <vector>

#include "floor/mixer.h"
#include "test_support.h"

namespace {

const int bufferValues = 512; // 256 stereo frames, as the device asks

class MixerTest : public testing::Test {
protected:
    std::vector<int16_t> zoomIn;
    std::vector<int16_t> zoomOut;
    std::vector<int16_t> shot;

    void SetUp() override {
        resetGameState();
        zoomIn = ramp(700, 1000);
        zoomOut = ramp(900, -3000);
        shot = ramp(1100, 5000);
        game.zoomInClip = {zoomIn.data(), static_cast<int>(zoomIn.size())};
        game.zoomOutClip = {zoomOut.data(), static_cast<int>(zoomOut.size())};
        game.shotClip = {shot.data(), static_cast<int>(shot.size())};
    }
    void TearDown() override { resetGameState(); }

    static std::vector<int16_t> ramp(int count, int first) {
        std::vector<int16_t> values;
        for (int i = 0; i < count; i++) values.push_back(static_cast<int16_t>(first + 7 * i));
        return values;
    }

    // One callback into a buffer that starts out as noise.
    static std::vector<int16_t> mix(int values = bufferValues) {
        std::vector<int16_t> out(static_cast<size_t>(values), 0x5a5a);
        audioCallback(nullptr, reinterpret_cast<Uint8 *>(out.data()), values * 2);
        return out;
    }

    // What one channel contributes to a buffer: clip values from `from`,
    // divided toward zero, zero where the clip has ended.
    static std::vector<int> expected(const std::vector<int16_t> &clip, int from, int divisor) {
        std::vector<int> values(bufferValues, 0);
        for (int i = 0; i < bufferValues && from + i < static_cast<int>(clip.size()); i++)
            values[static_cast<size_t>(i)] = clip[static_cast<size_t>(from + i)] / divisor;
        return values;
    }

    static void expectBuffer(const std::vector<int16_t> &out, const std::vector<int> &a,
                             const std::vector<int> &b = std::vector<int>(bufferValues, 0)) {
        for (int i = 0; i < bufferValues; i++)
            ASSERT_EQ(out[static_cast<size_t>(i)], a[static_cast<size_t>(i)] + b[static_cast<size_t>(i)]) << "value " << i;
    }
};

TEST_F(MixerTest, NothingPlayingGivesSilence) {
    expectBuffer(mix(), expected({}, 0, 8));
    EXPECT_EQ(game.zoomChannel.samples, nullptr);
    EXPECT_EQ(game.shotChannel.samples, nullptr);
}

TEST_F(MixerTest, ZoomClipPlaysAcrossBuffersAndEndsInSilence) {
    requestSound(ZoomIn);
    EXPECT_EQ(game.soundRequests, 1u << ZoomIn);
    expectBuffer(mix(), expected(zoomIn, 0, 8));
    EXPECT_EQ(game.soundRequests, 0u);
    // 700 values: the second buffer holds the last 188 and then silence.
    expectBuffer(mix(), expected(zoomIn, 512, 8));
    EXPECT_EQ(game.zoomChannel.samples, nullptr);
    expectBuffer(mix(), expected({}, 0, 8));
}

TEST_F(MixerTest, BothZoomRequestsPlayOnlyZoomIn) {
    requestSound(ZoomIn);
    requestSound(ZoomOut);
    expectBuffer(mix(), expected(zoomIn, 0, 8));
}

TEST_F(MixerTest, ZoomInCutsOffZoomOutWithoutTouchingTheShot) {
    requestSound(ZoomOut);
    requestSound(Shot);
    mix();
    requestSound(ZoomIn);
    // The zoom channel restarts at the first zoom-in value; the shot goes on
    // from where it was.
    expectBuffer(mix(), expected(zoomIn, 0, 8), expected(shot, 512, 8));
    // A new volume applies from the next buffer, to both channels.
    game.volumeDivisor = 4;
    expectBuffer(mix(), expected(zoomIn, 512, 4), expected(shot, 1024, 4));
}

TEST_F(MixerTest, ShotIsAddedOverTheZoomChannel) {
    requestSound(ZoomOut);
    requestSound(Shot);
    expectBuffer(mix(), expected(zoomOut, 0, 8), expected(shot, 0, 8));
}

TEST_F(MixerTest, RequestRestartsTheSameClipFromItsStart) {
    std::vector<int16_t> longShot = ramp(2000, -9000);
    game.shotClip = {longShot.data(), 2000};
    requestSound(Shot);
    mix();
    mix();
    // Two requests before one call play the clip once, from the start.
    requestSound(Shot);
    requestSound(Shot);
    expectBuffer(mix(), expected(longShot, 0, 8));
    expectBuffer(mix(), expected(longShot, 512, 8));
}

TEST_F(MixerTest, ClipEndingOnABufferBoundaryStaysActiveForOneSilentCall) {
    std::vector<int16_t> exact = ramp(1024, 100);
    game.zoomInClip = {exact.data(), 1024};
    requestSound(ZoomIn);
    mix();
    expectBuffer(mix(), expected(exact, 512, 8));
    EXPECT_NE(game.zoomChannel.samples, nullptr) << "count equalled n, so the channel is still playing";
    expectBuffer(mix(), expected({}, 0, 8));
    EXPECT_EQ(game.zoomChannel.samples, nullptr);
}

struct VolumeCase {
    int divisor;
    int16_t value;
    int16_t heard;
};

TEST_F(MixerTest, ValuesAreDividedByTheVolumeTowardZero) {
    const VolumeCase cases[] = {
        {64, 32767, 511}, {2, 32767, 16383}, {2, -5, -2}, {8, -32768, -4096}, {64, -63, 0}, {4, 7, 1},
    };
    for (const VolumeCase &c : cases) {
        std::vector<int16_t> clip(bufferValues, c.value);
        game.shotClip = {clip.data(), bufferValues};
        game.volumeDivisor = c.divisor;
        requestSound(Shot);
        std::vector<int16_t> out = mix();
        EXPECT_EQ(out[0], c.heard) << c.value << " / " << c.divisor;
        EXPECT_EQ(out[511], c.heard) << c.value << " / " << c.divisor;
    }
}

TEST_F(MixerTest, LoudestClipsOnBothChannelsStillFitAtTheLowestDivisor) {
    std::vector<int16_t> low(bufferValues, -32768);
    std::vector<int16_t> high(bufferValues, 32767);
    game.zoomOutClip = {low.data(), bufferValues};
    game.shotClip = {low.data(), bufferValues};
    game.volumeDivisor = 2;
    requestSound(ZoomOut);
    requestSound(Shot);
    EXPECT_EQ(mix()[0], -32768);
    game.zoomInClip = {high.data(), bufferValues};
    game.shotClip = {high.data(), bufferValues};
    requestSound(ZoomIn);
    requestSound(Shot);
    EXPECT_EQ(mix()[0], 32766);
}

TEST_F(MixerTest, ShorterBufferIsFilledWhole) {
    // Whatever size SDL asks for, every value of it is written.
    requestSound(ZoomIn);
    std::vector<int16_t> out = mix(10);
    for (int i = 0; i < 10; i++) EXPECT_EQ(out[static_cast<size_t>(i)], zoomIn[static_cast<size_t>(i)] / 8);
    EXPECT_EQ(game.zoomChannel.position, 10);
}

} // namespace

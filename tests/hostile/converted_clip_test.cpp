// Clips the game accepts in other formats play through the mixer: the whole
// length, at the right pitch, on both channels, at the set volume.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "floor/mixer.h"
#include "loading/asset_decode.h"
#include "test_support.h"

namespace {

struct ClipCase {
    const char *name;
    WavLayout layout;
    int frames;
    bool linear; // the tone's level survives: not A-law or mu-law
};

void PrintTo(const ClipCase &c, std::ostream *os) { *os << c.name; }

const ClipCase clipCases[] = {
    {"EightBit", {1, 2, 44100, 8}, 4410, true},
    {"Mono", {1, 1, 44100, 16}, 4410, true},
    {"At22050Hz", {1, 2, 22050, 16}, 2205, true},
    {"EightBitMonoAt11025Hz", {1, 1, 11025, 8}, 1103, true},
    // The tone's bytes are not companded, so only its being heard counts.
    {"ALawAt8000Hz", {6, 1, 8000, 8}, 800, false},
    {"MuLawAt8000Hz", {7, 1, 8000, 8}, 800, false},
    {"NoSamples", {1, 2, 44100, 16}, 0, true},
};

class ConvertedClip : public testing::TestWithParam<ClipCase> {
protected:
    SoundClip clip = {nullptr, 0};
    void SetUp() override { resetGameState(); }
    void TearDown() override {
        free(clip.samples);
        resetGameState();
    }

    // Everything the shot channel plays after a request, callback by callback,
    // until it has been silent for a whole buffer.
    static std::vector<int16_t> playShot() {
        requestSound(Shot);
        std::vector<int16_t> heard;
        std::vector<int16_t> buffer(512);
        for (int calls = 0; calls < 2000; calls++) {
            audioCallback(nullptr, reinterpret_cast<Uint8 *>(buffer.data()), 1024);
            heard.insert(heard.end(), buffer.begin(), buffer.end());
            if (game.shotChannel.samples == nullptr) break;
        }
        while (!heard.empty() && heard.back() == 0) heard.pop_back();
        return heard;
    }
};

TEST_P(ConvertedClip, PlaysItsWholeLengthOnBothChannelsAtTheVolume) {
    const ClipCase &c = GetParam();
    std::string file = encodeWav(c.layout, toneBytes(c.layout, c.frames));
    LoadProblem problem;
    ASSERT_EQ(decodeClip(reinterpret_cast<const Uint8 *>(file.data()), file.size(), &clip, &problem), 0) << problem.text;
    game.shotClip = clip;

    // Stereo at 44100 Hz: as many frames as the clip lasts, give or take
    // the resampler's edges.
    double seconds = static_cast<double>(c.frames) / c.layout.rate;
    EXPECT_EQ(clip.length % 2, 0);
    EXPECT_NEAR(clip.length / 2, seconds * 44100, 8 + seconds * 44100 * 0.01);
    if (c.frames == 0) {
        EXPECT_EQ(clip.samples, nullptr);
        EXPECT_TRUE(playShot().empty()) << "an empty clip plays silence";
        return;
    }

    std::vector<int16_t> heard = playShot();
    ASSERT_LE(heard.size(), static_cast<size_t>(clip.length));
    // The tone never rests for long, so the last sound lies near the clip's end.
    EXPECT_GT(heard.size(), static_cast<size_t>(clip.length) * 9 / 10);
    double energy = 0;
    for (size_t i = 0; i < heard.size(); i++) {
        ASSERT_EQ(heard[i], clip.samples[i] / 8) << "value " << i << " plays at the volume divisor 8";
        energy += static_cast<double>(heard[i]) * heard[i];
    }
    // The half-scale tone at divisor 8: about 1/16 of full scale, RMS
    // 1/sqrt(2) of that, whatever the format lost on the way.
    double rms = std::sqrt(energy / static_cast<double>(heard.size()));
    double toneRms = 32767.0 / 16 / std::sqrt(2.0);
    EXPECT_GT(rms, c.linear ? toneRms * 0.8 : toneRms * 0.05);
    EXPECT_LT(rms, c.linear ? toneRms * 1.2 : 4096);
    // A mono file sounds the same on the left and the right.
    if (c.layout.channels == 1) {
        for (size_t i = 0; i + 1 < heard.size(); i += 2) ASSERT_EQ(heard[i], heard[i + 1]) << "frame " << i / 2;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, ConvertedClip, testing::ValuesIn(clipCases),
                         [](const testing::TestParamInfo<ClipCase> &info) { return std::string(info.param.name); });

} // namespace

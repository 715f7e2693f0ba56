// The waves the program holds: each one as the game finds and parses it, checked against its
// table entry, and listened to through simple measures: loud enough, never at full scale,
// centred, ending quietly, and the crowd looping without a jump at its seam.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/bitmap.h"
#include "platform/sound.h"

namespace {

using Channels = std::vector<std::vector<double>>;

// The samples of a parsed wave as -1 .. 1, one vector per channel.
Channels decode(const WaveData& wave) {
    const int channels = wave.format.channels, bytes = wave.format.bitsPerSample / 8;
    Channels out(static_cast<size_t>(channels));
    // A frame is one sample for each channel; an incomplete frame at the end is left out.
    const uint32_t frames = wave.size / uint32_t(channels * bytes);
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            // Channels are interleaved: in 16-bit stereo, frame 3 of channel 1 starts at byte (3 *
            // 2 + 1) * 2 = 14.
            const uint8_t* s = wave.samples + (size_t(i) * channels + c) * bytes;
            // 8-bit samples are unsigned around 128, so 192 gives 0.5. 16-bit ones are put
            // together low byte first, and the cast to int16_t brings back the sign.
            double value = bytes == 1 ? (s[0] - 128) / 128.0 : int16_t(s[0] | (s[1] << 8)) / 32768.0;
            out[size_t(c)].push_back(value);
        }
    return out;
}

double seconds(const WaveData& wave) {
    // Bytes over bytes per frame give frames, and frames over the rate give seconds. The cast
    // comes first so that no division is done in integers.
    return double(wave.size) / wave.format.blockAlign / wave.format.samplesPerSec;
}

// `to` is cut to the number of samples, so the default reaches the end.
double peakOf(const std::vector<double>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    double highest = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i)
        highest = std::max(highest, std::abs(samples[i]));
    return highest;
}

// Takes the half-open range from `from` to `to`. Unlike peakOf it does not cut `to` to the size,
// and an empty range would divide by zero.
double rmsOf(const std::vector<double>& samples, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += samples[i] * samples[i];
    return std::sqrt(sum / double(to - from));
}

double meanOf(const std::vector<double>& samples) {
    double sum = 0;
    for (double s : samples) sum += s;
    return sum / double(samples.size());
}

struct Waves : ::testing::Test {
    // Runs once before the first test of the suite, as the lookups in the tests rely on the
    // resources being installed.
    static void SetUpTestSuite() { installEmbeddedResources(); }

    // Every wave as the game finds it, failing the test for one it cannot find or parse.
    static WaveData find(const EffectInfo& effect) {
        WaveData wave;
        EXPECT_TRUE(findWave(effect.name, wave)) << effect.name;
        return wave;
    }
    static const EffectInfo& entry(const std::string& name) {
        // The name is a std::string, so the comparison is of text and not of pointers.
        for (int i = 0; i < effectTableCount; ++i)
            if (name == effectTable[i].name) return effectTable[i];
        // A misspelt name ends the test with an exception, since there is no entry to return a
        // reference to.
        throw std::runtime_error("no table entry " + name);
    }
};

void expectFormatOf(const WaveData& wave, const EffectInfo& effect) {
    // Format tag 1 is plain PCM.
    EXPECT_EQ(wave.format.formatTag, 1) << effect.name;
    EXPECT_EQ(wave.format.channels, effect.channels) << effect.name;
    EXPECT_EQ(wave.format.samplesPerSec, effect.rate) << effect.name;
    EXPECT_EQ(wave.format.bitsPerSample, effect.bits) << effect.name;
    // One frame in bytes: 2 channels of 16 bits give 4.
    EXPECT_EQ(wave.format.blockAlign, effect.channels * effect.bits / 8) << effect.name;
    EXPECT_EQ(wave.format.avgBytesPerSec, effect.rate * wave.format.blockAlign) << effect.name;
    // Has to stop here on 0, because the next check takes a remainder by it. An ASSERT leaves only
    // this function, so the calling test carries on.
    ASSERT_GT(wave.format.blockAlign, 0) << effect.name;
    EXPECT_EQ(wave.size % wave.format.blockAlign, 0u) << effect.name;
    EXPECT_GT(wave.size, 0u) << effect.name;
}

TEST_F(Waves, TheTableHoldsTheTwentyThreeEffectsThenTheThreeUnusedWaves) {
    ASSERT_EQ(effectTableCount, 26);
    // The handle tells the two groups apart: entries 0 to 22 have one, entries 23 to 25 have none.
    // The names at the ends of the groups pin the order.
    for (int i = 0; i < 23; ++i) EXPECT_NE(effectTable[i].handle, nullptr) << effectTable[i].name;
    EXPECT_STREQ(effectTable[0].name, "RAJAH1");
    EXPECT_STREQ(effectTable[22].name, "PISTOOLI");
    EXPECT_EQ(effectTable[22].channels, 2);
    for (int i = 23; i < 26; ++i) EXPECT_EQ(effectTable[i].handle, nullptr) << effectTable[i].name;
    EXPECT_STREQ(effectTable[23].name, "PAISEI");
    EXPECT_STREQ(effectTable[24].name, "MIEKUO");
    EXPECT_STREQ(effectTable[25].name, "HYPPY2");
}

TEST_F(Waves, EveryWaveIsInTheProgramInTheFormatOfItsTableEntry) {
    for (int i = 0; i < effectTableCount; ++i) expectFormatOf(find(effectTable[i]), effectTable[i]);
}

TEST_F(Waves, EveryWaveFileInTheDataFolderParsesAndMatchesTheOneInTheProgram) {
    for (int i = 0; i < effectTableCount; ++i) {
        const EffectInfo& effect = effectTable[i];
        std::filesystem::path path = std::filesystem::path(TOMUVAKI_DATA_DIR) / "resources" / "WAV" /
                                     (std::string(effect.name) + ".wav");
        std::ifstream file(path, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        WaveData fromFile;
        ASSERT_TRUE(parseWave(bytes.data(), bytes.size(), fromFile)) << path;
        // The file is held to the table as well as to the program's copy, so two equal but wrongly
        // formatted waves still fail.
        expectFormatOf(fromFile, effect);
        WaveData inProgram = find(effect);
        // Equal sizes are required first, since std::equal takes its length from the file's wave
        // alone.
        ASSERT_EQ(fromFile.size, inProgram.size) << effect.name;
        EXPECT_TRUE(std::equal(fromFile.samples, fromFile.samples + fromFile.size, inProgram.samples))
            << effect.name;
    }
}

TEST_F(Waves, NoWaveIsSilentAndNoneReachesFullScale) {
    for (int i = 0; i < effectTableCount; ++i) {
        WaveData wave = find(effectTable[i]);
        for (const std::vector<double>& channel : decode(wave)) {
            double highest = peakOf(channel);
            // Peak and RMS are both needed: one loud click would pass the peak test, but only
            // sound that lasts lifts the RMS. Each channel must pass by itself.
            EXPECT_GT(highest, 0.2) << effectTable[i].name;
            EXPECT_GT(rmsOf(channel, 0, channel.size()), 0.02) << effectTable[i].name;
            EXPECT_LT(highest, 0.9) << effectTable[i].name;  // about 1 dB of headroom
        }
    }
}

// The limit of 0.01 is little more than one 8-bit step (1/128, about 0.008).
TEST_F(Waves, EveryWaveIsCentredOnSilence) {
    // Catches 8-bit samples written signed, and any offset that would thump when a sound starts.
    for (int i = 0; i < effectTableCount; ++i)
        for (const std::vector<double>& channel : decode(find(effectTable[i])))
            EXPECT_LT(std::abs(meanOf(channel)), 0.01) << effectTable[i].name;
}

TEST_F(Waves, WavesPlayedOnceBeginAndEndQuietly) {
    for (int i = 0; i < effectTableCount; ++i) {
        if (std::string(effectTable[i].name) == "HURRAA") continue;  // looped: its ends meet instead
        WaveData wave = find(effectTable[i]);
        // At 22050 samples a second this is 44 samples. The wave must be longer than that, as the
        // start of the last stretch is found by subtraction.
        size_t edge = wave.format.samplesPerSec / 500;  // 2 ms
        for (const std::vector<double>& channel : decode(wave)) {
            // In 8 bits 0.02 allows two steps away from 128, and 0.03 at the end allows three.
            EXPECT_LT(std::abs(channel.front()), 0.02) << effectTable[i].name;
            EXPECT_LT(peakOf(channel, channel.size() - edge), 0.03) << effectTable[i].name;
        }
    }
}

TEST_F(Waves, LengthsFitTheirUse) {
    double total = 0;
    for (int i = 0; i < effectTableCount; ++i) {
        WaveData wave = find(effectTable[i]);
        EXPECT_LE(seconds(wave), 5.0) << effectTable[i].name;
        // Counts the sample bytes without the file headers.
        total += wave.size;
    }
    EXPECT_LT(total, 3.0e6);                        // linked into the program
    EXPECT_LT(seconds(find(entry("OMPPU"))), 0.2);  // a menu click
    for (const char* jump : {"HYPPY1", "KIVIMHYP", "HUUSTOHYP", "MIESHYP", "SLODAHYP"})
        EXPECT_LT(seconds(find(entry(jump))), 0.6) << jump;
    // The lengths must rank medium, heavy, deep, the same order that the test of their weight
    // expects for the share of low sound.
    double heavy = seconds(find(entry("RAJAH1"))), medium = seconds(find(entry("RAJAH2"))),
           deep = seconds(find(entry("RAJAH3")));
    EXPECT_GT(medium, 0.5);
    EXPECT_LT(medium, heavy);
    EXPECT_LT(heavy, deep);
    EXPECT_LT(deep, 3.0);
    // A lower limit this time: the crowd is looped, and a short loop would be heard repeating.
    EXPECT_GE(seconds(find(entry("HURRAA"))), 3.0);
}

TEST_F(Waves, TheGunshotIsTrulyStereo) {
    Channels ears = decode(find(entry("PISTOOLI")));
    ASSERT_EQ(ears.size(), 2u);
    // Two equal channels would give 0, so a mono sound merely copied to both sides fails. decode()
    // gives both channels the same length, so one index serves both.
    double difference = 0;
    for (size_t i = 0; i < ears[0].size(); ++i)
        difference = std::max(difference, std::abs(ears[0][i] - ears[1][i]));
    EXPECT_GT(difference, 0.01);
}

TEST_F(Waves, TheCrowdLoopsWithoutAJumpAtItsSeam) {
    WaveData wave = find(entry("HURRAA"));
    std::vector<double> crowd = decode(wave)[0];
    ASSERT_GT(crowd.size(), 1000u);
    std::vector<double> steps;
    // The jumps between neighbouring samples show what the crowd does anyway; the seam is then
    // judged against them and not against a fixed limit.
    for (size_t i = 1; i < crowd.size(); ++i) steps.push_back(std::abs(crowd[i] - crowd[i - 1]));
    std::sort(steps.begin(), steps.end());
    // Nine tenths of the jumps are no larger than this: of 1000 sorted steps it takes the one at
    // index 900.
    double typicalLargeStep = steps[steps.size() * 9 / 10];
    // When the wave loops, the first sample follows directly on the last.
    double seam = std::abs(crowd.front() - crowd.back());
    // The floor of two 8-bit steps keeps rounding alone from failing a very smooth wave.
    EXPECT_LE(seam, std::max(typicalLargeStep, 2 / 128.0));
    // and the level carries on across it: the last and first 50 ms are about as loud
    size_t window = wave.format.samplesPerSec / 20;
    double endLevel = rmsOf(crowd, crowd.size() - window, crowd.size()), startLevel = rmsOf(crowd, 0, window);
    // 6 dB is about a factor of two, in either direction because of the abs.
    EXPECT_LT(std::abs(20 * std::log10(endLevel / startLevel)), 6.0);
}

TEST_F(Waves, TheThreeExplosionsDifferInWeight) {
    // Deeper explosions keep more of their sound low: compare how much of each is below about
    // 300 Hz by a running average, which keeps the lows and smooths the highs away.
    auto lowShare = [](const std::vector<double>& s, int rate) {
        // The average covers 1/600 s, which is half a period at 300 Hz: 36 samples at 22050.
        // Taking it from the rate keeps the measure the same for waves of different rates.
        size_t span = size_t(rate / 600);
        double low = 0, all = 0, run = 0;
        for (size_t i = 0; i < s.size(); ++i) {
            // A running sum: the new sample comes in and the one `span` back goes out. Until the
            // window is full the sum is still divided by the whole span, as if silence came before
            // the sound.
            run += s[i] - (i >= span ? s[i - span] : 0);
            low += (run / double(span)) * (run / double(span));
            all += s[i] * s[i];
        }
        // A ratio of energies, so a louder explosion does not count as a deeper one.
        return low / all;
    };
    WaveData heavy = find(entry("RAJAH1")), medium = find(entry("RAJAH2")), deep = find(entry("RAJAH3"));
    double heavyLow = lowShare(decode(heavy)[0], int(heavy.format.samplesPerSec));
    double mediumLow = lowShare(decode(medium)[0], int(medium.format.samplesPerSec));
    double deepLow = lowShare(decode(deep)[0], int(deep.format.samplesPerSec));
    EXPECT_LT(mediumLow, heavyLow);
    EXPECT_LT(heavyLow, deepLow);
}

}  // namespace

// The wave generator's parts: the file encoding, the toolkit's filter, loop and levels, and
// that the waves in the program are exactly what the generator makes (the same bytes every build).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/bitmap.h"
#include "platform/sound.h"
#include "tools/wavegen/sounds.h"
#include "tools/wavegen/synth.h"
#include "tools/wavegen/wave_file.h"

namespace {

const EffectInfo mono8{"TEST8", 22050, 8, 1, nullptr};
const EffectInfo mono16{"TEST16", 44100, 16, 1, nullptr};

// Measures from sample `from` to the end, so a filter's settling can be left out; `from` must lie
// below the size.
double rms(const Signal& s, size_t from) {
    double sum = 0;
    for (size_t i = from; i < s.size(); ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(s.size() - from));
}

TEST(WaveFile, EightBitSamplesAreUnsignedAroundTheMiddle) {
    // Three 8-bit samples make an odd data chunk, which also brings the padding into play. 0.5
    // becomes 128 + 64 = 192.
    std::vector<uint8_t> bytes = encodeWave(Sound{{0.0f, 0.5f, -0.5f}}, mono8);
    WaveData wave;
    ASSERT_TRUE(parseWave(bytes.data(), bytes.size(), wave));
    ASSERT_EQ(wave.size, 3u);
    EXPECT_EQ(wave.samples[0], 128);
    EXPECT_EQ(wave.samples[1], 128 + 64);
    EXPECT_EQ(wave.samples[2], 128 - 64);
    // an odd data chunk is padded so the file stays whole
    EXPECT_EQ(bytes.size() % 2, 0u);
    // Bytes 4 to 7 hold the RIFF size, low byte first, which counts everything after the first 8
    // bytes.
    EXPECT_EQ(uint32_t(bytes[4] | bytes[5] << 8 | bytes[6] << 16 | bytes[7] << 24), bytes.size() - 8);
}

TEST(WaveFile, SixteenBitSamplesAreSignedLittleEndianAndInterleaved) {
    const EffectInfo stereo{"TEST", 22050, 16, 2, nullptr};
    // A Sound holds one signal per channel, while the file alternates them: -0.5, 0.25, 1, -1.
    // Full scale is symmetric, so -1 becomes -32767 and not -32768.
    std::vector<uint8_t> bytes = encodeWave(Sound{{-0.5f, 1.0f}, {0.25f, -1.0f}}, stereo);
    WaveData wave;
    ASSERT_TRUE(parseWave(bytes.data(), bytes.size(), wave));
    EXPECT_EQ(wave.format.blockAlign, 4);
    EXPECT_EQ(wave.format.avgBytesPerSec, 22050u * 4);
    ASSERT_EQ(wave.size, 8u);
    auto sample = [&](int i) { return int16_t(wave.samples[2 * i] | wave.samples[2 * i + 1] << 8); };
    EXPECT_EQ(sample(0), -16384);
    EXPECT_EQ(sample(1), 8192);
    EXPECT_EQ(sample(2), 32767);
    EXPECT_EQ(sample(3), -32767);
}

TEST(WaveFile, ASoundWithTheWrongChannelCountIsRefused) {
    // Two channels are handed over for a table entry that declares one.
    EXPECT_THROW(encodeWave(Sound{{0.0f}, {0.0f}}, mono16), std::runtime_error);
}

TEST(Toolkit, TheLowPassKeepsLowTonesAndTakesHighOnesAway) {
    const int rate = 22050;
    Signal low = tone(0.5, rate, constant(100)), high = tone(0.5, rate, constant(5000));
    filter(low, rate, Pass::low, constant(500));
    filter(high, rate, Pass::low, constant(500));
    // The first tenth of a second, 2205 samples, is left out while the filter settles.
    size_t settled = size_t(rate / 10);
    // A full-scale sine has an RMS of about 0.707, so the low tone must pass almost untouched; the
    // limit of 0.02 for the high one is about 31 dB below that.
    EXPECT_NEAR(rms(low, settled), std::sqrt(0.5), 0.03);
    EXPECT_LT(rms(high, settled), 0.02);
}

TEST(Toolkit, ASweepingBandPassStaysStable) {
    const int rate = 11025;
    Random random(1);
    Signal s = noise(1.0, rate, random);
    // The sweep heads for 20000 Hz, far above half the sample rate (5512 Hz), where a filter that
    // did not limit its cutoff could blow up.
    filter(s, rate, Pass::band, glide(20, 20000, 1.0), 20);
    for (float x : s) ASSERT_TRUE(std::isfinite(x) && std::abs(x) < 10);
}

TEST(Toolkit, NormaliseSetsThePeak) {
    Sound sound{{0.1f, -0.4f}, {0.2f, 0.0f}};
    normalise(sound, -6);
    // -6 dB is a peak of about 0.501. It is set by the loudest sample of either channel, here the
    // -0.4.
    EXPECT_NEAR(peak(sound), std::pow(10.0, -6.0 / 20), 1e-6);
    EXPECT_NEAR(sound[0][1] / sound[1][0], -2.0, 1e-6);  // the channels keep their balance
}

TEST(Toolkit, TheLoopRunsOnFromItsEndIntoItsStart) {
    const int rate = 8000;
    Random random(2);
    Signal s = noise(1.5, rate, random);
    filter(s, rate, Pass::low, constant(200));
    // The loop takes 8000 of the 12000 samples; the surplus after them is needed for the fold at
    // the start. So the loop opens with s[8000], which follows s[7999], its last sample.
    Signal loop = makeLoop(s, rate, 1.0);
    ASSERT_EQ(loop.size(), size_t(rate));
    EXPECT_FLOAT_EQ(loop.front(), s[size_t(rate)]);  // the sample that followed the end
    EXPECT_FLOAT_EQ(loop.back(), s[size_t(rate) - 1]);
    EXPECT_FLOAT_EQ(loop[size_t(rate) / 2 + 100], s[size_t(rate) / 2 + 100]);  // beyond the fold, unchanged
}

TEST(Toolkit, TheSameSeedGivesTheSameNoiseAndAnotherSeedOtherNoise) {
    Random a(7), b(7), c(8);
    double fromA = a.uniform(), fromB = b.uniform(), fromC = c.uniform();
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    // The range is half open: -1 may come up, 1 may not.
    for (int i = 0; i < 10000; ++i) {
        double x = a.uniform();
        ASSERT_GE(x, -1.0);
        ASSERT_LT(x, 1.0);
    }
}

TEST(Generator, TheWavesInTheProgramAreExactlyWhatTheGeneratorMakes) {
    // Must come before findWave, which looks the waves up among the installed resources.
    installEmbeddedResources();
    for (int i = 0; i < effectTableCount; ++i) {
        const EffectInfo& effect = effectTable[i];
        std::vector<uint8_t> made = encodeWave(synthesise(effect), effect);
        WaveData fresh, held;
        ASSERT_TRUE(parseWave(made.data(), made.size(), fresh)) << effect.name;
        ASSERT_TRUE(findWave(effect.name, held)) << effect.name;
        // The sizes must agree first, because std::equal reads as many bytes from the held wave as
        // the fresh one has.
        ASSERT_EQ(fresh.size, held.size) << effect.name;
        EXPECT_TRUE(std::equal(fresh.samples, fresh.samples + fresh.size, held.samples)) << effect.name;
    }
}

}  // namespace

// Waves and effects: the wave parser, and the play, stop, restart and looping rules on the headless clock.
#include "fixtures.h"
#include "platform/backend.h"
#include "platform/backends.h"
#include "platform/sound.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

namespace {

TEST(WaveParser, FindsFormatAndSamples) {
    std::vector<uint8_t> wave = makeWave(22050, 16, 1, 10);
    WaveData w;
    ASSERT_TRUE(parseWave(wave.data(), wave.size(), w));
    EXPECT_EQ(w.format.formatTag, 1);
    EXPECT_EQ(w.format.channels, 1);
    EXPECT_EQ(w.format.samplesPerSec, 22050u);
    EXPECT_EQ(w.format.avgBytesPerSec, 44100u);
    EXPECT_EQ(w.format.blockAlign, 2);
    EXPECT_EQ(w.format.bitsPerSample, 16);
    EXPECT_EQ(w.samples, wave.data() + 44);
    EXPECT_EQ(w.size, 20u);
}

// Chunks before and between are skipped, odd sizes padded.
TEST(WaveParser, SkipsOtherChunksWithTheirPadding) {
    std::vector<uint8_t> wave = makeWave(11025, 8, 1, 4);
    std::vector<uint8_t> extra = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    wave.insert(wave.begin() + 12, extra.begin(), extra.end());
    put32(wave, 4, uint32_t(wave.size() - 8));
    WaveData w;
    ASSERT_TRUE(parseWave(wave.data(), wave.size(), w));
    EXPECT_EQ(w.format.bitsPerSample, 8);
    EXPECT_EQ(w.samples, wave.data() + 44 + extra.size());
    EXPECT_EQ(w.size, 4u);
}

TEST(WaveParser, ShortFormatOfFourteenBytesIsEnough) {
    std::vector<uint8_t> wave = makeWave(22050, 16, 1, 2);
    put32(wave, 16, 14);
    wave.erase(wave.begin() + 34, wave.begin() + 36);
    put32(wave, 4, uint32_t(wave.size() - 8));
    WaveData w;
    ASSERT_TRUE(parseWave(wave.data(), wave.size(), w));
    EXPECT_EQ(w.format.blockAlign, 2);
    EXPECT_EQ(w.format.bitsPerSample, 0);
    EXPECT_EQ(w.size, 4u);
}

TEST(WaveParser, MalformedWavesFail) {
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
    };
    const Case cases[] = {
        {"empty", [](std::vector<uint8_t>& w) { w.clear(); }},
        {"not RIFF", [](std::vector<uint8_t>& w) { w[0] = 'X'; }},
        {"not WAVE", [](std::vector<uint8_t>& w) { w[8] = 'X'; }},
        {"only the RIFF header", [](std::vector<uint8_t>& w) { w.resize(12); }},
        {"format shorter than 14", [](std::vector<uint8_t>& w) { put32(w, 16, 12); }},
        {"no data chunk", [](std::vector<uint8_t>& w) { std::memcpy(&w[36], "junk", 4); }},
        {"no format chunk", [](std::vector<uint8_t>& w) { std::memcpy(&w[12], "junk", 4); }},
        {"data past the end", [](std::vector<uint8_t>& w) { put32(w, 40, 1000); }},
        {"format past the end", [](std::vector<uint8_t>& w) { put32(w, 16, 0xFFFFFFF0u); }},
        {"cut inside the data chunk header", [](std::vector<uint8_t>& w) { w.resize(40); }},
        {"RIFF size ends before the data", [](std::vector<uint8_t>& w) { put32(w, 4, 20); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> wave = makeWave(22050, 16, 1, 10);
        c.spoil(wave);
        std::vector<uint8_t> exact(wave);   // its own allocation of exactly its size
        WaveData w;
        EXPECT_FALSE(parseWave(exact.data(), exact.size(), w)) << c.what;
    }
}

// 100 ms waves in three formats; the effects are made on the headless device.
struct Effects : ::testing::Test {
    std::vector<uint8_t> mono16 = makeWave(22050, 16, 1, 2205);
    std::vector<uint8_t> mono8 = makeWave(11025, 8, 1, 1103);
    std::vector<uint8_t> stereo = makeWave(44100, 16, 2, 4410);
    std::vector<uint8_t> broken = makeWave(22050, 24, 1, 10);
    Resource table[4] = {{"WAV", "TEST16", mono16.data(), mono16.size()},
                         {"WAV", "TEST8", mono8.data(), mono8.size()},
                         {"WAV", "TESTST", stereo.data(), stereo.size()},
                         {"WAV", "TEST24", broken.data(), broken.size()}};
    Effect* effect = nullptr;
    void SetUp() override {
        installResources(table, 4);
        setUpSound();
        ASSERT_NE(soundDevice, nullptr);
        effect = createEffect("TEST16", 1);
        ASSERT_NE(effect, nullptr);
    }
    void TearDown() override {
        destroyEffect(effect);
        releaseSound();
        installResources(nullptr, 0);
    }
    static void wait(uint32_t ms) { headlessAdvanceClock(ms); }
};

TEST_F(Effects, PlaysOnceToItsEndThenPlaysAgain) {
    EXPECT_EQ(playEffect(effect), 1);
    EXPECT_TRUE(effectPlaying(effect));
    wait(95);
    EXPECT_TRUE(effectPlaying(effect));
    wait(10);
    EXPECT_FALSE(effectPlaying(effect));
    EXPECT_EQ(playEffect(effect), 1);   // a finished effect plays again, from its start
    wait(95);
    EXPECT_TRUE(effectPlaying(effect));
    wait(10);
    EXPECT_FALSE(effectPlaying(effect));
}

TEST_F(Effects, PlayingAPlayingEffectDoesNothing) {
    playEffect(effect);
    wait(60);
    EXPECT_EQ(playEffect(effect), 0);
    wait(45);   // it goes on from where it was: 105 ms after the first start it is over
    EXPECT_FALSE(effectPlaying(effect));
}

TEST_F(Effects, RestartStartsAgainFromTheBeginning) {
    playEffect(effect);
    wait(60);
    restartEffect(effect);
    wait(60);
    EXPECT_TRUE(effectPlaying(effect));
    wait(45);
    EXPECT_FALSE(effectPlaying(effect));
}

TEST_F(Effects, StopRewinds) {
    playEffect(effect);
    wait(60);
    EXPECT_EQ(stopEffect(effect), 1);
    EXPECT_FALSE(effectPlaying(effect));
    wait(200);
    EXPECT_FALSE(effectPlaying(effect));
    EXPECT_EQ(stopEffect(effect), 1);   // stopping a stopped effect starts nothing
    EXPECT_FALSE(effectPlaying(effect));
    playEffect(effect);
    wait(95);
    EXPECT_TRUE(effectPlaying(effect));
}

TEST_F(Effects, LoopingPlaysUntilStopped) {
    EXPECT_EQ(playEffect(effect, 1), 1);
    wait(1000);
    EXPECT_TRUE(effectPlaying(effect));
    EXPECT_EQ(playEffect(effect, 1), 0);
    EXPECT_EQ(playEffect(effect), 0);
    stopEffect(effect);
    EXPECT_FALSE(effectPlaying(effect));
}

// The mixer: a wave at the device rate comes out sample for sample on both channels, and two
// loud voices are held below full scale instead of wrapping around or clipping.
TEST_F(Effects, MixerOutputsTheSamplesAndLimits) {
    std::vector<uint8_t> loud = makeWave(44100, 16, 1, 600);
    for (size_t i = 0; i < 600; ++i) put16(loud, 44 + i * 2, uint16_t(i < 300 ? 1000 + i : 30000));
    Resource more[] = {{"WAV", "LOUD", loud.data(), loud.size()}};
    installResources(more, 1);
    Effect* a = createEffect("LOUD", 1);
    Effect* b = createEffect("LOUD", 1);
    ASSERT_NE(a, nullptr);
    playEffect(a);
    std::vector<int16_t> out(512 * 2);
    mixAudio(out.data(), 512);
    for (int i = 0; i < 300; ++i) {
        ASSERT_EQ(out[size_t(i) * 2], 1000 + i) << i;
        ASSERT_EQ(out[size_t(i) * 2 + 1], 1000 + i) << i;
    }
    EXPECT_EQ(out[2 * 400], 30000);   // one voice alone is below the limit: untouched
    stopEffect(a);
    playEffect(a);
    playEffect(b);
    mixAudio(out.data(), 512);
    EXPECT_EQ(out[0], 2000);
    EXPECT_EQ(out[2 * 300], 31000);   // 60000 held to the limit at once
    EXPECT_EQ(out[2 * 400], 31000);
    mixAudio(out.data(), 512);   // both ended after 600 frames: silence follows
    EXPECT_EQ(out[2 * 100], 0);
    EXPECT_FALSE(effectPlaying(a));
    destroyEffect(a);
    destroyEffect(b);
}

// Waves of sines at the device rate, for the limiter: one per frequency, amplitude as given.
struct LimitedMix : Effects {
    std::vector<std::vector<uint8_t>> waves;
    std::vector<Resource> resources;
    std::vector<Effect*> voices;
    void addSine(double hertz, double amplitude, size_t frames) {
        std::vector<uint8_t> w = makeWave(44100, 16, 1, frames);
        for (size_t i = 0; i < frames; ++i)
            put16(w, 44 + i * 2, uint16_t(int16_t(std::lround(amplitude * std::sin(6.283185307179586 * hertz * double(i) / 44100)))));
        waves.push_back(std::move(w));
    }
    void makeVoices() {
        names.resize(waves.size());
        for (size_t i = 0; i < waves.size(); ++i) {
            names[i] = "SINE" + std::to_string(i);
            resources.push_back({"WAV", names[i].c_str(), waves[i].data(), waves[i].size()});
        }
        installResources(resources.data(), int(resources.size()));
        for (size_t i = 0; i < waves.size(); ++i) {
            voices.push_back(createEffect(names[i].c_str(), 1));
            ASSERT_NE(voices.back(), nullptr);
        }
    }
    // The left channel of the mix, frames long, in device-sized calls.
    static std::vector<int16_t> mixLeft(size_t frames) {
        std::vector<int16_t> left, block(512 * 2);
        while (left.size() < frames) {
            const size_t n = std::min<size_t>(512, frames - left.size());
            mixAudio(block.data(), int(n));
            for (size_t i = 0; i < n; ++i) left.push_back(block[i * 2]);
        }
        return left;
    }
    void TearDown() override {
        for (Effect* v : voices) destroyEffect(v);
        Effects::TearDown();
    }
    std::vector<std::string> names;
};

// Eight loud effects at once: no sample reaches full scale, and the sound never drops out while
// they play (every 10 ms holds a loud peak).
TEST_F(LimitedMix, EightLoudEffectsNeitherClipNorDropOut) {
    for (int i = 0; i < 8; ++i) addSine(220 + 97 * i, 30000, 44100);
    makeVoices();
    for (Effect* v : voices) playEffect(v);
    const std::vector<int16_t> left = mixLeft(44100);
    const auto [low, high] = std::minmax_element(left.begin(), left.end());
    EXPECT_GT(*low, -32768);
    EXPECT_LT(*high, 32767);
    for (size_t window = 0; window + 441 <= left.size(); window += 441) {
        int peak = 0;
        for (size_t i = window; i < window + 441; ++i) peak = std::max(peak, std::abs(int(left[i])));
        ASSERT_GT(peak, 12000) << "a dip in the 10 ms from frame " << window;
    }
}

// A quiet effect alone comes out exactly as without a limiter; after a loud burst over it, the
// quiet one is back to exact within one and a half seconds of the burst's end.
TEST_F(LimitedMix, QuietSoundsAreNotPumped) {
    addSine(440, 6000, 44100 * 4);
    addSine(300, 30000, 4410);
    addSine(350, 30000, 4410);
    makeVoices();
    std::vector<int16_t> quiet(44100 * 4);
    for (size_t i = 0; i < quiet.size(); ++i) quiet[i] = int16_t(waves[0][44 + i * 2] | (waves[0][45 + i * 2] << 8));
    playEffect(voices[0]);
    const std::vector<int16_t> alone = mixLeft(44100);
    EXPECT_TRUE(std::equal(alone.begin(), alone.end(), quiet.begin()));
    playEffect(voices[1]);
    playEffect(voices[2]);
    const std::vector<int16_t> after = mixLeft(44100 * 3);
    const size_t exactFrom = 4410 + 66150;   // the burst's end and 1.5 s more
    EXPECT_TRUE(std::equal(after.begin() + std::ptrdiff_t(exactFrom), after.end(),
                           quiet.begin() + std::ptrdiff_t(44100 + exactFrom)));
    EXPECT_FALSE(std::equal(after.begin(), after.begin() + 4410, quiet.begin() + 44100));   // the burst was heard
}

TEST_F(Effects, NullEffectIsIgnored) {
    EXPECT_EQ(playEffect(nullptr), 0);
    EXPECT_EQ(stopEffect(nullptr), 0);
    EXPECT_FALSE(effectPlaying(nullptr));
    restartEffect(nullptr);
}

TEST_F(Effects, OtherFormatsLastAsLong) {
    for (const char* name : {"TEST8", "TESTST"}) {
        Effect* other = createEffect(name, 1);
        ASSERT_NE(other, nullptr) << name;
        playEffect(other);
        wait(95);
        EXPECT_TRUE(effectPlaying(other)) << name;
        wait(10);
        EXPECT_FALSE(effectPlaying(other)) << name;
        destroyEffect(other);
    }
}

TEST_F(Effects, MissingOrUnplayableWaves) {
    EXPECT_EQ(createEffect("NOSUCH", 1), nullptr);
    Effect* unplayable = createEffect("TEST24", 1);   // a record without a buffer
    ASSERT_NE(unplayable, nullptr);
    EXPECT_EQ(playEffect(unplayable), 0);
    EXPECT_FALSE(effectPlaying(unplayable));
    destroyEffect(unplayable);
}

TEST_F(Effects, SeveralBuffersPlayOverEachOtherButNeverLoop) {
    Effect* two = createEffect("TEST16", 2);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->bufferCount, 2);
    EXPECT_EQ(playEffect(two, 1), 0);
    EXPECT_EQ(playEffect(two), 1);
    wait(50);
    EXPECT_EQ(playEffect(two), 1);   // the second buffer
    wait(55);
    EXPECT_TRUE(effectPlaying(two));
    wait(50);
    EXPECT_FALSE(effectPlaying(two));
    destroyEffect(two);
}

TEST_F(Effects, ReleasedSoundPlaysNothing) {
    releaseSound();
    EXPECT_EQ(soundDevice, nullptr);
    EXPECT_EQ(playEffect(effect), 0);
    EXPECT_FALSE(effectPlaying(effect));
}

// The program's own waves: every row of the table that an event plays becomes an effect.
TEST(EffectTable, EveryPlayedWaveBecomesAnEffect) {
    installEmbeddedResources();
    setUpSound();
    ASSERT_NE(soundDevice, nullptr);
    int handles = 0;
    for (int i = 0; i < effectTableCount; ++i) {
        if (!effectTable[i].handle) continue;
        ++handles;
        EXPECT_NE(*effectTable[i].handle, nullptr) << effectTable[i].name;
    }
    EXPECT_EQ(handles, 23);
    EXPECT_EQ(playEffect(OMPPU), 1);
    releaseSound();
    EXPECT_EQ(RAJAH1, nullptr);
}

}  // namespace

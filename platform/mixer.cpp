// Our own mixer: every playing voice is summed, and a limiter keeps the sum below full scale.
#include "platform/mixer.h"
#include "platform/backend.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

struct EffectBuffer {
    std::shared_ptr<const std::vector<int16_t>> samples;   // interleaved stereo at the mixer rate
    size_t frames = 0;
    size_t position = 0;
    bool playing = false;
    bool looping = false;
};

static std::vector<EffectBuffer*> voices;
static bool deviceOpen;

// The limiter: its gain drops at once to what keeps a frame at LIMITER_CEILING and comes back
// towards 1 with a time constant of LIMITER_RELEASE_MS. At a gain of 1 the sum passes untouched,
// so quiet sounds are never pumped while nothing is loud.
constexpr int LIMITER_CEILING = 31000;
constexpr double LIMITER_RELEASE_MS = 100;
static double limiterGain = 1;

bool openMixer() {
    int rate = MIXER_RATE;
    deviceOpen = backendOpenAudio(rate, 2, MIXER_DEVICE_FRAMES) && rate == MIXER_RATE;
    limiterGain = 1;
    if (!deviceOpen) backendCloseAudio();
    return deviceOpen;
}

void closeMixer() {
    backendLockAudio();
    deviceOpen = false;
    for (EffectBuffer* voice : voices) voice->playing = false;
    backendUnlockAudio();
    backendCloseAudio();
}

bool mixerOpen() { return deviceOpen; }

static int sampleAt(const WaveData& wave, size_t frame, int channel) {
    const size_t bytes = wave.format.bitsPerSample / 8;
    const uint8_t* p = wave.samples + frame * wave.format.blockAlign + size_t(channel) * bytes;
    if (bytes == 1) return (int(p[0]) - 128) * 256;
    return int16_t(uint16_t(p[0] | (p[1] << 8)));
}

// Converted once, when the effect is made: to stereo 16-bit at the mixer rate, linear in between.
static std::vector<int16_t> convertWave(const WaveData& wave) {
    const WaveFormat& f = wave.format;
    const size_t sourceFrames = wave.size / f.blockAlign;
    const size_t frames = size_t((uint64_t(sourceFrames) * MIXER_RATE + f.samplesPerSec - 1) / f.samplesPerSec);
    std::vector<int16_t> out(frames * 2);
    for (size_t i = 0; i < frames; ++i) {
        uint64_t scaled = uint64_t(i) * f.samplesPerSec;
        size_t at = size_t(scaled / MIXER_RATE);
        double fraction = double(scaled % MIXER_RATE) / MIXER_RATE;
        size_t next = std::min(at + 1, sourceFrames - 1);
        for (int c = 0; c < 2; ++c) {
            int channel = f.channels == 1 ? 0 : c;
            double value = sampleAt(wave, at, channel) * (1 - fraction) + sampleAt(wave, next, channel) * fraction;
            out[i * 2 + size_t(c)] = int16_t(value);
        }
    }
    return out;
}

static bool playableFormat(const WaveFormat& f) {
    return f.formatTag == 1 && (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16) &&
           f.samplesPerSec >= 1000 && f.samplesPerSec <= 192000 && f.blockAlign == f.channels * f.bitsPerSample / 8;
}

static EffectBuffer* addVoice(EffectBuffer* voice) {
    backendLockAudio();
    voices.push_back(voice);
    backendUnlockAudio();
    return voice;
}

EffectBuffer* makeVoice(const WaveData& wave) {
    if (!deviceOpen || !playableFormat(wave.format) || wave.size < wave.format.blockAlign) return nullptr;
    EffectBuffer* voice = new EffectBuffer;
    voice->samples = std::make_shared<const std::vector<int16_t>>(convertWave(wave));
    voice->frames = voice->samples->size() / 2;
    return addVoice(voice);
}

EffectBuffer* duplicateVoice(const EffectBuffer* original) {
    if (!deviceOpen || !original) return nullptr;
    EffectBuffer* voice = new EffectBuffer;
    voice->samples = original->samples;
    voice->frames = original->frames;
    return addVoice(voice);
}

void freeVoice(EffectBuffer* voice) {
    if (!voice) return;
    backendLockAudio();
    voices.erase(std::remove(voices.begin(), voices.end(), voice), voices.end());
    backendUnlockAudio();
    delete voice;
}

bool voicePlaying(const EffectBuffer* voice) {
    backendLockAudio();
    bool playing = voice && voice->playing;
    backendUnlockAudio();
    return playing;
}

bool playVoice(EffectBuffer* voice, bool looping) {
    if (!voice || !deviceOpen) return false;
    backendLockAudio();
    voice->playing = true;
    voice->looping = looping;
    backendUnlockAudio();
    return true;
}

void stopVoice(EffectBuffer* voice) {
    if (!voice) return;
    backendLockAudio();
    voice->playing = false;
    backendUnlockAudio();
}

uint64_t voiceState(const EffectBuffer* voice) {
    if (!voice) return 0;
    backendLockAudio();
    const uint64_t state = (uint64_t(voice->position) << 2) | (voice->playing ? 2 : 0) | (voice->looping ? 1 : 0);
    backendUnlockAudio();
    return state;
}

void setVoiceState(EffectBuffer* voice, uint64_t state) {
    if (!voice) return;
    backendLockAudio();
    voice->position = std::min(size_t(state >> 2), voice->frames);
    voice->playing = state & 2;
    voice->looping = state & 1;
    backendUnlockAudio();
}

void rewindVoice(EffectBuffer* voice) {
    if (!voice) return;
    backendLockAudio();
    voice->position = 0;
    backendUnlockAudio();
}

// Moves a voice on by up to frames, adding its samples to out when there is one. A voice that
// plays to its end without looping stops there and stands at its start again.
static void runVoice(EffectBuffer& voice, int32_t* out, size_t frames) {
    size_t done = 0;
    while (done < frames && voice.playing) {
        size_t run = std::min(frames - done, voice.frames - voice.position);
        if (out) {
            const int16_t* from = voice.samples->data() + voice.position * 2;
            for (size_t i = 0; i < run * 2; ++i) out[done * 2 + i] += from[i];
        }
        done += run;
        voice.position += run;
        if (voice.position >= voice.frames) {
            voice.position = 0;
            if (!voice.looping) voice.playing = false;
        }
    }
}

// One stereo frame through the limiter; both channels share the gain, so the image stays put.
static void limitFrame(const int32_t* in, int16_t* out) {
    static const double release = 1 - std::exp(-1000.0 / (LIMITER_RELEASE_MS * MIXER_RATE));
    limiterGain += (1 - limiterGain) * release;
    if ((1 - limiterGain) * LIMITER_CEILING < 0.5) limiterGain = 1;   // less than half a step: back to exact
    const int32_t peak = std::max(std::abs(in[0]), std::abs(in[1]));
    if (peak * limiterGain > LIMITER_CEILING) limiterGain = double(LIMITER_CEILING) / peak;
    for (int c = 0; c < 2; ++c)
        out[c] = limiterGain == 1 ? int16_t(in[c]) : int16_t(std::lround(in[c] * limiterGain));
}

// Runs on the audio device's thread, under its lock.
void mixAudio(int16_t* out, int frames) {
    static std::vector<int32_t> sum;   // the device asks for the same amount every time
    sum.assign(size_t(frames) * 2, 0);
    for (EffectBuffer* voice : voices) runVoice(*voice, sum.data(), size_t(frames));
    for (size_t i = 0; i < sum.size(); i += 2) limitFrame(&sum[i], &out[i]);
}

void advanceAudio(int frames) {
    for (EffectBuffer* voice : voices) runVoice(*voice, nullptr, size_t(frames));
}

// Sound effects: waves found by name among the program's resources, played once or looping.
#include "platform/sound.h"
#include "platform/bitmap.h"
#include "platform/mixer.h"
#include <algorithm>
#include <cstring>

// Finds waves among the resources, wraps each in an Effect with one or more mixer voices, and
// plays, stops or saves those voices. setUpSound opens the mixer and then fills the table's
// handles; playing goes through freeEffectBuffer, which picks the voice. This pointer serves as a
// flag: it is non-null while the mixer is open, and releaseSound does nothing when it is null.
// Effects and WaveData point into the resource's bytes and do not own them.
void* soundDevice;

static uint32_t read32(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
static uint16_t read16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

// The chunks are walked only as far as both the RIFF size and the data really reach.
bool parseWave(const uint8_t* data, size_t size, WaveData& out) {
    if (!data || size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
    // The RIFF size leaves out the first 8 bytes. The sum is 64-bit, so a size of 0xFFFFFFFF
    // cannot wrap to a small end.
    const uint64_t end = std::min<uint64_t>(8 + uint64_t(read32(data + 4)), size);
    bool haveFormat = false, haveData = false;
    uint64_t at = 12;
    while (at < end && !(haveFormat && haveData)) {
        if (at + 8 > size) return false;
        const uint8_t* chunk = data + at;
        const uint32_t chunkSize = read32(chunk + 4);
        if (at + 8 + chunkSize > size) return false;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields up to blockAlign fill 14 bytes; bitsPerSample needs 16 and is set to 0
            // when the chunk is shorter.
            if (chunkSize < 14) return false;
            const uint8_t* f = chunk + 8;
            out.format = WaveFormat{read16(f), read16(f + 2), read32(f + 4), read32(f + 8), read16(f + 12),
                                    uint16_t(chunkSize >= 16 ? read16(f + 14) : 0)};
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            out.samples = chunk + 8;
            out.size = chunkSize;
            haveData = true;
        }
        // Chunks start at even offsets: a chunk of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + uint64_t(chunkSize) + (chunkSize & 1);
    }
    return haveFormat && haveData;
}

bool findWave(const std::string& name, WaveData& out) {
    const Resource* r = findResource("WAV", name);
    return r && parseWave(r->data, r->size, out);
}

static EffectBuffer* makeEffectBuffer(const std::string& name) {
    WaveData wave;
    if (!findWave(name, wave)) return nullptr;
    return makeVoice(wave);
}

Effect* createEffect(const std::string& name, int count) {
    WaveData wave;
    if (!findWave(name, wave)) return nullptr;
    Effect* effect = new Effect;
    effect->waveData = wave.samples;
    effect->waveSize = wave.size;
    effect->bufferCount = count > 1 ? count : 1;
    // The parentheses null every slot, so destroyEffect can walk the whole array when creation
    // stops halfway.
    effect->buffers = new EffectBuffer*[size_t(effect->bufferCount)]();
    // With a count of 1, a failure here still returns the effect, and playEffect then gives 0 for
    // its null voice.
    effect->buffers[0] = makeEffectBuffer(name);
    for (int i = 1; i < effect->bufferCount; ++i) {
        effect->buffers[i] = duplicateVoice(effect->buffers[0]);
        if (!effect->buffers[i]) effect->buffers[i] = makeEffectBuffer(name);
        if (!effect->buffers[i]) {
            destroyEffect(effect);
            return nullptr;
        }
    }
    return effect;
}

void destroyEffect(Effect* effect) {
    if (!effect) return;
    for (int i = 0; i < effect->bufferCount; ++i) freeVoice(effect->buffers[i]);
    delete[] effect->buffers;
    delete effect;
}

// The game makes the sound once. Made again, it starts afresh: what an earlier device left
// behind (the records that its release keeps) goes first.
void setUpSound() {
    releaseSound();
    for (int i = 0; i < effectTableCount; ++i)
        if (Effect** handle = effectTable[i].handle) {
            // These voices are freed while the mixer is closed, so freeVoice has to work in that
            // state. The handles releaseSound cleared are null here and are not freed twice.
            destroyEffect(*handle);
            *handle = nullptr;
        }
    if (!openMixer()) return;
    // Any non-null address would do; its own is at hand.
    soundDevice = &soundDevice;
    for (int i = 0; i < effectTableCount; ++i)
        if (effectTable[i].handle) *effectTable[i].handle = createEffect(effectTable[i].name, 1);
}

// The other effects' voices fall silent with the device; their records stay.
void releaseSound() {
    if (!soundDevice) return;
    // These voices must go before closeMixer, and the nulled handles make later calls on these
    // effects do nothing.
    for (Effect** handle : {&RAJAH1, &RAJAH2, &RAJAH3}) {
        destroyEffect(*handle);
        *handle = nullptr;
    }
    closeMixer();
    soundDevice = nullptr;
}

// The buffer to play: the current one unless it plays; with several, the next one, stopped.
static EffectBuffer* freeEffectBuffer(Effect* effect) {
    EffectBuffer* buffer = effect->buffers ? effect->buffers[effect->currentBuffer] : nullptr;
    if (!buffer || !voicePlaying(buffer)) return buffer;
    // A lone voice that is still playing is not cut off; playEffect returns 0 instead.
    if (effect->bufferCount == 1) return nullptr;
    // Wraps round: with 3 buffers, 2 is followed by 0.
    effect->currentBuffer = (effect->currentBuffer + 1) % effect->bufferCount;
    buffer = effect->buffers[effect->currentBuffer];
    if (voicePlaying(buffer)) {
        stopVoice(buffer);
        rewindVoice(buffer);
    }
    return buffer;
}

int playEffect(Effect* effect, int looping) {
    if (!effect) return 0;
    // Looping is refused for effects with several buffers. A looping value other than 1 plays
    // once.
    if (looping == 1 && effect->bufferCount > 1) return 0;
    EffectBuffer* buffer = freeEffectBuffer(effect);
    if (!buffer) return 0;
    return playVoice(buffer, looping == 1) ? 1 : 0;
}

int stopEffect(Effect* effect) {
    if (!effect) return 0;
    for (int i = 0; i < effect->bufferCount; ++i) {
        stopVoice(effect->buffers[i]);
        rewindVoice(effect->buffers[i]);
    }
    return 1;
}

void restartEffect(Effect* effect) {
    // Stopping comes first because playEffect refuses a single voice that is still sounding.
    stopEffect(effect);
    playEffect(effect);
}

bool effectPlaying(const Effect* effect) {
    if (!effect) return false;
    for (int i = 0; i < effect->bufferCount; ++i)
        if (voicePlaying(effect->buffers[i])) return true;
    return false;
}

std::vector<uint64_t> effectStates() {
    std::vector<uint64_t> states;
    for (int i = 0; i < effectTableCount; ++i) {
        const Effect* effect = effectTable[i].handle ? *effectTable[i].handle : nullptr;
        if (!effect) continue;
        // Each existing effect adds its current index and then one value per voice, so two
        // single-voice effects give four values. Missing effects leave no gap, so setEffectStates
        // lines up only when the same effects exist with the same buffer counts.
        states.push_back(uint64_t(effect->currentBuffer));
        for (int b = 0; b < effect->bufferCount; ++b) states.push_back(voiceState(effect->buffers[b]));
    }
    return states;
}

void setEffectStates(const std::vector<uint64_t>& states) {
    size_t at = 0;
    for (int i = 0; i < effectTableCount && at < states.size(); ++i) {
        Effect* effect = effectTable[i].handle ? *effectTable[i].handle : nullptr;
        if (!effect) continue;
        // The remainder keeps the index inside the array: 5 with 3 buffers becomes 2. createEffect
        // makes bufferCount at least 1, so the divisor is not zero.
        effect->currentBuffer = int(states[at++] % uint64_t(effect->bufferCount));
        for (int b = 0; b < effect->bufferCount && at < states.size(); ++b) setVoiceState(effect->buffers[b], states[at++]);
    }
}

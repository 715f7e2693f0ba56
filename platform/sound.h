// Sound effects: waves held in the program, played once or looping by name, over our own mixer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct WaveFormat {
    uint16_t formatTag = 0, channels = 0;
    uint32_t samplesPerSec = 0, avgBytesPerSec = 0;
    uint16_t blockAlign = 0, bitsPerSample = 0;
};

struct WaveData {
    WaveFormat format;
    const uint8_t* samples = nullptr;
    uint32_t size = 0;
};

struct EffectBuffer;     // a mixer voice holding one wave in the device format
struct Effect {
    const uint8_t* waveData = nullptr;
    uint32_t waveSize = 0;
    int bufferCount = 0;
    int currentBuffer = 0;
    EffectBuffer** buffers = nullptr;
};

extern void* soundDevice;
extern Effect *RAJAH1, *RAJAH2, *RAJAH3, *HERATS, *OHJUS, *KANA, *KIMPTATTI, *KONKKARI,
    *SINKO, *KARHUNRAUTA, *HYPPY1, *PIKKUKIMP, *PAIVAS, *SLODAHYP, *OMPPU, *MUSTAUK,
    *BERSOTS, *LIMASEI, *HURRAA, *HUUSTOHYP, *MIESHYP, *KIVIMHYP, *PISTOOLI;

// The effects table: wave name, its format, and the handle it fills. Shared with the generator.
struct EffectInfo {
    const char* name;
    uint32_t rate;
    uint16_t bits;
    uint16_t channels;
    Effect** handle;        // null for the waves no event plays
};
extern const EffectInfo effectTable[];
extern const int effectTableCount;     // 23 effects then the three unused waves

void setUpSound();
void releaseSound();
int playEffect(Effect* effect, int looping = 0);
int stopEffect(Effect* effect);
void restartEffect(Effect* effect);     // stop, then play
bool effectPlaying(const Effect* effect);
// Every effect's play state in the effect table's order (its voices and which plays next), as a
// journal's start keeps it; restoring it skips what does not fit the effects there are.
std::vector<uint64_t> effectStates();
void setEffectStates(const std::vector<uint64_t>& states);
Effect* createEffect(const std::string& name, int count);
void destroyEffect(Effect* effect);
bool parseWave(const uint8_t* data, size_t size, WaveData& out);
bool findWave(const std::string& name, WaveData& out);

// Fuzz target: the wave parser on any bytes. The samples it finds must lie inside the data.
#include "platform/sound.h"
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveData wave;
    if (parseWave(data, size, wave) && wave.size > 0) {
        if (wave.samples < data || wave.samples + wave.size > data + size) std::abort();
        volatile uint8_t last = wave.samples[wave.size - 1];   // the sanitizer checks the read
        (void)last;
    }
    return 0;
}

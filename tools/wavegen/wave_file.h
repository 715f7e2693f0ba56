// RIFF "WAVE" PCM files in the format of an effects-table entry.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/sound.h"
#include "tools/wavegen/synth.h"

// 16-bit samples are signed, 8-bit ones unsigned around 128, as the format requires.
std::vector<uint8_t> encodeWave(const Sound& sound, const EffectInfo& format);

/*
 * Turns a block of float samples into the bytes of a RIFF PCM file, built wholly in memory.
 * encodeWave first checks the sound against the wanted format, then writes the header and the
 * interleaved samples. The small put helpers append to one vector, low byte first, so the order of
 * the calls is the layout of the file.
 */
#include "tools/wavegen/wave_file.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

void put16(std::vector<uint8_t>& out, uint32_t value) {
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(tag[i]));
}

void putSample(std::vector<uint8_t>& out, float sample, uint16_t bits) {
    // Clamping comes before scaling, as a louder sample would wrap round in the narrow integer.
    double s = std::clamp(double(sample), -1.0, 1.0);
    if (bits == 8)
        out.push_back(uint8_t(128 + std::lround(s * 127)));
    else
        put16(out, uint16_t(int16_t(std::lround(s * 32767))));
}

}  // namespace

std::vector<uint8_t> encodeWave(const Sound& sound, const EffectInfo& format) {
    bool fits = sound.size() == format.channels && (format.bits == 8 || format.bits == 16);
    for (const Signal& channel : sound) fits = fits && channel.size() == sound[0].size();
    if (!fits) throw std::runtime_error(std::string("wave does not fit its format: ") + format.name);
    uint32_t frames = uint32_t(sound[0].size());
    uint16_t blockAlign = uint16_t(format.channels * format.bits / 8);
    uint32_t dataSize = frames * blockAlign;
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    // Counts all that follows this field, pad byte included, while the data chunk's own size
    // leaves the pad out: 3 data bytes give 36 + 3 + 1 = 40.
    put32(out, 4 + 8 + 16 + 8 + dataSize + (dataSize & 1));
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, format.channels);
    put32(out, format.rate);
    put32(out, format.rate * blockAlign);
    put16(out, blockAlign);
    put16(out, format.bits);
    putTag(out, "data");
    put32(out, dataSize);
    for (uint32_t i = 0; i < frames; ++i)
        for (const Signal& channel : sound) putSample(out, channel[i], format.bits);
    if (dataSize & 1) out.push_back(0);  // chunks are padded to an even length
    return out;
}

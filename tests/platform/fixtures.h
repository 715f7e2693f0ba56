// Small fixtures for the platform tests: BMP and wave files made in memory, a resource table.
#pragma once
#include "platform/bitmap.h"
#include "platform/display.h"
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

inline void put16(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}
inline void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; ++i) v[at + size_t(i)] = uint8_t(x >> (8 * i));
}

struct Rgb { uint8_t r, g, b; };

// An 8-bit BMP file: rows given top row first, stored bottom row first with padding.
inline std::vector<uint8_t> makeBmp(int width, int height, const std::vector<Rgb>& colours,
                                    const std::vector<uint8_t>& pixels, uint32_t coloursUsed = 0) {
    const size_t stride = (size_t(width) + 3) & ~size_t(3);
    const size_t tableSize = colours.size() * 4;
    const size_t offset = 14 + 40 + tableSize;
    std::vector<uint8_t> f(offset + stride * size_t(height), 0);
    f[0] = 'B';
    f[1] = 'M';
    put32(f, 2, uint32_t(f.size()));
    put32(f, 10, uint32_t(offset));
    put32(f, 14, 40);
    put32(f, 18, uint32_t(width));
    put32(f, 22, uint32_t(height));
    put16(f, 26, 1);
    put16(f, 28, 8);
    put32(f, 46, coloursUsed);
    for (size_t i = 0; i < colours.size(); ++i) {
        f[54 + i * 4] = colours[i].b;
        f[54 + i * 4 + 1] = colours[i].g;
        f[54 + i * 4 + 2] = colours[i].r;
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            f[offset + size_t(height - 1 - y) * stride + size_t(x)] = pixels[size_t(y) * size_t(width) + size_t(x)];
    return f;
}

// A RIFF wave of 16-bit mono samples at the given rate (or 8-bit when bits is 8).
inline std::vector<uint8_t> makeWave(uint32_t rate, uint16_t bits, uint16_t channels, size_t frames) {
    const uint16_t blockAlign = uint16_t(channels * bits / 8);
    const size_t dataSize = frames * blockAlign;
    std::vector<uint8_t> w(44 + dataSize + (dataSize & 1), 0);
    std::copy_n("RIFF", 4, w.begin());
    put32(w, 4, uint32_t(w.size() - 8));
    std::copy_n("WAVEfmt ", 8, w.begin() + 8);
    put32(w, 16, 16);
    put16(w, 20, 1);
    put16(w, 22, channels);
    put32(w, 24, rate);
    put32(w, 28, rate * blockAlign);
    put16(w, 32, blockAlign);
    put16(w, 34, bits);
    std::copy_n("data", 4, w.begin() + 36);
    put32(w, 40, uint32_t(dataSize));
    for (size_t i = 0; i < dataSize; ++i) w[44 + i] = uint8_t(i * 37);
    return w;
}

// A palette of distinct colours: entry i is (i, 255 - i, i / 2).
inline void fillTestPalette(Palette& pal) {
    for (int i = 0; i < 256; ++i) pal.entries[i] = PaletteEntry{uint8_t(i), uint8_t(255 - i), uint8_t(i / 2), 0};
}

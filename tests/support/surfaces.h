// Pixels of 8-bit surfaces, read and painted by the tests.
#pragma once
#include "platform/display.h"
#include <cstdint>

inline uint8_t pixelAt(const Surface* s, int x, int y) { return s->pixels[y * s->pitch + x]; }

// Right and bottom exclusive.
inline void fillRect(Surface* s, int left, int top, int right, int bottom, uint8_t index) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) s->pixels[y * s->pitch + x] = index;
}
inline void fillRect(Surface* s, const Rect& r, uint8_t index) { fillRect(s, r.left, r.top, r.right, r.bottom, index); }

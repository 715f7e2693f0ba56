// The flip's conversion of the 8-bit frame to 32-bit colours: every width (row ends of every
// length), rows that do not start on an 8-byte boundary of the output, and a palette that
// changes between frames, against the colours looked up one by one.
#include "platform/backend.h"
#include "platform/display.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// 0xAARRGGBB, opaque.
uint32_t opaque(const PaletteEntry& e) { return 0xFF000000u | uint32_t(e.red) << 16 | uint32_t(e.green) << 8 | e.blue; }

TEST(FrameConversion, EveryWidthAndEachPaletteGivesEachPixelsColour) {
    Palette first, second;
    for (int i = 0; i < 256; ++i) {
        first.entries[i] = PaletteEntry{uint8_t(i), uint8_t(255 - i), uint8_t(i * 7), 0};
        second.entries[i] = PaletteEntry{uint8_t(i * 3), uint8_t(i), uint8_t(90), 0};
    }
    EXPECT_EQ(opaque(first.entries[2]), 0xFF02FD0Eu);
    for (int width = 1; width <= 40; ++width) {
        Surface* frame = createSurface(width, 3);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) frame->pixels[y * frame->pitch + x] = uint8_t(x * 37 + y * 101 + width);
        const int pitch = width + 3;   // rows of the output at odd places
        for (const Palette* pal : {&first, &second, &first}) {
            std::vector<uint32_t> out(size_t(pitch) * 3 + 1, 0x12345678u);
            convertFrame(*frame, *pal, out.data() + 1, pitch);
            EXPECT_EQ(out[0], 0x12345678u);
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(out[1 + size_t(y * pitch + x)], opaque(pal->entries[frame->pixels[y * frame->pitch + x]]))
                        << "width " << width << " at " << x << "," << y;
                for (int x = width; x < pitch; ++x) ASSERT_EQ(out[1 + size_t(y * pitch + x)], 0x12345678u);
            }
        }
        releaseSurface(frame);
    }
}

}  // namespace

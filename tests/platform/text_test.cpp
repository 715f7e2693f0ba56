// Texts drawn again: the same pixels each time, and new ones as soon as the text colour or the
// palette's colours change, also when the palette is changed in place.
#include "platform/display.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Text : ::testing::Test {
    void SetUp() override {
        palette = new Palette;
        for (PaletteEntry& e : palette->entries) e = PaletteEntry{10, 10, 10, 0};
        palette->entries[0] = PaletteEntry{0, 0, 0, 0};
        palette->entries[7] = PaletteEntry{255, 255, 255, 0};
        backBuffer = createSurface(320, 200);
        textSurface = createSurface(640, 20);
        textSurface->colourKey = 0;
        colourFill(backBuffer, 3);
    }
    void TearDown() override {
        releaseSurface(textSurface);
        releaseSurface(backBuffer);
        delete palette;
        palette = nullptr;
        setTextColour(rgb(255, 255, 255));
    }
    // How many pixels of each index the text's cell at (20, 30) holds.
    std::vector<int> drawn(const std::string& text) {
        colourFill(backBuffer, 3);
        drawText(20, 30, text);
        std::vector<int> counts(256);
        for (int y = 30; y < 50; ++y)
            for (int x = 20; x < 20 + 7 * int(text.size()) + 6; ++x) ++counts[backBuffer->pixels[y * backBuffer->pitch + x]];
        return counts;
    }
    std::vector<uint8_t> screen() const {
        return std::vector<uint8_t>(backBuffer->pixels, backBuffer->pixels + backBuffer->pitch * backBuffer->height);
    }
};

TEST_F(Text, DrawnAgainAfterColourAndPaletteChangesInTheNewColours) {
    setTextColour(rgb(255, 255, 255));
    const std::vector<int> first = drawn("Tapporaja");
    const std::vector<uint8_t> firstScreen = screen();
    EXPECT_GT(first[7], 20);
    EXPECT_GT(first[3], 20);   // the key around the letters keeps the back buffer
    drawn("Tapporaja");
    EXPECT_EQ(screen(), firstScreen);

    palette->entries[7] = PaletteEntry{10, 10, 10, 0};   // white moves to another entry, in place
    palette->entries[9] = PaletteEntry{255, 255, 255, 0};
    const std::vector<int> moved = drawn("Tapporaja");
    EXPECT_EQ(moved[7], 0);
    EXPECT_EQ(moved[9], first[7]);

    palette->entries[12] = PaletteEntry{250, 0, 0, 0};
    setTextColour(rgb(255, 0, 0));
    const std::vector<int> red = drawn("Tapporaja");
    EXPECT_EQ(red[9], 0);
    EXPECT_EQ(red[12], first[7]);

    Palette* replaced = new Palette(*palette);   // a new palette with white elsewhere again
    replaced->entries[12] = PaletteEntry{10, 10, 10, 0};
    replaced->entries[13] = PaletteEntry{255, 0, 0, 0};
    delete palette;
    palette = replaced;
    EXPECT_EQ(drawn("Tapporaja")[13], first[7]);
}

// Whatever else the text surface holds shows in the text's cell around the letters, once; the
// text leaves the surface clear. Each way of writing the surface is seen, also after texts that
// were copied from their rendered pictures. The leftover is in the cell's last pixel, below the
// letters.
TEST_F(Text, LeftoversOnTheTextSurfaceShowOnce) {
    Surface* five = createSurface(1, 1);
    colourFill(five, 5);
    const std::vector<void (*)(Surface*)> writers = {
        [](Surface*) { colourFill(textSurface, 5); },
        [](Surface*) {
            uint8_t* memory;
            int pitch;
            ASSERT_EQ(lockSurface(textSurface, true, &memory, &pitch), DD_OK);
            memory[19 * pitch + 61] = 5;
            unlockSurface(textSurface);
        },
        [](Surface*) { writePixelColour(textSurface, 61, 19, rgb(255, 255, 255)); },
        [](Surface* from) { EXPECT_EQ(fastCopy(textSurface, 61, 19, from, Rect{0, 0, 1, 1}, false), DD_OK); },
    };
    for (size_t w = 0; w < writers.size(); ++w) {
        drawn("Kuolemia");
        const std::vector<uint8_t> clean = screen();
        drawn("Kuolemia");
        writers[w](five);
        drawn("Kuolemia");
        EXPECT_NE(backBuffer->pixels[49 * backBuffer->pitch + 81], 3) << "writer " << w;
        for (int y = 0; y < textSurface->height; ++y)
            for (int x = 0; x < textSurface->width; ++x) ASSERT_EQ(textSurface->pixels[y * textSurface->pitch + x], 0);
        drawn("Kuolemia");
        EXPECT_EQ(screen(), clean) << "writer " << w;
    }
    releaseSurface(five);
}

}  // namespace

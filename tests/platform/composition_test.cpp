// The picture made on the processor: which parts of a frame changed, the filter's weights and
// rounding, the bars, and a redone part that matches the whole picture made afresh.
#include "platform/presentation.h"
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// An 8-bit frame of its own memory, every pixel of one index, and a palette of grey levels.
struct TestFrame {
    // Declaration order matters: pixels is built before this body takes its address. The surface
    // borrows that memory, so a copied TestFrame, or one whose pixels are resized, would leave
    // surface.pixels pointing at the wrong buffer. The pitch equals the width, so rows have no
    // padding, and index 9 means the grey (9, 9, 9).
    TestFrame(int width, int height, uint8_t index = 0) : pixels(size_t(width) * size_t(height), index) {
        surface.width = surface.pitch = width;
        surface.height = height;
        surface.pixels = pixels.data();
        for (int i = 0; i < 256; ++i) palette.entries[i] = PaletteEntry{uint8_t(i), uint8_t(i), uint8_t(i), 0};
    }
    // No bounds check. Writing here changes what surface shows, since both use the same memory.
    uint8_t& at(int x, int y) { return pixels[size_t(y) * size_t(surface.width) + size_t(x)]; }
    std::vector<uint8_t> pixels;
    Surface surface;
    Palette palette{};
};

struct SpanCase {
    const char* what;
    std::vector<std::pair<int, int>> changed;   // pixels (x, y) given index 9
    // Expected result as row, first column and end column, with the end not included: {2, 5, 6} is
    // the single pixel x = 5 of row 2.
    std::vector<Span> spans;
};

TEST(FrameChanges, OnlyTheRowsAndColumnsThatChangedAreGiven) {
    // The joining distance is pinned from both sides: x = 3 and 12 have eight unchanged pixels
    // between them and merge, 3 and 13 have nine and stay apart. In the whole-row case the steps
    // are 8 or less, so six changed pixels chain into one span from 0 to 40.
    const SpanCase cases[] = {
        {"nothing", {}, {}},
        {"one pixel", {{5, 2}}, {{2, 5, 6}}},
        {"two pixels nine apart are one span", {{3, 1}, {12, 1}}, {{1, 3, 13}}},
        {"two pixels ten apart are two", {{3, 1}, {13, 1}}, {{1, 3, 4}, {1, 13, 14}}},
        {"the row's ends, rows in order", {{39, 3}, {0, 0}}, {{0, 0, 1}, {3, 39, 40}}},
        {"a whole row", {{0, 4}, {8, 4}, {16, 4}, {24, 4}, {32, 4}, {39, 4}}, {{4, 0, 40}}},
    };
    for (const SpanCase& c : cases) {
        TestFrame frame(40, 5);
        ShownFrame shown;
        // Nothing has been shown yet, so the first call reports the whole frame. It also stores
        // the frame in shown, which gives the second call something to compare with.
        EXPECT_TRUE(takeFrameChanges(shown, frame.surface, frame.palette).whole) << c.what;
        for (auto [x, y] : c.changed) frame.at(x, y) = 9;
        const FrameChanges changes = takeFrameChanges(shown, frame.surface, frame.palette);
        EXPECT_FALSE(changes.whole) << c.what;
        // Fatal on a mismatch, because the loop below indexes changes.spans by the expected count.
        ASSERT_EQ(changes.spans.size(), c.spans.size()) << c.what;
        for (size_t i = 0; i < c.spans.size(); ++i) {
            EXPECT_EQ(changes.spans[i].row, c.spans[i].row) << c.what;
            EXPECT_EQ(changes.spans[i].first, c.spans[i].first) << c.what;
            EXPECT_EQ(changes.spans[i].end, c.spans[i].end) << c.what;
        }
        // Reporting changes also records them, so the same frame given again has none.
        EXPECT_FALSE(takeFrameChanges(shown, frame.surface, frame.palette).any()) << c.what << ", then again";
    }
}

TEST(FrameChanges, OtherColoursOrSizeOrNothingShownMeanTheWholeFrame) {
    TestFrame frame(16, 4), wider(17, 4);
    ShownFrame shown;
    // Called only to store the starting frame; its answer is of no interest here.
    takeFrameChanges(shown, frame.surface, frame.palette);
    frame.palette.entries[200].flags = 1;   // flags are no colour
    EXPECT_FALSE(takeFrameChanges(shown, frame.surface, frame.palette).any());
    frame.palette.entries[200].blue = 7;    // an entry no pixel uses still counts
    EXPECT_TRUE(takeFrameChanges(shown, frame.surface, frame.palette).whole);
    EXPECT_FALSE(takeFrameChanges(shown, frame.surface, frame.palette).any());
    EXPECT_TRUE(takeFrameChanges(shown, wider.surface, wider.palette).whole);
    // The call before left shown equal to this very frame, so clearing valid is the only reason
    // left to redo everything.
    shown.valid = false;
    EXPECT_TRUE(takeFrameChanges(shown, wider.surface, wider.palette).whole);
}

// The blue channel of count output pixels from start, step apart.
std::vector<int> blueAlong(const std::vector<uint32_t>& out, int start, int step, int count) {
    std::vector<int> values;
    // Start and step choose the direction through a 9 wide picture: 36 and 1 walk along row 4, 4
    // and 9 walk down column 4. The caller keeps the last index inside out.
    for (int i = 0; i < count; ++i) values.push_back(int(out[size_t(start + i * step)] & 0xFF));
    return values;
}

// Four frame pixels enlarged twice and filtered to nine, as 640 go to 1440 on full HD: the steps
// between black and white are 185, 128 and 71 of 256 of the way, rounded to the nearest.
TEST(FrameComposition, SharpFiltersTheEnlargedFrameWithTheRenderersWeights) {
    const FrameScaler scaler = makeFrameScaler(ScaleMode::Sharp, 4, 4, 9, 9);
    ASSERT_EQ(scaler.layout.factor, 2);
    std::vector<uint32_t> columns(16), rows(16), out(81);
    // One frame alternates from column to column, the other from row to row. They are transposes,
    // so a single expected list checks the horizontal and the vertical filter.
    for (int i = 0; i < 16; ++i) {
        columns[size_t(i)] = i % 2 ? 0xFFFFFFFFu : 0xFF000000u;
        rows[size_t(i)] = (i / 4) % 2 ? 0xFFFFFFFFu : 0xFF000000u;
    }
    // Output pixel i has its centre at (i + 0.5) * 8 / 9 - 0.5 in the enlarged row. For i = 2 that
    // is 1.72, between enlarged pixel 1 (black) and 2 (white): weight 185, and 255 * 185 / 256
    // rounds to 184. For i = 4 it is 3.5, half way, giving 128. For i = 1 both neighbours come
    // from the same black frame pixel, so it stays 0.
    const std::vector<int> expected{0, 0, 184, 255, 128, 0, 71, 255, 255};
    composeWhole(scaler, columns.data(), out.data(), 9);
    EXPECT_EQ(blueAlong(out, 4 * 9, 1, 9), expected);
    composeWhole(scaler, rows.data(), out.data(), 9);
    EXPECT_EQ(blueAlong(out, 4, 9, 9), expected);
}

TEST(FrameComposition, IntegerAndNearestTakeWholePixelsAndLeaveBlackBars) {
    struct Case {
        const char* what;
        ScaleMode mode;
        int outputWidth, outputHeight;
        std::vector<int> picture;   // the blue of each output pixel, row by row
    };
    // Integer: 7 / 2 and 5 / 2 allow a factor of 2, a picture of 4 by 4. Of the 3 spare columns
    // one goes left and two right; the spare row goes to the bottom. Nearest: the centre of output
    // x = 2 lies at 2.5 / 2.5 = 1, exactly on the border, and takes frame pixel 1.
    const Case cases[] = {
        {"integer, doubled and centred", ScaleMode::Integer, 7, 5,
         {0, 10, 10, 20, 20, 0, 0,
          0, 10, 10, 20, 20, 0, 0,
          0, 30, 30, 40, 40, 0, 0,
          0, 30, 30, 40, 40, 0, 0,
          0, 0, 0, 0, 0, 0, 0}},
        {"nearest, two and a half: a place on a border takes the right pixel", ScaleMode::Nearest, 5, 5,
         {10, 10, 20, 20, 20,
          10, 10, 20, 20, 20,
          30, 30, 40, 40, 40,
          30, 30, 40, 40, 40,
          30, 30, 40, 40, 40}},
    };
    // Blue values 10, 20, 30 and 40, row by row.
    const std::vector<uint32_t> colours{0xFF00000Au, 0xFF000014u, 0xFF00001Eu, 0xFF000028u};
    for (const Case& c : cases) {
        const FrameScaler scaler = makeFrameScaler(c.mode, 2, 2, c.outputWidth, c.outputHeight);
        // Starts white, so a bar that is never written reads 255 instead of the expected 0.
        std::vector<uint32_t> out(size_t(c.outputWidth * c.outputHeight), 0xFFFFFFFFu);
        composeWhole(scaler, colours.data(), out.data(), c.outputWidth);
        EXPECT_EQ(blueAlong(out, 0, 1, c.outputWidth * c.outputHeight), c.picture) << c.what;
        // Bars must be opaque black too, not merely zero.
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint32_t p) { return p >> 24 == 0xFF; })) << c.what;
    }
}

// Changed pixels here and there, a run and the corners, or most of the frame at once: redoing
// the parts they reach gives the picture made whole from the new frame, and every output pixel
// that changed lies in a rectangle given for the window.
TEST(FrameComposition, RedoneChangesMatchTheWholePictureAndAreAllGivenForTheWindow) {
    struct Case { const char* what; ScaleMode mode; int frameWidth, frameHeight, outputWidth, outputHeight; };
    // Covers enlarging by a fraction, whole-number scaling with bars, and shrinking, where several
    // frame pixels may fall near one output pixel.
    const Case cases[] = {
        {"sharp on full HD", ScaleMode::Sharp, 640, 480, 1920, 1080},
        {"integer on full HD", ScaleMode::Integer, 640, 480, 1920, 1080},
        {"nearest on full HD", ScaleMode::Nearest, 640, 480, 1920, 1080},
        {"a match shrunk", ScaleMode::Sharp, 1024, 768, 800, 600},
        {"one and a quarter", ScaleMode::Sharp, 640, 480, 800, 600},
    };
    for (const Case& c : cases) {
        TestFrame frame(c.frameWidth, c.frameHeight);
        uint32_t seed = 12345;
        // Steps the generator, then returns its upper bits, as the low bits of such a generator
        // repeat quickly. The fixed seed gives each run the same pixels.
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
        for (uint8_t& p : frame.pixels) p = uint8_t(next());
        std::vector<uint32_t> colours(frame.pixels.size());
        // Turns each index into its opaque grey, 0x5A into 0xFF5A5A5A. It has to run again after
        // each change to the frame, since colours is a separate copy.
        auto convert = [&] {
            for (size_t i = 0; i < colours.size(); ++i) colours[i] = 0xFF000000u | frame.pixels[i] * 0x010101u;
        };
        const FrameScaler scaler = makeFrameScaler(c.mode, c.frameWidth, c.frameHeight, c.outputWidth, c.outputHeight);
        const size_t outputSize = size_t(c.outputWidth) * size_t(c.outputHeight);
        std::vector<uint32_t> before(outputSize), redone(outputSize), whole(outputSize);
        ShownFrame shown;
        takeFrameChanges(shown, frame.surface, frame.palette);
        // The second round builds on the first: shown then holds the frame left by round one, and
        // before is composed from that same frame.
        for (const char* round : {"here and there", "most of the frame"}) {
            convert();
            composeWhole(scaler, colours.data(), before.data(), c.outputWidth);
            if (round[0] == 'h') {
                // A pixel picked twice returns to its old value, which does no harm because the
                // checks compare real pictures, not this list.
                for (int i = 0; i < 300; ++i) frame.at(int(next() % uint32_t(c.frameWidth)), int(next() % uint32_t(c.frameHeight))) ^= 0x5A;
                for (int x = 100; x < 160; ++x) frame.at(x, 200) ^= 0xFF;
                // Opposite corners, where the filter has no neighbour on one side.
                frame.at(0, 0) ^= 0xFF;
                frame.at(c.frameWidth - 1, c.frameHeight - 1) ^= 0xFF;
            } else {
                // The upper three fifths, 288 of 480 rows; XOR with a non-zero value changes each
                // pixel there.
                for (int y = 0; y < c.frameHeight * 3 / 5; ++y)
                    for (int x = 0; x < c.frameWidth; ++x) frame.at(x, y) ^= 0x33;
            }
            convert();
            const FrameChanges changes = takeFrameChanges(shown, frame.surface, frame.palette);
            // Even a mostly changed frame must come back as spans, or composeChanges would not be
            // put to the test.
            ASSERT_FALSE(changes.whole) << c.what << ", " << round;
            // Begins as the old picture, so any part composeChanges misses keeps stale pixels and
            // fails the comparison.
            redone = before;
            const std::vector<Rect> written = composeChanges(scaler, changes.spans, colours.data(), redone.data(), c.outputWidth);
            composeWhole(scaler, colours.data(), whole.data(), c.outputWidth);
            ASSERT_TRUE(redone == whole) << c.what << ", " << round;
            for (int y = 0; y < c.outputHeight; ++y)
                for (int x = 0; x < c.outputWidth; ++x) {
                    const size_t i = size_t(y) * size_t(c.outputWidth) + size_t(x);
                    // One-way check: rectangles may cover unchanged pixels, but may not leave out
                    // a changed one.
                    if (before[i] == whole[i]) continue;
                    const bool given = std::any_of(written.begin(), written.end(), [x, y](const Rect& r) {
                        return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
                    });
                    ASSERT_TRUE(given) << c.what << ", " << round << ": " << x << "," << y;
                }
        }
    }
}

}  // namespace

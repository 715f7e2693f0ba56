// The fast copy's rules (no clipping, colour key), fills, locks and the lost display.
#include "platform/backend.h"
#include "platform/display.h"
#include <gtest/gtest.h>
#include <iterator>
#include <limits>
#include <vector>

namespace {

// Tests surface creation, copying, filling, locking and loss on a 40 x 30 destination filled with
// 200 and a 10 x 8 source whose pixels are numbered 1 to 80. No two source pixels are alike and
// none is 200, so a value read back tells both whether a pixel was written and where it came from.
// Each test gets its own pair of surfaces, calls the platform functions on them and then reads the
// pixels directly through the pitch. Tests that need padding, long rows or odd offsets make
// further surfaces and release them themselves.
struct Surfaces : ::testing::Test {
    Surface* dst = createSurface(40, 30);
    Surface* src = createSurface(10, 8);
    void SetUp() override {
        for (int y = 0; y < src->height; ++y)
            for (int x = 0; x < src->width; ++x) src->pixels[y * src->pitch + x] = uint8_t(1 + x + y * 10);
        colourFill(dst, 200);
    }
    void TearDown() override {
        releaseSurface(dst);
        releaseSurface(src);
    }
    int dstPixel(int x, int y) const { return dst->pixels[y * dst->pitch + x]; }
    // Looks at the visible width only; bytes between the width and the pitch are not compared.
    bool dstUntouched() const {
        for (int y = 0; y < dst->height; ++y)
            for (int x = 0; x < dst->width; ++x)
                if (dstPixel(x, y) != 200) return false;
        return true;
    }
};

TEST_F(Surfaces, CreateGivesZeroedSurfaceWithPitchAtLeastWidth) {
    Surface* s = createSurface(13, 5);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->width, 13);
    EXPECT_EQ(s->height, 5);
    EXPECT_GE(s->pitch, 13);
    // Runs over pitch times height, so the padding at the end of each row has to be zero as well.
    for (int i = 0; i < s->pitch * s->height; ++i) ASSERT_EQ(s->pixels[i], 0);
    releaseSurface(s);
    // The release also clears the pointer it is given, so a released surface can't be reached
    // through it by mistake.
    EXPECT_EQ(s, nullptr);
    EXPECT_EQ(createSurface(0, 5), nullptr);
}

TEST_F(Surfaces, CopyPlacesTheWholeRectangle) {
    // Right and bottom are exclusive: 30 + 10 = 40 and 22 + 8 = 30 are exactly the destination's
    // size, the furthest place that is still accepted.
    ASSERT_EQ(fastCopy(dst, 30, 22, src, Rect{0, 0, 10, 8}, false), DD_OK);   // touches the right and bottom edges
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(dstPixel(30 + x, 22 + y), 1 + x + y * 10);
    EXPECT_EQ(dstPixel(29, 22), 200);
    EXPECT_EQ(dstPixel(30, 21), 200);
}

TEST_F(Surfaces, CopyOfPartOfTheSource) {
    // Three pixels wide and one high. Source pixel (2, 3), worth 33, lands on (0, 0), and (4, 3),
    // worth 35, on (2, 0); the pixels to the right and below must keep 200.
    ASSERT_EQ(fastCopy(dst, 0, 0, src, Rect{2, 3, 5, 4}, false), DD_OK);
    EXPECT_EQ(dstPixel(0, 0), 1 + 2 + 30);
    EXPECT_EQ(dstPixel(2, 0), 1 + 4 + 30);
    EXPECT_EQ(dstPixel(3, 0), 200);
    EXPECT_EQ(dstPixel(0, 1), 200);
}

// Any rectangle reaching one pixel outside either surface copies nothing at all.
TEST_F(Surfaces, OnePixelOutsideCopiesNothing) {
    struct Case { int x, y; Rect source; };
    // The first row leaves the destination by one pixel on each side in turn, for instance 31 + 10
    // = 41 against a width of 40. The second leaves the source the same way. The third stays
    // inside both but has no width, no height, or a left edge beyond its right; such rectangles
    // must fail too, not succeed as empty copies.
    const Case cases[] = {
        {-1, 0, {0, 0, 10, 8}},  {0, -1, {0, 0, 10, 8}},  {31, 0, {0, 0, 10, 8}},  {0, 23, {0, 0, 10, 8}},
        {0, 0, {-1, 0, 10, 8}},  {0, 0, {0, -1, 10, 8}},  {0, 0, {0, 0, 11, 8}},   {0, 0, {0, 0, 10, 9}},
        {5, 5, {3, 3, 3, 5}},    {5, 5, {3, 3, 5, 3}},    {5, 5, {6, 3, 5, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_LT(fastCopy(dst, c.x, c.y, src, c.source, false), 0) << c.x << "," << c.y;
        EXPECT_LT(fastCopy(dst, c.x, c.y, src, c.source, true), 0) << c.x << "," << c.y;
        ASSERT_TRUE(dstUntouched()) << c.x << "," << c.y;
    }
}

// Coordinates near the ends of the int range are outside too; nothing overflows on the way.
TEST_F(Surfaces, ExtremeCoordinatesCopyNothing) {
    constexpr int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
    struct Case { int x, y; Rect source; };
    // Chosen so that plain int sums would overflow: big - 3 + 10 in the destination, 10 - small
    // for a source width, and big + 5 for the rectangle starting at -5. A wrapped result could
    // look like a position inside.
    const Case cases[] = {
        {big - 3, 0, {0, 0, 10, 8}}, {0, big - 3, {0, 0, 10, 8}}, {0, 0, {small, 0, 10, 8}},
        {0, 0, {0, small, 10, 8}},   {0, 0, {-5, 0, big, 8}},     {small, small, {0, 0, 10, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_LT(fastCopy(dst, c.x, c.y, src, c.source, true), 0) << c.x << "," << c.y;
        ASSERT_TRUE(dstUntouched()) << c.x << "," << c.y;
    }
}

TEST_F(Surfaces, ColourKeyLeavesKeyedPixelsOfTheDestination) {
    src->colourKey = 1 + 3 + 10;   // the pixel at (3, 1)
    ASSERT_EQ(fastCopy(dst, 0, 0, src, Rect{0, 0, 10, 8}, true), DD_OK);
    EXPECT_EQ(dstPixel(3, 1), 200);
    EXPECT_EQ(dstPixel(2, 1), 1 + 2 + 10);
    EXPECT_EQ(dstPixel(4, 1), 1 + 4 + 10);
    // The destination is not refilled and the key stays set on the source, so only the false
    // argument can make pixel (3, 1) arrive.
    ASSERT_EQ(fastCopy(dst, 0, 0, src, Rect{0, 0, 10, 8}, false), DD_OK);
    EXPECT_EQ(dstPixel(3, 1), 1 + 3 + 10);   // without the key every pixel goes
}

// Rows long enough for the many-pixels-at-once path, with keyed pixels at every position.
TEST_F(Surfaces, ColourKeyOnWideRowsMatchesPixelByPixel) {
    Surface* wide = createSurface(75, 3);
    Surface* target = createSurface(80, 4);
    // In row 0 the key falls on x = 0, 7, 14 and so on. Seven shares no factor with eight, so the
    // keyed pixel shifts through each position of an eight-pixel block. A few pixels, such as x =
    // 9 in row 0, get 9 from x + y and count as keyed too.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 75; ++x) wide->pixels[y * wide->pitch + x] = uint8_t((x * 5 + y) % 7 == 0 ? 9 : x + y);
    wide->colourKey = 9;
    colourFill(target, 111);
    ASSERT_EQ(fastCopy(target, 3, 1, wide, Rect{0, 0, 75, 3}, true), DD_OK);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 80; ++x) {
            bool inside = x >= 3 && x < 78 && y >= 1;
            // Outside the copied area 9 stands in for the source, so the check below expects the
            // background 111 there just as for a keyed pixel.
            int source = inside ? wide->pixels[(y - 1) * wide->pitch + x - 3] : 9;
            ASSERT_EQ(target->pixels[y * target->pitch + x], source == 9 ? 111 : source) << x << "," << y;
        }
    releaseSurface(wide);
    releaseSurface(target);
}

// Every narrow width and the row ends after one and two wide blocks, at odd places in both
// surfaces, against a pixel-by-pixel copy, in every way of copying this processor runs. The
// sources mix the key with values one bit away from it, so a word-wide comparison that lets a
// byte's result leak into its neighbour shows.
TEST(KeyedCopy, EveryWidthAndOffsetMatchesAPixelByPixelCopy) {
    constexpr int HEIGHT = 3;
    for (int way = 0; way < keyedCopyWays(); ++way) {
        useKeyedCopyWay(way);
        for (int key : {0, 0x7F, 0xFF}) {
            const uint8_t near[] = {uint8_t(key), uint8_t(key ^ 1), uint8_t(key ^ 0x80), uint8_t(key ^ 0x7F),
                                    uint8_t(key ^ 0xFF), uint8_t(key), uint8_t(key ^ 0x40)};
            for (int width = 1; width <= 72; ++width)
                for (int fromX : {0, 1, 3})
                    for (int toX : {0, 5, 7}) {
                        // Both surfaces are larger than the copy: spare columns on the right, and
                        // in the destination a row above and below, so that writing too far has
                        // somewhere to show.
                        Surface* from = createSurface(fromX + width + 3, HEIGHT);
                        Surface* to = createSurface(toX + width + 9, HEIGHT + 2);
                        // The seed depends only on the case, so a failing combination gives the
                        // same pixels on each run. The generator's upper bits are used because its
                        // lowest ones repeat after very few steps.
                        uint32_t seed = uint32_t(width * 131 + fromX * 17 + toX + key);
                        for (int i = 0; i < from->pitch * HEIGHT; ++i) {
                            seed = seed * 1103515245u + 12345u;
                            from->pixels[i] = near[(seed >> 16) % std::size(near)];
                        }
                        from->colourKey = uint32_t(key);
                        // As 37 is odd, 256 successive bytes are all different, so neighbouring
                        // background pixels can't be mistaken for each other. The expected copy
                        // takes in the padding, and a write there fails the comparison as well.
                        for (int i = 0; i < to->pitch * to->height; ++i) to->pixels[i] = uint8_t(i * 37 + 11);
                        std::vector<uint8_t> expected(to->pixels, to->pixels + to->pitch * to->height);
                        for (int y = 0; y < HEIGHT; ++y)
                            for (int x = 0; x < width; ++x) {
                                const uint8_t p = from->pixels[y * from->pitch + fromX + x];
                                if (p != key) expected[size_t((y + 1) * to->pitch + toX + x)] = p;
                            }
                        ASSERT_EQ(fastCopy(to, toX, 1, from, Rect{fromX, 0, fromX + width, HEIGHT}, true), DD_OK);
                        for (size_t i = 0; i < expected.size(); ++i)
                            ASSERT_EQ(to->pixels[i], expected[i])
                                << "way " << way << " key " << key << " width " << width << " from " << fromX << " to " << toX
                                << " at " << i % size_t(to->pitch) << "," << i / size_t(to->pitch);
                        releaseSurface(from);
                        releaseSurface(to);
                    }
        }
    }
    // The chosen way is shared by later copies and outlives this test, so the last one is left
    // selected for whatever runs next.
    useKeyedCopyWay(keyedCopyWays() - 1);
}

TEST_F(Surfaces, CopyWithinOneSurfaceOverlapping) {
    // Row 0 holds 1 to 10 and moves one pixel right, so x = 1 to 9 must then hold 1 to 9. Copying
    // byte by byte from the left would smear the first 1 along the whole row.
    ASSERT_EQ(fastCopy(src, 1, 0, src, Rect{0, 0, 9, 1}, false), DD_OK);
    for (int x = 1; x < 10; ++x) EXPECT_EQ(src->pixels[x], x);   // as if read before written
}

TEST_F(Surfaces, NullSurfacesFailWithoutCrashing) {
    EXPECT_LT(fastCopy(nullptr, 0, 0, src, Rect{0, 0, 1, 1}, false), 0);
    EXPECT_LT(fastCopy(dst, 0, 0, nullptr, Rect{0, 0, 1, 1}, true), 0);
    EXPECT_LT(colourFill(nullptr, 3), 0);
    EXPECT_LT(lockSurface(nullptr, true, nullptr, nullptr), 0);
    EXPECT_EQ(readPixelColour(nullptr, 0, 0), CLR_INVALID);
    EXPECT_EQ(matchColour(nullptr, rgb(1, 2, 3)), 0xFF);
}

TEST_F(Surfaces, FillCoversTheWidthOnly) {
    Surface* s = createSurface(5, 2);
    // Without padding, index 5 would be the first pixel of row 1, which the fill rightly
    // overwrites, and the check for 77 would mean nothing.
    ASSERT_GT(s->pitch, 5);
    s->pixels[5] = 77;   // padding past the width
    ASSERT_EQ(colourFill(s, 9), DD_OK);
    EXPECT_EQ(s->pixels[0], 9);
    EXPECT_EQ(s->pixels[4], 9);
    EXPECT_EQ(s->pixels[s->pitch + 4], 9);
    EXPECT_EQ(s->pixels[5], 77);
    releaseSurface(s);
}

TEST_F(Surfaces, LockGivesMemoryAndPitch) {
    uint8_t* memory = nullptr;
    int pitch = 0;
    ASSERT_EQ(lockSurface(dst, true, &memory, &pitch), DD_OK);
    EXPECT_EQ(memory, dst->pixels);
    EXPECT_EQ(pitch, dst->pitch);
    EXPECT_EQ(dst->lockCount, 1);
    EXPECT_EQ(unlockSurface(dst), DD_OK);
    EXPECT_EQ(dst->lockCount, 0);
}

// While a surface is locked its memory belongs to the locker: copies to and from it and fills
// of it do nothing and fail until it is unlocked.
TEST_F(Surfaces, LockedSurfaceIsNeitherCopiedNorFilled) {
    uint8_t* memory = nullptr;
    ASSERT_EQ(lockSurface(src, true, &memory, nullptr), DD_OK);
    EXPECT_EQ(fastCopy(dst, 0, 0, src, Rect{0, 0, 10, 8}, false), DDERR_SURFACEBUSY);
    EXPECT_EQ(colourFill(src, 7), DDERR_SURFACEBUSY);
    EXPECT_EQ(memory[0], 1);
    // The source is unlocked before the destination is locked, so the next busy result can come
    // from the destination alone.
    unlockSurface(src);
    ASSERT_EQ(lockSurface(dst, true, &memory, nullptr), DD_OK);
    EXPECT_EQ(fastCopy(dst, 0, 0, src, Rect{0, 0, 10, 8}, true), DDERR_SURFACEBUSY);
    EXPECT_EQ(colourFill(dst, 7), DDERR_SURFACEBUSY);
    EXPECT_TRUE(dstUntouched());
    unlockSurface(dst);
    EXPECT_EQ(fastCopy(dst, 0, 0, src, Rect{0, 0, 10, 8}, false), DD_OK);
    EXPECT_EQ(dstPixel(0, 0), 1);
}

TEST_F(Surfaces, LostSurfaceReportsLostUntilRestored) {
    dst->lost = true;
    uint8_t* memory = nullptr;
    EXPECT_EQ(lockSurface(dst, true, &memory, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(fastCopy(dst, 0, 0, src, Rect{0, 0, 1, 1}, false), DDERR_SURFACELOST);
    // The lost surface is now the source: loss on either side stops the copy.
    EXPECT_EQ(fastCopy(src, 0, 0, dst, Rect{0, 0, 1, 1}, false), DDERR_SURFACELOST);
    EXPECT_EQ(colourFill(dst, 1), DDERR_SURFACELOST);
    EXPECT_EQ(restoreSurface(dst), DD_OK);
    EXPECT_FALSE(dst->lost);
    EXPECT_EQ(dstPixel(0, 0), 0);   // a restored surface has lost what it held
    EXPECT_EQ(fastCopy(dst, 0, 0, src, Rect{0, 0, 1, 1}, false), DD_OK);
}

}  // namespace

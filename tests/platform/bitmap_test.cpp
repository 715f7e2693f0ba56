// The BMP reader on small good and malformed pictures.
#include "fixtures.h"
#include <gtest/gtest.h>
#include <functional>

namespace {

const std::vector<Rgb> threeColours = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}};

TEST(BitmapReader, UncompressedRowsComeTopRowFirstWithTheirColours) {
    // 3 wide: every stored row is padded to 4 bytes
    std::vector<uint8_t> file = makeBmp(3, 2, threeColours, {1, 2, 0, 2, 2, 1}, 3);
    Bitmap b;
    std::string error;
    ASSERT_TRUE(decodeBitmap(file.data(), file.size(), b, error)) << error;
    EXPECT_EQ(b.width, 3);
    EXPECT_EQ(b.height, 2);
    EXPECT_EQ(b.colourCount, 3);
    EXPECT_EQ(b.pixels, (std::vector<uint8_t>{1, 2, 0, 2, 2, 1}));
    EXPECT_EQ(b.colours[1][0], 255);
    EXPECT_EQ(b.colours[2][2], 255);
    EXPECT_EQ(b.colours[2][0], 0);
}

TEST(BitmapReader, LastRowWithoutPaddingIsAccepted) {
    std::vector<uint8_t> file = makeBmp(3, 2, threeColours, {1, 2, 0, 2, 2, 1}, 3);
    file.pop_back();
    Bitmap b;
    std::string error;
    EXPECT_TRUE(decodeBitmap(file.data(), file.size(), b, error)) << error;
}

// RLE8: runs, a literal run with its padding, end of line, a delta and end of bitmap.
std::vector<uint8_t> rleFile(const std::vector<uint8_t>& codes, int width = 4, int height = 3) {
    std::vector<uint8_t> file = makeBmp(width, height, threeColours, std::vector<uint8_t>(size_t(width * height), 0), 3);
    size_t offset = 14 + 40 + 12;
    file.resize(offset);
    file.insert(file.end(), codes.begin(), codes.end());
    put32(file, 30, 1);   // compression RLE8
    return file;
}

TEST(BitmapReader, Rle8Decodes) {
    std::vector<uint8_t> file = rleFile({
        2, 1, 0, 3, 2, 1, 2, 0,   // bottom row: 1 1 then literal 2 1 2 (padded), cut at width 4
        0, 0,                     // end of line
        0, 2, 1, 1,               // delta: right 1, up 1
        1, 2,                     // top row x = 1: 2
        0, 1});                   // end of bitmap
    Bitmap b;
    std::string error;
    ASSERT_TRUE(decodeBitmap(file.data(), file.size(), b, error)) << error;
    EXPECT_EQ(b.pixels, (std::vector<uint8_t>{0, 2, 0, 0,     // top row
                                              0, 0, 0, 0,     // middle row, skipped over
                                              1, 1, 2, 1}));  // bottom row
}

// Runs and deltas adding up to more than an int can count, all on one row: the row keeps its
// first pixels and nothing is written anywhere else.
TEST(BitmapReader, Rle8EndlessRowStaysOnItsRow) {
    std::vector<uint8_t> codes{0, 2, 1, 0};   // delta: one to the right
    for (int i = 0; i < 8500000; ++i) {
        codes.push_back(255);
        codes.push_back(i < 4 ? 1 : 2);
    }
    for (int i = 0; i < 300000; ++i) codes.insert(codes.end(), {0, 2, 255, 0});
    codes.insert(codes.end(), {3, 2, 0, 0, 1, 1, 0, 1});   // then the next row begins with 1
    std::vector<uint8_t> file = rleFile(codes);
    Bitmap b;
    std::string error;
    ASSERT_TRUE(decodeBitmap(file.data(), file.size(), b, error)) << error;
    EXPECT_EQ(b.pixels, (std::vector<uint8_t>{0, 0, 0, 0,
                                              1, 0, 0, 0,
                                              0, 1, 1, 1}));
}

TEST(BitmapReader, Rle8WithoutEndOfBitmapMarkIsTruncated) {
    std::vector<uint8_t> file = rleFile({4, 1, 0, 0, 4, 2});
    Bitmap b;
    std::string error;
    EXPECT_FALSE(decodeBitmap(file.data(), file.size(), b, error));
    EXPECT_NE(error.find("RLE8"), std::string::npos);
}

TEST(BitmapReader, Rle8RunsPastTheEdgesAreDroppedNotWritten) {
    std::vector<uint8_t> file = rleFile({255, 1, 0, 2, 200, 200, 9, 2, 0, 1}, 2, 2);
    Bitmap b;
    std::string error;
    ASSERT_TRUE(decodeBitmap(file.data(), file.size(), b, error)) << error;
    EXPECT_EQ(b.pixels, (std::vector<uint8_t>{0, 0, 1, 1}));
}

// A colours-used field above 256 reads the full table of 256 and not one entry past it.
TEST(BitmapReader, ColoursUsedAbove256CountsAs256) {
    std::vector<Rgb> colours(256);
    for (int i = 0; i < 256; ++i) colours[size_t(i)] = {uint8_t(i), uint8_t(255 - i), 7};
    for (uint32_t claimed : {257u, 1000u, 0xFFFFFFFFu}) {
        std::vector<uint8_t> file = makeBmp(2, 1, colours, {0, 255}, claimed);
        Bitmap b;
        std::string error;
        ASSERT_TRUE(decodeBitmap(file.data(), file.size(), b, error)) << claimed << ": " << error;
        EXPECT_EQ(b.colourCount, 256) << claimed;
        EXPECT_EQ(b.colours[255][0], 255) << claimed;
        EXPECT_EQ(b.colours[255][1], 0) << claimed;
        EXPECT_EQ(b.pixels, (std::vector<uint8_t>{0, 255})) << claimed;
    }
}

struct Malformed {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> spoil;
};

TEST(BitmapReader, MalformedPicturesGiveNoBitmapAndOneLine) {
    const Malformed cases[] = {
        {"empty", [](std::vector<uint8_t>& f) { f.clear(); }},
        {"no BM mark", [](std::vector<uint8_t>& f) { f[0] = 'X'; }},
        {"header only", [](std::vector<uint8_t>& f) { f.resize(20); }},
        {"header size too small", [](std::vector<uint8_t>& f) { put32(f, 14, 12); }},
        {"header size past the end", [](std::vector<uint8_t>& f) { put32(f, 14, 100000); }},
        {"width 0", [](std::vector<uint8_t>& f) { put32(f, 18, 0); }},
        {"negative width", [](std::vector<uint8_t>& f) { put32(f, 18, uint32_t(-3)); }},
        {"height 0", [](std::vector<uint8_t>& f) { put32(f, 22, 0); }},
        {"negative height", [](std::vector<uint8_t>& f) { put32(f, 22, uint32_t(-2)); }},
        {"width above 16384", [](std::vector<uint8_t>& f) { put32(f, 18, 16385); }},
        {"height above 16384", [](std::vector<uint8_t>& f) { put32(f, 22, 16385); }},
        {"24 bits", [](std::vector<uint8_t>& f) { put16(f, 28, 24); }},
        {"4 bits", [](std::vector<uint8_t>& f) { put16(f, 28, 4); }},
        {"bitfields compression", [](std::vector<uint8_t>& f) { put32(f, 30, 3); }},
        {"more colours claimed than a short table holds", [](std::vector<uint8_t>& f) { put32(f, 46, 257); }},
        {"colour table past the end", [](std::vector<uint8_t>& f) { put32(f, 46, 200); }},
        {"pixel offset past the end", [](std::vector<uint8_t>& f) { put32(f, 10, 5000); }},
        {"pixel offset inside the headers", [](std::vector<uint8_t>& f) { put32(f, 10, 20); }},
        {"rows past the end", [](std::vector<uint8_t>& f) { f.resize(f.size() - 5); }},
        {"large size with few rows", [](std::vector<uint8_t>& f) { put32(f, 18, 16000); put32(f, 22, 16000); }},
    };
    for (const Malformed& c : cases) {
        std::vector<uint8_t> file = makeBmp(3, 2, threeColours, {1, 2, 0, 2, 2, 1}, 3);
        c.spoil(file);
        Bitmap b;
        std::string error;
        EXPECT_FALSE(decodeBitmap(file.data(), file.size(), b, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
}

TEST(BitmapReader, EveryTruncationOfAGoodPictureFailsCleanly) {
    std::vector<uint8_t> file = makeBmp(5, 3, threeColours, std::vector<uint8_t>(15, 1), 3);
    for (size_t size = 0; size + 3 < file.size(); ++size) {   // the last row's 3 bytes of padding may go
        std::vector<uint8_t> cut(file.begin(), file.begin() + std::ptrdiff_t(size));   // its own allocation, so a sanitizer sees overreads
        Bitmap b;
        std::string error;
        EXPECT_FALSE(decodeBitmap(cut.data(), cut.size(), b, error)) << size;
    }
}

}  // namespace

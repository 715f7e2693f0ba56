// The palette: the colour cube, the colour table of a file or resource, nearest colours and pixel reads.
#include "fixtures.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Gives each test an empty resource table and a data folder of its own, where loadPalette looks
// for files. The process id in the name keeps test processes that run at the same time out of each
// other's files.
struct PaletteRules : ::testing::Test {
    fs::path folder = fs::temp_directory_path() / ("tomuvaki_palette_" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(folder);
        setDataDirectory(folder.string());
        // A resource goes ahead of a file with the same name, so one left from another test could
        // hide the file under test.
        installResources(nullptr, 0);
    }
    void TearDown() override {
        fs::remove_all(folder);
        setDataDirectory("");
        // Tests that set the global palette leave it for this line to free; a null one is harmless
        // to delete. A palette returned by loadPalette belongs to the test, which deletes it
        // itself.
        delete palette;
        palette = nullptr;
    }
    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) {
        // The stream is a temporary, so it is flushed and closed when the statement ends and the
        // file is complete before loadPalette opens it. Binary mode keeps bytes of value 10 from
        // being changed on Windows.
        std::ofstream(folder / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
};

// The index holds three bits of red, three of green and two of blue, each scaled to 0..255 with
// integer division. For 0x25 these are 1, 1 and 1, which give 36, 36 and 85.
void expectCubeEntry(const Palette& p, int i) {
    EXPECT_EQ(p.entries[i].red, ((i >> 5) & 7) * 255 / 7) << i;
    EXPECT_EQ(p.entries[i].green, ((i >> 2) & 7) * 255 / 7) << i;
    EXPECT_EQ(p.entries[i].blue, (i & 3) * 255 / 3) << i;
    EXPECT_EQ(p.entries[i].flags, 0) << i;
}

TEST_F(PaletteRules, WithoutThePictureThePaletteIsTheColourCube) {
    Palette* p = loadPalette("NOTHERE.BMP");
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 256; ++i) expectCubeEntry(*p, i);
    EXPECT_EQ(p->entries[0xFF].red, 255);
    EXPECT_EQ(p->entries[0x1C].green, 255);
    EXPECT_EQ(p->entries[0x03].blue, 255);
    EXPECT_EQ(p->entries[0x25].red, 36);   // 1 * 255 / 7, integer division
    delete p;
}

TEST_F(PaletteRules, FileColourTableTurnedToRedGreenBlue) {
    std::vector<Rgb> colours(256);
    // Red i and blue 255 - i are never equal, as their sum is odd, so a missed swap shows in every
    // entry.
    for (int i = 0; i < 256; ++i) colours[size_t(i)] = Rgb{uint8_t(i), uint8_t(i ^ 0x55), uint8_t(255 - i)};
    std::vector<uint8_t> file = makeBmp(2, 2, colours, {0, 1, 2, 3});
    // The colour table starts after 14 bytes of file header and 40 of info header. Entries are
    // four bytes long, so entry 9 has its fourth byte at 54 + 36 + 3 = 93.
    file[54 + 4 * 9 + 3] = 7;   // the fourth byte is kept as read
    writeFile("TESTPAL.BMP", file);
    Palette* p = loadPalette("TESTPAL.BMP");
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(p->entries[i].red, i);
        EXPECT_EQ(p->entries[i].green, i ^ 0x55);
        EXPECT_EQ(p->entries[i].blue, 255 - i);
    }
    EXPECT_EQ(p->entries[9].flags, 7);
    delete p;
}

// Only the colours-used entries are swapped; the rest hold the file's next bytes as they lie.
TEST_F(PaletteRules, FileWithFewColoursSwapsOnlyThoseColours) {
    // Four colours take 16 bytes, so the pixels begin at offset 70, where entry 4 of a full table
    // would lie. Rows are stored bottom up, which puts 0, 1, 2, 3 there.
    std::vector<Rgb> colours(4, Rgb{10, 20, 30});
    std::vector<uint8_t> file = makeBmp(4, 2, colours, {1, 2, 3, 0, 0, 1, 2, 3}, 4);
    writeFile("FEW.BMP", file);
    Palette* p = loadPalette("FEW.BMP");
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p->entries[i].red, 10);
        EXPECT_EQ(p->entries[i].blue, 30);
    }
    // entry 4 is the first pixel row as stored (the bottom row 0, 1, 2, 3), unswapped
    EXPECT_EQ(p->entries[4].red, 0);
    // Green is the middle byte and reads the same either way; red 0 and blue 2 are what show that
    // no swap took place.
    EXPECT_EQ(p->entries[4].green, 1);
    EXPECT_EQ(p->entries[4].blue, 2);
    EXPECT_EQ(p->entries[4].flags, 3);
    // past the end of the file the cube stands
    expectCubeEntry(*p, 200);
    delete p;
}

TEST_F(PaletteRules, FileWithAnotherHeaderSizeIsReadButNotSwapped) {
    std::vector<uint8_t> file = makeBmp(1, 1, std::vector<Rgb>(256, Rgb{1, 2, 3}), {0});
    // Overwrites only the header size field, at offset 14; the colours stay where makeBmp put
    // them. The swap to red-green-blue depends on that size, so the entries keep the file's byte
    // order.
    put32(file, 14, 108);
    writeFile("V4.BMP", file);
    Palette* p = loadPalette("V4.BMP");
    EXPECT_EQ(p->entries[0].red, 3);   // still blue-green-red
    EXPECT_EQ(p->entries[0].blue, 1);
    delete p;
}

TEST_F(PaletteRules, ResourceColourTableComesFirst) {
    std::vector<Rgb> colours(16);
    for (int i = 0; i < 16; ++i) colours[size_t(i)] = Rgb{uint8_t(i * 16), 7, uint8_t(200 - i)};
    std::vector<uint8_t> picture = makeBmp(1, 1, colours, {0}, 16);
    picture[54 + 3] = 9;   // resource entries get flags 0
    // A file of the same name whose colours are all 1, 1, 1: if it were read instead of the
    // resource, green could not be 7.
    writeFile("RESPAL", makeBmp(1, 1, std::vector<Rgb>(256, Rgb{1, 1, 1}), {0}));
    Resource table[] = {{"BITMAP", "RESPAL", picture.data(), picture.size()}};
    installResources(table, 1);
    Palette* p = loadPalette("RESPAL");
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(p->entries[i].red, i * 16);
        EXPECT_EQ(p->entries[i].green, 7);
        EXPECT_EQ(p->entries[i].blue, 200 - i);
        EXPECT_EQ(p->entries[i].flags, 0);
    }
    // Past the resource's 16 colours the cube stands at once, whereas a file's following bytes
    // would run on into the entries.
    expectCubeEntry(*p, 16);
    delete p;
}

TEST_F(PaletteRules, MatchColourPicksTheNearestEntryAndReadsGiveTheEntry) {
    // The colour functions are given no palette and use the global one, so it must be set before
    // they are called.
    palette = new Palette;
    fillTestPalette(*palette);
    // Black and white get exact entries at the two ends, so the matches below have a distance of
    // zero.
    palette->entries[0] = PaletteEntry{0, 0, 0, 0};
    palette->entries[255] = PaletteEntry{255, 255, 255, 0};
    Surface* s = createSurface(4, 4);
    s->pixels[0] = 42;
    EXPECT_EQ(matchColour(s, rgb(0, 0, 0)), 0);
    EXPECT_EQ(matchColour(s, rgb(255, 255, 255)), 255);
    EXPECT_EQ(matchColour(s, rgb(100, 155, 50)), 100);
    EXPECT_EQ(matchColour(s, rgb(101, 154, 51)), 101);   // nearest, not exact
    EXPECT_EQ(s->pixels[0], 42);                          // the probe pixel is put back
    setColourKey(s, rgb(255, 255, 255));
    // The key is stored as the matched palette index, not as the colour that was passed in.
    EXPECT_EQ(s->colourKey, 255);
    s->lost = true;
    // 0xFF is also the index of white here, so the result alone does not tell a failure from a
    // match.
    EXPECT_EQ(matchColour(s, rgb(0, 0, 0)), 0xFF);        // a surface that cannot be locked
    s->lost = false;

    // Rows are pitch bytes apart, which need not equal the width, so the pixel at x 2, y 1 is at
    // pitch + 2.
    s->pixels[s->pitch + 2] = 0;
    EXPECT_EQ(readPixelColour(s, 2, 1), 0u);               // black is 0
    s->pixels[s->pitch + 2] = 100;
    EXPECT_EQ(readPixelColour(s, 2, 1), rgb(100, 155, 50));
    // The surface is 4 wide, so x = 4 is the first column outside. CLR_INVALID keeps such a read
    // apart from black, which is 0.
    EXPECT_EQ(readPixelColour(s, 4, 1), CLR_INVALID);
    EXPECT_EQ(readPixelColour(s, -1, 1), CLR_INVALID);
    writePixelColour(s, 3, 3, rgb(20, 236, 10));
    // No entry need match exactly: the colour written is stored as the nearest index, 20.
    EXPECT_EQ(s->pixels[3 * s->pitch + 3], 20);
    releaseSurface(s);
}

TEST_F(PaletteRules, PictureInThePaletteColoursKeepsItsIndexesEvenWhereColoursRepeat) {
    palette = new Palette;
    fillTestPalette(*palette);
    // Entries 10 and 50 are now the same colour, so a nearest-colour search alone would give one
    // index for both. Pixel 1 staying 50 shows that an index is kept when the bitmap and the
    // palette agree on its colour.
    palette->entries[50] = palette->entries[10];   // a repeated colour
    Bitmap bitmap;
    bitmap.width = 4;
    bitmap.height = 1;
    bitmap.pixels = {10, 50, 255, 3};
    for (int i = 0; i < 256; ++i) {
        bitmap.colours[i][0] = palette->entries[i].red;
        bitmap.colours[i][1] = palette->entries[i].green;
        bitmap.colours[i][2] = palette->entries[i].blue;
    }
    bitmap.colourCount = 256;
    // The comparison is made per index: only index 3 differs from the palette, so only its pixel
    // is matched anew while the other three stay as they are.
    bitmap.colours[3][0] = 0;   // index 3 holds another colour: nearest is 0 (0, 255, 0)
    bitmap.colours[3][1] = 255;
    bitmap.colours[3][2] = 0;
    Surface* s = createSurface(4, 1);
    ASSERT_EQ(copyBitmapToSurface(s, &bitmap), DD_OK);
    EXPECT_EQ(s->pixels[0], 10);
    EXPECT_EQ(s->pixels[1], 50);
    EXPECT_EQ(s->pixels[2], 255);
    EXPECT_EQ(s->pixels[3], 0);
    EXPECT_EQ(copyBitmapToSurface(nullptr, &bitmap), E_FAIL);
    EXPECT_EQ(copyBitmapToSurface(s, nullptr), E_FAIL);
    releaseSurface(s);
}

}  // namespace

// The display: set-up from a list of pictures and with the program's two modes, text, flips and the
// lost display.
#include "app/pictures.h"
#include "game/pictures.h"
#include "match/match.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/bitmap.h"
#include "platform/messages.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test sets up its own mode through the static helpers. The surfaces are globals, so a test
// relies on the one before having released them.
struct Display : ::testing::Test {
    void SetUp() override {
        // Repeated before each test because the missing-picture test empties the resource table
        // and points the data directory nowhere.
        installEmbeddedResources();
        setDataDirectory(TOMUVAKI_DATA_DIR);
    }
    // Runs even when an ASSERT has ended the test early. Some tests have already released
    // everything by then, so a second release has to be harmless.
    void TearDown() override { releaseModeSurfaces(); }
    static void setUpMenu() { setUpDisplay(nullptr, 1, 640, 480, menuPictures()); }
    static void setUpMatch(int width, int height, int level) {
        setUpDisplay(nullptr, 1, width, height, matchPictures(level));
    }
};

// The display loads what it is given, in order, keys it, tells each slot it is loaded, releases
// the same surfaces and reloads only those of the restore list.
Surface* firstSlot;
Surface* secondSlot;
std::vector<std::pair<int, int>> sizesWhenLoaded;
// Called once per loaded slot, with no arguments. It reads the size globals at that moment, so the
// list shows both the order of loading and that they were up to date before each call.
void noteLoaded() { sizesWhenLoaded.emplace_back(lastPictureWidth, lastPictureHeight); }

TEST_F(Display, SetsUpReleasesAndRestoresTheListItIsGiven) {
    const PictureSlot load[] = {{&firstSlot, "KOLOT", rgb(255, 255, 255), noteLoaded},
                                {&secondSlot, "ENKELIT", rgb(0, 0, 0), noteLoaded}};
    // A copy of the second slot, still pointing at secondSlot, so a reload changes the same
    // surface.
    const PictureSlot restore[] = {load[1]};
    sizesWhenLoaded.clear();
    setUpDisplay(nullptr, 1, 320, 200, DisplayPictures{load, restore, "LUMI.BMP", "105", "103"});
    ASSERT_NE(firstSlot, nullptr);
    ASSERT_NE(secondSlot, nullptr);
    // Load order, not just the sizes: the 121 by 181 picture comes first, the 360 by 70 one after
    // it.
    EXPECT_EQ(sizesWhenLoaded, (std::vector<std::pair<int, int>>{{121, 181}, {360, 70}}));
    EXPECT_EQ(firstSlot->colourKey, matchColour(firstSlot, rgb(255, 255, 255)));
    EXPECT_EQ(secondSlot->colourKey, matchColour(secondSlot, rgb(0, 0, 0)));
    EXPECT_EQ(spriteSheet, nullptr);   // nothing of either mode
    EXPECT_EQ(menuPicture, nullptr);
    // Marks one pixel of each surface. Adding 1 to a byte gives a different value even at 255,
    // which wraps to 0, so a reload can be told from a surface left alone.
    const uint8_t first = firstSlot->pixels[0], second = secondSlot->pixels[0];
    firstSlot->pixels[0] = uint8_t(first + 1);
    secondSlot->pixels[0] = uint8_t(second + 1);
    loseDisplay();
    EXPECT_EQ(restoreSurfaces(), DD_OK);
    EXPECT_EQ(firstSlot->pixels[0], uint8_t(first + 1));   // not in the restore list
    EXPECT_EQ(secondSlot->pixels[0], second);
    // Releasing also clears the caller's own pointers, through the addresses held in the slots.
    releaseModeSurfaces();
    EXPECT_EQ(firstSlot, nullptr);
    EXPECT_EQ(secondSlot, nullptr);
}

TEST_F(Display, MenuModeHasItsPicturesAndNotTheMatchOnes) {
    setUpMenu();
    ASSERT_NE(primarySurface, nullptr);
    ASSERT_NE(backBuffer, nullptr);
    EXPECT_EQ(backBuffer->width, 640);
    EXPECT_EQ(backBuffer->height, 480);
    EXPECT_EQ(displayWidth, 640);
    ASSERT_NE(palette, nullptr);
    ASSERT_NE(menuPicture, nullptr);
    EXPECT_EQ(menuPicture->width, 640);
    EXPECT_GE(menuPicture->height, 800);
    ASSERT_NE(textSurface, nullptr);
    EXPECT_EQ(textSurface->width, 640);
    EXPECT_EQ(textSurface->height, 20);
    ASSERT_NE(spriteSheet, nullptr);
    EXPECT_EQ(spriteSheet->width, 220);
    EXPECT_EQ(spriteSheet->height, 1000);
    EXPECT_NE(prizePicture, nullptr);
    // Character sheets are counted from 1.
    for (int c = 1; c <= 5; ++c) {
        ASSERT_NE(characterSheet[c], nullptr) << c;
        EXPECT_EQ(characterSheet[c]->width, 280);
        EXPECT_EQ(characterSheet[c]->height, 280);
    }
    // Match pictures stay null in the menu; a leftover from an earlier match would show here.
    EXPECT_EQ(levelSurface, nullptr);
    EXPECT_EQ(itemSheet, nullptr);
    EXPECT_EQ(craterSheet, nullptr);
}

TEST_F(Display, MatchModesLoadTheLevelAndTheMatchPictures) {
    const int sizes[][2] = {{512, 384}, {640, 480}, {800, 600}, {1024, 768}};
    // The level also picks the size: level 1 runs at 640 by 480, level 2 at 800 by 600 and level 3
    // at 1024 by 768.
    for (int level = 1; level <= 3; ++level) {
        setUpMatch(sizes[level][0], sizes[level][1], level);
        EXPECT_EQ(backBuffer->width, sizes[level][0]);
        EXPECT_EQ(backBuffer->height, sizes[level][1]);
        ASSERT_NE(levelSurface, nullptr) << level;
        EXPECT_EQ(levelWidth, levelSurface->width);
        EXPECT_EQ(levelHeight, levelSurface->height);
        EXPECT_EQ(healthBarPicture->width, 400);
        EXPECT_EQ(itemSheet->width, 3000);
        EXPECT_EQ(craterSheet->width, 121);
        EXPECT_EQ(ghostSheet->width, 360);
        EXPECT_EQ(menuPicture, nullptr);
        // the crater sheet is keyed on white, the others on black
        EXPECT_EQ(craterSheet->colourKey, matchColour(craterSheet, rgb(255, 255, 255)));
        EXPECT_EQ(spriteSheet->colourKey, matchColour(spriteSheet, rgb(0, 0, 0)));
        EXPECT_NE(craterSheet->colourKey, spriteSheet->colourKey);
        // Released on each turn, so the null checks and the next level start from nothing.
        releaseModeSurfaces();
        EXPECT_EQ(levelSurface, nullptr);
        EXPECT_EQ(primarySurface, nullptr);
    }
}

// The size of the picture loaded last is that of the last picture of each mode's order.
TEST_F(Display, EachModeLoadsItsLastPictureLast) {
    setUpMatch(640, 480, 2);
    ASSERT_NE(ghostSheet, nullptr);
    EXPECT_EQ(lastPictureWidth, 360);
    EXPECT_EQ(lastPictureHeight, 70);
    // Shows that the size globals have moved on since the level was read, and that the level kept
    // its own.
    EXPECT_NE(levelWidth, lastPictureWidth);
    releaseModeSurfaces();
    setUpMenu();
    ASSERT_NE(prizePicture, nullptr);
    EXPECT_EQ(lastPictureWidth, prizePicture->width);
    EXPECT_EQ(lastPictureHeight, prizePicture->height);
}

// A level picture that cannot be read leaves no level surface, and the level takes the size of
// the picture loaded before it, the health bar.
TEST_F(Display, UnreadableLevelTakesTheSizeOfThePictureBefore) {
    // Leaves levelWidth and levelHeight filled from another level, values the second set-up has to
    // replace.
    setUpMatch(640, 480, 2);
    // The process id keeps test processes running side by side out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("tomuvaki_level_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the broken picture is on disk
    // before the set-up looks for it in the working directory.
    std::ofstream(folder / "LUOLA.BMP") << "not a picture";
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    releaseModeSurfaces();
    setUpMatch(640, 480, 1);
    // Directory and folder are put back before the checks, so a failed ASSERT can't leave later
    // tests running in a removed folder.
    fs::current_path(before);
    fs::remove_all(folder);
    EXPECT_EQ(levelSurface, nullptr);
    ASSERT_NE(healthBarPicture, nullptr);
    EXPECT_EQ(levelWidth, healthBarPicture->width);
    EXPECT_EQ(levelHeight, healthBarPicture->height);
}

// The palette of every screen is the colour table of LUMI.BMP, whose index 0 is black.
TEST_F(Display, ThePaletteComesFromTheSnowLevel) {
    setUpMenu();
    // A palette of the test's own, freed at the end; the display's palette is a separate one.
    Palette* fromFile = loadPalette("LUMI.BMP");
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(palette->entries[i].red, fromFile->entries[i].red) << i;
        EXPECT_EQ(palette->entries[i].blue, fromFile->entries[i].blue) << i;
    }
    // The fresh back buffer holds index 0, which this palette turns into black.
    EXPECT_EQ(readPixelColour(backBuffer, 0, 0), 0u);
    delete fromFile;
}

TEST_F(Display, SetUpSeedsTheGeneratorWithTheClock) {
    setUpMenu();
    // Takes the first number after set-up. Seeding again with the same clock reading must repeat
    // it, which holds only while the clock stands still and the set-up draws no numbers after
    // seeding.
    int first = crtRand();
    seedRandom(headlessClock());
    EXPECT_EQ(crtRand(), first);
}

TEST_F(Display, ClearFillsWithIndexZero) {
    setUpMenu();
    // A non-zero fill first, so the zeros found below come from clearBackBuffer. The loops sample
    // 69 rows by 128 columns.
    colourFill(backBuffer, 9);
    clearBackBuffer();
    for (int y = 0; y < 480; y += 7)
        for (int x = 0; x < 640; x += 5) ASSERT_EQ(backBuffer->pixels[y * backBuffer->pitch + x], 0);
}

// A text of n characters covers 7 n + 6 pixels: at x = 480, 22 characters end at 640.
TEST_F(Display, TextAtTheRightEdge) {
    setUpMenu();
    setTextColour(rgb(255, 200, 0));
    const uint8_t ink = matchColour(backBuffer, rgb(255, 200, 0));
    // Counts pixels of the text colour in the 20 rows a line of text covers.
    auto inkIn = [&](int left, int right) {
        int count = 0;
        for (int y = 100; y < 120; ++y)
            for (int x = left; x < right; ++x) count += backBuffer->pixels[y * backBuffer->pitch + x] == ink;
        return count;
    };
    clearBackBuffer();
    drawText(480, 100, std::string(22, 'W'));
    EXPECT_GT(inkIn(480, 640), 100);
    EXPECT_EQ(inkIn(0, 480), 0);
    clearBackBuffer();
    // 7 * 23 + 6 = 167 pixels would end at 647. Such a text is dropped whole, not cut at the edge,
    // so no ink is found anywhere.
    drawText(480, 100, std::string(23, 'W'));
    EXPECT_EQ(inkIn(0, 640), 0);
    // characters, not bytes: 22 letters of two bytes each still fit
    clearBackBuffer();
    std::string finnish;
    // Two bytes in UTF-8: counted as 44 characters the text would be 314 pixels wide and would be
    // dropped.
    for (int i = 0; i < 22; ++i) finnish += "ä";
    drawText(480, 100, finnish);
    EXPECT_GT(inkIn(480, 640), 50);
}

TEST_F(Display, FinnishLettersRenderAndDiffer) {
    setUpMenu();
    setTextColour(rgb(255, 255, 255));
    const uint8_t ink = matchColour(backBuffer, rgb(255, 255, 255));
    // Draws one letter on a cleared buffer and returns its 13 by 20 cell as ones and zeros; 13 is
    // 7 * 1 + 6. Without the clearing, ink of the letter before would be mixed in.
    auto shape = [&](const char* text) {
        clearBackBuffer();
        drawText(10, 10, text);
        std::vector<int> cells;
        for (int y = 10; y < 30; ++y)
            for (int x = 10; x < 23; ++x) cells.push_back(backBuffer->pixels[y * backBuffer->pitch + x] == ink);
        return cells;
    };
    const char* letters[] = {"a", "ä", "o", "ö", "å", "A", "Ä", "O", "Ö"};
    std::vector<std::vector<int>> shapes;
    for (const char* l : letters) {
        shapes.push_back(shape(l));
        int inked = 0;
        for (int c : shapes.back()) inked += c;
        // Rules out blank shapes, which the comparison below would accept if only one letter were
        // blank.
        EXPECT_GT(inked, 4) << l;
    }
    // Compares all 36 pairs. Letters that fall back to one substitute shape, or lose their dots,
    // would come out equal.
    for (size_t i = 0; i < shapes.size(); ++i)
        for (size_t j = i + 1; j < shapes.size(); ++j) EXPECT_NE(shapes[i], shapes[j]) << letters[i] << " " << letters[j];
}

TEST_F(Display, TextLeavesTheTextSurfaceClearAndOnlyInkIsCopied) {
    setUpMenu();
    // A background that is neither 0 nor the key, so a copied black pixel can be told from an
    // untouched one.
    colourFill(backBuffer, 33);
    setTextColour(rgb(255, 200, 0));
    drawText(0, 0, "Tomuvaki");
    // The text surface is reused by each drawText, so ink left in it could turn up in the next
    // text.
    for (int y = 0; y < textSurface->height; ++y)
        for (int x = 0; x < textSurface->width; ++x) ASSERT_EQ(textSurface->pixels[y * textSurface->pitch + x], 0);
    int kept = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 7 * 8 + 6; ++x) kept += backBuffer->pixels[y * backBuffer->pitch + x] == 33;
    // Eight characters cover 62 by 20 pixels, 1240 in all, and more than 620 must still be 33. A
    // copy without the colour key would leave none.
    EXPECT_GT(kept, 62 * 20 / 2);   // the black around the letters is not copied
}

TEST_F(Display, LostDisplayIsRestoredAtTheFlipWithEveryPictureReloaded) {
    setUpMatch(640, 480, 1);
    uint8_t* memory = nullptr;
    int pitch = 0;
    ASSERT_EQ(lockSurface(levelSurface, true, &memory, &pitch), DD_OK);
    const uint8_t original = memory[0];
    memory[0] = uint8_t(original + 1);   // a crater, say
    unlockSurface(levelSurface);
    loseDisplay();
    // While the display is lost, copies and fills report it instead of drawing.
    EXPECT_EQ(fastCopy(backBuffer, 0, 0, spriteSheet, Rect{0, 0, 10, 10}, true), DDERR_SURFACELOST);
    EXPECT_EQ(colourFill(backBuffer, 0), DDERR_SURFACELOST);
    uint32_t flips = flipCount();
    // The flip finds the loss, restores the surfaces and reloads the pictures, and still counts as
    // a single flip.
    flipScreen();
    EXPECT_EQ(flipCount(), flips + 1);
    EXPECT_FALSE(primarySurface->lost);
    EXPECT_FALSE(backBuffer->lost);
    EXPECT_EQ(levelSurface->pixels[0], original);   // the terrain is whole again
    EXPECT_EQ(fastCopy(backBuffer, 0, 0, spriteSheet, Rect{0, 0, 10, 10}, true), DD_OK);
}

TEST_F(Display, RestoreSurfacesReloadsTheMenuPictures) {
    setUpMenu();
    menuPicture->pixels[5] = uint8_t(menuPicture->pixels[5] + 1);
    // Read after the write, so the final check can only pass if the reload overwrote the pixel.
    const uint8_t changed = menuPicture->pixels[5];
    loseDisplay();
    EXPECT_EQ(restoreSurfaces(), DD_OK);
    EXPECT_NE(menuPicture->pixels[5], changed);
}

TEST_F(Display, MissingPictureLeavesItsSurfaceNullAndCopiesFromItFail) {
    // Takes away both sources of pictures after SetUp has provided them. The back buffer needs no
    // picture and is still there to copy to.
    installResources(nullptr, 0);
    setDataDirectory("/nonexistent");
    setUpMenu();
    EXPECT_EQ(spriteSheet, nullptr);
    EXPECT_EQ(textSurface, nullptr);
    // Only a negative result is asked for, not a particular error code.
    EXPECT_LT(fastCopy(backBuffer, 0, 0, spriteSheet, Rect{0, 0, 1, 1}, true), 0);
    drawText(0, 0, "ei tekstiä");   // no text surface: nothing drawn, nothing broken
    // No values are checked from here on: restoring and flipping with empty slots just have to get
    // through without touching a null surface.
    loseDisplay();
    restoreSurfaces();
    flipScreen();
}

}  // namespace

// The generated pictures: every file the game loads, its size, depth and palette, the air rule of
// the levels, the body placement of the characters and no empty cell where the game draws one.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include "frontend/frontend.h"
#include "match/match.h"
#include "platform/bitmap.h"
#include "tools/assetgen/picture_tables.h"
#include "weapons/item_types.h"
#include "weapons/weapons.h"

namespace fs = std::filesystem;

// Checks the generated picture files against the numbers the game's own code works with. Raw bytes
// come from readFile, which gives an empty vector for a missing file; picture() decodes them, and
// at and drawnIn then compare or count palette indexes inside rectangles taken mostly from the
// game's cell and region constants. Most limits are lower bounds, so a redrawn picture passes as
// long as enough of it is filled in the right places. The Level tests run once for each level
// number, and the last test runs the generator again and compares its files byte for byte.
static std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every picture is decoded once per test run.
static const Bitmap& picture(const std::string& path) {
    // A std::map never moves its elements when others are added, so a returned reference stays
    // valid while further pictures load. The palette test relies on this: it holds one picture
    // while it fetches all the others.
    static std::map<std::string, Bitmap> cache;
    auto found = cache.find(path);
    if (found != cache.end()) return found->second;
    // The entry is made before decoding, so a picture that fails is reported at its first use
    // only; later callers get whatever decodeBitmap left in it.
    Bitmap& b = cache[path];
    // The names are UTF-8 and one of them, SLÖDÄ.bmp, is not plain ASCII, hence u8path.
    const std::vector<uint8_t> bytes = readFile(fs::path(TOMUVAKI_DATA_DIR) / fs::u8path(path));
    std::string error;
    EXPECT_TRUE(decodeBitmap(bytes.data(), bytes.size(), b, error)) << path << ": " << error;
    return b;
}
static std::string characterSheetPath(int c) { return picturePath(characterPicture(c)); }

// Pixels lie row after row from the top, one index per byte. Nothing checks x and y, so the caller
// must keep them inside the picture.
static uint8_t at(const Bitmap& b, int x, int y) { return b.pixels[size_t(y) * b.width + x]; }
// Counts the pixels whose index differs from the given one. The right and bottom edges are
// exclusive: {0, 0, 70, 70} looks at 4900 pixels, and a rectangle without area gives 0. Callers
// also pass white or a frame colour to count everything that is not that colour.
static int drawnIn(const Bitmap& b, const Rect& r, uint8_t transparent = AIR_INDEX) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) n += at(b, x, y) != transparent;
    return n;
}
static int area(const Rect& r) { return (r.right - r.left) * (r.bottom - r.top); }

// Every picture the game loads, where it is written and the size its drawing code relies on.
struct ExpectedPicture { const char* path; int width, height; };
// Written out apart from pictureTable, so that a size changed there by mistake does not change the
// expectation with it. A new picture needs an entry in both, with the path spelled exactly as
// picturePath gives it.
const ExpectedPicture expectedPictures[] = {
    {"ALKUV.BMP", 640, 800},
    {"PALKINTO.BMP", 640, 480},
    {"LUOLA.BMP", 2000, 1500},
    {"PAIKKAA.BMP", 2000, 1500},
    {"LUMI.BMP", 2000, 1500},
    {"resources/BITMAP/MUSTA.bmp", 640, 20},
    {"resources/BITMAP/PATIT.bmp", 220, 1000},
    {"resources/BITMAP/KANTTARELLI.bmp", 400, 19},
    {"resources/BITMAP/ESIN.bmp", 3000, 50},
    {"resources/BITMAP/KOLOT.bmp", 121, 181},
    {"resources/BITMAP/ENKELIT.bmp", 360, 70},
    {"resources/BITMAP/KIVIM.bmp", 280, 280},
    {"resources/BITMAP/VALKO.bmp", 280, 280},
    {"resources/BITMAP/HUUSTO.bmp", 280, 280},
    {"resources/BITMAP/KOMMANDO.bmp", 280, 280},
    {"resources/BITMAP/SLÖDÄ.bmp", 280, 280},
    {"resources/ICON/105.bmp", 32, 32},
    {"resources/CURSOR/103.bmp", 32, 32},
};

static std::vector<std::string> everyPicture() {
    std::vector<std::string> all;
    for (const PictureInfo& p : pictureTable) all.push_back(picturePath(p.picture));
    return all;
}

TEST(Pictures, TheTableHoldsEveryPictureAtItsSize) {
    // Equal counts, together with every table path being found below, mean that neither list has a
    // picture the other lacks, as long as no path is repeated.
    ASSERT_EQ(std::size(pictureTable), std::size(expectedPictures));
    for (const PictureInfo& p : pictureTable) {
        const std::string path = picturePath(p.picture);
        const auto e = std::find_if(std::begin(expectedPictures), std::end(expectedPictures),
                                    [&](const ExpectedPicture& x) { return path == x.path; });
        // This has to stop the test, because the next lines read through e.
        ASSERT_NE(e, std::end(expectedPictures)) << path << " is not a picture the game loads";
        EXPECT_EQ(p.width, e->width) << path;
        EXPECT_EQ(p.height, e->height) << path;
    }
    EXPECT_STREQ(pictureInfo(PALETTE_PICTURE).name, "LUMI.BMP");
    // The crater picture alone has white as its key colour; all the others have black.
    for (const PictureInfo& p : pictureTable)
        EXPECT_EQ(p.key, p.picture == Picture::Craters ? 0xFFFFFFu : 0u) << p.name;
}

TEST(Pictures, EveryPictureIsAnUncompressed8BitBmpOfItsSize) {
    for (const ExpectedPicture& f : expectedPictures) {
        const std::vector<uint8_t> bytes = readFile(fs::path(TOMUVAKI_DATA_DIR) / fs::u8path(f.path));
        // A BMP starts with a 14-byte file header and a 40-byte info header, 54 bytes in all.
        // Stopping here also keeps the reads of bytes 28 to 33 inside the vector.
        ASSERT_GT(bytes.size(), 54u) << f.path << " is missing";
        EXPECT_EQ(bytes[28] | (bytes[29] << 8), 8) << f.path;                       // bits per pixel
        EXPECT_EQ(bytes[30] | bytes[31] | bytes[32] | bytes[33], 0) << f.path;      // no compression
        const Bitmap& b = picture(f.path);
        EXPECT_EQ(b.width, f.width) << f.path;
        EXPECT_EQ(b.height, f.height) << f.path;
        EXPECT_EQ(b.colourCount, 256) << f.path;
    }
}

// Pictures in the palette of LUMI.BMP keep their exact indexes when the game loads them.
TEST(Pictures, EveryPictureCarriesTheGamePalette) {
    const Bitmap& palette = picture(picturePath(PALETTE_PICTURE));
    for (const std::string& path : everyPicture())
        EXPECT_EQ(0, std::memcmp(picture(path).colours, palette.colours, sizeof palette.colours)) << path;
}

TEST(Pictures, PaletteFixedEntriesHold) {
    const Bitmap& p = picture(picturePath(PALETTE_PICTURE));
    auto colour = [&](int i) { return std::array<int, 3>{p.colours[i][0], p.colours[i][1], p.colours[i][2]}; };
    EXPECT_EQ(colour(AIR_INDEX), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(colour(WHITE_INDEX), (std::array<int, 3>{255, 255, 255}));
    // With the check of AIR_INDEX above, this allows black at index 0 alone; the next loop allows
    // white at 255 alone. A colour that stood twice would make it unclear which index a black or
    // white pixel should get, and the tests for air compare indexes, not colours.
    for (int i = 1; i < 256; ++i) EXPECT_NE(colour(i), (std::array<int, 3>{0, 0, 0})) << "a second black at " << i;
    for (int i = 0; i < 255; ++i) EXPECT_NE(colour(i), (std::array<int, 3>{255, 255, 255})) << "a second white at " << i;
    for (int k = 0; k < 4; ++k) {
        const auto c = colour(ropeIndexes[k]);
        EXPECT_EQ(c, (std::array<int, 3>{ropeColours[k].red, ropeColours[k].green, ropeColours[k].blue}));
        // A rough brightness that weighs green most and blue least, at most 2550. Pure red gives
        // 765 and fails, pure green gives 1530 and passes.
        EXPECT_GT(c[0] * 3 + c[1] * 6 + c[2], 1000) << "rope colour " << int(ropeIndexes[k]) << " is too dark to see";
        for (int j = 0; j < k; ++j) EXPECT_NE(c, colour(ropeIndexes[j]));
    }
    // the menu's text colours are in the palette exactly
    for (Colour text : {MENU_TEXT_COLOUR, HEADING_COLOUR, WEAPON_NAME_COLOUR, RANK_FIRST_COLOUR, RANK_LOWER_COLOUR}) {
        // A Colour keeps red in its lowest byte, then green, then blue: 0x0080FF unpacks to {255,
        // 128, 0}.
        bool found = false;
        for (int i = 0; i < 256; ++i)
            found |= colour(i) == std::array<int, 3>{int(text & 0xFF), int((text >> 8) & 0xFF), int((text >> 16) & 0xFF)};
        EXPECT_TRUE(found) << std::hex << text;
    }
}

// ---- levels
class Level : public ::testing::TestWithParam<int> {};

TEST_P(Level, StartBoxesAreAirAboveGround) {
    const Bitmap& b = picture(picturePath(levelPicture(GetParam())));
    // The start places are read from playerX and playerY, which other tests may have changed, so
    // the game data is reset first.
    resetGameData();
    for (int p = 1; p <= 4; ++p) {
        const int x0 = int(playerX[p]), y0 = int(playerY[p]);
        EXPECT_EQ(drawnIn(b, {x0, y0, x0 + 70, y0 + 70}), 0) << "player " << p << " starts inside ground";
        // Goes down one column near the middle of the 70-pixel box, from the row just under it.
        // Reaching b.height means that no ground was met.
        int ground = y0 + 70;
        while (ground < b.height && at(b, x0 + 36, ground) == AIR_INDEX) ++ground;
        EXPECT_LT(ground, b.height) << "player " << p << " would fall out of the level";
    }
}

TEST_P(Level, RespawnsFindGroundUnderAlmostEveryAirPixel) {
    const Bitmap& b = picture(picturePath(levelPicture(GetParam())));
    int air = 0, grounded = 0;
    // The uneven steps of 37 and 29 spread the samples without testing every pixel: a 2000 by 1500
    // picture gives 51 columns and 48 rows, 2448 points, of which the ones in ground are skipped.
    for (int x = 40; x < b.width - 80; x += 37)
        for (int y = 40; y < b.height - 80; y += 29) {
            if (at(b, x, y) != AIR_INDEX) continue;
            ++air;
            int below = y;
            while (below < b.height && at(b, x, below) == AIR_INDEX) ++below;
            grounded += below < b.height;
        }
    // Without a fair number of air samples the share below would say little about the level.
    ASSERT_GT(air, 200);
    // Not all samples can be asked for, since one level is open at its bottom edge and a fall
    // there meets no ground. Of 1000 air samples at least 881 must have ground below.
    EXPECT_GT(grounded, air * 88 / 100);
}

// Open squares of 100 pixels, where a 70-pixel player moves freely, and solid ground to stand on.
TEST_P(Level, HasRoomyOpenSpacesAndPlentyOfGround) {
    const Bitmap& b = picture(picturePath(levelPicture(GetParam())));
    // s(x, y) is the number of air pixels left of x and above y. The extra row and column stay 0,
    // so the sums at the picture's edges need no special case. With them the air in any rectangle
    // comes from four lookups instead of a count over all its pixels.
    std::vector<int> sum(size_t(b.width + 1) * (b.height + 1), 0);   // air counts, summed
    auto s = [&](int x, int y) -> int& { return sum[size_t(y) * (b.width + 1) + x]; };
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) s(x + 1, y + 1) = (at(b, x, y) == AIR_INDEX) + s(x, y + 1) + s(x + 1, y) - s(x, y);
    // the share of air pixels that lie in some 100 x 100 square of air, sampled every 10 pixels
    int airPoints = 0, roomyPoints = 0;
    // The margin of 100 keeps every square tried below inside the picture: its corner is at least
    // at 10, and its far edge at most at the picture's edge.
    for (int y = 100; y + 100 <= b.height; y += 10)
        for (int x = 100; x + 100 <= b.width; x += 10) {
            if (at(b, x, y) != AIR_INDEX) continue;
            ++airPoints;
            bool roomy = false;
            // Tries up to 100 squares that contain the point, their corners 0 to 90 pixels to the
            // left and above. For the point (200, 300) the corners run from (110, 210) to (200,
            // 300). The search stops at the first square that is all air.
            for (int dy = -90; dy <= 0 && !roomy; dy += 10)
                for (int dx = -90; dx <= 0 && !roomy; dx += 10) {
                    const int x0 = x + dx, y0 = y + dy;
                    // The corner sum s(x0, y0) is taken away twice and so added back once. 10000
                    // is 100 x 100, so a single ground pixel rules the square out.
                    roomy = s(x0 + 100, y0 + 100) - s(x0, y0 + 100) - s(x0 + 100, y0) + s(x0, y0) == 10000;
                }
            roomyPoints += roomy;
        }
    EXPECT_GT(roomyPoints, airPoints * 3 / 4) << roomyPoints << " of " << airPoints << " air points have room";
    const int airTotal = s(b.width, b.height), all = b.width * b.height;
    // Between a quarter and three quarters of the level is air: for 2000 by 1500 pixels, more than
    // 750000 and fewer than 2250000.
    EXPECT_GT(airTotal, all / 4);
    EXPECT_LT(airTotal, all * 3 / 4);
}

// Players must be able to meet: nearly all air is one connected space with the start.
TEST_P(Level, AirIsOneConnectedSpace) {
    const Bitmap& b = picture(picturePath(levelPicture(GetParam())));
    resetGameData();
    std::vector<uint8_t> seen(b.pixels.size(), 0);
    // A flood fill from the middle of player 1's start box. Pixels are never taken out of the
    // queue, so its final size is the number of pixels reached.
    std::vector<int> queue{int(playerY[1] + 35) * b.width + int(playerX[1] + 35)};
    seen[queue[0]] = 1;
    for (size_t head = 0; head < queue.size(); ++head) {
        const int i = queue[head], x = i % b.width, y = i / b.width;
        // The neighbours left, right, above and below, with -1 where the picture ends. Without the
        // tests on x, the pixel left of column 0 would be the last one of the row above, and the
        // fill would leak around the sides. A pixel is marked as seen when it is queued, so it is
        // counted once.
        for (const int next : {x > 0 ? i - 1 : -1, x + 1 < b.width ? i + 1 : -1, y > 0 ? i - b.width : -1,
                               y + 1 < b.height ? i + b.width : -1})
            if (next >= 0 && !seen[next] && b.pixels[next] == AIR_INDEX) seen[next] = 1, queue.push_back(next);
    }
    const long air = std::count(b.pixels.begin(), b.pixels.end(), AIR_INDEX);
    // Up to about 3 percent of the air may lie in closed pockets that the start does not reach.
    EXPECT_GT(long(queue.size()), air * 97 / 100) << queue.size() << " of " << air << " air pixels reached";
}

// The rope is drawn in its own four colours; no terrain may wear them, or the rope would vanish.
TEST_P(Level, NoTerrainWearsTheRopeColours) {
    const Bitmap& b = picture(picturePath(levelPicture(GetParam())));
    int ropeColoured = 0;
    for (uint8_t v : b.pixels)
        for (uint8_t rope : ropeIndexes) ropeColoured += v == rope;
    EXPECT_EQ(ropeColoured, 0);
}

// Range leaves out its end, so the + 1 is what brings in the last level.
INSTANTIATE_TEST_SUITE_P(Levels, Level, ::testing::Range(1, LEVEL_COUNT + 1));

TEST(Pictures, OnlyOneLevelOpensToTheBottomEdge) {
    int opened = 0;
    for (int l = 1; l <= LEVEL_COUNT; ++l) {
        const Bitmap& b = picture(picturePath(levelPicture(l)));
        int airInBottomRow = 0;
        for (int x = 0; x < b.width; ++x) airInBottomRow += at(b, x, b.height - 1) == AIR_INDEX;
        // Fewer than 100 air pixels along the bottom row do not count as an opening. The pixels
        // are only added up; they need not be side by side.
        opened += airInBottomRow >= 100;
    }
    EXPECT_EQ(opened, 1);
}

// ---- character sheets: four walking and four firing frames each way, the body in the box
TEST(Pictures, EveryCharacterCellHoldsABodyWhereTheProbesExpectIt) {
    for (int c = 1; c <= CHARACTER_COUNT; ++c) {
        const Bitmap& b = picture(characterSheetPath(c));
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col) {
                // The four rows stand for both facings, 2 on even rows and 1 on odd ones, first
                // walking and then firing.
                const Rect cell = characterCell((row & 1) ? 1 : 2, row >= 2, col);
                const int left = cell.left, top = cell.top;
                SCOPED_TRACE(pictureInfo(characterPicture(c)).name + std::string(" row ") + std::to_string(row) + " col " + std::to_string(col));
                // At least 771 of the cell's 4624 pixels must be drawn.
                EXPECT_GT(drawnIn(b, {left, top, left + 68, top + 68}), 68 * 68 / 6);
                // Rows grow downwards, so the lowest drawn row is the greatest y. Both start
                // outside 0 to 67, and the first drawn pixel replaces them.
                int lowest = -1, highest = 99;
                for (int y = 0; y < 68; ++y)
                    for (int x = 0; x < 68; ++x)
                        if (at(b, left + x, top + y)) lowest = std::max(lowest, y), highest = std::min(highest, y);
                // The feet may end from three rows above FEET_ROW to one row below it; further
                // off, the figure would seem to hover or to sink into the ground.
                EXPECT_GE(lowest, FEET_ROW - 3);
                EXPECT_LE(lowest, FEET_ROW + 1);
                EXPECT_LE(highest, HEAD_TOP + 8);   // something at head height
                // the middle of the body lies between the side probes
                EXPECT_GT(drawnIn(b, {left + BODY_LEFT + 10, top + 30, left + BODY_RIGHT - 10, top + 55}), 400);
            }
        // the separating rows and columns stay empty, so no cell bleeds into its neighbour
        for (int k = 0; k <= 3; ++k) {
            EXPECT_EQ(drawnIn(b, {PLAYER_SIZE * k, 0, PLAYER_SIZE * k + 1, 280}), 0);
            EXPECT_EQ(drawnIn(b, {0, PLAYER_SIZE * k, 280, PLAYER_SIZE * k + 1}), 0);
        }
    }
}

TEST(Pictures, WalkingFramesDiffer) {
    for (int c = 1; c <= CHARACTER_COUNT; ++c) {
        const Bitmap& b = picture(characterSheetPath(c));
        for (int col = 1; col < 4; ++col) {
            // Each later frame of the top row is compared with frame 0, pixel by pixel, starting
            // at 1 to leave out the empty separating lines. More than 150 of the 4624 pixels must
            // differ. Frames 1 to 3 are not compared with one another.
            int changed = 0;
            for (int y = 1; y < 69; ++y)
                for (int x = 1; x < 69; ++x) changed += at(b, x, y) != at(b, x + PLAYER_SIZE * col, y);
            EXPECT_GT(changed, 150) << pictureInfo(characterPicture(c)).name << " frame " << col << " looks like frame 0";
        }
    }
}

TEST(Pictures, EveryGhostCellIsDrawn) {
    resetGameData();
    const Bitmap& b = picture("resources/BITMAP/ENKELIT.bmp");
    for (int c = 1; c <= CHARACTER_COUNT; ++c) EXPECT_GT(drawnIn(b, ghostCell[c]), 1200) << c;
}

// ---- sprite sheet
TEST(Pictures, NoSpriteCellTheGameDrawsIsEmpty) {
    const Bitmap& b = picture("resources/BITMAP/PATIT.bmp");
    for (const KindInfo& k : projectileKinds)
        for (int f = 1; f <= k.frames; ++f) {
            const Rect r = toRect(spriteCellRule(spriteCellOf(k.kind, f)));
            // A cell without area has nothing to count, so stopping here points to a wrong cell
            // rule and not to a missing drawing.
            ASSERT_GT(area(r), 0) << k.kind;
            // The limit is low because a small shot may fill little of its cell: in a 20 by 20
            // cell, 21 drawn pixels are enough.
            EXPECT_GT(drawnIn(b, r), area(r) / 20) << "kind " << k.kind << " frame " << f << " (" << k.name << ")";
        }
    for (int cell : {AIM_MARKER_CELL, ROPE_HOOK_CELL, CHEER_CELLS_FIRST, CHEER_CELLS_FIRST + 1, CHEER_CELLS_LAST})
        EXPECT_GT(drawnIn(b, toRect(spriteCellRule(cell))), 40) << cell;
    // The box pieces are backgrounds, so they must be nearly solid, unlike the sprites above.
    for (const Rect& r : {BOX_LEFT_CELL, BOX_MIDDLE_CELL, BOX_RIGHT_CELL}) EXPECT_GT(drawnIn(b, r), area(r) * 3 / 4);
    for (const Rect& r : {LEFT_ARROW_CELL, RIGHT_ARROW_CELL}) EXPECT_GT(drawnIn(b, r), 100);
    // every weapon's icon, as the gallery and the players' hands show it
    for (int c = 1; c <= CHARACTER_COUNT; ++c)
        for (int s = 1; s <= WEAPON_SLOTS; ++s)
            EXPECT_GT(drawnIn(b, toRect(spriteCellRule(spriteCellOf(weaponInfo[c][s].kind, 1)))), 60) << weaponInfo[c][s].name;
}

TEST(Pictures, MenuBoxCellsJoinWithoutGaps) {
    const Bitmap& b = picture("resources/BITMAP/PATIT.bmp");
    // the middle cell repeats side by side: its left and right columns must both be filled
    for (int y = BOX_MIDDLE_CELL.top + 3; y < BOX_MIDDLE_CELL.bottom - 3; ++y) {
        // Right edges are exclusive, so right - 1 is a cell's last column. The last two checks are
        // for the seams where the end pieces meet the middle one. The top and bottom three rows
        // are left out.
        EXPECT_NE(at(b, BOX_MIDDLE_CELL.left, y), AIR_INDEX);
        EXPECT_NE(at(b, BOX_MIDDLE_CELL.right - 1, y), AIR_INDEX);
        EXPECT_NE(at(b, BOX_LEFT_CELL.right - 1, y), AIR_INDEX);
        EXPECT_NE(at(b, BOX_RIGHT_CELL.left, y), AIR_INDEX);
    }
}

// ---- items
TEST(Pictures, EveryItemTypeHasItsPicture) {
    const Bitmap& b = picture("resources/BITMAP/ESIN.bmp");
    for (const ItemType& t : itemTypes) {
        const Rect r = itemCell(t.type);
        EXPECT_GT(drawnIn(b, r), area(r) / 4) << "item " << int(t.type);
        // Looks at the single column just right of the cell, where a picture drawn too wide would
        // show up first.
        EXPECT_EQ(drawnIn(b, {r.right, 0, r.right + 1, 50}), 0) << "item " << int(t.type) << " spills over";
    }
}

TEST(Pictures, AmmunitionItemsOfOneWeaponDifferByOwner) {
    // "Tulimyrsky" belongs to characters 1 and 3: the two items must not look the same
    const Bitmap& b = picture("resources/BITMAP/ESIN.bmp");
    // Both results are used at once without a null check, so the item table must hold 16 and 35.
    const int first = findItemType(16)->type, second = findItemType(35)->type;
    int differing = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) differing += at(b, itemCell(first).left + x, y) != at(b, itemCell(second).left + x, y);
    // More than 300 of the 2500 pixels, about an eighth, so a few stray pixels are not enough to
    // tell the two apart.
    EXPECT_GT(differing, 300);
}

// ---- craters: black holes with a rim, white everywhere else
TEST(Pictures, CraterStampsAreHolesOnWhite) {
    const Bitmap& b = picture("resources/BITMAP/KOLOT.bmp");
    std::vector<Rect> stamps = {toRect(spriteCellRule(1)), toRect(spriteCellRule(2)), toRect(spriteCellRule(3)),
                                toRect(craterCellMedium), toRect(craterCellLarge)};
    for (const Rect& r : stamps) {
        // A black centre and white corners fit a round hole that does not fill its rectangle.
        EXPECT_EQ(at(b, (r.left + r.right) / 2, (r.top + r.bottom) / 2), AIR_INDEX);
        EXPECT_EQ(at(b, r.left, r.top), WHITE_INDEX);
        EXPECT_EQ(at(b, r.right - 1, r.bottom - 1), WHITE_INDEX);
        // holes counts all that is not white, black only the air pixels, so the difference is the
        // rim. With 400 pixels, 250 of them not white and 200 black, the rim has 50 and black
        // passes the limit of 133.
        const int holes = drawnIn(b, r, WHITE_INDEX), black = area(r) - drawnIn(b, r, AIR_INDEX);
        EXPECT_GT(black, area(r) / 3);
        EXPECT_GT(holes - black, 0) << "no rim";
    }
    int outside = 0;
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) {
            // Checked against all stamps at once, so a pixel outside counts once however many
            // stamps there are.
            bool inStamp = false;
            for (const Rect& r : stamps) inStamp |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            outside += !inStamp && at(b, x, y) != WHITE_INDEX;
        }
    EXPECT_EQ(outside, 0);
}

TEST(Pictures, HealthBarFillsEveryColumnAndTheTextStripIsBlack) {
    const Bitmap& bar = picture("resources/BITMAP/KANTTARELLI.bmp");
    // The first 6 columns are not checked. Each of the others needs at least 16 of its 19 pixels
    // drawn, so the bar shows no gap at whatever length it is cut.
    for (int x = 6; x < bar.width; ++x) EXPECT_GT(drawnIn(bar, {x, 0, x + 1, 19}), 15) << x;
    const Bitmap& text = picture("resources/BITMAP/MUSTA.bmp");
    EXPECT_EQ(drawnIn(text, {0, 0, 640, 20}), 0);
}

// ---- the menu picture: a framed button exactly over each click region
TEST(Pictures, MenuButtonsLieOverTheirRegions) {
    const Bitmap& b = picture("ALKUV.BMP");
    for (int region = 0; region < MAIN_MENU_REGIONS; ++region) {
        const Rect screen = mainMenuRegion[region];
        // Regions are in window coordinates, while the window shows the picture from
        // MAIN_MENU_WINDOW.top down, so top and bottom move by that much. The bottom is held to
        // 800, the picture's height, to keep the reads below inside it.
        const Rect r{screen.left, screen.top + MAIN_MENU_WINDOW.top, screen.right, std::min(800, screen.bottom + MAIN_MENU_WINDOW.top)};
        // the first pixels inside the region are the button's frame, one colour all round
        const uint8_t frame = at(b, r.left + 1, r.top + 1);
        int ring = 0, onFrame = 0;
        // Each step looks at two opposite sides, and the corners are met by both loops. A region
        // of 100 by 40 gives 2 * 99 + 2 * 39 = 276 looks, of which at least 263 must have the
        // frame's colour.
        for (int x = r.left + 1; x < r.right; ++x) ring += 2, onFrame += (at(b, x, r.top + 1) == frame) + (at(b, x, r.bottom - 1) == frame);
        for (int y = r.top + 1; y < r.bottom; ++y) ring += 2, onFrame += (at(b, r.left + 1, y) == frame) + (at(b, r.right - 1, y) == frame);
        EXPECT_GT(onFrame, ring * 95 / 100) << "region " << region;
        // and the button has a face that is not that frame colour
        EXPECT_GT(drawnIn(b, {r.left + 8, r.top + 8, r.right - 8, r.bottom - 8}, frame),
                  area({r.left + 8, r.top + 8, r.right - 8, r.bottom - 8}) * 3 / 4);
    }
}

// ---- the prize picture: a step under each of the three podium places
TEST(Pictures, PodiumStepsLieUnderThePlaces) {
    const Bitmap& b = picture("PALKINTO.BMP");
    for (const Point place : {WINNER_PLACE, RUNNER_UP_PLACE, THIRD_PLACE}) {
        // A place is the top left corner of a figure's cell, so this is the row just under the
        // feet.
        const int edge = place.y + FEET_ROW + 1;
        const uint8_t rim = at(b, place.x + 35, edge);
        int sameRim = 0, differentAbove = 0;
        // 40 columns around the middle of the figure. All of them must have the rim's colour, and
        // two rows higher more than 30 must not; otherwise a plain area of one colour would pass
        // for a step.
        for (int x = place.x + 15; x < place.x + 55; ++x) {
            sameRim += at(b, x, edge) == rim;
            differentAbove += at(b, x, edge - 2) != rim;
        }
        EXPECT_EQ(sameRim, 40) << "no step edge under the place at " << place.x;
        EXPECT_GT(differentAbove, 30);
    }
}

// ---- the same bytes at every build
TEST(Pictures, GeneratorIsDeterministic) {
    // The generator is expected in the same directory as the game's binary.
    const fs::path generator = fs::path(TOMUVAKI_BINARY).parent_path() / "assetgen";
    ASSERT_TRUE(fs::exists(generator));
    // The process number keeps test runs that go on at the same time out of each other's
    // directory.
    const fs::path again = fs::temp_directory_path() / ("tomuvaki_pictures_" + std::to_string(::getpid()));
    ASSERT_EQ(std::system((generator.string() + " " + again.string() + " > /dev/null").c_str()), 0);
    for (const std::string& path : everyPicture())
        EXPECT_TRUE(readFile(again / fs::u8path(path)) == readFile(fs::path(TOMUVAKI_DATA_DIR) / fs::u8path(path))) << path;
    fs::remove_all(again);
}

// The weapons part of the runner's dump: every slot by number, and a level checksum that craters change.
#include "../support/match_fixture.h"
#include "app/dump.h"
#include <nlohmann/json.hpp>

namespace {

// Sets the global game state directly or through the fixture, has dumpGameState write it to a
// fresh JSON object and checks the entries by key.
class Dump : public MatchFixture {};

TEST_F(Dump, SlotsAreArraysIndexedBySlot) {
    place(7, 33, 123.5, 200.25, 1.5, -2, 3, 44, 2);
    itemKind[4] = 55;
    itemX[4] = 77;
    ghostTimer = 321;
    nlohmann::json out;
    dumpGameState(out);
    // Slots count from 1, so each array has one extra element at index 0 and [7] is slot 7 without
    // a shift.
    ASSERT_EQ(out["projectileKind"].size(), size_t(PROJECTILE_SLOTS + 1));
    ASSERT_EQ(out["itemKind"].size(), size_t(ITEM_SLOTS + 1));
    EXPECT_EQ(out["projectileKind"][7], 33);
    EXPECT_EQ(out["projectileX"][7], 123.5);
    EXPECT_EQ(out["projectileY"][7], 200.25);
    EXPECT_EQ(out["projectileVelX"][7], 1.5);
    EXPECT_EQ(out["projectileVelY"][7], -2);
    EXPECT_EQ(out["projectileOwner"][7], 3);
    EXPECT_EQ(out["projectileTimer"][7], 44);
    EXPECT_EQ(out["projectileFrame"][7], 2);
    EXPECT_EQ(out["projectileKind"][8], 0);
    EXPECT_EQ(out["itemKind"][4], 55);
    EXPECT_EQ(out["itemX"][4], 77);
    EXPECT_EQ(out["ghostTimer"], 321);
}

TEST_F(Dump, LevelChecksumShowsACrater) {
    // A cut sets pixels to 0, so it needs solid ground to change anything.
    fillRect(levelSurface, 0, 0, FIXTURE_W, FIXTURE_H, GROUND);
    nlohmann::json before, same, after;
    dumpGameState(before);
    // With nothing changed in between, this dump must repeat the checksum; the later difference is
    // then the crater's.
    dumpGameState(same);
    cutCrater(6, 250, 200);
    dumpGameState(after);
    EXPECT_EQ(before["levelChecksum"], same["levelChecksum"]);
    EXPECT_NE(before["levelChecksum"], after["levelChecksum"]);
    EXPECT_EQ(levelSurface->lockCount, 0);
}

TEST_F(Dump, NoLevelNoChecksum) {
    releaseSurface(levelSurface);
    nlohmann::json out;
    dumpGameState(out);
    // A missing key would read as null, which is not equal to 0.
    EXPECT_EQ(out["levelChecksum"], 0);
}

}  // namespace

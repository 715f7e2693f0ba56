// The sounds of fuses, impacts, touches and pick-ups: each kind is heard with its own sounds and no others.
#include "../support/match_fixture.h"
#include "platform/bitmap.h"
#include "platform/sound.h"
#include <set>
#include <string>

namespace {

class Sounds : public MatchFixture {
protected:
    void SetUp() override {
        MatchFixture::SetUp();
        startSound();
        ASSERT_NE(RAJAH1, nullptr);
    }
    // The names of the effects playing now.
    static std::set<std::string> heard() {
        std::set<std::string> names;
        for (int i = 0; i < effectTableCount; ++i)
            if (effectTable[i].handle && effectPlaying(*effectTable[i].handle)) names.insert(effectTable[i].name);
        return names;
    }
};

struct Heard {
    int kind;
    std::set<std::string> sounds;
};

// Each kind alone in the last slot, so what it spawns waits in the lower slots for the next
// update: only its own sounds and the launch sounds of what it spawns are heard.
TEST_F(Sounds, FusesSoundByKind) {
    const Heard fuses[] = {
        {3, {"RAJAH1", "RAJAH3"}}, {5, {"RAJAH3"}}, {1, {"RAJAH2"}}, {8, {"RAJAH2"}}, {9, {"RAJAH1"}},
        {29, {"RAJAH2"}}, {54, {}}, {53, {}}, {28, {}}, {40, {}}, {17, {}}, {30, {}}, {46, {}},
        {32, {"RAJAH3"}}, {33, {}}, {26, {"RAJAH2", "RAJAH3"}}, {22, {"RAJAH2"}},
    };
    for (const Heard& h : fuses) {
        silence();
        clearProjectiles();
        place(PROJECTILE_SLOTS, h.kind, 300, 200, 0, 0, 1, 1);
        updateProjectiles();
        EXPECT_EQ(heard(), h.sounds) << "fuse of kind " << h.kind;
    }
}

TEST_F(Sounds, ImpactsSoundByKind) {
    const Heard impacts[] = {
        {2, {"RAJAH2"}}, {1, {"RAJAH3"}}, {6, {"SINKO"}},   // the nuke's is its black hole's launch {90, {}}, {91, {}}, {49, {}}, {48, {"LIMASEI"}}, {27, {}},
        {41, {}}, {42, {}}, {45, {}}, {43, {}}, {44, {}}, {8, {"RAJAH2"}}, {29, {"RAJAH2"}},
        {20, {"PIKKUKIMP"}}, {24, {"RAJAH2"}}, {52, {"MUSTAUK"}}, {23, {}}, {25, {}}, {34, {}}, {50, {}},
        {51, {}}, {4, {}}, {19, {}}, {21, {}}, {9, {}}, {18, {}}, {10, {"RAJAH2"}}, {16, {}}, {53, {}},
        {54, {}}, {3, {"RAJAH1"}}, {5, {}}, {14, {}}, {15, {}}, {13, {}}, {11, {}}, {12, {}}, {17, {"LIMASEI"}},
    };
    for (const Heard& h : impacts) {
        silence();
        clearProjectiles();
        fillRect(levelSurface, 0, 0, FIXTURE_W, FIXTURE_H, 0);
        fillLevel(305, 205, 330, 230);   // craters of the kinds before are filled again
        place(PROJECTILE_SLOTS, h.kind, 300, 200, 3, 2, 1, 1000);
        updateProjectiles();
        EXPECT_EQ(heard(), h.sounds) << "impact of kind " << h.kind;
    }
}

TEST_F(Sounds, TheNukeLandsWithoutASoundOfItsOwn) {
    fillLevel(305, 205, 330, 230);
    place(PROJECTILE_SLOTS, 6, 300, 200, 3, 2);
    updateProjectiles();
    for (Effect* e : {RAJAH1, RAJAH2, RAJAH3}) EXPECT_FALSE(effectPlaying(e));
}

TEST_F(Sounds, BearTrapSnapsOnTheLivingOnly) {
    playerX[1] = 300;
    playerY[1] = 200;
    place(5, 28, 310, 210, 0, 0, 2, 100);
    hitPlayers(5);
    EXPECT_TRUE(effectPlaying(KARHUNRAUTA));
    silence();
    playerDeathTimer[1] = 40;
    hitPlayers(5);
    EXPECT_FALSE(effectPlaying(KARHUNRAUTA));
}

TEST_F(Sounds, PickUps) {
    playerX[1] = 300;
    playerY[1] = 200;
    struct Case { int type; Effect** sound; };
    const Case cases[] = {{2, &OHJUS}, {3, &HERATS}, {4, &BERSOTS}, {14, &OHJUS}, {24, &RAJAH2}};
    for (const Case& c : cases) {
        silence();
        itemKind[5] = uint8_t(c.type);
        itemX[5] = 310;
        itemY[5] = 210;
        itemVelX[5] = itemVelY[5] = 0;
        updateItems();
        EXPECT_TRUE(effectPlaying(*c.sound)) << "item " << c.type;
    }
}

}  // namespace

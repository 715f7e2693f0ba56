// The sounds of fuses, impacts, touches and pick-ups: every sound a recipe names is heard.
#include "fixture.h"
#include "platform/bitmap.h"
#include "platform/sound.h"

namespace {

class Sounds : public WeaponsFixture {
protected:
    void SetUp() override {
        WeaponsFixture::SetUp();
        installEmbeddedResources();
        setUpSound();
        ASSERT_NE(RAJAH1, nullptr);
        silence();
    }
    void TearDown() override {
        releaseSound();
        WeaponsFixture::TearDown();
    }
    static void silence() {
        for (int i = 0; i < effectTableCount; ++i)
            if (effectTable[i].handle) stopEffect(*effectTable[i].handle);
    }
    static void expectRecipeSounds(const Recipe& recipe) {
        for (const RecipeAction& a : recipe.actions)
            if (a.act == RecipeAct::RestartSound || a.act == RecipeAct::PlaySound) {
                EXPECT_TRUE(effectPlaying(*a.sound));
            }
    }
};

TEST_F(Sounds, FusesAndImpactsSoundAsTheirRecipesSay) {
    for (const KindInfo& row : projectileKinds) {
        if (!row.onFuse) continue;
        SCOPED_TRACE("fuse of kind " + std::to_string(row.kind));
        silence();
        clearProjectiles();
        place(PROJECTILE_SLOTS, row.kind, 300, 200, 0, 0, 1, 1);
        updateProjectiles();
        expectRecipeSounds(*row.onFuse);
    }
    for (const KindInfo& row : projectileKinds) {
        if (!row.onImpact) continue;
        SCOPED_TRACE("impact of kind " + std::to_string(row.kind));
        silence();
        clearProjectiles();
        fillRect(levelSurface, 0, 0, FIXTURE_W, FIXTURE_H, 0);
        groundAt(305, 205, 330, 230);   // craters of the rows before are filled again
        place(PROJECTILE_SLOTS, row.kind, 300, 200, 3, 2, 1, 1000);
        updateProjectiles();
        expectRecipeSounds(*row.onImpact);
    }
}

TEST_F(Sounds, TheNukeLandsWithoutASoundOfItsOwn) {
    groundAt(305, 205, 330, 230);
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

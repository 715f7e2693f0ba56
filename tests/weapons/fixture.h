// A small level with a crater sheet, the game data reset, and two players out of the way.
#pragma once
#include <gtest/gtest.h>
#include "weapons/weapons.h"
#include "match/match.h"
#include "game/settings.h"
#include "platform/display.h"
#include "platform/messages.h"
#include <map>

constexpr uint8_t GROUND = 0x1C;        // any index but 0 is solid
constexpr uint8_t SHEET_WHITE = 0xFF;   // the crater sheet's colour key
constexpr int FIXTURE_W = 600, FIXTURE_H = 500;

inline void fillRect(Surface* s, int left, int top, int right, int bottom, uint8_t index) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) s->pixels[y * s->pitch + x] = index;
}
inline uint8_t pixelAt(const Surface* s, int x, int y) { return s->pixels[y * s->pitch + x]; }
inline void fillRect(Surface* s, const Rect& r, uint8_t index) { fillRect(s, r.left, r.top, r.right, r.bottom, index); }

class WeaponsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        seedRandom(12345);
        levelSurface = createSurface(FIXTURE_W, FIXTURE_H);
        levelWidth = FIXTURE_W;
        levelHeight = FIXTURE_H;
        // Every stamp is solid black on white, so a cut shows exactly where each stamp went.
        craterSheet = createSurface(100, 180);
        fillRect(craterSheet, 0, 0, 100, 180, SHEET_WHITE);
        craterSheet->colourKey = SHEET_WHITE;
        matchGameSpeed = 0;
        resetGameData();
        for (int cell = 1; cell <= 3; ++cell) fillRect(craterSheet, spriteCell[cell], 0);
        fillRect(craterSheet, toRect(craterCellMedium), 0);
        fillRect(craterSheet, toRect(craterCellLarge), 0);
        playerCount = 2;
        playerCharacter[1] = 1;
        playerCharacter[2] = 2;
        healthMultiplier = 2;
        wallsWear = 1;
        surprisesEnabled = 0;
        rainEnabled = 0;
        itemAmount = 2;
        levelNumber = 1;
        speedFactor = 1.0f;
        for (int p = 1; p <= MAX_PLAYERS; ++p) {
            playerVelX[p] = playerVelY[p] = 0;
            playerHealth[p] = fullHealthOf(p);
        }
        parkPlayers();
    }
    void TearDown() override {
        releaseSurface(levelSurface);
        releaseSurface(craterSheet);
    }

    // Far from the middle of the level, where the tests put their projectiles.
    static void parkPlayers() {
        playerX[1] = 20;
        playerY[1] = 20;
        playerX[2] = 510;
        playerY[2] = 20;
    }

    static int place(int slot, int kind, double x, double y, double velX = 0, double velY = 0, int owner = 1,
                     int timer = 0, int frame = 1) {
        projectileKind[slot] = int8_t(kind);
        projectileX[slot] = x;
        projectileY[slot] = y;
        projectileVelX[slot] = velX;
        projectileVelY[slot] = velY;
        projectileOwner[slot] = int8_t(owner);
        projectileTimer[slot] = timer;
        projectileFrame[slot] = int8_t(frame);
        return slot;
    }

    // Live projectiles by kind in slots first..last.
    static std::map<int, int> kindsIn(int first, int last) {
        std::map<int, int> counts;
        for (int i = first; i <= last; ++i)
            if (projectileKind[i] != 0) ++counts[projectileKind[i]];
        return counts;
    }
    static int liveProjectiles() {
        int n = 0;
        for (int i = 1; i <= PROJECTILE_SLOTS; ++i) n += projectileKind[i] != 0;
        return n;
    }
    static void groundAt(int left, int top, int right, int bottom) { fillRect(levelSurface, left, top, right, bottom, GROUND); }
};

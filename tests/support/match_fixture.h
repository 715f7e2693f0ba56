// A small match without a display, for the match and the weapons tests: a back buffer, a level
// picture and a crater sheet made here, the game data reset, two players placed by hand out of
// the way, and keys set straight into the key-state table.
#pragma once
#include <gtest/gtest.h>
#include "surfaces.h"
#include "match/match.h"
#include "weapons/weapons.h"
#include "app/app.h"
#include "game/settings.h"
#include "platform/backend.h"
#include "platform/bitmap.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include <map>

constexpr uint8_t GROUND = 0x1C;        // any index but 0 is solid
constexpr uint8_t SPRITE_INK = 77;      // what the test pictures are painted with
constexpr uint8_t SHEET_WHITE = 0xFF;   // the crater sheet's colour key
constexpr int FIXTURE_W = 1200, FIXTURE_H = 900;

class MatchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        seedRandom(1234);
        matchGameSpeed = 0;
        resetGameData();
        menuActive = 0;
        timeLimitMinutes = 0;           // no end test may fire in the middle of a test
        killLimit = 0;
        healthMultiplier = 2;
        wallsWear = 1;
        surprisesEnabled = 0;
        rainEnabled = 0;
        itemAmount = 2;
        speedFactor = 1.0f;
        for (int p = 0; p < PLAYER_SLOTS; ++p) {   // the values a game-data reset leaves alone
            playerFireCooldown[p] = playerFirePose[p] = playerAnimHold[p] = 0;
            ropeKeyArmed[p] = weaponChangeHeld[p] = 0;
            playerVelX[p] = playerVelY[p] = 0;
        }
        setDefaultKeyBindings();
        for (int32_t& key : keyState) key = 0;
        clearKeyMatrix();
        appActive = 1;
        setKeyboardActive(true);
        createKeyboard(nullptr);
        acquireKeyboard();
        useScreen(640, 480);
        useLevel(FIXTURE_W, FIXTURE_H);
        makeCraterSheet();
        playerCharacter[1] = 1;
        playerCharacter[2] = 2;
        setPlayerCount(2);
        parkPlayers();
    }

    void TearDown() override {
        for (Surface*& s : characterSheet) releaseSurface(s);
        releaseSurface(backBuffer);
        releaseSurface(levelSurface);
        releaseSurface(craterSheet);
        releaseSurface(ghostSheet);
        releaseSurface(healthBarPicture);
        releaseSurface(spriteSheet);
        releaseSurface(itemSheet);
        releaseSurface(textSurface);
        for (int32_t& key : keyState) key = 0;
        clearKeyMatrix();
        if (soundDevice) releaseSound();
    }

    // The program's own effects on the headless device, all silent to begin with.
    static void startSound() {
        installEmbeddedResources();
        setUpSound();
        silence();
    }
    static void silence() {
        for (int i = 0; i < effectTableCount; ++i)
            if (effectTable[i].handle) stopEffect(*effectTable[i].handle);
    }

    static void useScreen(int width, int height) {
        screenWidth = width;
        screenHeight = height;
        releaseSurface(backBuffer);
        backBuffer = createSurface(width, height);
    }

    static void useLevel(int width, int height) {
        releaseSurface(levelSurface);
        levelSurface = createSurface(width, height);
        levelWidth = width;
        levelHeight = height;
        levelNumber = 1;
    }

    // Every stamp is solid black on white, so a cut shows exactly where each stamp went.
    static void makeCraterSheet() {
        releaseSurface(craterSheet);
        craterSheet = createSurface(100, 180);
        fillRect(craterSheet, 0, 0, 100, 180, SHEET_WHITE);
        craterSheet->colourKey = SHEET_WHITE;
        for (int cell = 1; cell <= 3; ++cell) fillRect(craterSheet, spriteCell[cell], 0);
        fillRect(craterSheet, toRect(craterCellMedium), 0);
        fillRect(craterSheet, toRect(craterCellLarge), 0);
    }

    static void setPlayerCount(int count) {
        playerCount = int8_t(count);
        for (int p = 1; p <= MAX_PLAYERS; ++p) playerHealth[p] = fullHealth(p);
    }

    static int fullHealth(int p) { return characterBaseHealth[playerCharacter[p]] * healthMultiplier; }

    // Solid ground in the level picture, right and bottom exclusive.
    static void fillLevel(int left, int top, int right, int bottom, uint8_t index = GROUND) {
        fillRect(levelSurface, left, top, right, bottom, index);
    }

    static uint8_t screenPixel(int x, int y) { return pixelAt(backBuffer, x, y); }

    // Character sheets painted solid, so players block each other as the real pictures do.
    static void giveCharactersPictures() {
        for (int c = 1; c <= CHARACTER_COUNT; ++c) {
            releaseSurface(characterSheet[c]);
            characterSheet[c] = createSurface(280, 280);
            colourFill(characterSheet[c], SPRITE_INK);
        }
    }

    // Far from the middle of the level, where the tests put their projectiles.
    static void parkPlayers() {
        playerX[1] = 20;
        playerY[1] = 20;
        playerX[2] = 510;
        playerY[2] = 20;
    }

    // A player, standing still, with his camera on him.
    static void place(int p, double x, double y) {
        playerX[p] = x;
        playerY[p] = y;
        playerVelX[p] = 0;
        playerVelY[p] = 0;
        updateCamera(p);
    }

    // A projectile in a slot of its own.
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

    // Keys as the keyboard reports them: seen at the controls pass's next read.
    static void press(uint8_t code) { setKeyMatrix(code, true); }
    static void release(uint8_t code) { setKeyMatrix(code, false); }
    // Keys as they stand in the key-state table right now, for the frame's own key tests.
    static void hold(uint8_t code) { keyState[code] = 1; }

    static int liveProjectiles(int kind = -1) {
        int count = 0;
        for (int i = 1; i <= PROJECTILE_SLOTS; ++i)
            if (projectileKind[i] != 0 && (kind < 0 || projectileKind[i] == kind)) ++count;
        return count;
    }

    // Live projectiles by kind in slots first..last.
    static std::map<int, int> kindsIn(int first, int last) {
        std::map<int, int> counts;
        for (int i = first; i <= last; ++i)
            if (projectileKind[i] != 0) ++counts[projectileKind[i]];
        return counts;
    }

    static void fillPool(int8_t kind = 2) {
        for (int i = 1; i <= PROJECTILE_SLOTS; ++i) {
            projectileKind[i] = kind;
            projectileX[i] = projectileY[i] = 500;
            projectileVelX[i] = projectileVelY[i] = 0;
            projectileFrame[i] = 1;
        }
    }

    static int32_t& ammo(int p, int index) { return playerAmmo[(p - 1) * AMMO_BLOCK + index]; }
    static int ammoIndexOf(int p, int slot) { return characterAmmoIndex[(playerCharacter[p] - 1) * 50 + slot]; }
};

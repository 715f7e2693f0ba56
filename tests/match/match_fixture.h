// A small match without a display: a back buffer and a level picture made here, players placed
// by hand, keys set straight into the key-state table.
#pragma once
#include <gtest/gtest.h>
#include "match/match.h"
#include "weapons/weapons.h"
#include "app/app.h"
#include "platform/backend.h"
#include "platform/bitmap.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/sound.h"

constexpr uint8_t GROUND = 40;          // any index but 0 is solid
constexpr uint8_t SPRITE_INK = 77;      // what the test pictures are painted with

class MatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        seedRandom(1234);
        resetGameData();
        menuActive = 0;
        timeLimitMinutes = 0;           // no end test may fire in the middle of a test
        killLimit = 0;
        healthMultiplier = 2;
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
        useLevel(1200, 900);
        setPlayerCount(2);
    }

    void TearDown() override {
        for (Surface*& s : characterSheet) releaseSurface(s);
        releaseSurface(backBuffer);
        releaseSurface(levelSurface);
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

    static void setPlayerCount(int count) {
        playerCount = int8_t(count);
        for (int p = 1; p <= MAX_PLAYERS; ++p) playerHealth[p] = fullHealth(p);
    }

    static int fullHealth(int p) { return characterBaseHealth[playerCharacter[p]] * healthMultiplier; }

    // Solid ground in the level picture, right and bottom exclusive.
    static void fillLevel(int left, int top, int right, int bottom, uint8_t index = GROUND) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) levelSurface->pixels[y * levelSurface->pitch + x] = index;
    }

    static uint8_t screenPixel(int x, int y) { return backBuffer->pixels[y * backBuffer->pitch + x]; }

    // Character sheets painted solid, so players block each other as the real pictures do.
    static void giveCharactersPictures() {
        for (int c = 1; c <= CHARACTER_COUNT; ++c) {
            releaseSurface(characterSheet[c]);
            characterSheet[c] = createSurface(280, 280);
            colourFill(characterSheet[c], SPRITE_INK);
        }
    }

    static void place(int p, double x, double y) {
        playerX[p] = x;
        playerY[p] = y;
        playerVelX[p] = 0;
        playerVelY[p] = 0;
        updateCamera(p);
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

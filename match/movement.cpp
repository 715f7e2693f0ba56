// Moving one player by one frame: bounds, gravity, collision with the image drawn so far in the
// player's own viewport, the jump, the damping and the camera; and the pixel primitives.
#include "match/match.h"
#include "weapons/weapons.h"
#include "game/settings.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include "platform/sound.h"
#include <algorithm>

static Surface* lockedSurface;
static uint8_t* lockedMemory;
static int lockedPitch;

void lockPixels(Surface* surface) {
    lockedSurface = surface;
    lockedMemory = nullptr;
    if (surface && lockSurface(surface, true, &lockedMemory, &lockedPitch) < 0) lockedMemory = nullptr;
}

void unlockPixels() {
    if (lockedMemory) unlockSurface(lockedSurface);
    lockedSurface = nullptr;
    lockedMemory = nullptr;
}

bool isAir(uint8_t index) { return index == levelAirColour[levelNumber]; }

static bool insideLocked(int x, int y) {
    return lockedMemory && x >= 0 && y >= 0 && x < lockedSurface->width && y < lockedSurface->height;
}

uint8_t readLockedPixel(int x, int y) {
    if (!insideLocked(x, y)) return levelAirColour[levelNumber];
    return lockedMemory[y * lockedPitch + x];
}

void writeLockedPixel(int x, int y, uint8_t index) {
    if (insideLocked(x, y)) lockedMemory[y * lockedPitch + x] = index;
}

// Off the back buffer there is no colour, which counts as black: no ground to jump from.
uint32_t readScreenColour(int x, int y) {
    const Colour colour = readPixelColour(backBuffer, x, y);
    return colour == CLR_INVALID ? 0 : colour;
}

void drawFrameRect(int left, int top, int right, int bottom, uint8_t index) {
    lockPixels(backBuffer);
    for (int x = left; x <= right; ++x) {
        writeLockedPixel(x, top, index);
        writeLockedPixel(x, bottom, index);
    }
    for (int y = top; y <= bottom; ++y) {
        writeLockedPixel(left, y, index);
        writeLockedPixel(right, y, index);
    }
    unlockPixels();
}

void dampPlayer() {
    const int p = currentPlayer;
    if (playerFireCooldown[p] != 0) --playerFireCooldown[p];
    playerVelX[p] /= RUN_DAMPING;
}

// Falling out through the bottom costs a point and respawns the player at once.
static void keepInsideLevel(int p) {
    if (playerX[p] < 3) {
        playerX[p] = 3;
        playerVelX[p] = 0;
    }
    if (playerY[p] < 3) {
        playerY[p] = 3;
        playerVelY[p] = 0;
    }
    if (playerX[p] > levelWidth - 73) {
        playerX[p] = levelWidth - 73;
        playerVelX[p] = 0;
    }
    if (playerY[p] > levelHeight - 20) playerFellOut(p);
}

static int screenXOf(int p) { return int(playerX[p]) - cameraX[p] + viewportLeft; }
static int screenYOf(int p) { return int(playerY[p]) - cameraY[p] + viewportTop; }

// Pushes the player out of whatever solid pixel a probe touches; later probes see the result.
static void runProbes(int p) {
    int sx = screenXOf(p), sy = screenYOf(p);
    for (const ProbePoint& probe : probePoints) {
        const int px = sx + probe.x, py = sy + probe.y;
        if (isAir(readLockedPixel(px, py))) continue;
        for (int i = 1; i <= probe.range; ++i) {
            if (!isAir(readLockedPixel(px + i * probe.stepX, py + i * probe.stepY))) continue;
            const int shift = i + probe.shift;
            playerX[p] += shift * probe.stepX;
            playerY[p] += shift * probe.stepY;
            sx += shift * probe.stepX;
            sy += shift * probe.stepY;
            if (probe.bounces) {
                playerVelX[p] = -playerVelX[p];
            } else {
                playerVelX[p] = 0;
                playerVelY[p] = 0;
            }
            break;
        }
    }
}

static void throwSparks(int p) {
    const int r1 = randomInt(70);
    const int r2 = randomInt(50);
    spawnProjectile(SPAWN_SCATTER, int(playerX[p]) + r1 - 10, int(playerY[p]) + r2 - 5, KIND_FLASH, int8_t(p));
}

CameraSpot cameraFor(double x, double y) {
    const int w = screenWidth, h = screenHeight;
    const bool halfHeight = playerCount != 2;
    const int camX = int(x) - w / 4 + 30;
    const int camY = int(y) - (halfHeight ? h / 4 : h / 2) + 35;
    const int maxX = levelWidth - w / 2 - 2;
    const int maxY = levelHeight - (halfHeight ? h / 2 : h) - 2;
    // On a level smaller than a viewport the camera stays at the top-left corner.
    return {std::max(std::min(camX, maxX), 1), std::max(std::min(camY, maxY), 1)};
}

void updateCamera(int p) {
    const CameraSpot spot = cameraFor(playerX[p], playerY[p]);
    cameraX[p] = spot.x;
    cameraY[p] = spot.y;
}

void movePlayer(int p) {
    playerX[p] += playerVelX[p];
    playerY[p] += playerVelY[p];
    keepInsideLevel(p);
    if (ropeAttached[p]) applyRopeConstraint(p);
    if (keyState[keyRope[p]] && ropeKeyArmed[p] && ropeAttached[p]) {
        ropeKeyArmed[p] = 0;           // let go: keep the swing sideways, fall from rest
        ropeAttached[p] = 0;
        playerVelY[p] = 0;
    }
    if (playerDeathTimer[p] == 0) {
        if (playerVelY[p] < 15 * speedFactor) playerVelY[p] += PLAYER_GRAVITY * speedFactor * speedFactor;
        if (playerPowerTimer[p] > 0) throwSparks(p);
        lockPixels(backBuffer);
        if (playerY[p] < levelHeight - 60) runProbes(p);
        unlockPixels();
        keepInsideLevel(p);
    }
    updateCamera(p);
}

// Each character's voice when a jump starts.
static Effect** const jumpEffects[CHARACTER_COUNT + 1][2] = {
    {nullptr, nullptr},
    {&HYPPY1, &KIVIMHYP},
    {&HYPPY1, nullptr},
    {&HYPPY1, &HUUSTOHYP},
    {&MIESHYP, nullptr},
    {&SLODAHYP, nullptr},
};

static bool groundUnderFeet(int p) {
    const int sx = screenXOf(p), sy = screenYOf(p);
    for (const ScreenPoint& point : jumpGroundPoints)
        if (readScreenColour(sx + point.x, sy + point.y) != 0) return true;
    return false;
}

void jumpTest(int p) {
    if (!keyState[keyJump[p]] || playerY[p] >= levelHeight - 100 || !groundUnderFeet(p)) return;
    const int c = playerCharacter[p];
    playerVelY[p] = -(characterJumpStrength[c] * playerJumpFactor[p] * speedFactor * JUMP_SPEED_SCALE);
    for (Effect** effect : jumpEffects[c])
        if (effect) playEffect(*effect);
}

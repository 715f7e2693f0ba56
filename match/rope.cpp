// The rope: shot along the aim into the terrain, wound in and out, pulling the player back to its
// length, let go with a second press, drawn as a dotted line of four colours.
#include "match/match.h"
#include "weapons/weapons.h"
#include "game/settings.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

constexpr int ROPE_STEPS = 999;
constexpr int LEVEL_MARGIN = 10;
constexpr uint8_t ropeColours[4] = {182, 183, 188, 189};

// One pixel along the longer axis per step. False when the two points are within a pixel.
static bool lineStep(double dx, double dy, double& stepX, double& stepY) {
    const int m = std::max(std::abs(int(dx)), std::abs(int(dy)));
    if (m == 0) return false;
    stepX = dx / m;
    stepY = dy / m;
    return true;
}

static bool insideLevelMargin(double x, double y) {
    return !(y < LEVEL_MARGIN || y > levelHeight - LEVEL_MARGIN || x < LEVEL_MARGIN || x > levelWidth - LEVEL_MARGIN);
}

void launchRope(int p) {
    ropeKeyArmed[p] = 0;
    const double dx = aimMarkerX[p] - (playerX[p] + 25), dy = aimMarkerY[p] - (playerY[p] + 30);
    // The rope blocks the weapon like a shot, for a count divided in double, not in float:
    // at a factor of 0.4 that is 124 frames, where a shot's 50 would give 125.
    playerFireCooldown[p] = int32_t(50.0 / speedFactor);
    playerAnimHold[p] = 0;
    playerFirePose[p] = 1;
    playerAnimFrame[p] = 0;
    double stepX, stepY;
    if (!lineStep(dx, dy, stepX, stepY)) return;
    lockPixels(levelSurface);
    const double startX = playerX[p] + 25, startY = playerY[p] + 30;
    double x = startX, y = startY;
    for (int i = 1; i <= ROPE_STEPS; ++i) {
        const int ix = int(x), iy = int(y);
        x += stepX;
        y += stepY;
        if (!isAir(readLockedPixel(ix, iy))) {
            ropeHookX[p] = ix - 25;
            ropeHookY[p] = iy - 30;
            ropeAttached[p] = 1;
            ropeLength[p] = std::hypot(x - startX, y - startY) + 10.0;
            break;
        }
        if (!insideLevelMargin(x, y)) break;
    }
    unlockPixels();
}

void adjustRopeLength(int p) {
    const double step = characterRunSpeed[playerCharacter[p]] * speedFactor * ROPE_WIND_SHARE;
    if (keyState[keyUp[p]] && ropeLength[p] > 60.0) ropeLength[p] -= step;
    if (keyState[keyDown[p]] && ropeLength[p] < 1000.0) ropeLength[p] += step;
}

void applyRopeConstraint(int p) {
    const double d = std::hypot(playerX[p] - ropeHookX[p], playerY[p] - ropeHookY[p]);
    if (d <= ropeLength[p]) return;        // a slack rope does nothing
    playerVelX[p] /= 1.1;
    playerVelY[p] /= 1.1;
    playerX[p] = ropeHookX[p] + (playerX[p] - ropeHookX[p]) * ropeLength[p] / d;
    playerY[p] = ropeHookY[p] + (playerY[p] - ropeHookY[p]) * ropeLength[p] / d;
}

void drawRope(int p, int v) {
    double x = playerX[p] + 30, y = playerY[p] + 30;
    const double targetX = ropeHookX[p] + 30, targetY = ropeHookY[p] + 20;
    double stepX, stepY;
    if (!lineStep(targetX - x, targetY - y, stepX, stepY)) return;
    const int width = screenWidth / 2, height = viewportHeight;
    lockPixels(backBuffer);
    int colour = 0;
    for (int i = 1; i <= ROPE_STEPS; ++i) {
        x += stepX;
        y += stepY;
        const int sx = int(x - cameraX[v]), sy = int(y - cameraY[v]);
        if (sx > 1 && sx < width - 1 && sy > 1 && sy < height - 1) {
            const int cx = sx + viewportLeft, cy = sy + viewportTop;
            const uint8_t c = ropeColours[colour];
            writeLockedPixel(cx, cy, c);
            writeLockedPixel(cx, cy - 1, c);
            writeLockedPixel(cx - 1, cy, c);
            writeLockedPixel(cx + 1, cy, c);
            writeLockedPixel(cx, cy + 1, c);
            colour = (colour + 1) % 4;
        }
        if (std::abs(x - targetX) < 5 && std::abs(y - targetY) < 5) break;
    }
    unlockPixels();
}

// One match frame: projectiles and items, the frame-time factor, then every player's viewport in
// turn (background, others, movement against that image, the player, the aim, everything that
// flies, the ropes, the items and the head-up display), and the flip.
#include "match/match.h"
#include "weapons/weapons.h"
#include "game/settings.h"
#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/messages.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

int32_t timingFrameCount;
uint32_t frameTick, lastTimingTick, lastPeriodicTick;
int32_t currentPlayer;
int32_t viewportLeft, viewportTop, viewportHeight;

// Where the weapon sits on the player's picture, by facing and character.
struct WeaponPlacement { int x, y, variant; };
static constexpr WeaponPlacement weaponPlacement[3][CHARACTER_COUNT + 1] = {
    {},
    {{}, {43, 0, 0}, {43, 0, 0}, {43, 0, 0}, {6, 24, 1}, {-4, 31, 0}},   // facing left
    {{}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {34, 24, 0}, {44, 31, 0}},     // facing right
};

static int viewportWidth() { return screenWidth / 2; }

static void copySprite(int x, int y, Surface* sheet, const Rect& source) {
    if (source.right <= source.left || source.bottom <= source.top) return;
    fastCopy(backBuffer, x, y, sheet, source, true);
}

static void copySpriteCell(int x, int y, int cell) {
    if (cell <= 0 || cell >= SPRITE_CELLS) return;
    copySprite(x, y, spriteSheet, spriteCell[cell]);
}

// ---- frame timing

void rescaleVelocities() {
    for (int p = 1; p <= playerCount; ++p) {
        playerVelX[p] = playerVelX[p] / previousSpeedFactor * speedFactor;
        playerVelY[p] = playerVelY[p] / previousSpeedFactor * speedFactor;
    }
    rescaleProjectileVelocities();
}

// Every second frame the factor is measured from the time two frames took; 1.0 is 25 ms a frame.
static void updateFrameTiming() {
    if (++timingFrameCount <= 1) return;
    frameTick = getTickCount();
    previousSpeedFactor = speedFactor;
    const uint32_t elapsed = frameTick - lastTimingTick;
    if (elapsed != 0) {            // no time passed: a factor of 0 would stop everything for good
        speedFactor = float(elapsed * 0.02);
        if (speedFactor > 2.0f) speedFactor = 2.0f;
    }
    timingFrameCount = 0;
    rescaleVelocities();
    lastTimingTick = frameTick;
    if (frameTick - lastPeriodicTick > 50) {
        lastPeriodicTick = frameTick;
        periodicUpdate();
    }
}

// ---- sprites clipped to the viewport

// Cuts the source rectangle at the viewport's edges; (x, y) is where the rest goes on screen.
static void clipToViewport(Rect& source, double ox, double oy, int size, int& x, int& y) {
    const int camX = cameraX[currentPlayer], camY = cameraY[currentPlayer];
    const double dx = ox - camX, dy = oy - camY;
    const int sx = int(ox) - camX, sy = int(oy) - camY;
    int cx = 0, cy = 0;
    if (dx < 1) {
        source.left += std::abs(sx);
        cx = std::abs(sx);
    }
    if (dy < 1) {
        source.top += std::abs(sy);
        cy = std::abs(sy);
    }
    if (dx > viewportWidth() - size) {
        source.right -= sx - (viewportWidth() - size);
        cx = 0;
    }
    if (dy > viewportHeight - size) {
        source.bottom -= sy - (viewportHeight - size);
        cy = 0;
    }
    x = sx + viewportLeft + cx;
    y = sy + viewportTop + cy;
}

static bool boxVisible(double ox, double oy) {
    const double dx = ox - cameraX[currentPlayer], dy = oy - cameraY[currentPlayer];
    return dx > -65 && dy > -65 && dx < viewportWidth() - 6 && dy < viewportHeight;
}

static void drawGhost(int g) {
    if (!boxVisible(ghostX[g], ghostY[g])) return;
    Rect source = ghostCell[ghostCharacter[g]];
    int x, y;
    clipToViewport(source, ghostX[g], ghostY[g], PLAYER_SIZE, x, y);
    copySprite(x, y, ghostSheet, source);
}

static void moveAndDrawGhosts() {
    if (ghostTimer == 0) return;
    for (int g = 1; g <= GHOST_COUNT; ++g) {
        ghostY[g] -= speedFactor;
        if (ghostY[g] < 10) {
            ghostY[g] = randomSpan(levelHeight - 200) + 150;
            ghostX[g] = randomSpan(levelWidth - 200) + 100;
            ghostCharacter[g] = uint8_t(randomInt(5) + 1);
        }
        drawGhost(g);
    }
}

static int32_t currentAmmo(int o) {
    const int entry = characterWeaponEntry(playerCharacter[o], playerWeaponSlot[o]);
    return playerAmmo[(o - 1) * AMMO_BLOCK + characterAmmoIndex[entry]];
}

static void drawWeapon(int o) {
    const int p = currentPlayer;
    const int c = playerCharacter[o];
    const bool ownPatuInDuel = playerCount == 2 && o == p && c == 4;
    if (playerFireCooldown[o] != 0 && !ownPatuInDuel) return;
    if (currentAmmo(o) == 0) return;
    const WeaponPlacement& place = weaponPlacement[playerFacing[o] == 2 ? 2 : 1][c];
    const int wx = int(playerX[o]) - cameraX[p] + place.x;
    const int wy = int(playerY[o]) - cameraY[p] - 3;
    if (wx <= 0 || wy <= 0 || wx >= viewportWidth() - 30 || wy >= viewportHeight - 30) return;
    const int kind = characterWeaponKind[characterWeaponEntry(c, playerWeaponSlot[o])];
    copySpriteCell(wx + viewportLeft, wy + place.y + viewportTop, spriteCellOf(kind, place.variant + 1));
}

// A player, or the ghost of a dead one, with the weapon in hand.
static void drawPlayer(int o) {
    if (!boxVisible(playerX[o], playerY[o])) return;
    const bool alive = playerDeathTimer[o] == 0;
    const int c = playerCharacter[o];
    Rect source = alive ? characterCell(playerFacing[o], playerFirePose[o] != 0, 0) : ghostCell[c];
    int x, y;
    clipToViewport(source, playerX[o], playerY[o], PLAYER_SIZE, x, y);
    if (alive) {
        source.left += 70 * playerAnimFrame[o];
        source.right += 70 * playerAnimFrame[o];
        copySprite(x, y, characterSheet[c], source);
        drawWeapon(o);
    } else {
        copySprite(x, y, ghostSheet, source);
    }
}

static void drawOtherPlayers(int p) {
    const uint8_t others[3] = {otherPlayerA[p], otherPlayerB[p], otherPlayerC[p]};
    for (int i = 0; i < playerCount - 1; ++i) drawPlayer(others[i]);
}

static void placeAndDrawAimMarker(int p) {
    const AimPoint marker = aimPointOf(playerX[p], playerY[p], playerAimAngle[p], playerFacing[p] == 2 ? 1.0 : -1.0, 100);
    aimMarkerX[p] = marker.x;
    aimMarkerY[p] = marker.y;
    const double mx = aimMarkerX[p] - cameraX[p], my = aimMarkerY[p] - cameraY[p];
    if (mx > 0 && my > 0 && mx < viewportWidth() - 30 && my < viewportHeight)
        copySpriteCell(int(aimMarkerX[p]) - cameraX[p] + viewportLeft,
                       int(aimMarkerY[p]) - cameraY[p] - 3 + viewportTop, AIM_MARKER_CELL);
}

// Projectiles and hooks share one bound test and one offset from their reference point, worked
// out once a viewport: the whole pool is tested against them.
struct SmallSpriteBounds { int left, top, right, bottom, toScreenX, toScreenY; };

static SmallSpriteBounds smallSpriteBounds() {
    const int camX = cameraX[currentPlayer], camY = cameraY[currentPlayer];
    return {camX + 10, camY + 10, camX + viewportWidth() - 60, camY + viewportHeight - 50,
            viewportLeft + 10 - camX, viewportTop + 10 - camY};
}

static void drawSmallSprite(const SmallSpriteBounds& b, int px, int py, int cell) {
    if (px > b.left && px < b.right && py > b.top && py < b.bottom) copySpriteCell(px + b.toScreenX, py + b.toScreenY, cell);
}

static void drawProjectiles() {
    const SmallSpriteBounds bounds = smallSpriteBounds();
    for (int i = nextLiveSlot(1); i <= PROJECTILE_SLOTS; i = nextLiveSlot(i + 1))
        if (projectileKind[i] > KIND_NONE)
            drawSmallSprite(bounds, int(projectileX[i]), int(projectileY[i]),
                            spriteCellOf(projectileKind[i], projectileFrame[i]));
}

static void drawRopes(int p) {
    const SmallSpriteBounds bounds = smallSpriteBounds();
    for (int r = 1; r <= playerCount; ++r)
        if (ropeAttached[r]) drawSmallSprite(bounds, ropeHookX[r], ropeHookY[r], ROPE_HOOK_CELL);
    for (int r = 1; r <= playerCount; ++r)
        if (ropeAttached[r]) drawRope(r, p);
}

static void drawItems() {
    const int camX = cameraX[currentPlayer], camY = cameraY[currentPlayer];
    for (int i = 1; i <= ITEM_SLOTS; ++i) {
        if (itemKind[i] == 0) continue;
        const int ix = int(itemX[i]), iy = int(itemY[i]);
        if (ix <= camX - 42 || ix >= camX + viewportWidth() - 6 || iy <= camY - 45 || iy >= camY + viewportHeight - 6)
            continue;
        Rect source = itemCell(itemKind[i]);
        int x, y;
        clipToViewport(source, itemX[i], itemY[i], ITEM_SIZE, x, y);
        copySprite(x, y, itemSheet, source);
    }
}

// The bar is cut from a picture of its own. A bar wider than the picture (half of a 1024-pixel
// screen) goes on with the picture again from one segment in, so that it still shrinks with every
// hit instead of failing to copy or standing at the picture's width.
static void drawHealthBar(int width) {
    const int pictureWidth = healthBarPicture ? healthBarPicture->width : 0;
    if (pictureWidth <= HEALTH_BAR_SEGMENT) return;
    int from = 0;
    for (int done = 0; done < width; from = HEALTH_BAR_SEGMENT) {
        const int piece = std::min(pictureWidth - from, width - done);
        fastCopy(backBuffer, viewportLeft + done, viewportTop, healthBarPicture, Rect{from, 0, from + piece, 19}, true);
        done += piece;
    }
}

static void drawHud(int p) {
    const int full = characterBaseHealth[playerCharacter[p]] * healthMultiplier;
    drawHealthBar(full > 0 ? int((screenWidth / 2.0 - 2.0) * playerHealth[p] / full) : 0);
    drawText(viewportLeft + 2, viewportTop + 24, std::to_string(playerKills[p]));
    drawText(viewportLeft + 40, viewportTop + 24, "A=" + std::to_string(currentAmmo(p)));
}

static void setViewport(int p) {
    const int halfW = screenWidth / 2, halfH = screenHeight / 2;
    viewportLeft = (p == 1 || p == 4) ? halfW : 0;
    viewportTop = p >= 3 ? halfH : 0;
    viewportHeight = playerCount == 2 ? screenHeight : halfH;
}

// False when the display was lost and could not be restored: the frame then ends unflipped.
static bool copyBackground(int p) {
    const Rect source{cameraX[p], cameraY[p], cameraX[p] + viewportWidth(), cameraY[p] + viewportHeight};
    int result;
    do result = fastCopy(backBuffer, viewportLeft, viewportTop, levelSurface, source, false);
    while (result == DDERR_WASSTILLDRAWING);
    return result != DDERR_SURFACELOST || restoreSurfaces() >= 0;
}

static bool viewportPass(int p) {
    currentPlayer = p;
    if (playerDeathTimer[p] == 0) dampPlayer();
    if (playerDeathTimer[p] > 0 && --playerDeathTimer[p] == 1) respawnPlayer(p);
    setViewport(p);
    if (!copyBackground(p)) return false;
    if (playerCount == 3 && p == 3)    // the quarter nobody plays in shows the level's corner
        fastCopy(backBuffer, screenWidth / 2, screenHeight / 2, levelSurface,
                 Rect{0, 0, screenWidth / 2, screenHeight / 2}, false);
    if (keyState[keyRope[p]] && ropeKeyArmed[p] && !ropeAttached[p]) launchRope(p);
    moveAndDrawGhosts();
    drawOtherPlayers(p);
    movePlayer(p);
    jumpTest(p);
    if (playerDeathTimer[p] > 0) {     // a ghost rises until it respawns
        playerVelX[p] = 0;
        playerVelY[p] = 0;
        playerY[p] -= 3.5 * speedFactor;
        if (playerY[p] < 100) respawnPlayer(p);
    }
    drawPlayer(p);
    if (playerDeathTimer[p] == 0) placeAndDrawAimMarker(p);
    drawProjectiles();
    drawRopes(p);
    drawItems();
    drawHud(p);
    return true;
}

void runFrame() {
    if (menuActive == 1) return;
    updateProjectiles();
    updateItems();
    updateFrameTiming();
    for (int p = 1; p <= playerCount; ++p)
        if (!viewportPass(p)) return;
    flipScreen();
}

// What a computer player sees: its own camera's view of the level picture and of what is in it.
#include "bots/brain.h"
#include "match/match.h"
#include "game/settings.h"
#include "game/pictures.h"
#include "platform/display.h"

static Sight sightAt(int left, int top) {
    const int height = playerCount == 2 ? screenHeight : screenHeight / 2;
    return {left, top, left + screenWidth / 2, top + height};
}

Sight sightOf(int p) { return sightAt(cameraX[p], cameraY[p]); }

Sight sightFrom(double x, double y) {
    const CameraSpot spot = cameraFor(x, y);
    return sightAt(spot.x, spot.y);
}

bool boxInSight(const Sight& s, double x, double y, int w, int h) {
    return x + w > s.left && x < s.right && y + h > s.top && y < s.bottom;
}

bool solidInSight(const Sight& s, int x, int y) {
    if (x < 0 || y < 0 || x >= levelWidth || y >= levelHeight) return true;
    if (x < s.left || x >= s.right || y < s.top || y >= s.bottom) return false;
    const Surface* level = levelSurface;
    if (!level || !level->pixels || level->lost || x >= level->width || y >= level->height) return false;
    return level->pixels[y * level->pitch + x] != levelAirColour[levelNumber];
}
